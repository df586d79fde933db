// The printer stream attached to a scratch file whose bytes the test reads back.
#include "testing/printer_capture.h"

#include <unistd.h>

#include "reports/printer_stream.h"
#include "testing/scratch_file.h"

PrinterCapture::PrinterCapture() : file_(scratch_file()) {
  printer_reset();
  printer_attach(dup(file_));
}

PrinterCapture::~PrinterCapture() {
  printer_reset();
  close(file_);
}

std::string PrinterCapture::device_bytes() const {
  return scratch_file_bytes(file_);
}

std::string PrinterCapture::finish() {
  if (printer_is_open()) printer_close();
  return device_bytes();
}
