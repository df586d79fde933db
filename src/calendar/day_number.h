// Day numbers: an unsigned 16-bit count of days from Sunday 1 January 1922,
// and the conversions between them and (month, day, year) dates.
#pragma once

#include <array>
#include <cstdint>

using DayNumber = uint16_t;

// date_to_day's answer for a date outside 1/1/1922 to 12/31/2100.
constexpr DayNumber DAY_INVALID = 0xFFFF;
constexpr int CALENDAR_FIRST_YEAR = 1922;
constexpr int CALENDAR_LAST_YEAR = 2100;
// The day number of 31 December 2100, the calendar's last day.
constexpr DayNumber CALENDAR_LAST_DAY = 65378;

// 1 January of 1922 + i for i = 0 to 179; entry 180 is the end mark 65535.
extern const std::array<uint16_t, 181> year_start_table;
// Days of each month, February for a common year; index 0 holds 0.
extern const uint8_t month_length_table[13];

// Today's local date.
void get_today(int& month, int& day, int& year);

// The day number of a date, or DAY_INVALID when the year is outside 1922 to
// 2100, the month outside 1 to 12 or the day outside the month.
DayNumber date_to_day(int month, int day, int year);

// The date of any 16-bit day number; DAY_INVALID itself gives 6 June 2101.
void day_to_date(int& month, int& day, int& year, DayNumber n);

// Days in a month of a year (0 for month 0).
int days_in_month(int month, int year);

// Weekday of a day number, 0 = Sunday.
inline int day_weekday(DayNumber n) {
  return n % 7;
}
