#include "reports/daily_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

const char kPlanningHeading[] =
    "     TODAY'S PRIORITIES              TO CALL                   TO DO";

class DailyPage : public PageTest {
 protected:
  // Prints the page of a day and reads it back.
  static PclDocument print(int month, int day, int year, int first_hour, int last_hour) {
    PrinterCapture capture;
    print_day_page(date_to_day(month, day, year), first_hour, last_hour);
    return pcl_read(capture.finish());
  }
};

// from, from + step, ... up to and including to.
std::vector<int> steps(int from, int to, int step) {
  std::vector<int> values;
  for (int v = from; v <= to; v += step) values.push_back(v);
  return values;
}

// The y of each horizontal rule that starts at x and has the width.
std::vector<int> hrule_ys(const PclDocument& doc, int x, int width) {
  std::vector<int> ys;
  for (const PclItem& rule : doc.hrules())
    if (rule.x == x && rule.width == width) ys.push_back(rule.y);
  return ys;
}

// The four column rules as "x,y,height" words.
std::string column_rules(const PclDocument& doc) {
  std::string out;
  for (const PclItem& rule : doc.vrules())
    out += std::to_string(rule.x) + "," + std::to_string(rule.y) + "," +
           std::to_string(rule.height) + " ";
  return out;
}

// The baseline of table row r.
int row_y(int r) {
  return 288 + 36 * r;
}

// Checks the planning section: its heading at y and `lines` writing lines in each column.
void expect_planning(const PclDocument& doc, int y, int lines) {
  EXPECT_EQ(doc.text_at(0, y), kPlanningHeading);
  std::vector<int> expected = steps(y + 75, y + 75 * lines, 75);
  for (int x : {75, 850, 1625}) EXPECT_EQ(hrule_ys(doc, x, 700), expected) << "column at x=" << x;
}

const char kWorkedExample[] =
    "appt 3/1/1990 9:30 10:00 Dentist\n"
    "appt 3/1/1990 10:00 11:00 Staff meeting\n"
    "  note Agenda: the budget\n"
    "  note Bring the slides\n"
    "  note Room 4\n"
    "appt 3/1/1990 10:00 10:30 Budget\n"
    "appt 3/1/1990 10:45 11:00 Review\n";

TEST_F(DailyPage, WorkedExample) {
  DataDir data(kWorkedExample);
  PclDocument doc = print(3, 1, 1990, 9, 10);

  EXPECT_EQ(hrule_ys(doc, 0, 2400), (std::vector<int>{261, 333, 405, 549, 621}));
  EXPECT_EQ(column_rules(doc), "0,261,360 165,261,360 800,261,360 2397,261,360 ");
  struct Cell {
    int x, row;
    const char* text;
  } cells[] = {
      {20, 0, " 9:00"},
      {20, 2, " 9:30"},
      {180, 2, "Dentist"},
      {20, 4, "10:00"},
      {180, 4, "Budget"},
      {20, 5, "10:00"},
      {180, 5, "Staff meeting"},
      {820, 5, "Agenda: the budget"},
      {820, 6, "Bring the slides"},
      {820, 7, "Room 4"},
      {20, 8, "10:45"},
      {180, 8, "Review"},
  };
  for (const Cell& c : cells)
    EXPECT_EQ(doc.text_at(c.x, row_y(c.row)), c.text) << "x=" << c.x << " row " << c.row;
  for (int empty_row : {1, 3, 9}) EXPECT_EQ(doc.text_at(20, row_y(empty_row)), "");
  EXPECT_EQ(doc.text_at(180, row_y(0)), "");  // the marker has no text
  expect_planning(doc, 741, 30);
  EXPECT_EQ(hrule_ys(doc, 75, 700).back(), 2991);
  EXPECT_FALSE(year_file_is_open());
}

// The year file is opened right after the reset, before anything else is written.
TEST_F(DailyPage, MissingYearFileEndsAfterTheReset) {
  DataDir data("year 1991\n");
  PrinterCapture capture;
  Ending ending = run_until_ending([] { print_day_page(date_to_day(3, 1, 1990), 7, 20); });
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.message, "ERROR: cannot open/create file 1990.AP");
  EXPECT_EQ(capture.device_bytes(), "\033E");
}

TEST_F(DailyPage, StampHeadingAndColumnHeadings) {
  DataDir data("year 1990\n");
  PclDocument doc = print(12, 31, 1990, 20, 7);
  EXPECT_EQ(doc.commands().front(), "E");
  EXPECT_EQ(doc.text_at(0, 0), "Printed 3/7/1991 2:05p");
  // MONDAY  DECEMBER 31, 1990 has 25 characters: text column 27 of 30 dots.
  EXPECT_EQ(doc.text_at(27 * 30, 72), "MONDAY  DECEMBER 31, 1990");
  EXPECT_EQ(doc.text_at(0, 251), " TIME      APPOINTMENT                         DETAIL/NOTES");
}

TEST_F(DailyPage, SevenToTwentyNothingBooked) {
  DataDir data("year 1990\n");
  PclDocument doc = print(3, 1, 1990, 7, 20);
  const char* times[] = {" 7:00", " 8:00", " 9:00", "10:00", "11:00", "12:00", " 1:00",
                         " 2:00", " 3:00", " 4:00", " 5:00", " 6:00", " 7:00", " 8:00"};
  for (int i = 0; i < 14; i++) EXPECT_EQ(doc.text_at(20, row_y(2 * i)), times[i]) << "marker " << i;
  EXPECT_EQ(hrule_ys(doc, 0, 2400), steps(261, 1269, 72));
  EXPECT_EQ(doc.vrules().front().height, 36 * 28);
  expect_planning(doc, 1389, 21);
  EXPECT_EQ(hrule_ys(doc, 850, 700).back(), 2964);
}

TEST_F(DailyPage, WholeDayNothingBooked) {
  DataDir data("year 1990\n");
  PclDocument doc = print(3, 1, 1990, 0, 23);
  EXPECT_EQ(doc.text_at(20, row_y(0)), "     ");  // the marker of hour 0
  EXPECT_EQ(doc.text_at(20, row_y(2)), " 1:00");
  EXPECT_EQ(doc.text_at(20, row_y(46)), "11:00");
  EXPECT_EQ(hrule_ys(doc, 0, 2400).back(), 261 + 36 * 48);
  expect_planning(doc, 2109, 11);
  EXPECT_EQ(hrule_ys(doc, 1625, 700).back(), 2934);
}

TEST_F(DailyPage, NoEntriesAtAll) {
  DataDir data("year 1990\n");
  PclDocument doc = print(3, 1, 1990, 20, 7);
  EXPECT_EQ(hrule_ys(doc, 0, 2400), std::vector<int>{261});
  EXPECT_EQ(column_rules(doc), "0,261,0 165,261,0 800,261,0 2397,261,0 ");
  expect_planning(doc, 381, 34);
  EXPECT_EQ(hrule_ys(doc, 75, 700).back(), 2931);
}

// A description of `groups` appointments at different times from 6:00 on,
// every 10 minutes, the first group holding `first_group` entries.
std::string spread_appointments(int groups, int first_group) {
  std::ostringstream out;
  for (int i = 0; i < first_group - 1; i++) out << "appt 3/1/1990 6:00 6:05 Also " << i << "\n";
  for (int i = 0; i < groups; i++) {
    int minutes = 6 * 60 + 10 * i;
    std::string time = std::to_string(minutes / 60) + ':' + std::to_string(minutes % 60 / 10) + '0';
    out << "appt 3/1/1990 " << time << ' ' << time << " Item " << i << "\n";
  }
  return out.str();
}

TEST_F(DailyPage, FinalRowSixtySevenLeavesTwoWritingLines) {
  DataDir data(spread_appointments(33, 3));  // 3 + 32 x 2 rows
  PclDocument doc = print(3, 1, 1990, 20, 7);
  EXPECT_EQ(hrule_ys(doc, 0, 2400).back(), 261 + 36 * 67);
  expect_planning(doc, 2793, 2);
}

TEST_F(DailyPage, FinalRowSixtyEightLeavesNoPlanning) {
  DataDir data(spread_appointments(34, 1));  // 34 x 2 rows
  PclDocument doc = print(3, 1, 1990, 20, 7);
  EXPECT_EQ(hrule_ys(doc, 0, 2400).back(), 261 + 36 * 68);
  EXPECT_EQ(doc.find_text(kPlanningHeading), nullptr);
  EXPECT_TRUE(hrule_ys(doc, 75, 700).empty());
}

// Past row 78 nothing more is printed, yet every later time still opens its
// group: the rules and the column height follow.
TEST_F(DailyPage, RowsBeyondThePage) {
  DataDir data(spread_appointments(41, 1));
  PclDocument doc = print(3, 1, 1990, 20, 7);
  EXPECT_EQ(doc.text_at(180, row_y(76)), "Item 38");
  EXPECT_EQ(doc.find_text("Item 39"), nullptr);
  EXPECT_EQ(hrule_ys(doc, 0, 2400), steps(261, 261 + 36 * 82, 72));
  EXPECT_EQ(doc.vrules().front().height, 36 * 82);
}

// An entry begun in row 77 prints all of its detail lines, past row 78. After
// that nothing is printed and the last printed time stays: a later entry of
// that time opens no group, and each entry of another time opens one, even
// when the entry before it had the same time.
TEST_F(DailyPage, AnEntryBegunInRowSeventySevenPrintsAllItsNotes) {
  DataDir data(spread_appointments(38, 1) +  // rows 0 to 75; 12:20 begins in row 76
               "appt 3/1/1990 12:20 12:30 A first\n"
               "appt 3/1/1990 12:20 12:30 B noted\n"
               "  note One\n"
               "  note Two\n"
               "  note Three\n"
               "appt 3/1/1990 12:20 12:30 C same time\n"
               "appt 3/1/1990 12:30 12:40 D later\n"
               "appt 3/1/1990 12:30 12:40 E at the same time as D\n");
  PclDocument doc = print(3, 1, 1990, 20, 7);
  EXPECT_EQ(doc.text_at(180, row_y(76)), "A first");
  EXPECT_EQ(doc.text_at(180, row_y(77)), "B noted");
  EXPECT_EQ(doc.text_at(820, row_y(77)), "One");
  EXPECT_EQ(doc.text_at(820, row_y(78)), "Two");
  EXPECT_EQ(doc.text_at(820, row_y(79)), "Three");
  EXPECT_EQ(doc.find_text("C same time"), nullptr);
  EXPECT_EQ(doc.find_text("D later"), nullptr);
  EXPECT_EQ(doc.find_text("E at the same time as D"), nullptr);
  std::vector<int> rules = steps(261, 261 + 36 * 76, 72);
  rules.push_back(261 + 36 * 80);  // D's group, unpadded after the four rows of 12:20
  rules.push_back(261 + 36 * 82);  // E's group, after D's padded to two rows
  rules.push_back(261 + 36 * 84);  // the closing step, after E's padded likewise
  EXPECT_EQ(hrule_ys(doc, 0, 2400), rules);
  EXPECT_EQ(doc.vrules().front().height, 36 * 84);
}

TEST_F(DailyPage, TextsAreCut) {
  DataDir data(
      "appt 3/1/1990 9:00 10:00 An appointment text that runs past thirty-four\n"
      "  note 1234567890123456789012345678901234567890\n"
      "  note five.\n"
      "patch 1990.APN 558 bytes 00 66 69 76 65 00 1A\n");  // 40 characters, empty line, five
  PclDocument doc = print(3, 1, 1990, 20, 7);
  EXPECT_EQ(doc.text_at(180, row_y(0)), "An appointment text that runs past");
  EXPECT_EQ(doc.text_at(820, row_y(0)), "1234567890123456789012345678901234567890");
  EXPECT_EQ(doc.text_at(820, row_y(1)), "five");  // the empty line takes no row
  EXPECT_EQ(hrule_ys(doc, 0, 2400), (std::vector<int>{261, 333}));
}

TEST_F(DailyPage, NotesThatCannotBeReadTakeOneRow) {
  DataDir data(
      "appt 3/1/1990 9:00 10:00 With notes\n"
      "  note Never seen\n"
      "appt 3/1/1990 9:00 10:00 Without\n");
  std::filesystem::remove("1990.APN");
  PclDocument doc = print(3, 1, 1990, 20, 7);
  EXPECT_EQ(doc.text_at(180, row_y(0)), "With notes");
  EXPECT_EQ(doc.text_at(180, row_y(1)), "Without");
  EXPECT_EQ(doc.find_text("Never seen"), nullptr);
}

// A notes block without a non-empty line gives the entry one row, as no notes would.
TEST_F(DailyPage, NotesWithoutALineTakeOneRow) {
  DataDir data(
      "appt 3/1/1990 9:00 10:00 Empty notes\n"
      "  note x\n"
      "patch 1990.APN 518 bytes 00 00 1A\n"  // two empty lines, then the end mark
      "appt 3/1/1990 9:00 10:00 Next\n");
  PclDocument doc = print(3, 1, 1990, 20, 7);
  EXPECT_EQ(doc.text_at(180, row_y(0)), "Empty notes");
  EXPECT_EQ(doc.text_at(180, row_y(1)), "Next");
  EXPECT_EQ(hrule_ys(doc, 0, 2400), (std::vector<int>{261, 333}));
  for (const PclItem& text : doc.texts()) EXPECT_NE(text.x, 820) << text.text;
}

TEST_F(DailyPage, MatchesTheReviewedGoldenPage) {
  DataDir data(std::string(kWorkedExample) +
               "appt 3/1/1990 0:00 0:00 Holiday in the office calendar all day long\n"
               "appt 3/1/1990 6:30 7:00 Run\n"
               "preset weekday=5 12:00 13:00 Lunch with the team\n"
               "appt 3/2/1990 9:00 10:00 Another day\n");
  PclDocument doc = print(3, 1, 1990, 8, 11);
  std::ifstream golden(ZYL_SOURCE_DIR "/testing/golden/daily_page.txt");
  std::stringstream expected;
  expected << golden.rdbuf();
  EXPECT_EQ(doc.render(), expected.str());
}

}  // namespace
