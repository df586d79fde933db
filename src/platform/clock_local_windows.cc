// Local time through GetLocalTime, which reads the time zone itself.
#include <windows.h>

#include "platform/clock.h"

ClockReading clock_read_local() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute};
}
