// The Monthly calendar page, written to the open printer stream. The caller
// writes the form feed after it.
#pragma once

#include "calendar/day_number.h"

// The month's title as the page heads it: "MARCH 1990".
void format_month_title(char (&title)[64], int month, int year);

// Landscape Monthly page of a month (1 to 12) of a year.
void print_month_page(int month, int year);
