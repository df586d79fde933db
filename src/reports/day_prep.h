// Preparing a day's list for printing: appointments, presets, hour markers,
// then the sort by start time and text.
#pragma once

#include "calendar/day_number.h"
#include "datafiles/day_list.h"

// Negative when a goes first: by start hour, start minute, then text (bytes
// unsigned, within the 50-byte field).
int compare_entries(const DayEntry* a, const DayEntry* b);
// Appends an empty entry at h:00 unless an entry starts at h:00 or the list is full.
void add_hour_marker(int hour);
// Sorts the day list in place by compare_entries (unstable).
void sort_day_list();
// Adds markers for first_hour..last_hour (none when with_markers is false) to
// the filled list and sorts it: the end of preparing a day.
void finish_day(unsigned first_hour, unsigned last_hour, bool with_markers);
// Empties the list, loads the day from the open year and preset files, adds
// markers for first_hour..last_hour (none when with_markers is false) and sorts.
void prepare_day(DayNumber day, unsigned first_hour, unsigned last_hour, bool with_markers);
