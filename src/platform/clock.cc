// The clock with its test seam; the machine's clock is clock_read_local's.
#include "platform/clock.h"

namespace {
bool clock_fixed = false;
ClockReading fixed_reading;
}  // namespace

ClockReading clock_read() {
  if (clock_fixed) return fixed_reading;
  return clock_read_local();
}

void clock_fix_for_test(const ClockReading* fixed) {
  clock_fixed = fixed != nullptr;
  if (fixed) fixed_reading = *fixed;
}
