// Memory files, /dev/full and a broken pipe as printer devices for tests.
#include "testing/printer_capture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "reports/printer_stream.h"

PrinterCapture::PrinterCapture() : file_(memfd_create("printer", 0)) {
  if (file_ < 0) throw std::runtime_error("memfd_create failed");
  printer_reset();
  printer_attach(dup(file_));
}

PrinterCapture::~PrinterCapture() {
  printer_reset();
  close(file_);
}

std::string PrinterCapture::device_bytes() const {
  std::string bytes;
  char chunk[65536];
  ssize_t count;
  for (off_t at = 0; (count = pread(file_, chunk, sizeof chunk, at)) > 0; at += count)
    bytes.append(chunk, static_cast<size_t>(count));
  return bytes;
}

std::string PrinterCapture::finish() {
  if (printer_is_open()) printer_close();
  return device_bytes();
}

void printer_attach_full_device() {
  int fd = open("/dev/full", O_WRONLY);
  if (fd < 0) throw std::runtime_error("cannot open /dev/full");
  printer_reset();
  printer_attach(fd);
}

BrokenPipePrinter::BrokenPipePrinter() : previous_(signal(SIGPIPE, SIG_IGN)) {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
  close(ends[0]);
  printer_reset();
  printer_attach(ends[1]);
}

BrokenPipePrinter::~BrokenPipePrinter() {
  printer_reset();
  signal(SIGPIPE, previous_);
}

StalledPrinter::StalledPrinter() {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
  reader_ = ends[0];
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
  fcntl(reader_, F_SETFL, fcntl(reader_, F_GETFL) | O_NONBLOCK);
  size_t total = 0;
  char chunk[65536];
  for (ssize_t count; (count = read(reader_, chunk, sizeof chunk)) > 0;)
    total += static_cast<size_t>(count);
  return total - filled_;
}
