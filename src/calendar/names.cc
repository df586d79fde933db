// The name tables.
#include "calendar/names.h"

// The order matches day_weekday, so day number 0 picks SUN.
const char* const WEEKDAY_SHORT[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
const char* const WEEKDAY_CAPITAL[7] = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                        "THURSDAY", "FRIDAY", "SATURDAY"};
const char* const WEEKDAY_MIXED[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
// Months count from 1, so March, month 3, is entry 2; indexing with an unshifted 12 would read
// past the end.
const char* const MONTH_CAPITAL[12] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                       "MAY",       "JUNE",     "JULY",     "AUGUST",
                                       "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
