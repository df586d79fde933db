// The Daily calendar page, written to the open printer stream. The caller
// writes the form feed after it.
#pragma once

#include "calendar/day_number.h"

// The day's title as the page heads it and the Daily dialog shows it:
// "THURSDAY  MARCH 1, 1990".
void format_day_title(char (&title)[64], DayNumber day);

// Portrait Daily page of one day, hour markers from first_hour to last_hour.
void print_day_page(DayNumber day, int first_hour, int last_hour);
