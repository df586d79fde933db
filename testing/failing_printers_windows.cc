// A full disk and a broken pipe as printer devices for tests on Windows. The
// descriptors are the C runtime's over system handles, as the platform's are.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <stdexcept>

#include "platform/fault_injection.h"
#include "reports/printer_stream.h"
#include "testing/printer_capture.h"

// Windows has no device that is always full: the writes fail as a full disk
// fails them.
FullDevicePrinter::FullDevicePrinter() {
  int fd = _open("NUL", _O_WRONLY | _O_BINARY);
  if (fd < 0) throw std::runtime_error("cannot open NUL");
  fault_arm_error(FaultCall::WRITE, ERROR_DISK_FULL, FAULT_ALWAYS);
  printer_reset();
  printer_attach(fd);
}

FullDevicePrinter::~FullDevicePrinter() {
  printer_reset();
  fault_reset();
}

// A write to a pipe whose reading end is closed fails (ERROR_NO_DATA); there
// is no signal to ignore.
BrokenPipePrinter::BrokenPipePrinter() : previous_(nullptr) {
  HANDLE reading, writing;
  if (!CreatePipe(&reading, &writing, nullptr, 0)) throw std::runtime_error("CreatePipe failed");
  CloseHandle(reading);
  printer_reset();
  printer_attach(_open_osfhandle(reinterpret_cast<intptr_t>(writing), 0));
}

BrokenPipePrinter::~BrokenPipePrinter() {
  printer_reset();
}
