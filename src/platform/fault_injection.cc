// The armed faults, one slot per kind of call, and the system calls behind them.
#include "platform/fault_injection.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct ArmedFault {
  int times;     // calls still to take it; FAULT_ALWAYS for all
  int error;     // 0 for a limit
  size_t limit;  // bytes a read or write may move
};

constexpr int CALL_KINDS = 4;
ArmedFault armed[CALL_KINDS];

// Arms one slot.
void arm(FaultCall call, int error, size_t limit, int times) {
  armed[static_cast<int>(call)] = {times, error, limit};
}

}  // namespace

void fault_arm_error(FaultCall call, int error, int times) {
  arm(call, error, 0, times);
}

void fault_arm_limit(FaultCall call, size_t limit, int times) {
  arm(call, 0, limit, times);
}

void fault_reset() {
  for (ArmedFault& fault : armed) fault = {};
}

int fault_take(FaultCall call, size_t* length) {
  ArmedFault& fault = armed[static_cast<int>(call)];
  if (fault.times == 0) return 0;
  if (fault.times > 0) fault.times--;
  if (fault.error != 0) return fault.error;
  if (length != nullptr && *length > fault.limit) *length = fault.limit;
  return 0;
}

long fault_write(int fd, const void* bytes, size_t length) {
  if (int error = fault_take(FaultCall::WRITE, &length)) {
    errno = error;
    return -1;
  }
  return write(fd, bytes, length);
}

long fault_read(int fd, void* buffer, size_t length) {
  if (int error = fault_take(FaultCall::READ, &length)) {
    errno = error;
    return -1;
  }
  return read(fd, buffer, length);
}

long fault_pread(int fd, void* buffer, size_t length, long long offset) {
  if (int error = fault_take(FaultCall::READ, &length)) {
    errno = error;
    return -1;
  }
  return pread(fd, buffer, length, static_cast<off_t>(offset));
}

int fault_open(const char* path, int flags, int mode) {
  if (int error = fault_take(FaultCall::OPEN, nullptr)) {
    errno = error;
    return -1;
  }
  return open(path, flags, mode);
}
