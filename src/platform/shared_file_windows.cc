// Shared reading on Windows: CreateFileW with every kind of sharing allowed
// (deny-none), ReadFile at an offset. A region another process has locked
// fails the read with ERROR_LOCK_VIOLATION, which is DOS file sharing itself;
// names are matched without regard to case by the file system.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/fault_injection.h"
#include "platform/shared_file.h"
#include "platform/signals.h"

int shared_file_open(const char* name) {
  int handle;
  // An open cut short by the signal handler is made again unless the signal ends the program.
  while ((handle = fault_open(name, O_RDONLY)) < 0 && GetLastError() == ERROR_OPERATION_ABORTED)
    if (signal_pending() != PendingSignal::NONE) return SHARED_FILE_INTERRUPTED;
  if (handle < 0) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? SHARED_FILE_NOT_FOUND
                                                                          : SHARED_FILE_FAILED;
  }
  // A device or a pipe with a data file's name is no data file.
  if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(handle))) != FILE_TYPE_DISK) {
    _close(handle);
    return SHARED_FILE_FAILED;
  }
  return handle;
}

int shared_file_read(int handle, uint8_t* buffer, int size, uint32_t offset) {
  if (size <= 0) return 0;
  long count = fault_pread(handle, buffer, static_cast<size_t>(size), offset);
  return count < 0 ? 0 : static_cast<int>(count);
}

void shared_file_close(int handle) {
  _close(handle);
}
