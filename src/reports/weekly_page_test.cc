/*
 * Prints Weekly pages from small data directories into a captured printer stream, then reads the
 * PCL back and checks texts and rules by position. Each page test builds its DataDir before
 * printing, because print_week_page opens the year and preset files as it runs. Expected positions
 * are written as plain numbers, so a changed layout constant in the page code fails here. Tests
 * that expect a fatal ending run the page inside run_until_ending and look at the bytes sent up to
 * that point; the others take the finished capture.
 */
#include "reports/weekly_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "datafiles/year_file.h"
#include "testing/data_dir.h"
#include "testing/ending_catcher.h"
#include "testing/page_fixture.h"
#include "testing/pcl_reader.h"
#include "testing/printer_capture.h"

namespace {

class WeeklyPage : public PageTest {
 protected:
  // The bytes of the page of the week that holds the day.
  static std::string print_bytes(int month, int day, int year, int first_hour, int last_hour) {
    // The capture has to exist before the page is printed, and finish() has to come after it, or
    // the bytes would be incomplete.
    PrinterCapture capture;
    print_week_page(date_to_day(month, day, year), first_hour, last_hour);
    return capture.finish();
  }
  static PclDocument print(int month, int day, int year, int first_hour, int last_hour) {
    return pcl_read(print_bytes(month, day, year, first_hour, last_hour));
  }
};

// The text of line k in column i.
std::string line_text(const PclDocument& doc, int column, int line) {
  return doc.text_at(449 * column + 3, 277 + 25 * line);
}

// The y of the bottom rule: the last horizontal rule of the page.
int bottom_rule(const PclDocument& doc) {
  // Relies on print_week_page drawing the bottom rule after the top one, and on the page having a
  // horizontal rule: back() on an empty list is undefined.
  return doc.hrules().back().y;
}

// Checks the grid for a bottom rule at `bottom`.
void expect_grid(const PclDocument& doc, int bottom) {
  std::vector<PclItem> vrules = doc.vrules();
  // Seven columns need eight rules. A failed ASSERT leaves this helper but not the calling test,
  // and it keeps the loop below from indexing past the end.
  ASSERT_EQ(vrules.size(), 8u);
  for (int i = 0; i < 8; i++) {
    EXPECT_EQ(vrules[i].x, 449 * i);
    EXPECT_EQ(vrules[i].y, 250);
    EXPECT_EQ(vrules[i].height, bottom - 250);
  }
  std::vector<PclItem> hrules = doc.hrules();
  ASSERT_EQ(hrules.size(), 2u);
  EXPECT_EQ(hrules[0].y, 250);
  EXPECT_EQ(hrules[1].y, bottom);
  for (const PclItem& rule : hrules) {
    EXPECT_EQ(rule.x, 0);
    // The last vertical rule stands at 449 * 7 = 3143, so the horizontal rules reach 3 units
    // beyond its x.
    EXPECT_EQ(rule.width, 3146);
  }
}

struct WeekTitleCase {
  int month, day, year;
  const char* title;
};

// Covers a Sunday, the Saturday of the same week, a week across New Year, and the calendar's last
// day, whose Saturday already falls in 2101.
constexpr WeekTitleCase kWeekTitles[] = {
    {3, 4, 1990, "Week of SUN 3/4/1990 - SAT 3/10/1990"},
    {3, 10, 1990, "Week of SUN 3/4/1990 - SAT 3/10/1990"},
    {1, 5, 1991, "Week of SUN 12/30/1990 - SAT 1/5/1991"},
    {10, 12, 2011, "Week of SUN 10/9/2011 - SAT 10/15/2011"},
    {12, 31, 2100, "Week of SUN 12/26/2100 - SAT 1/1/2101"},
};

TEST(WeekTitle, NamesTheSundayAndSaturdayOfTheWeek) {
  for (const auto& c : kWeekTitles) {
    // The size must be exactly 64, since format_week_title takes a reference to an array of that
    // length.
    char title[64];
    format_week_title(title, date_to_day(c.month, c.day, c.year));
    EXPECT_STREQ(title, c.title) << c.month << '/' << c.day << '/' << c.year;
  }
}

TEST_F(WeeklyPage, WorkedExample) {
  DataDir data(
      "appt 3/7/1990 9:30 10:00 Dentist\n"
      "appt 3/7/1990 10:00 11:00 Staff meeting\n"
      "appt 3/7/1990 10:15 10:30 Call bank\n"
      "appt 3/7/1990 10:45 11:00 Review\n");
  PclDocument doc = print(3, 7, 1990, 9, 10);  // a Wednesday: column 3
  const char* lines[] = {" 9:00 ",          " 9:30 Dentist", "", "10:00 Staff meeting",
                         "10:15 Call bank", "10:45 Review"};
  for (int k = 0; k < 6; k++) EXPECT_EQ(line_text(doc, 3, k), lines[k]) << "line " << k;
  EXPECT_EQ(line_text(doc, 3, 6), "");
  EXPECT_EQ(line_text(doc, 2, 0), " 9:00 ");
  EXPECT_EQ(line_text(doc, 2, 3), "10:00 ");
  expect_grid(doc, 277 + 25 * 6);
}

TEST_F(WeeklyPage, StampTitleAndHeadings) {
  DataDir data("year 1990\n");
  // A first hour of 20 with a last hour of 7 is an empty range, so the days get no hour markers.
  PclDocument doc = print(3, 7, 1990, 20, 7);
  std::vector<std::string> commands = doc.commands();
  ASSERT_GE(commands.size(), 3u);
  EXPECT_EQ(commands[0], "E");
  EXPECT_EQ(commands[1], "&l1O");
  EXPECT_EQ(doc.text_at(0, 0), "Printed 3/7/1991 2:05p");
  // 36 characters: text column 32.
  EXPECT_EQ(doc.text_at(32 * 30, 72), "Week of SUN 3/4/1990 - SAT 3/10/1990");
  const char* headings[] = {"Sunday 4",   "Monday 5", "Tuesday 6",  "Wednesday 7",
                            "Thursday 8", "Friday 9", "Saturday 10"};
  for (int i = 0; i < 7; i++) EXPECT_EQ(doc.text_at(449 * i + 3, 245), headings[i]) << i;
}

TEST_F(WeeklyPage, AnyDayOfTheWeekGivesTheSamePage) {
  DataDir data(
      "appt 3/4/1990 9:00 10:00 Sunday thing\n"
      "appt 3/10/1990 11:00 12:00 Saturday thing\n"
      "preset weekday=3 8:00 9:00 Every Tuesday\n");
  std::string sunday_page = print_bytes(3, 4, 1990, 8, 12);
  // Makes sure the entries are on the reference page, so that the comparisons below cannot succeed
  // on pages that all lack them.
  EXPECT_NE(sunday_page.find("Saturday thing"), std::string::npos);
  for (int day = 5; day <= 10; day++)
    EXPECT_EQ(print_bytes(3, day, 1990, 8, 12), sunday_page) << "3/" << day << "/1990";
}

const char kYearEndWeek[] =
    "appt 12/30/1990 9:00 10:00 Old year\n"
    "appt 1/2/1991 9:00 10:00 New year\n"
    "preset weekday=4 14:00 15:00 Weekly sync\n";  // Wednesdays

TEST_F(WeeklyPage, WeekIntoTheNextYearReadsThatYearsFile) {
  DataDir data(kYearEndWeek);
  PclDocument doc = print(1, 3, 1991, 20, 7);
  // This title has 37 characters and starts at text column 31, one to the left of the 36-character
  // title's 32, as centring in 100 columns with rounding down gives.
  EXPECT_EQ(doc.text_at(31 * 30, 72), "Week of SUN 12/30/1990 - SAT 1/5/1991");
  const char* headings[] = {"Sunday 30",  "Monday 31", "Tuesday 1", "Wednesday 2",
                            "Thursday 3", "Friday 4",  "Saturday 5"};
  for (int i = 0; i < 7; i++) EXPECT_EQ(doc.text_at(449 * i + 3, 245), headings[i]) << i;
  EXPECT_EQ(line_text(doc, 0, 0), " 9:00 Old year");
  EXPECT_EQ(line_text(doc, 3, 0), " 9:00 New year");
  EXPECT_EQ(line_text(doc, 3, 3), " 2:00 Weekly sync");
  EXPECT_FALSE(year_file_is_open());
}

TEST_F(WeeklyPage, WeekIntoAYearWithoutAFileShowsPresetsOnly) {
  DataDir data(kYearEndWeek);
  // The bare file name is resolved against the current directory, so this depends on DataDir
  // having made its own directory the current one.
  std::filesystem::remove("1991.AP");
  PclDocument doc = print(12, 30, 1990, 9, 9);
  EXPECT_EQ(line_text(doc, 0, 0), " 9:00 Old year");
  EXPECT_EQ(line_text(doc, 3, 0), " 9:00 ");  // the marker, no appointment
  EXPECT_EQ(line_text(doc, 3, 3), " 2:00 Weekly sync");
  EXPECT_EQ(doc.find_text(" 9:00 New year"), nullptr);
}

// A new year's file that exists but is damaged ends the page as any year file would.
TEST_F(WeeklyPage, WeekIntoAYearWithADamagedFileEnds) {
  DataDir data(std::string(kYearEndWeek) + "patch 1991.AP header year 1990\n");
  PrinterCapture capture;
  Ending ending = run_until_ending([] { print_week_page(date_to_day(12, 30, 1990), 9, 9); });
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.message, "ERROR: appointment file has invalid year");
  // The 1990 file was closed before the 1991 one was tried, so neither is left open.
  EXPECT_FALSE(year_file_is_open());
  PclDocument doc = pcl_read(capture.device_bytes());
  EXPECT_NE(doc.find_text(" 9:00 Old year"), nullptr);  // the old year's days came first
  EXPECT_EQ(line_text(doc, 2, 0), "");                  // 1 January 1991 did not
}

// The last week of the calendar reaches 1 January 2101, which has no file.
TEST_F(WeeklyPage, LastWeekOfTheCalendar) {
  DataDir data(
      "appt 12/31/2100 9:00 10:00 Last day\n"
      "preset weekday=7 10:00 11:00 Saturday chores\n");
  PclDocument doc = print(12, 31, 2100, 20, 7);
  EXPECT_EQ(doc.text_at(31 * 30, 72), "Week of SUN 12/26/2100 - SAT 1/1/2101");
  EXPECT_EQ(line_text(doc, 5, 0), " 9:00 Last day");
  // The Saturday is past the calendar and has no year file, yet presets are still listed because
  // the preset file stays open for the whole week.
  EXPECT_EQ(line_text(doc, 6, 0), "10:00 Saturday chores");
}

// The Sunday's year file is opened after the headings: they reach the device, no entry or rule
// does.
TEST_F(WeeklyPage, MissingYearFileEndsAfterTheHeadings) {
  DataDir data("year 1991\n");
  PrinterCapture capture;
  Ending ending = run_until_ending([] { print_week_page(date_to_day(3, 7, 1990), 7, 20); });
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.message, "ERROR: cannot open/create file 1990.AP");
  PclDocument doc = pcl_read(capture.device_bytes());
  EXPECT_EQ(doc.texts().size(), 9u);  // stamp, title, seven headings
  EXPECT_EQ(doc.texts().back().text, "Saturday 10");
  EXPECT_TRUE(doc.hrules().empty());
  // The entry font is selected after the headings and just before the year file is opened, so it
  // is the last command sent.
  EXPECT_EQ(doc.commands().back(), "(s1p6v0s0b52T");
}

TEST_F(WeeklyPage, NoEntriesAtAll) {
  DataDir data("year 1990\n");
  PclDocument doc = print(3, 7, 1990, 20, 7);
  EXPECT_EQ(doc.texts().size(), 9u) << doc.render();  // stamp, title, seven headings
  // With no lines in any column the bottom rule falls at the first text line, 277, leaving a grid
  // 27 units high.
  expect_grid(doc, 277);
}

TEST_F(WeeklyPage, SevenToTwentyNothingBooked) {
  DataDir data("year 1990\n");
  PclDocument doc = print(3, 7, 1990, 7, 20);
  const char* times[] = {" 7:00 ", " 8:00 ", " 9:00 ", "10:00 ", "11:00 ", "12:00 ", " 1:00 ",
                         " 2:00 ", " 3:00 ", " 4:00 ", " 5:00 ", " 6:00 ", " 7:00 ", " 8:00 "};
  for (int column = 0; column < 7; column++)
    for (int i = 0; i < 14; i++)
      EXPECT_EQ(line_text(doc, column, 3 * i), times[i]) << "column " << column << " marker " << i;
  // Both end hours count: 14 markers of three lines are 42 lines, and 277 + 25 * 42 = 1327. The
  // last marker's group is filled up as well.
  expect_grid(doc, 1327);
}

TEST_F(WeeklyPage, WholeDayStopsAtTheSixtiethLine) {
  DataDir data("year 1990\n");
  PclDocument doc = print(3, 7, 1990, 0, 23);
  EXPECT_EQ(line_text(doc, 0, 0), "      ");  // hour 0: five blanks, then the blank
  EXPECT_EQ(line_text(doc, 0, 3), " 1:00 ");
  EXPECT_EQ(line_text(doc, 0, 57), " 7:00 ");  // 19:00
  EXPECT_EQ(line_text(doc, 0, 60), "");
  // Twenty groups fill the 60 printed lines, up to 19:00, but all 24 hours are counted: 24 * 3 =
  // 72 lines.
  expect_grid(doc, 277 + 25 * 72);
  EXPECT_EQ(bottom_rule(doc), 2077);
}

// Sixty lines of one hour fill the column; later hours print nothing but
// still count three lines each once their hour differs from the last printed.
TEST_F(WeeklyPage, CountingGoesOnPastTheSixtiethLine) {
  std::ostringstream description;
  for (int i = 0; i < 70; i++)
    description << "appt 3/7/1990 9:" << (i % 60 < 10 ? "0" : "") << i % 60 << " 10:00 E"
                << (i < 10 ? "0" : "") << i << "\n";
  description << "appt 3/7/1990 10:00 10:30 Ten\nappt 3/7/1990 11:00 11:30 Eleven\n";
  DataDir data(description.str());
  PclDocument doc = print(3, 7, 1990, 20, 7);
  EXPECT_EQ(line_text(doc, 3, 0), " 9:00 E00");
  EXPECT_EQ(line_text(doc, 3, 1), " 9:00 E60");
  EXPECT_EQ(line_text(doc, 3, 59), " 9:49 E49");
  EXPECT_EQ(doc.find_text("10:00 Ten"), nullptr);
  EXPECT_EQ(doc.find_text("11:00 Eleven"), nullptr);
  // The count is 60 when Ten arrives, and the full 9:00 group needs no filling. Eleven then adds
  // three lines for Ten's empty group and the end of the list three for Eleven's, giving 66.
  expect_grid(doc, 277 + 25 * 66);
}

// Entries before the first hour and after the last are listed in time order among the markers.
TEST_F(WeeklyPage, EntriesOutsideTheHoursStayInTimeOrder) {
  DataDir data("appt 3/7/1990 21:00 22:00 Late\nappt 3/7/1990 6:30 7:00 Early\n");
  PclDocument doc = print(3, 7, 1990, 9, 10);
  const char* lines[] = {" 6:30 Early", "", "", " 9:00 ", "", "", "10:00 ", "", "", " 9:00 Late"};
  for (int k = 0; k < 10; k++) EXPECT_EQ(line_text(doc, 3, k), lines[k]) << "line " << k;
  expect_grid(doc, 277 + 25 * 12);
}

TEST_F(WeeklyPage, TextIsCutAtTwentyOneCharacters) {
  DataDir data("appt 3/7/1990 9:00 10:00 Twenty-one characters and more\n");
  PclDocument doc = print(3, 7, 1990, 20, 7);
  // The limit applies to the entry's text alone; the time and the blank before it are not counted.
  EXPECT_EQ(line_text(doc, 3, 0), " 9:00 Twenty-one characters");
}

}  // namespace
