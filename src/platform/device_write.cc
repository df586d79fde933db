// write(2) and close(2) for the printer stream: short counts are continued,
// EINTR and other errors come back as outcomes so that errno stays here.
#include "platform/device_write.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include "platform/fault_injection.h"
#include "platform/helper_device.h"
#include "platform/signals.h"

namespace {

// The longest single wait of the ending's flush: a signal that lands just
// before a wait begins is seen after at most this long.
constexpr int WAIT_STEP_MS = 100;
// The pause between tries on a device whose poll says writable while it takes nothing.
constexpr int SLEEP_MS = 10;

// The monotonic clock in milliseconds.
long long monotonic_ms() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// poll(2) on the descriptor, or a plain sleep, timed on the monotonic clock.
int device_wait_real(int fd, int timeout_ms, bool poll_device) {
  long long start = monotonic_ms();
  pollfd device = {fd, POLLOUT, 0};
  poll(poll_device ? &device : nullptr, poll_device ? 1 : 0, timeout_ms);
  return static_cast<int>(monotonic_ms() - start);
}

DeviceWait device_wait = device_wait_real;

}  // namespace

DeviceWriteStatus device_write_all(int fd, const char* bytes, size_t length, size_t* written) {
  size_t done = 0;
  while (done < length) {
    long count = fault_write(fd, bytes + done, length - done);
    if (count > 0) {
      done += static_cast<size_t>(count);
      // A signal that cut the write short would not interrupt the next one.
      if (done < length && signal_pending() != PendingSignal::NONE) break;
      continue;
    }
    *written = done;
    if (count < 0 && errno == EINTR) return DEVICE_WRITE_INTERRUPTED;
    return DEVICE_WRITE_FAILED;
  }
  *written = done;
  return done < length ? DEVICE_WRITE_INTERRUPTED : DEVICE_WRITE_DONE;
}

void device_write_ending(int fd, const char* bytes, size_t length) {
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  bool patient = signal_pending() == PendingSignal::NONE;
  unsigned signals_before = signal_count();
  int idle_ms = 0;
  bool poll_device = true;
  while (length > 0) {
    long count = fault_write(fd, bytes, length);
    if (count > 0) {
      bytes += count;
      length -= static_cast<size_t>(count);
      idle_ms = 0;
      poll_device = true;
      continue;
    }
    if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return;
    if (!patient || signal_count() != signals_before || idle_ms >= DEVICE_STALL_MS) return;
    int step = DEVICE_STALL_MS - idle_ms < WAIT_STEP_MS ? DEVICE_STALL_MS - idle_ms : WAIT_STEP_MS;
    int timeout = poll_device ? step : SLEEP_MS;
    int waited = device_wait(fd, timeout, poll_device);
    // Writable by its poll, yet it took nothing: from now on only sleep between tries.
    if (poll_device && waited < timeout) poll_device = false;
    idle_ms += waited;
  }
}

void device_close(int fd) {
  if (helper_device_is(fd))
    helper_device_abandon();
  else
    close(fd);
}

DeviceWriteStatus device_finish(int fd) {
  if (!helper_device_is(fd)) {
    close(fd);
    return DEVICE_WRITE_DONE;
  }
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

void device_wait_seam_set(DeviceWait wait) {
  device_wait = wait != nullptr ? wait : device_wait_real;
}
