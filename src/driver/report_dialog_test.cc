/*
 * Runs the shared dialog steps on a test console and checks the screen lines, the device, the
 * copies and the job title they leave. Answers come from script words and from pushed keys; where
 * a test supplies both, the words answer the first questions and the keys the later ones. Steps
 * that could end the program run inside run_until_ending, so that an unexpected ending fails the
 * test.
 */
#include "driver/report_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "driver/answers.h"
#include "driver/menu.h"
#include "driver/print_job.h"
#include "reports/printer_stream.h"
#include "testing/dialog_fixture.h"
#include "testing/ending_catcher.h"
#include "testing/script_words.h"
#include "testing/test_console.h"

namespace {

using ReportDialogTest = DialogTest;

TEST_F(ReportDialogTest, SemicolonWordsKeepDefaultsOnOneLineThatWraps) {
  // The 2 picks the weekly report, each semicolon keeps a default without starting a new line, and
  // 8 is the starting hour. The first two prompts take 31 and 33 columns, which leaves 8 of the
  // window's 72 for "Enter st".
  script_words({"2", ";", ";", "8"});
  push_keys({KEY_ENTER, KEY_ENTER, KEY_ENTER, 'N', KEY_ENTER});
  Ending ending = run_until_ending([] { menu_pass(); });
  ASSERT_FALSE(ending.ended) << ending.message;
  std::vector<std::string> expected = {
      "Enter device to send printout: Enter number of copies to print: Enter st",
      "arting hour (0-23): 8",
      "Enter ending hour (0-23): 20",
      "Enter date of first week to report: 3/7/1990",
      "Enter # weeks to report: 1",
      "",
      "Enter Y to print, any other letter to abandon report: N",
  };
  EXPECT_EQ(dialog_lines(), expected);
  EXPECT_STREQ(device_name, "LPT1");
}

TEST_F(ReportDialogTest, EachReportStartsFromTheDefaults) {
  // A device and copies from a first report are not the next report's defaults.
  script_words({"NUL", "5", "8", "18", "3/1/1990", "1", "N"});
  Ending first = run_until_ending([] { report_begin(); });
  ASSERT_FALSE(first.ended);
  EXPECT_STREQ(device_name, "NUL");
  // The first run took only two of its seven words; the resets come before the new keys so that
  // the second run is answered by Enter alone.
  test_console_reset();
  answer_script_reset();
  push_keys({KEY_ENTER, KEY_ENTER});
  int copies = 0;
  Ending second = run_until_ending([&] { copies = report_begin(); });
  ASSERT_FALSE(second.ended);
  EXPECT_STREQ(device_name, "LPT1");
  EXPECT_EQ(copies, 1);
}

TEST_F(ReportDialogTest, HourQuestions) {
  script_words({"0", "23"});
  int first = -1, last = -1;
  ask_hours(&first, &last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 23);
  // Typed over the defaults: 9 over 20 gives 90, refused; then 8 and Delete gives 8.
  push_keys({KEY_ENTER, '9', KEY_ENTER, '8', KEY_DELETE, KEY_ENTER});
  ask_hours(&first, &last);
  EXPECT_EQ(first, 7);
  EXPECT_EQ(last, 8);
  // A refused answer keeps its row, and the question is asked again on the next one.
  EXPECT_EQ(screen_row(0), "Enter starting hour (0-23): 0");
  EXPECT_EQ(screen_row(1), "Enter ending hour (0-23): 23");
  EXPECT_EQ(screen_row(2), "Enter starting hour (0-23): 7");
  EXPECT_EQ(screen_row(3), "Enter ending hour (0-23): 90");
  EXPECT_EQ(screen_row(4), "Enter ending hour (0-23): 8");
}

struct JobNameCase {
  ReportJob job;
  const char* title;
};

TEST_F(ReportDialogTest, ConfirmedJobIsNamedAfterItsReportAndFirstPage) {
  // Day 25201 is a Monday, 305 days after Thursday 24896; the weekly title still begins with the
  // Sunday before it.
  const JobNameCase cases[] = {
      {{ReportKind::DAILY, 1, 5, 24896, 7, 20, 0, 0}, "zylreport Daily THURSDAY MARCH 1, 1990"},
      {{ReportKind::WEEKLY, 2, 3, 25201, 7, 20, 0, 0},
       "zylreport Weekly Week of SUN 12/30/1990 - SAT 1/5/1991"},
      {{ReportKind::MONTHLY, 1, 3, 0, 0, 0, 11, 1990}, "zylreport Monthly NOVEMBER 1990"},
  };
  for (const JobNameCase& c : cases) {
    print_job_reset();
    strcpy(device_name, "NUL");
    script_words({"Y"});
    ASSERT_TRUE(report_confirm(c.job));
    printer_close();
    EXPECT_STREQ(job_title, c.title);
  }
  // An abandoned report names no job.
  print_job_reset();
  // A refusal does not touch job_title, so it is the reset above that removes the Monthly title.
  script_words({"N"});
  EXPECT_FALSE(report_confirm(cases[0].job));
  EXPECT_STREQ(job_title, "");
}

}  // namespace
