// Filling and ordering one day's list the way every page prints it.
#include "reports/day_prep.h"

#include <algorithm>

#include "datafiles/preset_file.h"

int compare_entries(const DayEntry* a, const DayEntry* b) {
  if (a->start_hour != b->start_hour) return a->start_hour - b->start_hour;
  if (a->start_minute != b->start_minute) return a->start_minute - b->start_minute;
  for (int i = 0; i < ENTRY_TEXT_SIZE; i++) {
    unsigned char ca = static_cast<unsigned char>(a->text[i]);
    unsigned char cb = static_cast<unsigned char>(b->text[i]);
    if (ca != cb) return ca - cb;
    // Equal bytes that are both 0 end the two texts together; what follows the NUL is left over
    // and must not count. Where one text ends first, its 0 is the smaller byte, so "Budget" goes
    // before "Budget review".
    if (ca == 0) return 0;
  }
  return 0;
}

void add_hour_marker(int hour) {
  if (day_list.count >= DAY_LIST_CAPACITY) return;
  for (int i = 0; i < day_list.count; i++) {
    const DayEntry& entry = day_list.entries[i];
    // Only a start exactly on the hour counts: 8:45 leaves room for the 8:00 marker, while an
    // earlier marker keeps out a second one.
    if (entry.start_minute == 0 && entry.start_hour == hour) return;
  }
  // The slot may still hold an older entry, so the fields that matter are overwritten; one NUL
  // empties the text.
  DayEntry& marker = day_list.entries[day_list.count];
  marker.start_hour = static_cast<uint8_t>(hour);
  marker.start_minute = 0;
  marker.end_hour = static_cast<uint8_t>(hour);
  marker.end_minute = 0;
  marker.text[0] = '\0';
  marker.notes_block = 0;
  day_list.count++;
}

void sort_day_list() {
  std::sort(day_list.entries, day_list.entries + day_list.count,
            [](const DayEntry& a, const DayEntry& b) { return compare_entries(&a, &b) < 0; });
}

void finish_day(unsigned first_hour, unsigned last_hour, bool with_markers) {
  // A first hour after the last, such as 20 and 7, adds no marker.
  if (with_markers)
    for (unsigned hour = first_hour; hour <= last_hour; hour++) add_hour_marker(hour);
  sort_day_list();
}

void prepare_day(DayNumber day, unsigned first_hour, unsigned last_hour, bool with_markers) {
  day_list.count = 0;
  load_day(day);
  add_presets(day);
  finish_day(first_hour, last_hour, with_markers);
}
