// The weekday and month names every screen and page uses.
#pragma once

// Indexed by weekday, 0 = Sunday.
extern const char* const WEEKDAY_SHORT[7];    // "SUN" ... "SAT"
extern const char* const WEEKDAY_CAPITAL[7];  // "SUNDAY" ... "SATURDAY"
extern const char* const WEEKDAY_MIXED[7];    // "Sunday" ... "Saturday"

// Indexed by month - 1.
extern const char* const MONTH_CAPITAL[12];  // "JANUARY" ... "DECEMBER"
