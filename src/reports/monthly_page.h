// The Monthly calendar page, written to the open printer stream. The caller
// writes the form feed after it.
#pragma once

#include "calendar/day_number.h"

// Landscape Monthly page of a month (1 to 12) of a year.
void print_month_page(int month, int year);
