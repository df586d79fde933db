// Shared reading on Windows: CreateFileW with every kind of sharing allowed
// (deny-none), ReadFile at an offset. A region another process has locked
// fails the read with ERROR_LOCK_VIOLATION, which is DOS file sharing itself
// and goes through the same retries as on Linux; names are matched without
// regard to case by the file system.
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

// Windows refuses a read of a locked region itself, so no probe is needed: a
// read ahead that a lock refuses is only a read ahead missed, and its records
// are then read on their own, each refused or not by the system.
LockProbe shared_file_probe_whole(int) {
  return LockProbe::NONE;
}

int shared_file_try_read(int handle, uint8_t* buffer, int size, uint32_t offset, LockProbe) {
  long count = fault_pread(handle, buffer, static_cast<size_t>(size), offset);
  if (count < 0) return GetLastError() == ERROR_LOCK_VIOLATION ? SHARED_FILE_REFUSED : 0;
  return static_cast<int>(count);
}

void shared_file_retry_delay() {
  Sleep(SHARED_FILE_RETRY_DELAY_MS);
}

void shared_file_close(int handle) {
  _close(handle);
}
