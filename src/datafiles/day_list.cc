// The day list and load_day: one day's chain of appointment records walked
// into the list, each record checked and read once, a loop ended at its first repeat.
#include "datafiles/day_list.h"

#include <cstring>

#include "console/ending.h"
#include "console/format.h"
#include "datafiles/year_file.h"

DayList day_list;

namespace {

// One bit per record number: the records this walk has already been through.
uint8_t walked_records[65536 / 8];

constexpr char DAY_BEING_CHANGED[] = "DAY BEING CHANGED";

// Marks record r as walked; true when it had been walked before.
bool walked_before(uint16_t r) {
  uint8_t bit = static_cast<uint8_t>(1u << (r & 7));
  bool before = (walked_records[r >> 3] & bit) != 0;
  walked_records[r >> 3] |= bit;
  return before;
}

// Appends the entry that stands for a day another user is changing.
void add_day_being_changed(DayNumber day) {
  if (day_list.count >= DAY_LIST_CAPACITY) return;
  DayEntry& entry = day_list.entries[day_list.count];
  entry.magic = DAY_RECORD_MAGIC;
  entry.reserved = 0;
  entry.next_appt = 0;
  entry.day = day;
  entry.notes_block = 0;
  entry.start_minute = entry.start_hour = entry.end_minute = entry.end_hour = 0;
  std::memcpy(entry.text, DAY_BEING_CHANGED, sizeof DAY_BEING_CHANGED);
  day_list.count++;
}

// Walks the day's chain from its day record, the day's reads started.
void walk_day(DayNumber day, uint16_t day_record_number) {
  uint8_t record[RECORD_SIZE];
  if (read_record(record, day_record_number) != 0) {
    con_printf("Warning: day record not found - probably in use by another user");
    add_day_being_changed(day);
    return;
  }
  if (read_u16le(record, RECORD_MAGIC_AT) != DAY_RECORD_MAGIC ||
      read_u16le(record, RECORD_DAY_AT) != day)
    fatal_error("ERROR: invalid day record");

  std::memset(walked_records, 0, sizeof walked_records);
  for (uint16_t r = read_u16le(record, DAY_RECORD_FIRST_APPT_AT); r != 0;
       r = read_u16le(record, APPT_NEXT_AT)) {
    unsigned number = r;
    if (walked_before(r)) fatal_printf("ERROR: Appt. record %u is linked in a loop\n", number);
    if (read_record(record, r) != 0) fatal_printf("ERROR: Cannot read appt. record %u\n", number);
    if (read_u16le(record, RECORD_MAGIC_AT) != APPT_RECORD_MAGIC)
      fatal_printf("ERROR: Invalid appt. record %u\n", number);
    if (read_u16le(record, RECORD_DAY_AT) != day)
      fatal_printf("ERROR: Appt. record %u has an invalid date\n", number);
    if (record[APPT_TEXT_AT] != 0 && day_list.count < DAY_LIST_CAPACITY)
      day_list.entries[day_list.count++] = day_entry_decode(record);
  }
}

}  // namespace

void day_list_reset() {
  std::memset(&day_list, 0, sizeof day_list);
}

DayEntry day_entry_decode(const uint8_t* record) {
  DayEntry entry;
  entry.magic = read_u16le(record, RECORD_MAGIC_AT);
  entry.reserved = read_u16le(record, APPT_RESERVED_AT);
  entry.next_appt = read_u16le(record, APPT_NEXT_AT);
  entry.day = read_u16le(record, RECORD_DAY_AT);
  entry.notes_block = read_u16le(record, APPT_NOTES_BLOCK_AT);
  entry.start_minute = record[APPT_START_MINUTE_AT];
  entry.start_hour = record[APPT_START_HOUR_AT];
  entry.end_minute = record[APPT_END_MINUTE_AT];
  entry.end_hour = record[APPT_END_HOUR_AT];
  std::memcpy(entry.text, record + APPT_TEXT_AT, ENTRY_TEXT_SIZE);
  return entry;
}

void load_day(DayNumber day) {
  if (!year_file_is_open()) return;
  // A day before first_day wraps to a position far outside the header, which reads as 0.
  uint16_t day_record_number = year_day_index(static_cast<uint16_t>(day - year_header.first_day));
  if (day_record_number == 0) return;
  year_file_start_day(day_record_number);
  walk_day(day, day_record_number);
  year_file_end_day();
}
