// Writing to the printer's device over its system calls (device_calls.h):
// short counts are continued, and interruptions and failures come back as
// outcomes, so that the system's error codes stay in platform/.
#include "platform/device_write.h"

#include "platform/device_calls.h"
#include "platform/signals.h"

namespace {

// The longest single wait of the ending's flush: a signal that lands just
// before a wait begins is seen after at most this long.
constexpr int WAIT_STEP_MS = 100;
// The pause between tries on a device whose poll says writable while it takes nothing.
constexpr int SLEEP_MS = 10;

DeviceWait device_wait = device_call_wait;

}  // namespace

DeviceWriteStatus device_write_all(int fd, const char* bytes, size_t length, size_t* written) {
  size_t done = 0;
  while (done < length) {
    size_t count = 0;
    DeviceCall call = device_call_write(fd, bytes + done, length - done, &count);
    if (call == DeviceCall::WROTE) {
      done += count;
      // A signal that cut the write short would not interrupt the next one.
      if (done < length && signal_pending() != PendingSignal::NONE) break;
      continue;
    }
    *written = done;
    return call == DeviceCall::INTERRUPTED ? DEVICE_WRITE_INTERRUPTED : DEVICE_WRITE_FAILED;
  }
  *written = done;
  return done < length ? DEVICE_WRITE_INTERRUPTED : DEVICE_WRITE_DONE;
}

void device_write_ending(int fd, const char* bytes, size_t length) {
  device_call_nonblocking(fd);
  bool patient = signal_pending() == PendingSignal::NONE;
  unsigned signals_before = signal_count();
  int idle_ms = 0;
  bool poll_device = true;
  while (length > 0) {
    size_t count = 0;
    DeviceCall call = device_call_write(fd, bytes, length, &count);
    if (call == DeviceCall::WROTE) {
      bytes += count;
      length -= count;
      idle_ms = 0;
      poll_device = true;
      continue;
    }
    if (call == DeviceCall::FAILED) return;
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
  device_call_close(fd);
}

DeviceWriteStatus device_finish(int fd) {
  return device_call_finish(fd);
}

void device_wait_seam_set(DeviceWait wait) {
  device_wait = wait != nullptr ? wait : device_call_wait;
}
