// The notes file: blocks read at their offsets, and the walk over a block's
// lines with its 40-character lines, empty lines, end mark and block end.
#include "datafiles/notes_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fault_injection.h"
#include "testing/data_dir.h"
#include "testing/data_files_reset.h"
#include "testing/ending_catcher.h"
#include "testing/locked_region.h"
#include "testing/non_regular_file.h"
#include "testing/open_descriptors.h"
#include "testing/retry_waits.h"
#include "testing/test_console.h"

namespace {

class NotesFileTest : public ::testing::Test {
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

// The lines of the block in the buffer, as the Daily page takes them.
std::vector<std::string> walk_lines() {
  std::vector<std::string> lines;
  NotesWalk walk = notes_walk_start();
  const char* line;
  int length;
  while (notes_walk_next(&walk, &line, &length)) lines.emplace_back(line, length);
  return lines;
}

// A description whose block 1 holds `text` from its offset 6 on.
std::string block_one_holding(const std::string& quoted_text) {
  return "appt 3/1/1990 9:00 10:00 A\n  note x\npatch 1990.APN 518 text \"" + quoted_text + "\"";
}

using Lines = std::vector<std::string>;

struct WalkCase {
  std::string text;  // in the escapes of a quoted description text
  Lines lines;
};

const std::string A40(40, 'a');
const std::string B45(45, 'b');

const WalkCase kWalks[] = {
    {"Line one\\0Line two\\0\\x1A", {"Line one", "Line two"}},
    {B45 + "\\0\\x1A", {std::string(40, 'b'), "bbbbb"}},
    {A40 + "\\0abc\\0\\x1A", {A40, "abc"}},
    {"\\0\\x1A", {}},
    {"\\x1AHidden\\0", {}},
    {"\\0\\0one\\0\\0\\0two\\0\\x1A", {"one", "two"}},
    {"ab\\x1Acd\\0\\x1A",
     {"ab\x1A"
      "cd"}},
    {A40 + "tail\\0\\x1A", {A40, "tail"}},
};

TEST_F(NotesFileTest, TheLinesOfABlock) {
  for (const WalkCase& c : kWalks) {
    DataDir dir(block_one_holding(c.text));
    read_notes_block(1, 1990);
    EXPECT_EQ(walk_lines(), c.lines) << c.text;
  }
}

TEST_F(NotesFileTest, ABlockWithoutEndMarkEndsAtItsLastByte) {
  // 506 text bytes: twelve lines of 40 and one of 26, which the block's end cuts.
  DataDir dir(block_one_holding(std::string(506, 'z')));
  read_notes_block(1, 1990);
  Lines expected(12, std::string(40, 'z'));
  expected.push_back(std::string(26, 'z'));
  EXPECT_EQ(walk_lines(), expected);
}

TEST_F(NotesFileTest, BlocksLieAtTheirOffsets) {
  DataDir dir(
      "appt 3/1/1990 9:00 10:00 A\n  note first\n"
      "appt 3/1/1990 10:00 11:00 B\n  note second\n"
      "appt 3/2/1990 10:00 11:00 C\n  note third\n  note more\n");
  EXPECT_EQ(dir.read("1990.APN").size(), 2048u);
  read_notes_block(3, 1990);  // offsets 1536 to 2047
  EXPECT_EQ(walk_lines(), (Lines{"third", "more"}));
  read_notes_block(1, 1990);  // offsets 512 to 1023
  EXPECT_EQ(walk_lines(), (Lines{"first"}));
  read_notes_block(4, 1990);  // beyond the end
  EXPECT_EQ(walk_lines(), Lines{});
}

TEST_F(NotesFileTest, AFileOf1024BytesHasOneBlock) {
  DataDir dir(
      "appt 3/1/1990 9:00 10:00 A\n  note first\n"
      "appt 3/1/1990 10:00 11:00 B\n  note second\n"
      "truncate 1990.APN 1024");
  read_notes_block(1, 1990);
  EXPECT_EQ(walk_lines(), (Lines{"first"}));
  read_notes_block(2, 1990);
  EXPECT_EQ(walk_lines(), Lines{});
}

TEST_F(NotesFileTest, ABlockHeldInPartEndsAfterTheLastByteRead) {
  DataDir dir(
      "appt 3/1/1990 9:00 10:00 A\n  note first line of block one\n"
      "appt 3/1/1990 10:00 11:00 B\n  note Line one\n  note Line two\n"
      "truncate 1990.APN 1041");  // block 2 holds "Line one", NUL, "Li"
  read_notes_block(1, 1990);      // fills the buffer with a longer text first
  read_notes_block(2, 1990);
  EXPECT_EQ(walk_lines(), (Lines{"Line one", "Li"}));
}

TEST_F(NotesFileTest, MissingPartsLeaveAnEmptyText) {
  const char* const kCases[] = {
      "year 1990",                                                    // no notes file at all
      "appt 3/1/1990 9:00 10:00 A\n  note x\ntruncate 1990.APN 511",  // a short header
      "appt 3/1/1990 9:00 10:00 A\n  note x\ntruncate 1990.APN 512",  // no block
      "appt 3/1/1990 9:00 10:00 A\n  note x\ntruncate 1990.APN 518",  // a block without text
  };
  for (const char* description : kCases) {
    DataDir full("appt 3/1/1990 9:00 10:00 A\n  note Stale\n");  // a text read before must not show
    read_notes_block(1, 1990);
    ASSERT_EQ(walk_lines(), Lines{"Stale"});
    DataDir dir(description);
    int descriptors = open_descriptor_count();
    read_notes_block(1, 1990);
    EXPECT_EQ(walk_lines(), Lines{}) << description;
    EXPECT_EQ(open_descriptor_count(), descriptors) << description;
    EXPECT_EQ(screen_snapshot(), "") << description;
  }
}

TEST_F(NotesFileTest, ANameInAnotherCaseIsFound) {
  DataDir dir("appt 3/1/1990 9:00 10:00 A\n  note found\n");
  std::filesystem::rename("1990.APN", "1990.apn");
  read_notes_block(1, 1990);
  EXPECT_EQ(walk_lines(), Lines{"found"});
}

TEST_F(NotesFileTest, EachCallSeesTheFileAsItIsThen) {
  DataDir dir("appt 3/1/1990 9:00 10:00 A\n  note old\n");
  read_notes_block(1, 1990);
  EXPECT_EQ(walk_lines(), Lines{"old"});
  dir.add("appt 3/1/1990 9:00 10:00 A\n  note new\n");
  read_notes_block(1, 1990);
  EXPECT_EQ(walk_lines(), Lines{"new"});
}

TEST_F(NotesFileTest, ALockedBlockOrHeaderReadsAsAnEmptyText) {
  DataDir dir(
      "appt 3/1/1990 9:00 10:00 A\n  note first\n"
      "appt 3/1/1990 10:00 11:00 B\n  note second\n");
  {
    LockedRegion lock("1990.APN", notes_block_offset(2) + 100, 1);
    read_notes_block(1, 1990);  // a lock on another block leaves this one readable
    EXPECT_EQ(walk_lines(), Lines{"first"});
    read_notes_block(2, 1990);
    EXPECT_EQ(walk_lines(), Lines{});
  }
  {
    LockedRegion lock("1990.APN", 0, 1);
    read_notes_block(2, 1990);
    EXPECT_EQ(walk_lines(), Lines{});
  }
  read_notes_block(2, 1990);
  EXPECT_EQ(walk_lines(), Lines{"second"});
  EXPECT_EQ(screen_snapshot(), "");
}

TEST_F(NotesFileTest, AFileThatIsNoRegularFileLeavesAnEmptyText) {
  DataDir dir("appt 3/1/1990 9:00 10:00 A\n  note Stale\n");
  read_notes_block(1, 1990);
  ASSERT_EQ(walk_lines(), Lines{"Stale"});
  std::filesystem::remove("1990.APN");
  make_non_regular_file("1990.APN");  // opening it for reading would wait for a writer
  read_notes_block(1, 1990);
  EXPECT_EQ(walk_lines(), Lines{});
  EXPECT_EQ(screen_snapshot(), "");
}

TEST_F(NotesFileTest, AnOpenCutShortByASignalEndsAsThatSignal) {
  DataDir dir("appt 3/1/1990 9:00 10:00 A\n  note x\n");
  deliver_signal(PendingSignal::INTERRUPT);
  fault_arm_error(FaultCall::OPEN, FAULT_INTERRUPTED);
  Ending ending = run_until_ending([] { read_notes_block(1, 1990); });
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.screen, "Program terminated by user\n\n");
}

TEST_F(NotesFileTest, ABlockLockedForAMomentIsReadAfterARetry) {
  DataDir dir("appt 3/1/1990 9:00 10:00 A\n  note first\n");
  RetryWaits waits;
  LockedRegion lock("1990.APN", notes_block_offset(1) + 6, 1);
  waits.release_at(3, &lock);
  read_notes_block(1, 1990);
  EXPECT_EQ(walk_lines(), Lines{"first"});
  EXPECT_EQ(waits.count(), 3);
}

}  // namespace
