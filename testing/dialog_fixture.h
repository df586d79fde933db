// The report dialogs in tests: a clean program for each test, and the bytes
// the page printers write, to compare a whole job with.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/day_number.h"

// Each test starts with the memory console, no command-line words, no printer
// open, no data file open and the clock fixed at Wednesday 7 March 1990, 10:30.
class DialogTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The rows of the dialog window (screen rows 3 to 21, columns 4 to 75) as
// text, trailing blanks trimmed, the empty rows after the last one dropped.
std::vector<std::string> dialog_lines();
// The dialog lines from the first one equal to `first`, `count` of them at
// most; none when no line equals it.
std::vector<std::string> dialog_lines_from(const std::string& first, size_t count);

// The bytes of one page, each printed on its own into a memory file.
std::string day_page_bytes(DayNumber day, int first_hour, int last_hour);
std::string week_page_bytes(DayNumber day, int first_hour, int last_hour);
std::string month_page_bytes(int month, int year);
