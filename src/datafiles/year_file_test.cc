// The year file: its failure table, record reads, decision 3's missing file,
// and that reading changes nothing in any data file.
#include "datafiles/year_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "calendar/day_number.h"
#include "datafiles/day_list.h"
#include "datafiles/notes_file.h"
#include "datafiles/preset_file.h"
#include "platform/fault_injection.h"
#include "platform/memory_video.h"
#include "testing/alloc_counter.h"
#include "testing/data_dir.h"
#include "testing/data_files_reset.h"
#include "testing/ending_catcher.h"
#include "testing/non_regular_file.h"
#include "testing/open_descriptors.h"
#include "testing/test_console.h"
#include "testing/unopenable_file.h"

namespace {

// Drives the year file through its public calls and checks the one global header, the open state
// and the day list that loading fills. Each test builds a folder first, since files are opened by
// bare name, then opens a year and reads records, index words or whole days. Failures end the
// program, so they run inside run_until_ending, which lets the test look at the message and at
// what the exit hook closed. The later tests walk a whole year through the appointment, preset and
// notes readers together.
class YearFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_console_reset();
    data_files_reset();
  }
  void TearDown() override {
    data_files_reset();
    fault_reset();
    signals_reset();
  }
};

struct OpenFailure {
  const char* description;
  uint16_t year;
  const char* message;
  int bells;  // the two messages printed with their own BEL
};

// Lengths 1000 and 1023 both fall short of the 1024-byte header, the second by a single byte. The
// first_day of 24836 is one less than 24837, the day number of 1 January 1990. The last two rows
// damage two fields at once, so that the message tells which check came first.
constexpr OpenFailure kOpenFailures[] = {
    {"", 1990, "ERROR: cannot open/create file 1990.AP", 1},
    {"year 1990\ntruncate 1990.AP 1000", 1990, "ERROR: cannot read header from file 1990.AP", 1},
    {"year 1990\ntruncate 1990.AP 1023", 1990, "ERROR: cannot read header from file 1990.AP", 1},
    {"year 1990\npatch 1990.AP header magic 0x9118", 1990, "ERROR: invalid appointment file", 0},
    {"year 1991\npatch 1991.AP header year 1990", 1991, "ERROR: appointment file has invalid year",
     0},
    {"year 1990\npatch 1990.AP header first_day 24836", 1990,
     "ERROR: appointment file has start date", 0},
    // The checks run in order: magic, year, first_day.
    {"year 1990\npatch 1990.AP header magic 0\npatch 1990.AP header year 1991", 1990,
     "ERROR: invalid appointment file", 0},
    {"year 1990\npatch 1990.AP header year 1991\npatch 1990.AP header first_day 0", 1990,
     "ERROR: appointment file has invalid year", 0},
};

TEST_F(YearFileTest, EachOpenFailureEndsWithItsMessage) {
  for (const OpenFailure& c : kOpenFailures) {
    SCOPED_TRACE(c.description);
    test_console_reset();
    DataDir dir(c.description);
    // Taken once the folder exists, so that any difference at the end comes from the year file.
    int descriptors = open_descriptor_count();
    Ending ending = run_until_ending([&] { open_year_file(c.year); });
    EXPECT_TRUE(ending.ended);
    EXPECT_EQ(ending.status, 1);
    // The message is compared without its BEL and line end; the bell is counted separately below.
    EXPECT_EQ(ending.message, c.message);
    EXPECT_EQ(memory_video_bell_count(), c.bells);
    // Each message ends its own line, on a screen that was reset first.
    EXPECT_EQ(memory_video_cursor_row(), 1);
    EXPECT_EQ(memory_video_cursor_column(), 0);
    EXPECT_EQ(ending.screen, std::string(c.message) + "\n\n");
    // The exit hook closed the file.
    EXPECT_FALSE(year_file_is_open());
    // The handle is stored and the exit hook registered before the header is read, so a bad header
    // does not leak the descriptor. In the first row no file was opened and there is nothing to
    // close.
    EXPECT_EQ(open_descriptor_count(), descriptors);
  }
}

// Uses the variant that tolerates a missing file, because only a result of "not found" may give
// false there. Any other failed open ends the program; otherwise a year that cannot be read would
// look like an empty one.
TEST_F(YearFileTest, AFileThatExistsButCannotBeOpenedIsNotTakenAsMissing) {
  DataDir dir;
  UnopenableFile unopenable("1990.AP");
  Ending ending = run_until_ending([] { open_year_file_if_present(1990); });
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.message, "ERROR: cannot open/create file 1990.AP");
}

TEST_F(YearFileTest, AMissingFileMayBeAllowed) {
  DataDir dir("appt 1/2/1991 9:00 10:00 New year");
  EXPECT_FALSE(open_year_file_if_present(1990));
  EXPECT_FALSE(year_file_is_open());
  // With no year file open every record read gives -1, and the day comes out empty instead of
  // ending the program.
  load_day(date_to_day(1, 2, 1990));
  EXPECT_EQ(day_list.count, 0);
  close_year_file();  // nothing to close
  EXPECT_FALSE(year_file_is_open());

  // The same variant opens a file that does exist in the usual way, and days then load from it.
  EXPECT_TRUE(open_year_file_if_present(1991));
  EXPECT_TRUE(year_file_is_open());
  load_day(date_to_day(1, 2, 1991));
  EXPECT_EQ(day_list.count, 1);
}

TEST_F(YearFileTest, AGoodHeaderOpensAndIsKept) {
  DataDir dir("year 1990");
  open_year_file(1990);
  EXPECT_TRUE(year_file_is_open());
  // Written as a number, not as YEAR_FILE_MAGIC, so that a change to the constant is noticed.
  EXPECT_EQ(year_header.magic, 0x9119);
  EXPECT_EQ(year_header.year, 1990);
  EXPECT_EQ(year_header.first_day, date_to_day(1, 1, 1990));
  close_year_file();
  EXPECT_FALSE(year_file_is_open());
}

TEST_F(YearFileTest, ANameInAnotherCaseIsFound) {
  DataDir dir("appt 3/1/1990 9:00 10:00 Lower case");
  std::filesystem::rename("1990.AP", "1990.ap");
  open_year_file(1990);
  load_day(date_to_day(3, 1, 1990));
  ASSERT_EQ(day_list.count, 1);
  EXPECT_STREQ(day_list.entries[0].text, "Lower case");
}

TEST_F(YearFileTest, RecordsAreReadAtTheirOffsets) {
  // Records 1 (DayRecord) and 2, 3 (ApptRecords); the file ends after record 3.
  DataDir dir("appt 3/1/1990 9:00 10:00 A\nappt 3/1/1990 10:00 11:00 B");
  open_year_file(1990);
  // No day has been started, so nothing is held in memory and each of these reads goes to the
  // file.
  uint8_t record[RECORD_SIZE];
  ASSERT_EQ(read_record(record, 1), 0);  // offsets 1024 to 1087
  EXPECT_EQ(read_u16le(record, RECORD_MAGIC_AT), DAY_RECORD_MAGIC);
  ASSERT_EQ(read_record(record, 3), 0);  // the last record of the file
  EXPECT_EQ(read_u16le(record, RECORD_MAGIC_AT), APPT_RECORD_MAGIC);
  EXPECT_EQ(record[APPT_TEXT_AT], 'B');
  // Record 4 would begin at 1024 + 3 * 64 = 1216, exactly the file's end, so no byte comes.
  EXPECT_EQ(read_record(record, 4), -1);
  // The largest record number lies at 1024 + 65534 * 64 = 4195200, an offset that needs more than
  // 16 bits. If it wrapped, the read could land on a real record and succeed.
  EXPECT_EQ(read_record(record, 65535), -1);
}

TEST_F(YearFileTest, ARecordCutByTheFilesEndIsNotRead) {
  // Record 2 covers bytes 1088 to 1151, so a file of 1151 bytes holds 63 of its 64. A partial
  // record counts as a failed read.
  DataDir dir("appt 3/1/1990 9:00 10:00 A\ntruncate 1990.AP 1151");
  open_year_file(1990);
  uint8_t record[RECORD_SIZE];
  EXPECT_EQ(read_record(record, 1), 0);
  EXPECT_EQ(read_record(record, 2), -1);  // one byte short
}

// The index starts at byte 14, which leaves (1024 - 14) / 2 = 505 words, positions 0 to 504.
TEST_F(YearFileTest, DayIndexPositionsOutsideTheHeaderReadAsZero) {
  DataDir dir("year 1990\npatch 1990.AP 1022 u16 7");
  open_year_file(1990);
  EXPECT_EQ(year_day_index(504), 7);  // the header's last word, offsets 1022 and 1023
  EXPECT_EQ(year_day_index(505), 0);
  EXPECT_EQ(year_day_index(65535), 0);
  // The range check must come before the position is turned into an int: this value would become
  // -1 and read the word at offset 12, which is first_day.
  EXPECT_EQ(year_day_index(0xFFFFFFFFu), 0);
}

TEST_F(YearFileTest, TheFileMayBeOpenForWritingElsewhere) {
  DataDir dir("appt 3/1/1990 9:00 10:00 Shared");
  // Stays open for writing until the test ends, as the scheduler might keep it, so both the open
  // and the reads have to share the file.
  std::fstream writer("1990.AP", std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(writer.is_open());
  open_year_file(1990);
  load_day(date_to_day(3, 1, 1990));
  EXPECT_EQ(day_list.count, 1);
}

// The demo's description.
std::string demo_description() {
  // Read from the source tree. A demo that cannot be opened gives an empty description without any
  // error here.
  std::ifstream demo(ZYL_SOURCE_DIR "/examples/demo/office.txt");
  std::stringstream text;
  text << demo.rdbuf();
  return text.str();
}

// Reads every day of the year from the files of the current folder as the pages do.
void read_year_as_the_pages_do(uint16_t year) {
  // Ends the program if the year has no file, so callers must provide one for every year they
  // pass.
  open_year_file(year);
  open_preset_file();
  for (DayNumber day = date_to_day(1, 1, year); day <= date_to_day(12, 31, year); day++) {
    // Presets are appended after the day's appointments, so the list is emptied for each day to
    // keep it from filling up over the year.
    day_list.count = 0;
    load_day(day);
    add_presets(day);
    for (int i = 0; i < day_list.count; i++)
      if (day_list.entries[i].notes_block != 0)
        read_notes_block(day_list.entries[i].notes_block, year);
  }
  close_preset_file();
  close_year_file();
}

TEST_F(YearFileTest, ReadingAllocatesNothing) {
  DataDir dir(demo_description());
  std::filesystem::rename("1990.AP", "1990.ap");  // the name scan as well
  // Counting starts only now, because building the folder and renaming the file allocate memory
  // themselves.
  AllocScope scope;
  read_year_as_the_pages_do(1990);
  EXPECT_EQ(scope.count(), 0);
}

// Reads every file of the demo as the pages would, then checks that no byte
// and no modification time changed.
TEST_F(YearFileTest, ReadingNeverChangesADataFile) {
  DataDir dir(demo_description());
  struct Before {
    std::string name, bytes;
    // Catches a write that puts back the same bytes, which comparing contents would miss.
    std::filesystem::file_time_type mtime;
  };
  std::vector<Before> before;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    before.push_back({entry.path().filename().string(), dir.read(entry.path().filename().string()),
                      entry.last_write_time()});
  // Without enough files the comparison below would pass while checking little or nothing, for
  // instance when the demo text was not found.
  ASSERT_GE(before.size(), 5u);

  for (uint16_t year : {1990, 1991}) read_year_as_the_pages_do(year);
  for (const Before& file : before) {
    EXPECT_EQ(dir.read(file.name), file.bytes) << file.name;
    EXPECT_EQ(std::filesystem::last_write_time(dir.path() + "/" + file.name), file.mtime)
        << file.name;
  }
}

TEST_F(YearFileTest, AFileThatIsNoRegularFileCannotBeOpened) {
  // Both kinds exist under the right name, so they must not be taken for a missing file even where
  // one is allowed. The folder is rebuilt for each kind because both use the same name.
  for (bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a folder");
    test_console_reset();
    DataDir dir;
    if (fifo)
      make_non_regular_file("1990.AP");  // opening it for reading would wait for a writer
    else
      std::filesystem::create_directory("1990.AP");
    Ending ending = run_until_ending([] { open_year_file_if_present(1990); });
    EXPECT_TRUE(ending.ended);
    EXPECT_EQ(ending.screen, "ERROR: cannot open/create file 1990.AP\n\n");
    EXPECT_EQ(memory_video_bell_count(), 1);
    EXPECT_FALSE(year_file_is_open());
  }
}

// The signals that end the program, with their messages.
const struct {
  PendingSignal kind;
  const char* message;
} kEndingSignals[] = {
    {PendingSignal::INTERRUPT, "Program terminated by user"},
    {PendingSignal::TERMINATE, "Program terminated by signal SIGTERM"},
    {PendingSignal::HANGUP, "Program terminated by signal SIGHUP"},
};

TEST_F(YearFileTest, AnOpenCutShortByASignalEndsAsThatSignal) {
  // One folder serves all the signals, since no open succeeds and the file is never changed.
  DataDir dir("year 1990");
  for (const auto& c : kEndingSignals) {
    test_console_reset();
    // Delivered before the open fails. open_checked looks for a pending signal before it judges
    // the result, so the signal's message appears in place of "cannot open/create file".
    deliver_signal(c.kind);
    fault_arm_error(FaultCall::OPEN, FAULT_INTERRUPTED);
    Ending ending = run_until_ending([] { open_year_file(1990); });
    EXPECT_TRUE(ending.ended) << c.message;
    EXPECT_EQ(ending.screen, std::string(c.message) + "\n\n");
    EXPECT_FALSE(year_file_is_open());
  }
}

}  // namespace
