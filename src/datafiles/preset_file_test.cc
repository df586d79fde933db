// The preset file: its header and record failures, and the recurrence rules
// as one table of rules and the days each one matches.
#include "datafiles/preset_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/day_list.h"
#include "platform/fault_injection.h"
#include "platform/memory_video.h"
#include "testing/data_dir.h"
#include "testing/data_files_reset.h"
#include "testing/ending_catcher.h"
#include "testing/locked_region.h"
#include "testing/non_regular_file.h"
#include "testing/open_descriptors.h"
#include "testing/retry_waits.h"
#include "testing/test_console.h"

namespace {

// Runs the preset reader on small data folders built from text descriptions and checks the outcome
// in the global day_list, on the screen, or in an ending caught by run_until_ending. A test
// creates its DataDir first, then calls open_preset_file and add_presets, because the reader finds
// PRESET.AP by name alone. add_presets appends to the shared list, so entries pile up over several
// days unless a test sets the count to 0. Locks, faults and signals are set up just before the
// call they are meant to disturb.
class PresetFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_console_reset();
    data_files_reset();
  }
  void TearDown() override {
    data_files_reset();
    // Armed faults and delivered signals are not tied to a test's scope, so one that a test did
    // not use up would otherwise reach the next test.
    fault_reset();
    signals_reset();
  }
};

// A date "M/D/YYYY" as a day number.
DayNumber day_of(const std::string& date) {
  // The zeros keep the values defined when sscanf matches fewer than three numbers.
  int month = 0, day = 0, year = 0;
  std::sscanf(date.c_str(), "%d/%d/%d", &month, &day, &year);
  return date_to_day(month, day, year);
}

// The dates from `first` to `last` on which the open preset file adds an entry.
std::string matching_days(const std::string& first, const std::string& last) {
  std::string days;
  for (unsigned n = day_of(first); n <= day_of(last); n++) {
    // add_presets only appends, so the count has to start at 0 for each day; a count above 0
    // afterwards then means that this very day matched.
    day_list.count = 0;
    add_presets(static_cast<DayNumber>(n));
    if (day_list.count == 0) continue;
    int month, day, year;
    day_to_date(month, day, year, static_cast<DayNumber>(n));
    // Writes dates without leading zeros and with one space between them, exactly as the table
    // does, since the result is compared as a whole string. No match at all gives the empty
    // string.
    days += (days.empty() ? "" : " ") + std::to_string(month) + "/" + std::to_string(day) + "/" +
            std::to_string(year);
  }
  return days;
}

// One rule and the range it is tried on. Weeks here are runs of seven days counted from the 1st or
// from the month's end: week=5 covers days 29 to 31, so February 1990 with its 28 days has none,
// while week=-5 in a month of 31 days covers days 1 to 3. Even and odd weeks come from the day
// number divided by 7: 1 January 1990 is day 24837, which gives 3548, an even week.
struct RuleCase {
  const char* rule;  // the rule fields of a preset line
  const char* first;
  const char* last;
  const char* matches;  // the days from first to last that the rule matches
};

// 1 January 1990 is a Monday; 2 January 1922 (day 1) a Monday of week count 0.
constexpr RuleCase kRules[] = {
    {"", "3/1/1990", "3/3/1990", "3/1/1990 3/2/1990 3/3/1990"},
    {"weekday=2", "1/1/1990", "1/31/1990", "1/1/1990 1/8/1990 1/15/1990 1/22/1990 1/29/1990"},
    {"weekday=1", "1/1/1990", "1/14/1990", "1/7/1990 1/14/1990"},
    {"weekday=7", "1/1/1990", "1/14/1990", "1/6/1990 1/13/1990"},
    {"week=even weekday=3", "1/1/1990", "1/31/1990", "1/2/1990 1/16/1990 1/30/1990"},
    {"week=odd weekday=3", "1/1/1990", "1/31/1990", "1/9/1990 1/23/1990"},
    {"week=even weekday=2", "1/1/1922", "1/14/1922", "1/2/1922"},
    {"week=odd", "1/1/1922", "1/16/1922",
     "1/8/1922 1/9/1922 1/10/1922 1/11/1922 1/12/1922 1/13/1922 1/14/1922"},
    {"week=1 weekday=2", "1/1/1990", "3/31/1990", "1/1/1990 2/5/1990 3/5/1990"},
    {"week=-1 weekday=6", "1/1/1990", "3/31/1990", "1/26/1990 2/23/1990 3/30/1990"},
    {"week=-2 weekday=2", "1/1/1990", "1/31/1990", "1/22/1990"},
    {"week=5 weekday=6", "1/1/1990", "6/30/1990", "3/30/1990 6/29/1990"},
    {"week=5", "2/1/1990", "3/31/1990", "3/29/1990 3/30/1990 3/31/1990"},
    {"week=-5", "1/1/1990", "3/31/1990", "1/1/1990 1/2/1990 1/3/1990 3/1/1990 3/2/1990 3/3/1990"},
    {"day=15", "1/1/1990", "3/31/1990", "1/15/1990 2/15/1990 3/15/1990"},
    {"day=-1", "1/1/1990", "4/30/1990", "1/31/1990 2/28/1990 3/31/1990 4/30/1990"},
    {"day=-1", "2/1/2000", "3/1/2000", "2/29/2000"},
    {"day=-2", "2/1/1990", "3/1/1990", "2/27/1990"},
    {"day=31", "4/1/1990", "5/1/1990", ""},
    {"month=12 day=25", "12/1/1989", "12/31/1990", "12/25/1989 12/25/1990"},
    {"year=1990 month=3 day=1", "2/28/1990", "3/1/1991", "3/1/1990"},
    {"year=1991", "12/31/1990", "1/2/1991", "1/1/1991 1/2/1991"},
    // Day numbers from 32768 (Monday 19 September 2011, week count 4681) on.
    {"weekday=2", "9/17/2011", "9/26/2011", "9/19/2011 9/26/2011"},
    {"week=odd weekday=2", "9/12/2011", "10/3/2011", "9/19/2011 10/3/2011"},
    {"week=even weekday=2", "9/12/2011", "10/3/2011", "9/12/2011 9/26/2011"},
    {"week=-1 weekday=6", "12/1/2100", "12/31/2100", "12/31/2100"},
    {"day=-1", "2/1/2100", "3/1/2100", "2/28/2100"},
    // Values that no day has never match.
    {"month=13", "1/1/1990", "12/31/1990", ""},
    {"month=-1", "1/1/1990", "12/31/1990", ""},
    {"day=32", "1/1/1990", "12/31/1990", ""},
    {"day=-32", "1/1/1990", "12/31/1990", ""},
    {"week=6", "1/1/1990", "12/31/1990", ""},
    {"week=-6", "1/1/1990", "12/31/1990", ""},
    {"week=-126", "1/1/1990", "12/31/1990", ""},
    {"weekday=8", "1/1/1990", "12/31/1990", ""},
    {"weekday=-1", "1/1/1990", "12/31/1990", ""},
    {"weekday=-128", "1/1/1990", "12/31/1990", ""},
};

TEST_F(PresetFileTest, EachRuleMatchesItsDays) {
  // Each rule gets a file with a single preset, so a day in the result can only come from that
  // rule. EXPECT rather than ASSERT lets the remaining rules run after a mismatch.
  for (const RuleCase& c : kRules) {
    DataDir dir(std::string("preset ") + c.rule + " 9:00 10:00 Rule");
    open_preset_file();
    EXPECT_EQ(matching_days(c.first, c.last), c.matches) << "rule: " << c.rule;
    // Closes the file before its DataDir is destroyed at the end of the round, and before the next
    // rule opens its own.
    close_preset_file();
  }
}

// A preset record keeps its week and weekday at offsets 8 and 9, where an appointment keeps its
// notes block number. Copied unchanged, week -1 (0xFF) and weekday 6 would read as block 0x06FF,
// or 1791, and the entry would seem to have notes. The day tried is 30 March 1990, a Friday with
// only one day of the month after it.
TEST_F(PresetFileTest, AMatchIsCopiedWithNotesBlockZero) {
  DataDir dir(
      "preset year=1990 week=-1 weekday=6 16:05 17:10 Last Friday\n"
      "preset 0:00 0:00\n");  // matches every day, but has no text
  open_preset_file();
  add_presets(date_to_day(3, 30, 1990));
  ASSERT_EQ(day_list.count, 1);
  const DayEntry& entry = day_list.entries[0];
  EXPECT_EQ(entry.notes_block, 0);   // where the record holds rule_week -1 and rule_weekday 6
  // The rule's year and an appointment's next-record number both lie at offset 4, so the year 1990
  // shows up here.
  EXPECT_EQ(entry.next_appt, 1990);  // the first bytes come from the record as they are
  EXPECT_EQ(entry.start_hour, 16);
  EXPECT_EQ(entry.start_minute, 5);
  EXPECT_EQ(entry.end_hour, 17);
  EXPECT_EQ(entry.end_minute, 10);
  EXPECT_STREQ(entry.text, "Last Friday");
}

// A missing preset file is a normal state, not a failure: the open returns, later days add
// nothing, and no message appears.
TEST_F(PresetFileTest, WithoutAPresetFileNothingIsAddedOrShown) {
  DataDir dir;
  open_preset_file();
  add_presets(date_to_day(3, 1, 1990));
  EXPECT_EQ(day_list.count, 0);
  EXPECT_EQ(screen_snapshot(), "");
  close_preset_file();
}

TEST_F(PresetFileTest, ANameInAnotherCaseIsFound) {
  DataDir dir("preset 9:00 10:00 Daily");
  std::filesystem::rename("PRESET.AP", "preset.ap");
  open_preset_file();
  add_presets(date_to_day(3, 1, 1990));
  EXPECT_EQ(day_list.count, 1);
}

struct PresetFailure {
  const char* description;
  const char* message;
};

// Each row breaks one limit. The header read wants 6 bytes, so 5 are one too few. Two records end
// at 16 + 2 * 64 = 144; a count of 3 asks for record 2 beyond that, and a cut to 143 leaves record
// 1 with 63 of its 64 bytes. Records are numbered from 0 in the messages.
constexpr PresetFailure kPresetFailures[] = {
    {"presets\ntruncate PRESET.AP 5", "ERROR: Cannot read header from preset file"},
    {"presets\npatch PRESET.AP header magic 0x9419", "ERROR: invalid preset file"},
    {"preset 9:00 10:00 A\npreset 9:00 10:00 B\npatch PRESET.AP header record_count 3",
     "ERROR: Cannot read preset record 2"},
    {"preset 9:00 10:00 A\npreset 9:00 10:00 B\ntruncate PRESET.AP 143",
     "ERROR: Cannot read preset record 1"},
};

TEST_F(PresetFileTest, DamagedFilesEndWithTheirMessage) {
  for (const PresetFailure& c : kPresetFailures) {
    SCOPED_TRACE(c.description);
    // SetUp runs once for the whole table, so screen, bell count and data files are reset again
    // for each row.
    test_console_reset();
    data_files_reset();
    DataDir dir(c.description);
    // Counted after the folder is built and before the open, so that equal counts at the end show
    // that the ending closed the preset file.
    int descriptors = open_descriptor_count();
    // Both calls sit in one function because header damage ends in the open and record damage only
    // in add_presets.
    Ending ending = run_until_ending([] {
      open_preset_file();
      add_presets(date_to_day(3, 1, 1990));
    });
    EXPECT_TRUE(ending.ended);
    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(ending.screen, std::string(c.message) + "\n\n");
    EXPECT_EQ(memory_video_bell_count(), 0);
    EXPECT_EQ(open_descriptor_count(), descriptors);
  }
}

// The header promises two records but the file holds one. Record 0 takes the last free slot, and
// the failure on record 1 proves that reading went on although the list was full. Stopping early
// at a full list would hide a damaged file.
TEST_F(PresetFileTest, AFullListDropsMatchesButStillReadsEveryRecord) {
  DataDir dir("preset 9:00 10:00 A\npatch PRESET.AP header record_count 2");
  open_preset_file();
  day_list.count = DAY_LIST_CAPACITY - 1;
  Ending ending = run_until_ending([] { add_presets(date_to_day(3, 1, 1990)); });
  EXPECT_EQ(ending.message, "ERROR: Cannot read preset record 1");
  EXPECT_EQ(day_list.count, DAY_LIST_CAPACITY);
}

// The handle stays open between the two days while the file's contents change. The second day must
// show the new text, so bytes read ahead for one day may not serve the next. The first entry keeps
// its old text because the list holds a copy.
TEST_F(PresetFileTest, RecordsAreReadAfreshForEveryDay) {
  DataDir dir("preset 9:00 10:00 Before");
  open_preset_file();
  add_presets(date_to_day(3, 1, 1990));
  dir.add("preset 9:00 10:00 After");  // rewrites the same file in place
  add_presets(date_to_day(3, 2, 1990));
  ASSERT_EQ(day_list.count, 2);
  EXPECT_STREQ(day_list.entries[0].text, "Before");
  EXPECT_STREQ(day_list.entries[1].text, "After");
}

TEST_F(PresetFileTest, ARecordLockedByAnotherProcessEndsTheProgram) {
  DataDir dir("preset 9:00 10:00 A\npreset 9:00 10:00 B\npreset 9:00 10:00 C\n");
  open_preset_file();
  // Record 1 fills bytes 80 to 143, and the lock covers 110 and 111, well inside it. With a lock
  // in the file nothing is read ahead and each read probes its own region, so record 0 still comes
  // through.
  LockedRegion lock("PRESET.AP", preset_record_offset(1) + 30, 2);
  Ending ending = run_until_ending([] { add_presets(date_to_day(3, 1, 1990)); });
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(ending.screen, "ERROR: Cannot read preset record 1\n\n");
  EXPECT_EQ(day_list.count, 1);  // record 0 came before
}

TEST_F(PresetFileTest, ALockedHeaderCannotBeRead) {
  DataDir dir("preset 9:00 10:00 A\n");
  // The header read covers bytes 0 to 5, and byte 4 is the first of the record count. One locked
  // byte is enough to fail the whole read.
  LockedRegion lock("PRESET.AP", 4, 1);
  Ending ending = run_until_ending([] { open_preset_file(); });
  EXPECT_EQ(ending.message, "ERROR: Cannot read header from preset file");
}

TEST_F(PresetFileTest, ALockOutsideTheRecordsChangesNothing) {
  DataDir dir("preset 9:00 10:00 A\npreset 9:00 10:00 B\n");
  open_preset_file();
  // The lock starts at byte 144, just where record 1 ends. Whatever the probe of the whole file
  // reports, no record's own region overlaps it.
  LockedRegion lock("PRESET.AP", preset_record_offset(2), RECORD_SIZE);  // past the last record
  add_presets(date_to_day(3, 1, 1990));
  EXPECT_EQ(day_list.count, 2);
}

// Treated like a missing file, whereas a year file of this kind ends the program.
TEST_F(PresetFileTest, AFileThatIsNoRegularFileGivesNoPresets) {
  DataDir dir;
  make_non_regular_file("PRESET.AP");  // opening it for reading would wait for a writer
  open_preset_file();
  add_presets(date_to_day(3, 1, 1990));
  EXPECT_EQ(day_list.count, 0);
  EXPECT_EQ(screen_snapshot(), "");
}

TEST_F(PresetFileTest, AnOpenCutShortByASignalEndsAsThatSignal) {
  DataDir dir("preset 9:00 10:00 A");
  // The signal has to be pending before the open is interrupted, since the interruption alone does
  // not say which signal to report.
  deliver_signal(PendingSignal::TERMINATE);
  fault_arm_error(FaultCall::OPEN, FAULT_INTERRUPTED);
  Ending ending = run_until_ending([] { open_preset_file(); });
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.screen, "Program terminated by signal SIGTERM\n\n");
}

TEST_F(PresetFileTest, ARecordLockedForAMomentIsReadAfterARetry) {
  DataDir dir("preset 9:00 10:00 A\npreset 9:00 10:00 B\npreset 9:00 10:00 C\n");
  open_preset_file();
  RetryWaits waits;
  LockedRegion lock("PRESET.AP", preset_record_offset(1) + 30, 2);
  // Lets go of the lock at the first wait, so the next try succeeds; the count of 1 below shows
  // that no further wait was needed.
  waits.release_at(1, &lock);
  add_presets(date_to_day(3, 1, 1990));
  EXPECT_EQ(day_list.count, 3);
  EXPECT_STREQ(day_list.entries[1].text, "B");
  EXPECT_EQ(waits.count(), 1);
}

// 4096 / 64 = 64 records fit into one read ahead, so records 64 to 69 are read singly. Comparing
// every text also shows that none is skipped, doubled or out of order where the two ways of
// reading meet.
TEST_F(PresetFileTest, MoreRecordsThanOneReadAheadHoldsAreAllRead) {
  std::string description;  // 70 records: six past the 4 KiB read at the first
  for (int i = 0; i < 70; i++) description += "preset 9:00 10:00 P" + std::to_string(i) + "\n";
  DataDir dir(description);
  open_preset_file();
  add_presets(date_to_day(3, 1, 1990));
  ASSERT_EQ(day_list.count, 70);
  for (int i = 0; i < 70; i++)
    EXPECT_EQ(std::string(day_list.entries[i].text), "P" + std::to_string(i)) << i;
}

TEST_F(PresetFileTest, RecordsTheReadAheadDidNotHoldAreReadOnTheirOwn) {
  DataDir dir("preset 9:00 10:00 A\npreset 9:00 10:00 B\npreset 9:00 10:00 C\n");
  open_preset_file();
  // 74 bytes hold record 0 and only 10 bytes of record 1. A record is served from memory only when
  // all of it is there, so B and C must come from the file.
  fault_arm_limit(FaultCall::READ, RECORD_SIZE + 10);  // the day's first read
  add_presets(date_to_day(3, 1, 1990));
  // A read ahead that fails outright is not an error of the day: all three records are then read
  // singly.
  fault_arm_error(FaultCall::READ, EIO);
  add_presets(date_to_day(3, 2, 1990));
  ASSERT_EQ(day_list.count, 6);
  // Entries 0 to 2 come from the first day and 3 to 5 from the second, hence the letters repeat
  // after three.
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(std::string(day_list.entries[i].text),
              std::string(1, static_cast<char>('A' + i % 3)));
}

}  // namespace
