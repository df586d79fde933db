// A full disk, a broken pipe and a stalled pipe as printer devices for tests on Windows. The
// descriptors are the C runtime's over system handles, as the platform's are.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <initializer_list>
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

// A pipe of the system's own size, filled while it takes bytes without
// waiting: whole chunks first, then byte by byte (a pipe that does not wait
// may take a write whole or not at all).
StalledPrinter::StalledPrinter() {
  HANDLE reading, writing;
  if (!CreatePipe(&reading, &writing, nullptr, 0)) throw std::runtime_error("CreatePipe failed");
  DWORD mode = PIPE_NOWAIT;
  SetNamedPipeHandleState(writing, &mode, nullptr, nullptr);
  char chunk[4096] = {};
  filled_ = 0;
  for (DWORD size : {DWORD{sizeof chunk}, DWORD{1}})
    for (DWORD count = 0; WriteFile(writing, chunk, size, &count, nullptr) && count > 0;)
      filled_ += count;
  mode = PIPE_WAIT;
  SetNamedPipeHandleState(writing, &mode, nullptr, nullptr);
  if (filled_ == 0) throw std::runtime_error("cannot fill the pipe");
  reader_ = _open_osfhandle(reinterpret_cast<intptr_t>(reading), _O_RDONLY);
  printer_reset();
  printer_attach(_open_osfhandle(reinterpret_cast<intptr_t>(writing), 0));
}

StalledPrinter::~StalledPrinter() {
  printer_reset();
  _close(reader_);
}

size_t StalledPrinter::received() {
  HANDLE reading = reinterpret_cast<HANDLE>(_get_osfhandle(reader_));
  size_t total = 0;
  char chunk[65536];
  DWORD held = 0, count = 0;
  while (PeekNamedPipe(reading, nullptr, 0, nullptr, &held, nullptr) && held > 0 &&
         ReadFile(reading, chunk, sizeof chunk, &count, nullptr) && count > 0)
    total += count;
  return total - filled_;
}
