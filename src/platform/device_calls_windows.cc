// WriteFile under the device writes (a spooler job gathers in a file). A write
// that the signal handler cut short (CancelSynchronousIo) is interrupted; a
// pipe made non-blocking says by a count of 0 that it takes nothing now.
#include <io.h>
#include <windows.h>

#include "platform/device_calls.h"
#include "platform/fault_injection.h"
#include "platform/printer_job_windows.h"
#include "platform/signals.h"

namespace {

// The system handle under a descriptor.
HANDLE handle_of(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

int nonblocking_fd = -1;  // the descriptor the ending's flush made non-blocking

// True for a pipe whose writes wait for room: one that nobody reads holds them for good.
bool is_waiting_pipe(int fd) {
  return fd != nonblocking_fd && GetFileType(handle_of(fd)) == FILE_TYPE_PIPE;
}

}  // namespace

DeviceCall device_call_write(int fd, const char* bytes, size_t length, size_t* count) {
  // The signal handler cuts short a write it finds held up; one that would be
  // held up after the handler ran is not begun.
  if (signal_pending() != PendingSignal::NONE && is_waiting_pipe(fd))
    return DeviceCall::INTERRUPTED;
  long written = fault_write(fd, bytes, length);
  // A pipe that does not wait may take a write whole or not at all: a part of
  // it may still fit.
  for (size_t part = length / 2; written == 0 && part > 0; part /= 2)
    written = fault_write(fd, bytes, part);
  if (written > 0) {
    *count = static_cast<size_t>(written);
    return DeviceCall::WROTE;
  }
  if (written == 0) return DeviceCall::WOULD_BLOCK;
  return GetLastError() == ERROR_OPERATION_ABORTED ? DeviceCall::INTERRUPTED : DeviceCall::FAILED;
}

// Only pipes can hold a write up for good: files (a spooler job's too) and NUL
// take every byte, and the serial ports are opened without flow control.
void device_call_nonblocking(int fd) {
  HANDLE device = handle_of(fd);
  DWORD mode = PIPE_NOWAIT;
  if (GetFileType(device) == FILE_TYPE_PIPE &&
      SetNamedPipeHandleState(device, &mode, nullptr, nullptr))
    nonblocking_fd = fd;
}

// Windows cannot wait for a pipe to take bytes: every wait is a sleep.
int device_call_wait(int, int timeout_ms, bool) {
  ULONGLONG start = GetTickCount64();
  Sleep(static_cast<DWORD>(timeout_ms));
  return static_cast<int>(GetTickCount64() - start);
}

// A spooler job closed without its finish is deleted: nothing of it prints.
void device_call_close(int fd) {
  if (fd == nonblocking_fd) nonblocking_fd = -1;
  if (printer_job_owns(fd))
    printer_job_close(false);
  else
    _close(fd);
}

// A spooler job is committed: the spooler prints it once it is whole.
DeviceWriteStatus device_call_finish(int fd) {
  if (fd == nonblocking_fd) nonblocking_fd = -1;
  if (printer_job_owns(fd))
    return printer_job_close(true) ? DEVICE_WRITE_DONE : DEVICE_WRITE_FAILED;
  _close(fd);
  return DEVICE_WRITE_DONE;
}
