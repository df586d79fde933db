// The Weekly calendar page, written to the open printer stream. The caller
// writes the form feed after it.
#pragma once

#include "calendar/day_number.h"

// The title of the Sunday-to-Saturday week that holds day, as the page prints
// it and the Weekly dialog shows it: "Week of SUN 12/30/1990 - SAT 1/5/1991".
void format_week_title(char (&title)[64], DayNumber day);

// Landscape Weekly page of the Sunday-to-Saturday week that holds day.
void print_week_page(DayNumber day, int first_hour, int last_hour);
