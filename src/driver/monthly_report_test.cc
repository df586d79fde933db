/*
 * Runs the whole Monthly dialog on queued answers and checks the lines it shows and the bytes it
 * prints. The answers follow the order of the questions: device, copies, starting month, starting
 * year, number of months, then Y or N. Tests that print send the job to out.prn in a data folder
 * and compare it with pages built by month_page_bytes; the refusal cases end in N and look only at
 * the dialog. The defaults tested here rest on a test clock that stands in March 1990.
 */
#include "driver/monthly_report.h"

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

// Gives each month of the first test, November 1990 to January 1991, an appointment of its own.
constexpr char kOffice[] =
    "appt 11/8/1990 9:30 10:00 Dentist\n"
    "appt 12/10/1990 14:00 15:00 Budget review\n"
    "appt 1/17/1991 8:00 8:30 Early call\n"
    "preset day=-1 0:00 0:00 Payday\n";

using MonthlyTest = DialogTest;

TEST_F(MonthlyTest, ThreeMonthsInTwoCopies) {
  DataDir dir(kOffice);
  script_words({"out.prn", "2", "11", "1990", "3", "Y"});
  // For the pause after the job, which waits for a key once the words are used up.
  push_typed("x");
  Ending ending = run_until_ending([] { monthly_report(); });
  ASSERT_FALSE(ending.ended) << ending.message;

  std::vector<std::string> expected = {
      "Enter device to send printout: out.prn",
      "Enter number of copies to print: 2",
      "Enter starting month (1-12): 11",
      "Enter starting year (1922-2099): 1990",
      "Enter # months to report: 3",
      "",
      "Enter Y to print, any other letter to abandon report: Y",
      "",
      "Printing appointments for 11/1990",
  };
  EXPECT_EQ(dialog_lines(), expected);

  std::string copy = month_page_bytes(11, 1990) + "\f" + month_page_bytes(12, 1990) + "\f" +
                     month_page_bytes(1, 1991) + "\f";
  // The printer reset comes once, at the head of the job. The copies follow one another whole,
  // November to January and then November to January again, and each page ends in a form feed.
  EXPECT_EQ(dir.read("out.prn"), "\033E" + copy + copy);
  // Guards the comparison above: if the helper gave the same bytes for different months, pages in
  // the wrong order would pass unnoticed.
  EXPECT_NE(month_page_bytes(11, 1990), month_page_bytes(12, 1990));
}

TEST_F(MonthlyTest, RefusedAnswersAreAskedAgain) {
  // In each case NUL and 1 answer the device and copies questions. A refused number comes back in
  // the field to be edited: on 13, Right steps past the 1 and Backspace deletes it, leaving 3; on
  // 2100, Right and then 099 overwrite it to 2099. The limit on months is the smaller of 24 and
  // what is left up to December 2100: 24 from January 2099, but 23 from February.
  const struct {
    const char* name;
    std::vector<std::string> words;
    std::vector<uint16_t> keys;
    std::vector<std::string> expected;
  } cases[] = {
      {"the defaults are this month and year",
       {"NUL", "1"},
       {KEY_ENTER, KEY_ENTER, KEY_ENTER, 'N', KEY_ENTER},
       {"Enter starting month (1-12): 3", "Enter starting year (1922-2099): 1990",
        "Enter # months to report: 1"}},
      {"month 13 shows itself again",
       {"NUL", "1", "13"},
       {KEY_RIGHT, KEY_BACKSPACE, KEY_ENTER, KEY_ENTER, KEY_ENTER, 'N', KEY_ENTER},
       {"Enter starting month (1-12): 13", "Enter starting month (1-12): 3"}},
      {"month 0 refused",
       {"NUL", "1", "0", "12", "1990", "1", "N"},
       {},
       {"Enter starting month (1-12): 0", "Enter starting month (1-12): 12"}},
      {"year 2100 shows itself again",
       {"NUL", "1", "11", "2100"},
       {KEY_RIGHT, '0', '9', '9', KEY_ENTER, KEY_ENTER, 'N', KEY_ENTER},
       {"Enter starting year (1922-2099): 2100", "Enter starting year (1922-2099): 2099"}},
      {"year 1921 refused",
       {"NUL", "1", "11", "1921", "1922", "1", "N"},
       {},
       {"Enter starting year (1922-2099): 1921", "Enter starting year (1922-2099): 1922"}},
      {"25 months shows itself again",
       {"NUL", "1", "11", "1990", "25"},
       {KEY_RIGHT, KEY_BACKSPACE, KEY_ENTER, 'N', KEY_ENTER},
       {"Enter # months to report: 25", "Enter # months to report: 5"}},
      {"24 months from January 2099 end in December 2100",
       {"NUL", "1", "1", "2099", "24", "N"},
       {},
       {"Enter # months to report: 24", "",
        "Enter Y to print, any other letter to abandon report: N"}},
      {"24 months from February 2099 would reach 2101",
       {"NUL", "1", "2", "2099", "24", "23", "N"},
       {},
       {"Enter # months to report: 24", "Enter # months to report: 23"}},
      {"0 months refused",
       {"NUL", "1", "2", "1990", "0", "1", "N"},
       {},
       {"Enter # months to report: 0", "Enter # months to report: 1"}},
  };
  for (const auto& c : cases) {
    test_console_reset();
    script_words(c.words);
    for (uint16_t key : c.keys) push_keys({key});
    Ending ending = run_until_ending([] { monthly_report(); });
    ASSERT_FALSE(ending.ended) << c.name << ": " << ending.message;
    // Compares only as many lines as the case lists, starting at its first one, so the earlier
    // questions need not be spelled out.
    EXPECT_EQ(dialog_lines_from(c.expected[0], c.expected.size()), c.expected)
        << c.name << "\n"
        << testing::PrintToString(dialog_lines());
    // The N makes monthly_report return at report_confirm, before it prints.
    EXPECT_FALSE(printer_is_open()) << c.name;
  }
}

// Thirteen is also the largest count allowed here, as December 2099 and the twelve months of 2100
// reach the calendar's end.
TEST_F(MonthlyTest, DecemberStepsIntoTheNextYear) {
  DataDir dir("year 2099\nyear 2100\n");
  script_words({"out.prn", "1", "12", "2099", "13", "Y"});
  push_typed("x");
  Ending ending = run_until_ending([] { monthly_report(); });
  ASSERT_FALSE(ending.ended) << ending.message;
  std::string job = "\033E" + month_page_bytes(12, 2099) + "\f";
  for (int month = 1; month <= 12; month++) job += month_page_bytes(month, 2100) + "\f";
  EXPECT_EQ(dir.read("out.prn"), job);
}

}  // namespace
