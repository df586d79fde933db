// load_day: the chain walked into the day list, the day being changed, and
// every damaged chain ending the program with its message.
#include "datafiles/day_list.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "datafiles/year_file.h"
#include "platform/fault_injection.h"
#include "platform/memory_video.h"
#include "testing/data_dir.h"
#include "testing/data_files_reset.h"
#include "testing/ending_catcher.h"
#include "testing/locked_region.h"
#include "testing/retry_waits.h"
#include "testing/test_console.h"

namespace {

// Since 1990 is no leap year, 31 + 28 days come before this date, which puts it at position 59 of
// the year file's day index, 3/2 at 60 and 3/3 at 61. The index patches below use these positions.
const DayNumber MARCH_1 = date_to_day(3, 1, 1990);
const DayNumber MARCH_2 = date_to_day(3, 2, 1990);
// Must stay equal, letter for letter, to the text walk_day prints, because the tests compare whole
// screen rows with it.
constexpr char WARNING[] = "Warning: day record not found - probably in use by another user";

// 3/1/1990: DayRecord 1, ApptRecords 2, 3, 4. 3/2/1990: DayRecord 5, ApptRecord 6.
constexpr char TWO_DAYS[] =
    "appt 3/1/1990 9:00 10:00 First\n"
    "appt 3/1/1990 10:00 11:00 Second\n"
    "appt 3/1/1990 11:00 12:30 Third\n"
    "appt 3/2/1990 8:00 9:00 Next day\n";

// Each test writes its data files from a description, opens the year file and calls load_day, then
// looks at the global day_list and the screen. Those are shared by all tests, so they are reset
// around each one; the tests count on starting with an empty list and no open year file.
class LoadDayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_console_reset();
    data_files_reset();
  }
  // A fault that was armed but not used up would otherwise hit a read in the next test.
  void TearDown() override {
    data_files_reset();
    fault_reset();
  }

  // The text of entry i.
  static std::string text(int i) {
    // The length is bounded by the field's 50 bytes, since a text that fills the field has no NUL
    // after it.
    return std::string(day_list.entries[i].text, strnlen(day_list.entries[i].text, 50));
  }

  // Checks that the list holds exactly one day-being-changed entry for the day.
  static void expect_day_being_changed(DayNumber day) {
    // A failed ASSERT leaves only this helper, not the test that called it; here it keeps the
    // lines below from judging a slot that was not filled.
    ASSERT_EQ(day_list.count, 1);
    const DayEntry& entry = day_list.entries[0];
    EXPECT_EQ(entry.magic, 0x9219);
    EXPECT_EQ(entry.reserved, 0);
    EXPECT_EQ(entry.next_appt, 0);
    EXPECT_EQ(entry.day, day);
    EXPECT_EQ(entry.notes_block, 0);
    EXPECT_EQ(entry.start_hour, 0);
    EXPECT_EQ(entry.start_minute, 0);
    EXPECT_EQ(entry.end_hour, 0);
    EXPECT_EQ(entry.end_minute, 0);
    EXPECT_STREQ(entry.text, "DAY BEING CHANGED");
    // The warning stands at the cursor without a line end.
    EXPECT_EQ(screen_row(0), WARNING);
    EXPECT_EQ(memory_video_cursor_row(), 0);
    // sizeof counts the NUL, so one is taken off: the cursor stands in column 63, right behind the
    // last letter.
    EXPECT_EQ(memory_video_cursor_column(), static_cast<int>(sizeof WARNING - 1));
  }
};

// The times run backwards on purpose: load_day keeps the order of the links and does not sort by
// hour.
TEST_F(LoadDayTest, AChainOfThreeWithAnEmptySecondTextGivesTwoEntriesInChainOrder) {
  DataDir dir(
      "appt 3/1/1990 11:00 12:30 First\n"
      "appt 3/1/1990 10:00 11:00\n"
      "appt 3/1/1990 9:15 10:00 Third\n");
  open_year_file(1990);
  load_day(MARCH_1);
  ASSERT_EQ(day_list.count, 2);
  EXPECT_EQ(text(0), "First");
  EXPECT_EQ(text(1), "Third");
  const DayEntry& first = day_list.entries[0];
  EXPECT_EQ(first.magic, 0x9319);
  // The link is copied as it stands in the record, so it still names record 3, the one left out of
  // the list for its empty text. The entries' links therefore do not lead from one list entry to
  // the next.
  EXPECT_EQ(first.next_appt, 3);
  EXPECT_EQ(first.day, MARCH_1);
  EXPECT_EQ(first.start_hour, 11);
  EXPECT_EQ(first.start_minute, 0);
  EXPECT_EQ(first.end_hour, 12);
  EXPECT_EQ(first.end_minute, 30);
  EXPECT_EQ(day_list.entries[1].start_minute, 15);
  EXPECT_EQ(day_list.entries[1].next_appt, 0);
  EXPECT_EQ(screen_row(0), "");
}

TEST_F(LoadDayTest, EntriesCarryTheirNotesBlock) {
  DataDir dir("appt 3/1/1990 9:00 10:00 Plain\nappt 3/1/1990 10:00 11:00 Noted\n  note n");
  open_year_file(1990);
  load_day(MARCH_1);
  ASSERT_EQ(day_list.count, 2);
  EXPECT_EQ(day_list.entries[0].notes_block, 0);
  EXPECT_EQ(day_list.entries[1].notes_block, 1);
}

TEST_F(LoadDayTest, ADayWithoutIndexEntryAddsNothing) {
  DataDir dir(TWO_DAYS);
  open_year_file(1990);
  load_day(date_to_day(3, 3, 1990));
  // The difference is -1, which wraps to position 65535 as a 16-bit number.
  load_day(date_to_day(12, 31, 1989));  // before first_day: far outside the header
  EXPECT_EQ(day_list.count, 0);
}

TEST_F(LoadDayTest, WithoutAnOpenYearFileNothingIsAdded) {
  DataDir dir(TWO_DAYS);
  load_day(MARCH_1);
  EXPECT_EQ(day_list.count, 0);
}

// load_day appends and never empties the list, so a caller that wants one day alone clears the
// count first. The second walk passes record 6 again without reporting a loop because walk_day
// clears its marks before each chain.
TEST_F(LoadDayTest, LoadingADayTwiceAppendsItTwice) {
  DataDir dir(TWO_DAYS);
  open_year_file(1990);
  load_day(MARCH_2);
  load_day(MARCH_2);
  ASSERT_EQ(day_list.count, 2);
  EXPECT_EQ(text(0), "Next day");
  EXPECT_EQ(text(1), "Next day");
}

TEST_F(LoadDayTest, ADayRecordBeyondTheEndIsADayBeingChanged) {
  DataDir dir(std::string(TWO_DAYS) + "patch 1990.AP index 61 7");  // 3/3/1990 -> record 7
  open_year_file(1990);
  // The slot's text bytes after "DAY BEING CHANGED" and its NUL stay as they were.
  std::memset(&day_list.entries[0], 0xEE, sizeof(DayEntry));
  load_day(date_to_day(3, 3, 1990));
  expect_day_being_changed(date_to_day(3, 3, 1990));
  // The text has 17 letters and spaces and a NUL, so the copy ends at byte 17 and byte 18 is the
  // first one left untouched.
  for (int i = 18; i < ENTRY_TEXT_SIZE; i++)
    EXPECT_EQ(static_cast<uint8_t>(day_list.entries[0].text[i]), 0xEE) << i;
}

TEST_F(LoadDayTest, ADayRecordCutByTheEndIsADayBeingChanged) {
  // The cut leaves 63 of the day record's 64 bytes, and a record that is one byte short counts as
  // not read.
  DataDir dir("appt 3/1/1990 9:00 10:00 A\ntruncate 1990.AP 1087");
  open_year_file(1990);
  load_day(MARCH_1);
  expect_day_being_changed(MARCH_1);
}

TEST_F(LoadDayTest, ADayRecordLockedByAnotherProcessIsADayBeingChanged) {
  DataDir dir(TWO_DAYS);
  open_year_file(1990);
  LockedRegion lock("1990.AP", year_record_offset(1), RECORD_SIZE);
  load_day(MARCH_1);
  expect_day_being_changed(MARCH_1);
  // A lock on another day's records leaves this one readable.
  day_list.count = 0;
  // The lock on record 1 is still held here. The count was cleared because load_day would
  // otherwise add to the entry already there.
  load_day(MARCH_2);
  ASSERT_EQ(day_list.count, 1);
  EXPECT_EQ(text(0), "Next day");
}

// The inner block ends the lock's life before load_day runs, so nothing of the earlier lock may
// linger.
TEST_F(LoadDayTest, ADayRecordUnlockedAgainReadsNormally) {
  DataDir dir(TWO_DAYS);
  open_year_file(1990);
  { LockedRegion lock("1990.AP", year_record_offset(1) + 10, 1); }
  load_day(MARCH_1);
  EXPECT_EQ(day_list.count, 3);
}

TEST_F(LoadDayTest, AFailedReadOfTheDayRecordIsADayBeingChanged) {
  DataDir dir(TWO_DAYS);
  open_year_file(1990);
  // One failure would not be enough: when only the read ahead fails, the record is read again on
  // its own and the day loads normally.
  fault_arm_error(FaultCall::READ, EIO, 2);  // the read ahead, then the record on its own
  load_day(MARCH_1);
  expect_day_being_changed(MARCH_1);
}

TEST_F(LoadDayTest, ALockedApptRecordEndsTheProgram) {
  DataDir dir(TWO_DAYS);
  open_year_file(1990);
  // Four bytes inside the record's text are enough to make the whole record unreadable. Unlike a
  // locked day record, this ends the program, as the chain cannot be followed past it.
  LockedRegion lock("1990.AP", year_record_offset(3) + 20, 4);
  Ending ending = run_until_ending([] { load_day(MARCH_1); });
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(ending.message, "ERROR: Cannot read appt. record 3");
  EXPECT_EQ(memory_video_cursor_row(), 1);  // the message's own line end
  EXPECT_EQ(memory_video_bell_count(), 0);
  EXPECT_FALSE(year_file_is_open());
}

// A line added to the description of TWO_DAYS, and the message it must lead to, without the line
// ends that follow it on the screen.
struct ChainDamage {
  const char* patches;
  const char* message;
};

// The whole chain of 3/1 is 1, 2, 3, 4. A loop is reported under the first record met twice: with
// 4 linked to 3 the walk goes 2, 3, 4, 3 and names 3. The magic is checked before the date, so a
// link to DayRecord 5 is an invalid record, while ApptRecord 6 passes as a record and fails on its
// date. Length 1279 is 1087 plus three records of 64 bytes, so record 4 lacks its last byte;
// record 9 lies wholly past the end.
constexpr ChainDamage kChainDamage[] = {
    // The day record itself.
    {"patch 1990.AP record 1 magic 0x9319", "ERROR: invalid day record"},
    {"patch 1990.AP record 1 day 24897", "ERROR: invalid day record"},
    {"patch 1990.AP index 59 2", "ERROR: invalid day record"},  // an ApptRecord
    // The chain.
    {"truncate 1990.AP 1279", "ERROR: Cannot read appt. record 4"},
    {"patch 1990.AP record 3 magic 0x9318", "ERROR: Invalid appt. record 3"},
    {"patch 1990.AP record 3 next_appt 5", "ERROR: Invalid appt. record 5"},  // a DayRecord
    {"patch 1990.AP record 2 next_appt 6", "ERROR: Appt. record 6 has an invalid date"},
    {"patch 1990.AP record 1 first_appt 9", "ERROR: Cannot read appt. record 9"},
    {"patch 1990.AP record 4 next_appt 3", "ERROR: Appt. record 3 is linked in a loop"},
    {"patch 1990.AP record 4 next_appt 2", "ERROR: Appt. record 2 is linked in a loop"},
    {"patch 1990.AP record 2 next_appt 2", "ERROR: Appt. record 2 is linked in a loop"},
};

TEST_F(LoadDayTest, DamagedChainsEndWithTheirMessage) {
  for (const ChainDamage& c : kChainDamage) {
    SCOPED_TRACE(c.patches);
    // Every case ends the program, so the screen and the data files' state are set back before the
    // next one.
    test_console_reset();
    data_files_reset();
    DataDir dir(std::string(TWO_DAYS) + c.patches);
    open_year_file(1990);
    Ending ending = run_until_ending([] { load_day(MARCH_1); });
    EXPECT_TRUE(ending.ended);
    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(ending.message, c.message);
    // The day record's message is passed on without a line end and the chain's messages with one;
    // both must look the same on the screen.
    EXPECT_EQ(ending.screen, std::string(c.message) + "\n\n");
    EXPECT_EQ(memory_video_bell_count(), 0);
    EXPECT_FALSE(year_file_is_open());
  }
}

TEST_F(LoadDayTest, AFullListStillWalksAndChecksTheChain) {
  DataDir dir(TWO_DAYS);
  open_year_file(1990);
  // One slot is left, number 199. First takes it, and Second and Third are read and checked but
  // dropped.
  day_list.count = DAY_LIST_CAPACITY - 1;
  load_day(MARCH_1);
  EXPECT_EQ(day_list.count, DAY_LIST_CAPACITY);
  EXPECT_EQ(text(DAY_LIST_CAPACITY - 1), "First");

  DataDir damaged(std::string(TWO_DAYS) + "patch 1990.AP record 4 magic 0");
  open_year_file(1990);
  // The list is still full from the first half, so record 4 could add nothing, yet its damage must
  // end the program all the same.
  Ending ending = run_until_ending([] { load_day(MARCH_1); });
  EXPECT_EQ(ending.message, "ERROR: Invalid appt. record 4");
  EXPECT_EQ(day_list.count, DAY_LIST_CAPACITY);
}

TEST_F(LoadDayTest, AFullListTakesNoDayBeingChanged) {
  DataDir dir(std::string(TWO_DAYS) + "patch 1990.AP index 61 7");
  open_year_file(1990);
  day_list.count = DAY_LIST_CAPACITY;
  load_day(date_to_day(3, 3, 1990));
  EXPECT_EQ(day_list.count, DAY_LIST_CAPACITY);
  // The warning is printed before the list's room is looked at, so it appears even when the entry
  // is dropped.
  EXPECT_EQ(screen_row(0), WARNING);
}

TEST_F(LoadDayTest, ATextOfFiftyBytesEndsAtItsField) {
  DataDir dir("appt 3/1/1990 9:00 10:00 " + std::string(50, 'x'));
  open_year_file(1990);
  load_day(MARCH_1);
  ASSERT_EQ(day_list.count, 1);
  EXPECT_EQ(text(0), std::string(50, 'x'));
}

// The days of 1990 take positions 0 to 364, so 1/1/1991 falls on 365 and 1/2/1991 on 366. Nothing
// in load_day stops at the year's end; the date check on the day record is what catches a position
// that leads to another day's record.
TEST_F(LoadDayTest, DaysAfterTheYearReadTheHeaderWordsAsIndexEntries) {
  DataDir dir(std::string(TWO_DAYS) + "patch 1990.AP index 366 1");
  open_year_file(1990);
  load_day(date_to_day(1, 1, 1991));  // position 365 holds 0
  EXPECT_EQ(day_list.count, 0);
  // Position 366 leads to the DayRecord of 3/1/1990.
  Ending ending = run_until_ending([] { load_day(date_to_day(1, 2, 1991)); });
  EXPECT_EQ(ending.message, "ERROR: invalid day record");
}

TEST_F(LoadDayTest, DecodingKeepsEveryField) {
  uint8_t record[RECORD_SIZE];
  // Each byte holds its offset plus one, so a field read from the wrong place shows a wrong value.
  // The low byte comes first: bytes 1 and 2 give 0x0201.
  for (int i = 0; i < RECORD_SIZE; i++) record[i] = static_cast<uint8_t>(i + 1);
  DayEntry entry = day_entry_decode(record);
  EXPECT_EQ(entry.magic, 0x0201);
  EXPECT_EQ(entry.reserved, 0x0403);
  EXPECT_EQ(entry.next_appt, 0x0605);
  EXPECT_EQ(entry.day, 0x0807);
  EXPECT_EQ(entry.notes_block, 0x0A09);
  EXPECT_EQ(entry.start_minute, 11);
  EXPECT_EQ(entry.start_hour, 12);
  EXPECT_EQ(entry.end_minute, 13);
  EXPECT_EQ(entry.end_hour, 14);
  EXPECT_EQ(std::memcmp(entry.text, record + 14, 50), 0);
}

// A lock held by another process while 3/1 is loaded, and what the retries must make of it.
struct HeldLock {
  const char* what;
  uint32_t offset, length;  // the region another process locks
  int released_at;          // the wait at which it lets go; 0: not during the day's reads
  // How many waits load_day must have gone through by the time it returns or ends the program.
  int waits;
  int entries;          // what the day list then holds
  const char* message;  // the ending's, or nullptr when the program goes on
};

// A lock let go at the third wait still counts, since the record is tried once more after it; one
// held longer is given up after three waits. Both long locks leave one entry, but not the same
// one: for the day record it is the day being changed, for record 3 it is First, appended before
// the walk reached the locked record.
const HeldLock kHeldLocks[] = {
    {"day record, for a moment", year_record_offset(1), RECORD_SIZE, 2, 2, 3, nullptr},
    {"day record, for long", year_record_offset(1), RECORD_SIZE, 0, 3, 1, nullptr},
    {"appt. record, for a moment", year_record_offset(3) + 20, 4, 3, 3, 3, nullptr},
    {"appt. record, for long", year_record_offset(3) + 20, 4, 0, 3, 1,
     "ERROR: Cannot read appt. record 3"},
};

TEST_F(LoadDayTest, ALockedRecordIsTriedAgainThreeTimes) {
  for (const HeldLock& c : kHeldLocks) {
    SCOPED_TRACE(c.what);
    test_console_reset();
    data_files_reset();
    DataDir dir(TWO_DAYS);
    open_year_file(1990);
    RetryWaits waits;
    LockedRegion lock("1990.AP", c.offset, c.length);
    if (c.released_at > 0) waits.release_at(c.released_at, &lock);
    Ending ending = run_until_ending([] { load_day(MARCH_1); });
    EXPECT_EQ(waits.count(), c.waits);
    EXPECT_EQ(day_list.count, c.entries);
    if (c.message != nullptr) {
      EXPECT_TRUE(ending.ended);
      EXPECT_EQ(ending.message, c.message);
    } else if (c.released_at > 0) {
      EXPECT_FALSE(ending.ended);
      EXPECT_EQ(text(0), "First");
      EXPECT_EQ(screen_row(0), "");
    } else {
      EXPECT_FALSE(ending.ended);
      expect_day_being_changed(MARCH_1);
    }
  }
}

TEST_F(LoadDayTest, AChainLongerThanOneReadAheadIsReadWhole) {
  // 71 records, 4544 bytes: the last seven lie past the 4 KiB read at the day record.
  std::string description;
  // The day record is number 1 and text A0 lies in record 2, so the 64 records of the first 4 KiB
  // end with A62, and A63 to A69 have to come from a later read.
  for (int i = 0; i < 70; i++)
    description += "appt 3/1/1990 9:00 10:00 A" + std::to_string(i) + "\n";
  DataDir dir(description);
  open_year_file(1990);
  load_day(MARCH_1);
  ASSERT_EQ(day_list.count, 70);
  for (int i = 0; i < 70; i++) EXPECT_EQ(text(i), "A" + std::to_string(i));
}

TEST_F(LoadDayTest, RecordsTheReadAheadDidNotHoldAreReadOnTheirOwn) {
  // In the last case 2 * 64 + 8 bytes end inside record 3, just after its magic, link and day.
  // Those would pass the checks of the walk, so a record held in part must be read again whole, or
  // its text would be wrong.
  struct {
    const char* what;
    int error;      // the first read of the day fails with it, or
    size_t length;  // it brings only this many bytes
  } cases[] = {
      {"a failed read", EIO, 0},
      {"nothing", 0, 0},
      {"the day record only", 0, RECORD_SIZE},
      {"two records and the links of a third", 0, 2 * RECORD_SIZE + 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    data_files_reset();
    // What the read of 3/1 leaves out must not come from that of 3/2 (records 5 to 8).
    DataDir dir(std::string(TWO_DAYS) + "appt 3/2/1990 9:00 10:00 Other\n" +
                "appt 3/2/1990 10:00 11:00 Other\n");
    open_year_file(1990);
    // Fills the read ahead with another day's records, so that leftovers would show up as wrong
    // texts or dates in the load of 3/1.
    load_day(MARCH_2);
    ASSERT_EQ(day_list.count, 3);
    day_list.count = 0;
    if (c.error != 0)
      fault_arm_error(FaultCall::READ, c.error);
    else
      fault_arm_limit(FaultCall::READ, c.length);
    load_day(MARCH_1);
    ASSERT_EQ(day_list.count, 3);
    EXPECT_EQ(text(0), "First");
    EXPECT_EQ(text(1), "Second");
    EXPECT_EQ(text(2), "Third");
    EXPECT_EQ(day_list.entries[2].end_minute, 30);
  }
}

TEST_F(LoadDayTest, EachReadSeesTheFileAsItIsThen) {
  DataDir dir(TWO_DAYS);
  open_year_file(1990);
  load_day(MARCH_1);
  std::string changed = TWO_DAYS;
  // The new word has six letters like the old one.
  changed.replace(changed.find("Second"), 6, "Change");
  dir.add(changed);  // rewrites the same file in place
  uint8_t record[RECORD_SIZE];
  // Read outside load_day, the record must come from the file and not from what the day's read
  // ahead brought earlier.
  ASSERT_EQ(read_record(record, 3), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record + APPT_TEXT_AT)), "Change");
  day_list.count = 0;
  load_day(MARCH_1);
  ASSERT_EQ(day_list.count, 3);
  EXPECT_EQ(text(1), "Change");
}

TEST_F(LoadDayTest, ALockOutsideTheDaysRecordsLeavesThemReadable) {
  DataDir dir(TWO_DAYS);
  open_year_file(1990);
  // TWO_DAYS ends with record 6. The 4 KiB read at a day record reaches over the locked place, and
  // that must neither cost a record of the day nor bring up the warning.
  LockedRegion lock("1990.AP", year_record_offset(7), RECORD_SIZE);  // past the end, being appended
  load_day(MARCH_1);
  load_day(MARCH_2);
  EXPECT_EQ(day_list.count, 4);
  EXPECT_EQ(screen_row(0), "");
}

}  // namespace
