// write(2), fcntl(2), poll(2) and close(2) under the device writes, and the
// helper programs' pipes (helper_device.h), which are committed or abandoned.
#include "platform/device_calls.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include "platform/fault_injection.h"
#include "platform/helper_device.h"

namespace {

// The monotonic clock in milliseconds.
long long monotonic_ms() {
  // A clock that setting the time of day does not move, so differences between two readings are
  // true waits; 12 s and 345678901 ns give 12345.
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

}  // namespace

DeviceCall device_call_write(int fd, const char* bytes, size_t length, size_t* count) {
  long written = fault_write(fd, bytes, length);
  if (written > 0) {
    *count = static_cast<size_t>(written);
    return DeviceCall::WROTE;
  }
  // errno means something only after a negative result, so a count of 0 matches neither test and
  // ends as FAILED.
  if (written < 0 && errno == EINTR) return DeviceCall::INTERRUPTED;
  if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return DeviceCall::WOULD_BLOCK;
  return DeviceCall::FAILED;
}

void device_call_nonblocking(int fd) {
  int flags = fcntl(fd, F_GETFL);
  // The flags already set are kept; if they cannot be read, the device stays as it was.
  if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

int device_call_wait(int fd, int timeout_ms, bool poll_device) {
  long long start = monotonic_ms();
  pollfd device = {fd, POLLOUT, 0};
  // With no descriptors poll is a plain sleep. Its result is not needed: room, a timeout and a
  // signal all just end the wait, which may therefore be shorter than timeout_ms.
  poll(poll_device ? &device : nullptr, poll_device ? 1 : 0, timeout_ms);
  return static_cast<int>(monotonic_ms() - start);
}

void device_call_close(int fd) {
  if (helper_device_is(fd))
    helper_device_abandon();
  else
    close(fd);
}

DeviceWriteStatus device_call_finish(int fd) {
  if (!helper_device_is(fd)) {
    close(fd);
    return DEVICE_WRITE_DONE;
  }
  // Only a helper's job has an outcome to report, and FAILED leaves the switch for the return
  // below.
  switch (helper_device_commit()) {
    case HelperEnd::DONE:
      return DEVICE_WRITE_DONE;
    case HelperEnd::INTERRUPTED:
      return DEVICE_WRITE_INTERRUPTED;
    case HelperEnd::FAILED:
      break;
  }
  return DEVICE_WRITE_FAILED;
}
