// The printer stream in tests: attached to a scratch file whose bytes a test
// reads back (printer_capture.cc), or to a device that refuses them
// (failing_printers.cc, failing_printers_windows.cc).
#pragma once

#include <string>

// While it lives, the printer stream writes to a scratch file.
class PrinterCapture {
 public:
  // Resets the stream and attaches it to a fresh scratch file.
  PrinterCapture();
  // Resets the stream and closes the file.
  ~PrinterCapture();
  PrinterCapture(const PrinterCapture&) = delete;
  PrinterCapture& operator=(const PrinterCapture&) = delete;

  // The bytes that have reached the file (not what the stream still buffers).
  std::string device_bytes() const;
  // Closes the stream, which writes out its buffer, and gives every byte of the job.
  std::string finish();

 private:
  int file_;
};

// While it lives, the printer stream writes to a device where every write
// fails as on a full disk: /dev/full (on Windows, NUL with the writes failed
// with ERROR_DISK_FULL through the fault seam).
class FullDevicePrinter {
 public:
  FullDevicePrinter();
  // Resets the stream (and the fault seam).
  ~FullDevicePrinter();
  FullDevicePrinter(const FullDevicePrinter&) = delete;
  FullDevicePrinter& operator=(const FullDevicePrinter&) = delete;
};

// While it lives, the printer stream writes to a pipe whose reading end is
// closed, and SIGPIPE is ignored (as the program's start-up ignores it).
class BrokenPipePrinter {
 public:
  BrokenPipePrinter();
  // Resets the stream and restores SIGPIPE's handling.
  ~BrokenPipePrinter();
  BrokenPipePrinter(const BrokenPipePrinter&) = delete;
  BrokenPipePrinter& operator=(const BrokenPipePrinter&) = delete;

 private:
  void (*previous_)(int);
};

// While it lives, the printer stream writes to a pipe that is full and that
// nobody reads: a printer that has stopped taking data.
class StalledPrinter {
 public:
  StalledPrinter();
  // Resets the stream and closes the pipe.
  ~StalledPrinter();
  StalledPrinter(const StalledPrinter&) = delete;
  StalledPrinter& operator=(const StalledPrinter&) = delete;

  // How many bytes beyond the filling the device has received.
  size_t received();

 private:
  int reader_;
  size_t filled_;
};
