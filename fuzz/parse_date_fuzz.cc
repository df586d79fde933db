// Arbitrary text as a typed date: parse_date gives DAY_INVALID or a day of the
// calendar whose date converts back to that same day.
#include <cstring>

#include "calendar/day_number.h"
#include "driver/answers.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static char text[4096];
  if (size >= sizeof text) size = sizeof text - 1;
  memcpy(text, data, size);
  text[size] = '\0';
  DayNumber day = parse_date(text);
  if (day == DAY_INVALID) return 0;
  if (day > CALENDAR_LAST_DAY) __builtin_trap();
  int month, day_of_month, year;
  day_to_date(month, day_of_month, year, day);
  if (month < 1 || month > 12 || day_of_month < 1 || day_of_month > 31) __builtin_trap();
  if (year < CALENDAR_FIRST_YEAR || year > CALENDAR_LAST_YEAR) __builtin_trap();
  if (date_to_day(month, day_of_month, year) != day) __builtin_trap();
  return 0;
}
