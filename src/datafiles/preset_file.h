// The recurring appointments of PRESET.AP and their recurrence rules.
#pragma once

#include <cstdint>

#include "calendar/day_number.h"

struct PresetRule {
  uint16_t rule_year;   // 0 = every year
  int8_t rule_month;    // 0 = every month
  int8_t rule_day;      // 0 = any; negative counts from the month's end
  int8_t rule_week;     // 0 = any; 1..5, -1..-126 from the end; -128 even, -127 odd weeks
  int8_t rule_weekday;  // 0 = any; 1 = Sunday .. 7 = Saturday
};

// Decodes the rule of a 64-byte preset record.
PresetRule preset_rule_decode(const uint8_t* record);

// Opens PRESET.AP when it exists as a regular file and checks its header; a
// damaged header, or an open cut short by a signal, ends the program.
void open_preset_file();
// Appends every preset whose rule matches the day to the day list.
void add_presets(DayNumber day);
// Closes the preset file if one is open; afterwards there are no presets.
void close_preset_file();
