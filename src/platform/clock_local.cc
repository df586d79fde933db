// Local time through localtime_r; tzset() has been called once at start-up.
#include <time.h>

#include "platform/clock.h"

ClockReading clock_read_local() {
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}
