// Writing to the printer's descriptor: the system calls under the printer
// stream, with their outcomes reported by value.
#pragma once

#include <cstddef>

enum DeviceWriteStatus {
  DEVICE_WRITE_DONE,         // every byte went out
  DEVICE_WRITE_INTERRUPTED,  // a signal interrupted the write; the caller checks it and retries
  DEVICE_WRITE_FAILED,       // the device refused the bytes (full disk, broken pipe, ...)
};

// Writes the bytes, going on after short counts; *written tells how many went
// out before the outcome. A write that makes no progress counts as a failure.
DeviceWriteStatus device_write_all(int fd, const char* bytes, size_t length, size_t* written);
// One write whose result is ignored: the last flush while the program ends.
void device_write_once(int fd, const char* bytes, size_t length);
// Closes the descriptor; the result is not looked at.
void device_close(int fd);
