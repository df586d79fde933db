// The armed faults, one slot per kind of call; the system calls behind them
// are in fault_calls.cc (fault_calls_windows.cc on Windows).
#include "platform/fault_injection.h"

#include <cstdio>

namespace {

struct ArmedFault {
  int times;     // calls still to take it; FAULT_ALWAYS for all
  int error;     // 0 for a limit
  size_t limit;  // bytes a read or write may move
};

constexpr int CALL_KINDS = 4;
ArmedFault armed[CALL_KINDS];

char region_path[1024];
FaultRegion region = {nullptr, 0, 0, 0};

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

void fault_arm_region(const char* path, uint32_t offset, uint32_t length, int error) {
  region = {nullptr, offset, length, error};
  if (path == nullptr) return;
  snprintf(region_path, sizeof region_path, "%s", path);
  region.path = region_path;
}

void fault_reset() {
  for (ArmedFault& fault : armed) fault = {};
  region = {nullptr, 0, 0, 0};
}

int fault_take(FaultCall call, size_t* length) {
  ArmedFault& fault = armed[static_cast<int>(call)];
  if (fault.times == 0) return 0;
  if (fault.times > 0) fault.times--;
  if (fault.error != 0) return fault.error;
  if (length != nullptr && *length > fault.limit) *length = fault.limit;
  return 0;
}

const FaultRegion* fault_region() {
  return region.path != nullptr ? &region : nullptr;
}
