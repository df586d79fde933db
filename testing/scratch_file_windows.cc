// Scratch files on Windows: temporary files deleted when their last handle closes.
#include <io.h>
#include <windows.h>

#include <stdexcept>

#include "testing/scratch_file.h"

int scratch_file(const std::string& bytes) {
  wchar_t folder[MAX_PATH], path[MAX_PATH];
  // With the number 0 GetTempFileNameW picks an unused name and creates the file, which
  // CREATE_ALWAYS below then opens over.
  if (GetTempPathW(MAX_PATH, folder) == 0 || GetTempFileNameW(folder, L"zyl", 0, path) == 0)
    throw std::runtime_error("cannot name a scratch file");
  // TRUE makes the handle inheritable.
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  HANDLE file = CreateFileW(
      path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot make a scratch file");
  DWORD written = 0;
  if (!bytes.empty() &&
      (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
       written != bytes.size()))
    throw std::runtime_error("cannot fill the scratch file");
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  // The descriptor now owns the handle: _close closes both, and with the last handle the file
  // goes.
  return _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
}

std::string scratch_file_bytes(int fd) {
  HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  LARGE_INTEGER position = {}, start = {};
  // A move by 0 from the current place changes nothing but reports the position, to be put back at
  // the end.
  SetFilePointerEx(file, start, &position, FILE_CURRENT);
  std::string bytes;
  char chunk[65536];
  OVERLAPPED at = {};
  DWORD count = 0;
  // The offset in `at` says where each read starts, so the first begins at 0 and one after a full
  // chunk at 65536. At the end of the file the read fails or gives 0 bytes, and either ends the
  // loop.
  while (ReadFile(file, chunk, sizeof chunk, &count, &at) && count > 0) {
    bytes.append(chunk, count);
    at.Offset += count;
  }
  SetFilePointerEx(file, position, nullptr, FILE_BEGIN);  // a read at an offset moves it
  return bytes;
}
