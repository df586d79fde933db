// The system side of writing to a device, one call each, under device_write.cc
// (device_calls.cc on POSIX, device_calls_windows.cc on Windows).
#pragma once

#include <cstddef>

#include "platform/device_write.h"

enum class DeviceCall { WROTE, WOULD_BLOCK, INTERRUPTED, FAILED };

// One write of up to `length` bytes through the fault seam: WROTE with *count
// bytes out (at least one), WOULD_BLOCK when a non-blocking device took none,
// INTERRUPTED when a signal cut it short, FAILED otherwise.
DeviceCall device_call_write(int fd, const char* bytes, size_t length, size_t* count);
// Makes the device's writes return at once when it takes nothing.
void device_call_nonblocking(int fd);
// Waits up to timeout_ms, for the device to take bytes when poll_device holds,
// only sleeping otherwise; gives the milliseconds that passed.
int device_call_wait(int fd, int timeout_ms, bool poll_device);
// Closes the descriptor; the result is not looked at. A job that a device
// holds until it is whole (a helper program's, a spooler's) is not committed.
void device_call_close(int fd);
// Ends the job on the device as device_finish does: commits a job the device
// holds and says whether the device took it whole; closes any other device.
DeviceWriteStatus device_call_finish(int fd);
