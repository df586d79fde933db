/*
 * Runs the Weekly dialog on a scripted console and checks what it shows and prints. Words from
 * script_words answer the questions in order, pushed keys serve whatever is asked after them, and
 * both must be queued before the call because the dialog runs to its end inside run_until_ending.
 * Two tests go through to printing, and one walks a table of answers at and past the limits,
 * abandoning each report.
 */
#include "driver/weekly_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keyboard.h"
#include "reports/printer_stream.h"
#include "testing/data_dir.h"
#include "testing/dialog_fixture.h"
#include "testing/ending_catcher.h"
#include "testing/script_words.h"
#include "testing/test_console.h"

namespace {

// Each of the three weeks from 7 January has an appointment of its own (the 8th and 10th, the
// 17th, the 26th), so their pages cannot come out alike.
constexpr char kOffice[] =
    "appt 1/8/1990 9:30 10:00 Dentist\n"
    "appt 1/10/1990 14:00 15:00 Budget review\n"
    "appt 1/17/1990 8:00 8:30 Early call\n"
    "appt 1/26/1990 11:00 12:00 Customer visit\n"
    "preset weekday=2 9:00 9:30 Staff meeting\n";

// Day numbers divisible by 7 are Sundays: 24846 / 7 * 7 = 24843, the Sunday below.
constexpr DayNumber kWednesday10January1990 = 24846;
constexpr DayNumber kSunday7January1990 = 24843;

using WeeklyTest = DialogTest;

TEST_F(WeeklyTest, WednesdayWithThreeWeeks) {
  DataDir dir(kOffice);
  script_words({"out.prn", "1", "7", "20", "1/10/1990", "3", "Y"});
  push_typed("x");
  Ending ending = run_until_ending([] { weekly_report(); });
  ASSERT_FALSE(ending.ended) << ending.message;

  std::vector<std::string> expected = {
      "Enter device to send printout: out.prn",
      "Enter number of copies to print: 1",
      "Enter starting hour (0-23): 7",
      "Enter ending hour (0-23): 20",
      "Enter date of first week to report: 1/10/1990",
      "Enter # weeks to report: 3",
      "",
      "Enter Y to print, any other letter to abandon report: Y",
      "",
      "Printing appointments for Week of SUN 1/7/1990 - SAT 1/13/1990",
  };
  EXPECT_EQ(dialog_lines(), expected);

  // The job opens with one ESC E, not one per page, and a form feed follows each page, the last
  // included.
  std::string job = "\033E";
  for (int k = 0; k < 3; k++)
    job += week_page_bytes(static_cast<DayNumber>(kWednesday10January1990 + 7 * k), 7, 20) + "\f";
  EXPECT_EQ(dir.read("out.prn"), job);
  // Each page is its Sunday's week, and the weeks differ.
  EXPECT_EQ(week_page_bytes(kWednesday10January1990, 7, 20),
            week_page_bytes(kSunday7January1990, 7, 20));
  // Without this check the comparison above would also hold if every week gave the same page.
  EXPECT_NE(week_page_bytes(kSunday7January1990, 7, 20),
            week_page_bytes(kSunday7January1990 + 7, 7, 20));
}

// 5 January 1991 is the Saturday that closes its week, so the title must step back six days into
// the old year.
TEST_F(WeeklyTest, TitleOfAWeekAcrossTheYearEnd) {
  DataDir dir("year 1990\n");
  script_words({"NUL", "1", "7", "20", "1/5/1991", "1", "Y"});
  push_typed("x");
  Ending ending = run_until_ending([] { weekly_report(); });
  ASSERT_FALSE(ending.ended) << ending.message;
  EXPECT_EQ(dialog_lines().back(),
            "Printing appointments for Week of SUN 12/30/1990 - SAT 1/5/1991");
}

// The words answer the first questions and the keys edit or accept the rest; expected holds
// successive dialog lines, looked up by the first of them.
struct RefusalCase {
  const char* name;
  std::vector<std::string> words;
  std::vector<uint16_t> keys;
  std::vector<std::string> expected;
};

TEST_F(WeeklyTest, RefusedAnswersAreAskedAgain) {
  // The weeks allowed count from the Sunday of the date given. 31 December 2100 is a Friday, 5
  // days after its Sunday, so 5 / 7 + 1 = 1 week; 25 December's Sunday is the 19th, 12 days before
  // the end, so 12 / 7 + 1 = 2.
  const RefusalCase cases[] = {
      {"0 weeks shows itself again",
       {"NUL", "1", "7", "20", "1/10/1990", "0"},
       {KEY_RIGHT, '5', KEY_ENTER, 'N', KEY_ENTER},
       {"Enter # weeks to report: 0", "Enter # weeks to report: 05"}},
      {"367 weeks shows itself again",
       {"NUL", "1", "7", "20", "1/10/1990", "367"},
       {KEY_END, KEY_BACKSPACE, KEY_ENTER, 'N', KEY_ENTER},
       {"Enter # weeks to report: 367", "Enter # weeks to report: 36"}},
      {"366 weeks accepted",
       {"NUL", "1", "7", "20", "1/10/1990", "366", "N"},
       {},
       {"Enter # weeks to report: 366", "",
        "Enter Y to print, any other letter to abandon report: N"}},
      {"hour 24 shows the default again",
       {"NUL", "1", "24"},
       {KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER, 'N', KEY_ENTER},
       {"Enter starting hour (0-23): 24", "Enter starting hour (0-23): 7"}},
      {"hour -1 refused",
       {"NUL", "1", "-1", "9", "17", "1/10/1990", "1", "N"},
       {},
       {"Enter starting hour (0-23): -1", "Enter starting hour (0-23): 9"}},
      {"the last week of 2100 is the last",
       {"NUL", "1", "7", "20", "12/31/2100", "2", "1", "N"},
       {},
       {"Enter # weeks to report: 2", "Enter # weeks to report: 1"}},
      {"two weeks from Saturday 25 December 2100",
       {"NUL", "1", "7", "20", "12/25/2100", "3", "2", "N"},
       {},
       {"Enter # weeks to report: 3", "Enter # weeks to report: 2"}},
      {"an invalid date shows itself again",
       {"NUL", "1", "7", "20", "2/30/1990"},
       {'1', KEY_ENTER, KEY_ENTER, 'N', KEY_ENTER},
       {"Enter date of first week to report: 2/30/1990",
        "Enter date of first week to report: 1/30/1990"}},
  };
  for (const auto& c : cases) {
    // The cases share one fixture, so lines and unread keys of one must not reach the next.
    test_console_reset();
    script_words(c.words);
    for (uint16_t key : c.keys) push_keys({key});
    Ending ending = run_until_ending([] { weekly_report(); });
    ASSERT_FALSE(ending.ended) << c.name << ": " << ending.message;
    EXPECT_EQ(dialog_lines_from(c.expected[0], c.expected.size()), c.expected)
        << c.name << "\n"
        << testing::PrintToString(dialog_lines());
    // Every case answers N, so weekly_report returns before report_print and must not leave the
    // printer open.
    EXPECT_FALSE(printer_is_open()) << c.name;
  }
}

}  // namespace
