// Local time through localtime_r; tzset() has been called once at start-up.
#include "platform/clock.h"

#include <time.h>

namespace {
bool clock_fixed = false;
ClockReading fixed_reading;
}  // namespace

ClockReading clock_read() {
  if (clock_fixed) return fixed_reading;
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

void clock_fix_for_test(const ClockReading* fixed) {
  clock_fixed = fixed != nullptr;
  if (fixed) fixed_reading = *fixed;
}
