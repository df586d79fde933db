// The one list of everything printed for a day: appointments, presets and
// hour markers, 200 entries of the appointment record's 64-byte layout.
#pragma once

#include <cstdint>

#include "calendar/day_number.h"
#include "datafiles/record_layout.h"

constexpr int DAY_LIST_CAPACITY = 200;

// Decoded from the 64-byte record field by field; the memory layout matches the file's.
struct DayEntry {
  uint16_t magic;
  uint16_t reserved;
  uint16_t next_appt;
  uint16_t day;
  uint16_t notes_block;
  uint8_t start_minute;
  uint8_t start_hour;
  uint8_t end_minute;
  uint8_t end_hour;
  char text[ENTRY_TEXT_SIZE];  // NUL-terminated, or ending at the field's end
};
static_assert(sizeof(DayEntry) == 64);

struct DayList {
  int16_t count;
  DayEntry entries[DAY_LIST_CAPACITY];
};

extern DayList day_list;

// Test reset: an empty list with zeroed slots.
void day_list_reset();

// Decodes a 64-byte appointment or preset record into an entry.
DayEntry day_entry_decode(const uint8_t* record);

// Appends the day's appointments from the open year file (nothing when no
// year file is open). A locked or missing day record adds one
// "DAY BEING CHANGED" entry with a warning; damaged records end the program.
void load_day(DayNumber day);
