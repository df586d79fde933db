/*
 * Runs the whole Daily dialog against real data files and a printer file, and compares the screen,
 * the bytes printed and the way the program ended. Each scripted run queues its answers in the
 * order of the questions: device, copies, first hour, last hour, first day, number of days,
 * confirmation. One more key then answers the pause after a complete job. Expected jobs are put
 * together by daily_job from separately obtained page bytes, so the tests check the order and
 * framing of pages rather than their layout.
 */
#include "driver/daily_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "reports/printer_stream.h"
#include "testing/alloc_counter.h"
#include "testing/data_dir.h"
#include "testing/dialog_fixture.h"
#include "testing/ending_catcher.h"
#include "testing/script_words.h"
#include "testing/test_console.h"

namespace {

// From 1 to 5 March 1990 the days differ: the 1st has two appointments and a note, the 2nd has
// one, the 3rd and 4th have none, and the 5th, a Monday, has an appointment and the weekday
// preset.
constexpr char kOffice[] =
    "appt 3/1/1990 9:30 10:00 Dentist\n"
    "  note Bring the insurance card\n"
    "appt 3/1/1990 14:00 15:00 Budget review\n"
    "appt 3/2/1990 8:00 8:30 Early call\n"
    "appt 3/5/1990 11:00 12:00 Customer visit\n"
    "preset weekday=2 9:00 9:30 Staff meeting\n";

// The day number of 3/1/1990, counted from 1/1/1922 as day 0.
constexpr DayNumber kMarch1 = 24896;

using DailyTest = DialogTest;

// The bytes of a whole job: the job's reset, then each copy's pages with a form feed after each.
std::string daily_job(DayNumber first, int days, int copies, int first_hour, int last_hour) {
  std::string job = "\033E";
  // Copies are the outer loop, which makes them collated: two copies of five days come out as days
  // 1 to 5, then days 1 to 5 again.
  for (int copy = 0; copy < copies; copy++)
    for (int k = 0; k < days; k++)
      job += day_page_bytes(static_cast<DayNumber>(first + k), first_hour, last_hour) + "\f";
  return job;
}

// The dialog window after the scripted job of 1 to 5 March 1990 in two copies.
const std::vector<std::string> kScriptedDialog = {
    "Enter device to send printout: out.prn",
    "Enter number of copies to print: 2",
    "Enter starting hour (0-23): 8",
    "Enter ending hour (0-23): 18",
    "Enter first day to report: 3/1/1990",
    "Enter # days to report: 5",
    "",
    "Enter Y to print, any other letter to abandon report: Y",
    "",
    "Printing appointments for THURSDAY  MARCH 1, 1990",
};

// The seven words answer every question, and the x is left for the pause at the end.
TEST_F(DailyTest, ScriptedJobPrintsCollatedCopies) {
  DataDir dir(kOffice);
  script_words({"out.prn", "2", "8", "18", "3/1/1990", "5", "Y"});
  push_typed("x");
  Ending ending = run_until_ending([] { daily_report(); });
  ASSERT_FALSE(ending.ended) << ending.message;
  EXPECT_FALSE(printer_is_open());

  EXPECT_EQ(dialog_lines(), kScriptedDialog);
  EXPECT_EQ(screen_row(0),
            "ZYL Appointment Report 4.90                                   Quorvantex Inc.");
  // The pause line, screen row 22 from column 40 to 78, was blanked again in ATTR_PAUSE.
  EXPECT_EQ(screen_row(22),
            "║                                                                              ║");
  for (int row = 0; row < 25; row++) {
    std::string normal(80, '.');
    // The 39 cells from column 40 to 78 keep the pause's attribute although their text is blank
    // again; every other cell of the screen must be back to normal.
    if (row == 22) normal.replace(40, 39, 39, 'P');
    EXPECT_EQ(screen_attributes(row), normal) << row;
  }

  std::string job = dir.read("out.prn");
  // The first reset opens the job and the second belongs to the first page, which is why daily_job
  // adds only one.
  EXPECT_EQ(job.substr(0, 4), "\033E\033E");
  EXPECT_EQ(job.back(), '\f');
  EXPECT_EQ(job, daily_job(kMarch1, 5, 2, 8, 18));
  // Each page of a copy is another day.
  EXPECT_NE(day_page_bytes(kMarch1, 8, 18), day_page_bytes(kMarch1 + 1, 8, 18));
}

// The data files, words and key are set up before the scope opens, and the file is read back after
// the count is taken, so the count covers just the report. The size check shows that the job
// really ran to its end.
TEST_F(DailyTest, WholeJobAllocatesNothing) {
  DataDir dir(kOffice);
  script_words({"out.prn", "2", "8", "18", "3/1/1990", "5", "Y"});
  push_typed("x");
  AllocScope scope;
  daily_report();
  EXPECT_EQ(scope.count(), 0);
  EXPECT_EQ(dir.read("out.prn").size(), daily_job(kMarch1, 5, 2, 8, 18).size());
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> words;
  // A digit after \x01 has to stand in a separate literal, or the compiler would take it as part
  // of the hex escape.
  const char* typed;  // keys after the words (\x01 is the Right arrow), ending with N
  std::vector<std::string> expected;  // consecutive dialog lines
};

// Each case ends with N, so nothing is printed. A refused hour or copy count brings back the
// default, while a refused date or day count stays in the field for correction: typing 3 over
// 2/29/1990 gives 3/29/1990. A refused word is followed by the next word, or by the keys once the
// words run out. The limit on days is the smaller of 366 and what the calendar has left: 1 from
// 12/31/2100, 31 from 12/1/2100.
const RefusalCase kRefusals[] = {
    {"hour 24 shows the default again",
     {"NUL", "1", "24"},
     "\r\r\r\rn\r",
     {"Enter starting hour (0-23): 24", "Enter starting hour (0-23): 7",
      "Enter ending hour (0-23): 20"}},
    {"hour 23 accepted, a last hour before the first too",
     {"NUL", "1", "23", "5", "3/1/1990", "1", "N"},
     "",
     {"Enter starting hour (0-23): 23", "Enter ending hour (0-23): 5"}},
    {"hour -1 refused",
     {"NUL", "1", "-1", "8", "18", "3/1/1990", "1", "N"},
     "",
     {"Enter starting hour (0-23): -1", "Enter starting hour (0-23): 8"}},
    {"hour 65543 refused, not wrapped to 7",
     {"NUL", "1", "65543", "8", "18", "3/1/1990", "1", "N"},
     "",
     {"Enter starting hour (0-23): 65543", "Enter starting hour (0-23): 8"}},
    {"ending hour 24 shows the default again",
     {"NUL", "1", "8", "24"},
     "\r\r\rn\r",
     {"Enter ending hour (0-23): 24", "Enter ending hour (0-23): 20"}},
    {"2/29/1990 shows itself again",
     {"NUL", "1", "8", "18", "2/29/1990"},
     "3\r\rn\r",
     {"Enter first day to report: 2/29/1990", "Enter first day to report: 3/29/1990",
      "Enter # days to report: 1"}},
    {"today is the first day's default",
     {"NUL", "1", "8", "18"},
     "\r\rn\r",
     {"Enter first day to report: 3/7/1990", "Enter # days to report: 1"}},
    {"0 days shows itself again",
     {"NUL", "1", "8", "18", "3/1/1990", "0"},
     "\x01"
     "5\rn\r",  // Right arrow, then 5 behind the refused 0
     {"Enter # days to report: 0", "Enter # days to report: 05", "",
      "Enter Y to print, any other letter to abandon report: N"}},
    {"367 days refused, 366 accepted",
     {"NUL", "1", "8", "18", "3/1/1990", "367", "366", "N"},
     "",
     {"Enter # days to report: 367", "Enter # days to report: 366"}},
    {"no day after 31 December 2100",
     {"NUL", "1", "8", "18", "12/31/2100", "2", "1", "N"},
     "",
     {"Enter first day to report: 12/31/2100", "Enter # days to report: 2",
      "Enter # days to report: 1"}},
    {"31 days from 1 December 2100 fit, 32 do not",
     {"NUL", "1", "8", "18", "12/1/2100", "32", "31", "N"},
     "",
     {"Enter # days to report: 32", "Enter # days to report: 31"}},
    {"a too-long date is refused unread and shown cut to its field",
     {"NUL", "1", "8", "18", "03/01/19900"},
     "\r\rn\r",
     {"Enter first day to report: 03/01/19900", "Enter first day to report: 03/01/1990",
      "Enter # days to report: 1"}},
    {"a too-long count is refused unread and shown cut to its field",
     {"NUL", "1", "8", "18", "3/1/1990", "00005"},
     "\x01\x01\x01"
     "5\rn\r",  // Right three times, then 5 over the last cell of the cut 0000
     {"Enter # days to report: 00005", "Enter # days to report: 0005", "",
      "Enter Y to print, any other letter to abandon report: N"}},
    {"a date after 2100 is refused",
     {"NUL", "1", "8", "18", "1/1/2101", "1/1/67458", "3/1/1990", "1", "N"},
     "",
     {"Enter first day to report: 1/1/2101", "Enter first day to report: 1/1/67458",
      "Enter first day to report: 3/1/1990"}},
    {"copies 0 shows the default again",
     {"NUL", "0"},
     "\x01"
     "2\r\r\r\r\rn\r",
     {"Enter number of copies to print: 0", "Enter number of copies to print: 12"}},
    {"copies 1000 is too long for its field",
     {"NUL", "1000", "999", "8", "18", "3/1/1990", "1", "N"},
     "",
     {"Enter number of copies to print: 1000", "Enter number of copies to print: 999"}},
    {"a too-long device word is used whole",
     {"a-device-name-longer-than-its-field.prn", "1", "8", "18", "3/1/1990", "1", "N"},
     "",
     {"Enter device to send printout: a-device-name-longer-than-its-field.prn",
      "Enter number of copies to print: 1"}},
};

TEST_F(DailyTest, RefusedAnswersAreAskedAgain) {
  for (const auto& c : kRefusals) {
    test_console_reset();
    script_words(c.words);
    // Keys are queued one at a time so that the Right arrow, which is no character, keeps its
    // place among the typed ones.
    for (const char* key = c.typed; *key != '\0'; key++) {
      if (*key == '\x01') {
        push_keys({KEY_RIGHT});
      } else {
        char typed[2] = {*key, '\0'};
        push_typed(typed);
      }
    }
    Ending ending = run_until_ending([] { daily_report(); });
    ASSERT_FALSE(ending.ended) << c.name << ": " << ending.message;
    std::vector<std::string> lines = dialog_lines();
    auto first = std::find(lines.begin(), lines.end(), c.expected[0]);
    // Must stop the test here, because the range below starts at the line found.
    ASSERT_NE(first, lines.end()) << c.name << "\n" << testing::PrintToString(lines);
    // The range is cut at the end of the dialog, so a dialog that stops early fails the comparison
    // instead of reading past its lines. The explicit type lets std::min take the unsigned size
    // and the signed distance together.
    std::vector<std::string> found(
        first, first + std::min<ptrdiff_t>(c.expected.size(), lines.end() - first));
    EXPECT_EQ(found, c.expected) << c.name;
    EXPECT_FALSE(printer_is_open()) << c.name;
  }
}

// The conversion stops at the x, so the answer is 7, within the range for copies.
TEST_F(DailyTest, CopiesAnswer7xPrintsSevenCopies) {
  DataDir dir(kOffice);
  script_words({"out.prn", "7x", "8", "18", "3/1/1990", "1", "Y"});
  push_typed("x");
  Ending ending = run_until_ending([] { daily_report(); });
  ASSERT_FALSE(ending.ended) << ending.message;
  EXPECT_EQ(dir.read("out.prn"), daily_job(kMarch1, 1, 7, 8, 18));
}

// As command-line words, "y" is not folded and "YES" is too long for its one-cell field, so both
// abandon the report. A fresh data directory for each answer means that an out.prn found there
// could come only from this run.
TEST_F(DailyTest, AnythingButYAbandonsWithNothingOpened) {
  for (const char* answer : {"N", "y", "YES", "X"}) {
    DataDir dir(kOffice);
    test_console_reset();
    script_words({"out.prn", "1", "8", "18", "3/1/1990", "1", answer});
    Ending ending = run_until_ending([] { daily_report(); });
    EXPECT_FALSE(ending.ended) << answer;
    EXPECT_FALSE(std::filesystem::exists("out.prn")) << answer;
  }
}

// Runs the Daily job of 1 March 1990 to `device` and tells how the program ended.
Ending run_job_to(const char* device, int days = 1) {
  // Everything but the device and the number of days is fixed: one copy, hours 8 to 18, from 1
  // March 1990.
  script_words({device, "1", "8", "18", "3/1/1990", std::to_string(days), "Y"});
  push_typed("x");
  return run_until_ending([] { daily_report(); });
}

TEST_F(DailyTest, DeviceErrors) {
  DataDir dir(kOffice);
  dir.add("appt 1/2/1991 9:00 10:00 Next year\n");
  std::string year = dir.read("1990.AP");
  // The devices fail in different ways but must end alike: a missing directory, a Linux device
  // that refuses every write as if full, the year file the job reads, another year's file named in
  // lower case, and the preset file.
  for (const char* device : {"nowhere/out.prn", "/dev/full", "1990.AP", "1991.ap", "PRESET.AP"}) {
    test_console_reset();
    Ending ending = run_job_to(device, 5);
    EXPECT_TRUE(ending.ended) << device;
    EXPECT_EQ(ending.status, 1) << device;
    EXPECT_EQ(ending.screen, "Error writing to device\n\n") << device;
    EXPECT_FALSE(printer_is_open()) << device;
  }
  // Naming the year file as the device must leave its bytes as they were.
  EXPECT_EQ(dir.read("1990.AP"), year);
  EXPECT_FALSE(std::filesystem::exists("nowhere"));
}

// Only 1991 has a year file here. The printer is opened and both resets are written before the
// 1990 file is needed, so those four bytes are left in the output.
TEST_F(DailyTest, MissingYearFileEndsAfterTheResets) {
  DataDir dir("appt 1/2/1991 9:00 10:00 Next year\n");
  Ending ending = run_job_to("out.prn", 5);
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(ending.message, "ERROR: cannot open/create file 1990.AP");
  EXPECT_EQ(dir.read("out.prn"), "\033E\033E");
}

TEST_F(DailyTest, InterruptEndsTheJobAfterThePage) {
  DataDir dir(kOffice);
  // The signal is pending before the dialog starts, yet it does not cut a page short: the first of
  // three days is printed whole with its form feed, and the job ends there.
  deliver_signal(PendingSignal::INTERRUPT);
  Ending ending = run_job_to("out.prn", 3);
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.message, "Program terminated by user");
  EXPECT_EQ(dir.read("out.prn"), "\033E" + day_page_bytes(kMarch1, 8, 18) + "\f");
}

TEST_F(DailyTest, PauseWaitsPastKeysWithoutCharacterAndEndsOnEsc) {
  DataDir dir(kOffice);
  script_words({"out.prn", "1", "8", "18", "3/1/1990", "1", "Y"});
  // Up and F1 carry no character and are passed over. Ctrl-C then ends the pause like an ordinary
  // key and the dialog returns, unlike in an answer field, where it ends the program.
  push_keys({KEY_UP, KEY_F1, KEY_CTRL_C});
  Ending ending = run_until_ending([] { daily_report(); });
  EXPECT_FALSE(ending.ended) << ending.message;

  // The second run needs a clean console, but it prints to the same file. The final comparison
  // expects a single job, so the new output must replace the first run's rather than follow it.
  test_console_reset();
  script_words({"out.prn", "1", "8", "18", "3/1/1990", "1", "Y"});
  push_keys({KEY_LEFT, KEY_ESC});
  ending = run_until_ending([] { daily_report(); });
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.message, "Program terminated by user");
  // The job was complete before the pause.
  EXPECT_EQ(dir.read("out.prn"), daily_job(kMarch1, 1, 1, 8, 18));
}

}  // namespace
