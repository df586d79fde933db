// The Daily calendar page, written to the open printer stream. The caller
// writes the form feed after it.
#pragma once

#include "calendar/day_number.h"

// Portrait Daily page of one day, hour markers from first_hour to last_hour.
void print_day_page(DayNumber day, int first_hour, int last_hour);
