// The Weekly calendar page, written to the open printer stream. The caller
// writes the form feed after it.
#pragma once

#include "calendar/day_number.h"

// Landscape Weekly page of the Sunday-to-Saturday week that holds day.
void print_week_page(DayNumber day, int first_hour, int last_hour);
