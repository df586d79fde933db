// Calendar arithmetic over the 16-bit day numbers.
#include "calendar/day_number.h"

#include "platform/clock.h"

namespace {

constexpr bool is_leap_year(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Runs one year past the calendar, to 2101, so that day_to_date can also place the numbers above
// 65378.
constexpr std::array<uint16_t, 181> make_year_start_table() {
  std::array<uint16_t, 181> table{};
  unsigned start = 0;
  for (int i = 0; i < 180; i++) {
    table[i] = static_cast<uint16_t>(start);
    start += is_leap_year(1922 + i) ? 366 : 365;
  }
  table[180] = 65535;  // 1 January 2102 does not fit in 16 bits
  return table;
}

}  // namespace

constexpr std::array<uint16_t, 181> year_start_table = make_year_start_table();
static_assert(year_start_table[78] == 28489 && year_start_table[179] == 65379);

const uint8_t month_length_table[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

void get_today(int& month, int& day, int& year) {
  // One reading supplies all three fields, so midnight passing cannot mix two dates.
  ClockReading now = clock_read();
  month = now.month;
  day = now.day;
  year = now.year;
}

int days_in_month(int month, int year) {
  // The month is not checked here: outside 0 to 12 the read leaves the table.
  int length = month_length_table[month];
  if (month == 2 && year % 4 == 0 && !(year % 100 == 0 && (year / 100) % 4 != 0)) length = 29;
  return length;
}

DayNumber date_to_day(int month, int day, int year) {
  if (year < CALENDAR_FIRST_YEAR || year > CALENDAR_LAST_YEAR) return DAY_INVALID;
  // Tested before the day, since days_in_month indexes its table with the month as given.
  if (month < 1 || month > 12) return DAY_INVALID;
  if (day < 1 || day > days_in_month(month, year)) return DAY_INVALID;
  // For 1 March 1990: 24837 + 31 + 28, then + 1 - 1, gives 24896.
  unsigned n = year_start_table[year - CALENDAR_FIRST_YEAR];
  for (int m = 1; m < month; m++) n += days_in_month(m, year);
  return static_cast<DayNumber>(n + day - 1);
}

void day_to_date(int& month, int& day, int& year, DayNumber n) {
  unsigned index = 179;  // DAY_INVALID lies in 2101
  // 65535 equals the end mark, so no entry lies above it and the search would never end.
  if (n != 65535) {
    unsigned lo = 0, hi = 180;
    for (;;) {
      // The wanted index stays within lo to hi - 1. For 32768 the first mid is 89, the year 2011,
      // which starts at 32507; the rest of 261 less the 243 days of January to August leaves 18,
      // so 19 September.
      unsigned mid = (lo + hi - 1) / 2;
      if (n < year_start_table[mid]) {
        hi = mid;
      } else if (n < year_start_table[mid + 1]) {
        index = mid;
        break;
      } else {
        lo = mid + 1;
      }
    }
  }
  year = CALENDAR_FIRST_YEAR + static_cast<int>(index);
  unsigned rest = n - year_start_table[index];
  month = 1;
  while (rest >= static_cast<unsigned>(days_in_month(month, year))) {
    rest -= days_in_month(month, year);
    month++;
  }
  day = static_cast<int>(rest) + 1;
}
