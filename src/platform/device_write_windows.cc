// WriteFile (WritePrinter for a spooler job) under the printer stream: short
// counts are continued, and a write that the signal handler cut short
// (CancelSynchronousIo) comes back as interrupted, so that the program ends
// as that signal.
#include <io.h>
#include <windows.h>

#include "platform/device_write.h"
#include "platform/fault_injection.h"
#include "platform/printer_job_windows.h"
#include "platform/process_end.h"
#include "platform/signals.h"

DeviceWriteStatus device_write_all(int fd, const char* bytes, size_t length, size_t* written) {
  if (printer_job_owns(fd))
    return printer_job_write(bytes, length, written) ? DEVICE_WRITE_DONE : DEVICE_WRITE_FAILED;
  size_t done = 0;
  while (done < length) {
    long count = fault_write(fd, bytes + done, length - done);
    if (count > 0) {
      done += static_cast<size_t>(count);
      continue;
    }
    *written = done;
    if (count < 0 && GetLastError() == ERROR_OPERATION_ABORTED &&
        signal_pending() != PendingSignal::NONE)
      return DEVICE_WRITE_INTERRUPTED;
    return DEVICE_WRITE_FAILED;
  }
  *written = done;
  return DEVICE_WRITE_DONE;
}

void device_write_once(int fd, const char* bytes, size_t length) {
  size_t written = 0;
  if (printer_job_owns(fd))
    printer_job_write(bytes, length, &written);
  else
    fault_write(fd, bytes, length);
}

// A spooler job is printed when the job itself closes it, and deleted when an
// ending of the program closes it.
void device_close(int fd) {
  if (printer_job_owns(fd))
    printer_job_close(!process_ending());
  else
    _close(fd);
}
