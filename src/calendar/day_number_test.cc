/*
 * Checks the day number conversions in both directions, first against known pairs and refusals,
 * then by walking the whole calendar and converting each date there and back. The remaining tests
 * pin what those conversions rest on: month lengths, the year start table, weekdays and the clock
 * reading.
 */
#include "calendar/day_number.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

struct DateCase {
  int month, day, year;
  DayNumber expected;
};

// 32768 is the first number a signed 16-bit value cannot hold. The year 67458 is 65536 + 1922, so
// it would pass as 1922 if the year were narrowed to 16 bits before its range check.
constexpr DateCase kKnownDays[] = {
    {1, 1, 1922, 0},
    {1, 1, 1990, 24837},
    {3, 1, 1990, 24896},
    {12, 31, 1990, 25201},
    {2, 29, 2000, 28548},
    {9, 19, 2011, 32768},
    {12, 31, 2100, 65378},
    {1, 1, 2101, DAY_INVALID},
    {12, 31, 1921, DAY_INVALID},
    {2, 29, 2100, DAY_INVALID},
    {2, 29, 1900, DAY_INVALID},
    {4, 31, 1990, DAY_INVALID},
    {0, 1, 1990, DAY_INVALID},
    {13, 1, 1990, DAY_INVALID},
    {1, 0, 1990, DAY_INVALID},
    {2, 29, 1990, DAY_INVALID},
    {1, 1, 67458, DAY_INVALID},
    {-1, 1, 1990, DAY_INVALID},
};

TEST(DateToDay, KnownDaysAndRefusals) {
  for (const auto& c : kKnownDays)
    EXPECT_EQ(date_to_day(c.month, c.day, c.year), c.expected)
        << c.month << '/' << c.day << '/' << c.year;
}

TEST(DateToDay, LastDayIsTheCalendarsLast) {
  EXPECT_EQ(CALENDAR_LAST_DAY, date_to_day(12, 31, CALENDAR_LAST_YEAR));
}

struct DayCase {
  DayNumber n;
  int month, day, year;
};

// From 65379 on the numbers lie past the calendar: date_to_day never returns 65379, yet
// day_to_date still gives it a date.
constexpr DayCase kKnownDates[] = {
    {0, 1, 1, 1922},     {24837, 1, 1, 1990}, {65378, 12, 31, 2100},
    {65379, 1, 1, 2101}, {65535, 6, 6, 2101}, {32768, 9, 19, 2011},
};

TEST(DayToDate, KnownDates) {
  for (const auto& c : kKnownDates) {
    int month, day, year;
    day_to_date(month, day, year, c.n);
    EXPECT_EQ(month, c.month) << c.n;
    EXPECT_EQ(day, c.day) << c.n;
    EXPECT_EQ(year, c.year) << c.n;
  }
}

TEST(DayToDate, RoundTripsEveryValidDate) {
  // Dates are visited in calendar order, so each must get the number after the previous one. The
  // count ends one above CALENDAR_LAST_DAY because numbering starts at 0.
  unsigned expected = 0;
  for (int year = 1922; year <= 2100; year++) {
    for (int month = 1; month <= 12; month++) {
      for (int day = 1; day <= days_in_month(month, year); day++, expected++) {
        DayNumber n = date_to_day(month, day, year);
        ASSERT_EQ(n, expected) << month << '/' << day << '/' << year;
        int m, d, y;
        day_to_date(m, d, y, n);
        ASSERT_TRUE(m == month && d == day && y == year) << month << '/' << day << '/' << year;
      }
    }
  }
  EXPECT_EQ(expected, 65379u);
}

TEST(DaysInMonth, LeapYears) {
  EXPECT_EQ(days_in_month(2, 2000), 29);
  EXPECT_EQ(days_in_month(2, 1996), 29);
  // A century year is a leap year only when divisible by 400, so 2100 has 28 days where 2000 has
  // 29.
  EXPECT_EQ(days_in_month(2, 2100), 28);
  EXPECT_EQ(days_in_month(2, 1999), 28);
  EXPECT_EQ(days_in_month(0, 1990), 0);
  EXPECT_EQ(days_in_month(4, 1990), 30);
}

TEST(YearStartTable, EndsWithMark) {
  EXPECT_EQ(year_start_table[1], 365);
  EXPECT_EQ(year_start_table[2], 730);
  // 1922 and 1923 have 365 days each and 1924 has 366, hence 730 + 366.
  EXPECT_EQ(year_start_table[3], 1096);
  EXPECT_EQ(year_start_table[78], 28489);
  EXPECT_EQ(year_start_table[179], 65379);
  EXPECT_EQ(year_start_table[180], 65535);
}

// Day numbers from 32768 on no longer fit a signed 16-bit value: weekdays
// must stay right past that day.
TEST(DayNumber, WeekdayStaysRightPastTheSignedRange) {
  EXPECT_EQ(day_weekday(0), 0);                          // Sunday 1/1/1922
  // 32768 % 7 is 1; read as the signed value -32768 it would give -1.
  EXPECT_EQ(day_weekday(date_to_day(9, 19, 2011)), 1);   // a Monday
  EXPECT_EQ(day_weekday(date_to_day(12, 31, 2100)), 5);  // a Friday
  EXPECT_EQ(day_weekday(date_to_day(12, 22, 2026)), 2);  // a Tuesday
}

TEST(GetToday, ReadsTheClock) {
  ClockReading fixed = {1990, 3, 7, 14, 5};
  clock_fix_for_test(&fixed);
  int month, day, year;
  get_today(month, day, year);
  // The clock was handed the address of a local, so null replaces it before that local goes out of
  // scope.
  clock_fix_for_test(nullptr);
  EXPECT_EQ(month, 3);
  EXPECT_EQ(day, 7);
  EXPECT_EQ(year, 1990);
}

}  // namespace
