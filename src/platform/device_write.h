// Writing to the printer's descriptor: the system calls under the printer
// stream, with their outcomes reported by value.
#pragma once

#include <cstddef>

enum DeviceWriteStatus {
  DEVICE_WRITE_DONE,         // every byte went out
  DEVICE_WRITE_INTERRUPTED,  // a signal interrupted the write; the caller checks it and retries
  DEVICE_WRITE_FAILED,       // the device refused the bytes (full disk, broken pipe, ...)
};

// How long the ending's flush waits for a device that takes no byte at all.
constexpr int DEVICE_STALL_MS = 5000;

// Writes the bytes, going on after short counts; *written tells how many went
// out before the outcome. A short count while one of the program's signals is
// pending is reported as an interruption, so that a stalled device cannot hold
// the program after it. A write that makes no progress counts as a failure.
DeviceWriteStatus device_write_all(int fd, const char* bytes, size_t length, size_t* written);
// The last flush while the program ends, whose result is ignored; it never
// hangs. The descriptor is made non-blocking. After a signal only what the
// device takes at once is written; otherwise the flush waits while the device
// takes bytes and gives up after DEVICE_STALL_MS with none taken, or when a
// signal arrives.
void device_write_ending(int fd, const char* bytes, size_t length);
// Closes the descriptor; the result is not looked at. A helper program's pipe
// is closed without the commit word: the helper finishes what it received.
void device_close(int fd);
// Ends the job on the device: a helper program gets the commit word, and its
// exit status says whether it took the whole job (DONE or FAILED; INTERRUPTED
// when a signal came first); any other device is closed and is DONE.
DeviceWriteStatus device_finish(int fd);

// How the ending's flush waits for a device that took nothing: up to
// timeout_ms, for the descriptor to be writable when poll_device is true, or
// only sleeping otherwise (a device whose poll says writable while it takes
// nothing). Returns the milliseconds that passed.
using DeviceWait = int (*)(int fd, int timeout_ms, bool poll_device);
// Test seam: replaces the wait and its clock; nullptr restores the real one.
void device_wait_seam_set(DeviceWait wait);
