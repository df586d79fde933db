/*
 * Prints whole Monthly pages into a capture, reads the bytes back as PCL and checks which texts
 * and rules stand where. Each test sets up its data with a DataDir first, because printing opens
 * the file of the page's year. Positions are written out as plain dots instead of the grid's
 * constants, so a change to a constant shows up here as a failure.
 */
#include "reports/monthly_page.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "testing/data_dir.h"
#include "testing/ending_catcher.h"
#include "testing/page_fixture.h"
#include "testing/pcl_reader.h"
#include "testing/printer_capture.h"

namespace {

class MonthlyPage : public PageTest {
 protected:
  // The capture has to exist before the page is printed, as it receives the stream's bytes;
  // finish() closes the stream and hands them over for parsing.
  static PclDocument print(int month, int year) {
    PrinterCapture capture;
    print_month_page(month, year);
    return pcl_read(capture.finish());
  }
};

// The text at (x, y) of the cell in row r, column c, `below` dots under its day number.
std::string cell_text(const PclDocument& doc, int row, int column, int below = 0) {
  return doc.text_at(449 * column + 3, 340 * row + 277 + below);
}

// The day numbers printed, as "day@row,column" words in order.
std::string day_numbers(const PclDocument& doc) {
  std::string out;
  for (const PclItem& text : doc.texts()) {
    // Day numbers stand at y = 277 + 340 * row. The stamp, title and headings lie above 277, and
    // entries lie 20 to 300 dots under a day number, so all of them are skipped.
    if (text.y < 277 || (text.y - 277) % 340 != 0) continue;
    out += text.text + "@" + std::to_string((text.y - 277) / 340) + "," +
           std::to_string((text.x - 3) / 449) + " ";
  }
  return out;
}

TEST_F(MonthlyPage, SeptemberNineteenNinety) {
  DataDir data("year 1990\n");
  PclDocument doc = print(9, 1990);
  std::vector<std::string> commands = doc.commands();
  ASSERT_GE(commands.size(), 2u);
  EXPECT_EQ(commands[0], "E");
  EXPECT_EQ(commands[1], "&l1O");
  EXPECT_EQ(doc.text_at(0, 0), "Printed 3/7/1991 2:05p");
  // The title has 14 characters, so it starts at column (100 - 14) / 2 = 43 of 30 dots; the
  // stamp's two line feeds of 36 dots put it at y = 72.
  EXPECT_EQ(doc.text_at(43 * 30, 72), "SEPTEMBER 1990");
  struct {
    const char* name;
    int x;
  } names[] = {{"Sunday", 120},    {"Monday", 569},  {"Tuesday", 1018}, {"Wednesday", 1437},
               {"Thursday", 1886}, {"Friday", 2365}, {"Saturday", 2784}};
  for (const auto& name : names) EXPECT_EQ(doc.text_at(name.x, 245), name.name);
  EXPECT_EQ(doc.text_at(2697, 277), "1");
  EXPECT_EQ(doc.text_at(3, 1977), "30");
  std::string expected;
  // September 1, 1990 is a Saturday, so a day's offset in the grid is day + 5: day 30 gives 35,
  // which is row 5, column 0.
  for (int day = 1; day <= 30; day++)
    expected += std::to_string(day) + "@" + std::to_string((day + 5) / 7) + "," +
                std::to_string((day + 5) % 7) + " ";
  EXPECT_EQ(day_numbers(doc), expected);

  std::vector<PclItem> vrules = doc.vrules(), hrules = doc.hrules();
  ASSERT_EQ(vrules.size(), 8u);
  ASSERT_EQ(hrules.size(), 7u);
  for (int i = 0; i < 8; i++) {
    EXPECT_EQ(vrules[i].x, 449 * i);
    EXPECT_EQ(vrules[i].y, 250);
    EXPECT_EQ(vrules[i].height, 2044);
  }
  for (int i = 0; i < 7; i++) {
    EXPECT_EQ(hrules[i].x, 0);
    EXPECT_EQ(hrules[i].y, 250 + 340 * i);
    EXPECT_EQ(hrules[i].width, 3146);
  }
}

// The year file is opened after the grid: the grid reaches the device, no day number does.
TEST_F(MonthlyPage, MissingYearFileEndsAfterTheGrid) {
  DataDir data("year 1991\n");
  PrinterCapture capture;
  Ending ending = run_until_ending([] { print_month_page(9, 1990); });
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.message, "ERROR: cannot open/create file 1990.AP");
  // The ending has already flushed the buffer and closed the stream, so the page is read from what
  // the device received.
  PclDocument doc = pcl_read(capture.device_bytes());
  EXPECT_EQ(doc.texts().size(), 9u);  // stamp, title, seven weekday names
  EXPECT_EQ(doc.texts().back().text, "Saturday");
  EXPECT_EQ(doc.vrules().size(), 8u);
  EXPECT_EQ(doc.hrules().size(), 7u);
  // The entry font is the last thing sent before the year file is opened.
  EXPECT_EQ(doc.commands().back(), "(s1p6v0s0b52T");
}

// February 1, 1987 is a Sunday, so the 28 days have offsets 0 to 27 and end exactly with row 3.
TEST_F(MonthlyPage, FebruaryNineteenEightySevenFillsFourRows) {
  DataDir data("year 1987\n");
  PclDocument doc = print(2, 1987);
  std::string expected;
  for (int day = 1; day <= 28; day++)
    expected += std::to_string(day) + "@" + std::to_string((day - 1) / 7) + "," +
                std::to_string((day - 1) % 7) + " ";
  EXPECT_EQ(day_numbers(doc), expected);
  EXPECT_EQ(doc.hrules().size(), 7u);  // rows 4 and 5 are ruled all the same
}

TEST_F(MonthlyPage, FebruaryNineteenNinetyTwoHasTwentyNineDays) {
  DataDir data("year 1992\n");
  PclDocument doc = print(2, 1992);
  // February 1, 1992 is a Saturday, so the 29th has offset 34: row 4, column 6.
  EXPECT_EQ(cell_text(doc, 4, 6), "29");
  EXPECT_EQ(doc.find_text("30"), nullptr);
}

TEST_F(MonthlyPage, TitleIsCentred) {
  DataDir data("year 1990\n");
  PclDocument doc = print(5, 1990);
  EXPECT_EQ(doc.text_at(46 * 30, 72), "MAY 1990");
}

TEST_F(MonthlyPage, EntriesUnderTheDayNumber) {
  DataDir data(
      "appt 5/2/1990 0:00 0:00 All day\n"
      "appt 5/2/1990 0:30 1:00 Night shift ends\n"
      "appt 5/2/1990 12:15 13:00 Lunch with a long text after it\n"
      "preset day=2 9:00 10:00 Second of the month\n");
  PclDocument doc = print(5, 1990);  // 5/2/1990 is a Wednesday in row 0
  EXPECT_EQ(cell_text(doc, 0, 3), "2");
  EXPECT_EQ(cell_text(doc, 0, 3, 20), "       All day");  // six blanks, then the blank
  EXPECT_EQ(cell_text(doc, 0, 3, 40), "12:30a Night shift ends");
  // The preset comes last in the data but prints between 0:30 and 12:15, since entries are listed
  // by time whatever their source.
  EXPECT_EQ(cell_text(doc, 0, 3, 60), " 9:00a Second of the month");
  // The cut comes after 21 characters of the text itself; the time and the blank after it are not
  // counted.
  EXPECT_EQ(cell_text(doc, 0, 3, 80), "12:15p Lunch with a long tex");
  EXPECT_EQ(cell_text(doc, 0, 3, 100), "");
  EXPECT_EQ(cell_text(doc, 0, 4, 20), "");  // a day with nothing shows its number only
}

TEST_F(MonthlyPage, SixteenEntriesShowFifteen) {
  std::ostringstream description;
  for (int i = 0; i < 16; i++)
    description << "appt 5/2/1990 8:" << (i < 10 ? "0" : "") << i << " 9:00 Entry " << i << "\n";
  DataDir data(description.str());
  PclDocument doc = print(5, 1990);
  EXPECT_EQ(cell_text(doc, 0, 3, 20), " 8:00a Entry 0");
  // Entry i stands 20 + 20 * i dots under the day number, so the last one shown, i = 14, is at
  // 300.
  EXPECT_EQ(cell_text(doc, 0, 3, 300), " 8:14a Entry 14");
  EXPECT_EQ(doc.find_text(" 8:15a Entry 15"), nullptr);
}

}  // namespace
