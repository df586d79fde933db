// PRESET.AP: the open preset file with its record count, and the recurrence
// rules tested against each day. Every record is read afresh for every day.
#include "datafiles/preset_file.h"

#include "console/ending.h"
#include "console/format.h"
#include "datafiles/day_list.h"
#include "datafiles/read_ahead.h"
#include "datafiles/record_layout.h"
#include "platform/process_end.h"
#include "platform/shared_file.h"

namespace {

constexpr int NO_FILE = -1;
int preset_handle = NO_FILE;
uint16_t preset_record_count = 0;

// The values of a day that a rule is compared with.
struct DayFacts {
  int year, month, day;
  int weekday_number;   // 1 = Sunday .. 7 = Saturday
  unsigned week_count;  // Sunday-to-Saturday weeks from day 0
  int week_of_month;    // 1 for days 1 to 7 .. 5 for 29 to 31
  int day_from_end;     // -1 on the last day
  int week_from_end;    // -1 for the last seven days
};

// The values of day n that the rules compare with.
DayFacts day_facts(DayNumber n) {
  DayFacts facts;
  day_to_date(facts.month, facts.day, facts.year, n);
  facts.weekday_number = n % 7 + 1;
  facts.week_count = n / 7u;
  facts.week_of_month = (facts.day - 1) / 7 + 1;
  int days_after = days_in_month(facts.month, facts.year) - facts.day;
  facts.day_from_end = -(days_after + 1);
  facts.week_from_end = -(days_after / 7 + 1);
  return facts;
}

// The rule test on the values of one day; values that no day has never match.
bool rule_matches(const PresetRule& rule, const DayFacts& facts) {
  if (rule.rule_year != 0 && rule.rule_year != facts.year) return false;
  if (rule.rule_month != 0 && rule.rule_month != facts.month) return false;
  if (rule.rule_day > 0 && rule.rule_day != facts.day) return false;
  if (rule.rule_day < 0 && rule.rule_day != facts.day_from_end) return false;
  if (rule.rule_week == PRESET_WEEK_EVEN && facts.week_count % 2 != 0) return false;
  if (rule.rule_week == PRESET_WEEK_ODD && facts.week_count % 2 != 1) return false;
  if (rule.rule_week > 0 && rule.rule_week != facts.week_of_month) return false;
  if (rule.rule_week < 0 && rule.rule_week > PRESET_WEEK_ODD &&
      rule.rule_week != facts.week_from_end)
    return false;
  return rule.rule_weekday == 0 || rule.rule_weekday == facts.weekday_number;
}

}  // namespace

PresetRule preset_rule_decode(const uint8_t* record) {
  PresetRule rule;
  rule.rule_year = read_u16le(record, PRESET_RULE_YEAR_AT);
  rule.rule_month = static_cast<int8_t>(record[PRESET_RULE_MONTH_AT]);
  rule.rule_day = static_cast<int8_t>(record[PRESET_RULE_DAY_AT]);
  rule.rule_week = static_cast<int8_t>(record[PRESET_RULE_WEEK_AT]);
  rule.rule_weekday = static_cast<int8_t>(record[PRESET_RULE_WEEKDAY_AT]);
  return rule;
}

void open_preset_file() {
  close_preset_file();
  int handle = shared_file_open("PRESET.AP");
  if (handle == SHARED_FILE_INTERRUPTED) check_interrupt();
  if (handle < 0) return;  // no presets, and nothing to report
  preset_handle = handle;
  exit_hook_register(close_preset_file);
  uint8_t header[PRESET_HEADER_READ_SIZE];
  if (shared_file_read(handle, header, PRESET_HEADER_READ_SIZE, 0) != PRESET_HEADER_READ_SIZE)
    fatal_error("ERROR: Cannot read header from preset file");
  if (read_u16le(header, PRESET_HEADER_MAGIC_AT) != PRESET_FILE_MAGIC)
    fatal_error("ERROR: invalid preset file");
  preset_record_count = read_u16le(header, PRESET_HEADER_COUNT_AT);
}

void add_presets(DayNumber day) {
  if (preset_handle == NO_FILE) return;
  DayFacts facts = day_facts(day);
  ReadAhead reads;
  read_ahead_start(&reads, preset_handle, preset_record_offset(0),
                   preset_record_count * RECORD_SIZE);
  for (unsigned i = 0; i < preset_record_count; i++) {
    uint8_t record[RECORD_SIZE];
    if (read_ahead_read(&reads, preset_handle, record, RECORD_SIZE,
                        preset_record_offset(static_cast<uint16_t>(i))) != RECORD_SIZE)
      fatal_printf("ERROR: Cannot read preset record %u\n", i);
    if (!rule_matches(preset_rule_decode(record), facts) || record[APPT_TEXT_AT] == 0) continue;
    if (day_list.count >= DAY_LIST_CAPACITY) continue;  // dropped; later records are still read
    DayEntry& entry = day_list.entries[day_list.count++];
    entry = day_entry_decode(record);
    entry.notes_block = 0;  // the record holds rule_week and rule_weekday there
  }
}

void close_preset_file() {
  preset_record_count = 0;
  if (preset_handle == NO_FILE) return;
  shared_file_close(preset_handle);
  preset_handle = NO_FILE;
}
