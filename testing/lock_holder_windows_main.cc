// Holds a lock on part of a file as the scheduler holds a record it writes,
// for the Windows tests:
//   lock_holder hold PATH OFFSET LENGTH EVENT   an exclusive LockFileEx lock,
//       taken, then EVENT_ready set, then held until EVENT is set
//   lock_holder probe PATH OFFSET LENGTH        tries the same lock without
//       waiting: exit status 3 when another holds it, 0 when it is free
// Exit status 2 when the file cannot be opened or locked.
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

// The region's lock on the open file; false when it cannot be taken now.
bool lock_region(HANDLE file, DWORD offset, DWORD length, DWORD* error) {
  OVERLAPPED at = {};
  at.Offset = offset;
  bool locked =
      LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, length, 0, &at);
  *error = locked ? 0 : GetLastError();
  return locked;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  std::string mode = argv[1];
  DWORD offset = std::strtoul(argv[3], nullptr, 10);
  DWORD length = std::strtoul(argv[4], nullptr, 10);
  HANDLE file = CreateFileA(argv[2], GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  DWORD error = 0;
  if (mode == "probe") {
    if (lock_region(file, offset, length, &error)) return 0;
    return error == ERROR_LOCK_VIOLATION ? 3 : 2;
  }
  if (mode != "hold" || argc < 6 || !lock_region(file, offset, length, &error)) return 2;
  std::string event = argv[5];
  HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, event.c_str());
  HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, (event + "_ready").c_str());
  if (release == nullptr || ready == nullptr) return 2;
  SetEvent(ready);
  WaitForSingleObject(release, INFINITE);
  return 0;
}
