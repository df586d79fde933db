// /dev/full, a broken pipe and a stalled pipe as printer devices for tests.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "reports/printer_stream.h"
#include "testing/printer_capture.h"

FullDevicePrinter::FullDevicePrinter() {
  // Opening /dev/full succeeds; it is the writes that fail, with ENOSPC.
  int fd = open("/dev/full", O_WRONLY);
  if (fd < 0) throw std::runtime_error("cannot open /dev/full");
  printer_reset();
  printer_attach(fd);
}

FullDevicePrinter::~FullDevicePrinter() {
  printer_reset();
}

// With SIGPIPE ignored, a write to the readerless pipe returns EPIPE instead of killing the test
// process.
BrokenPipePrinter::BrokenPipePrinter() : previous_(signal(SIGPIPE, SIG_IGN)) {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
  close(ends[0]);
  printer_reset();
  printer_attach(ends[1]);
}

BrokenPipePrinter::~BrokenPipePrinter() {
  printer_reset();
  // Restored only after the reset, so a write made during it cannot raise the signal.
  signal(SIGPIPE, previous_);
}

StalledPrinter::StalledPrinter() {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
  reader_ = ends[0];
  // The pipe's whole capacity is written in one go while it is empty, so this write does not block
  // but the next one would.
  filled_ = static_cast<size_t>(fcntl(ends[1], F_GETPIPE_SZ));
  std::string filling(filled_, 'f');
  if (write(ends[1], filling.data(), filled_) != static_cast<ssize_t>(filled_))
    throw std::runtime_error("cannot fill the pipe");
  printer_reset();
  printer_attach(ends[1]);
}

StalledPrinter::~StalledPrinter() {
  printer_reset();
  close(reader_);
}

size_t StalledPrinter::received() {
  // The writing end may still be open, so a blocking read would wait forever on the emptied pipe.
  fcntl(reader_, F_SETFL, fcntl(reader_, F_GETFL) | O_NONBLOCK);
  size_t total = 0;
  char chunk[65536];
  for (ssize_t count; (count = read(reader_, chunk, sizeof chunk)) > 0;)
    total += static_cast<size_t>(count);
  // The filling is not the printer's: 65636 bytes read after a filling of 65536 count as 100.
  return total - filled_;
}
