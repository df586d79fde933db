// Start and end of a dialog test, the dialog window read back, and single pages
// printed apart for comparison.
#include "testing/dialog_fixture.h"

#include <algorithm>

#include "driver/answers.h"
#include "driver/print_job.h"
#include "platform/clock.h"
#include "platform/memory_video.h"
#include "reports/daily_page.h"
#include "reports/monthly_page.h"
#include "reports/printer_stream.h"
#include "reports/weekly_page.h"
#include "testing/data_files_reset.h"
#include "testing/printer_capture.h"
#include "testing/test_console.h"

namespace {

constexpr ClockReading TEST_CLOCK = {1990, 3, 7, 10, 30};

}  // namespace

void DialogTest::SetUp() {
  test_console_reset();
  answer_script_reset();
  print_job_reset();
  printer_reset();
  data_files_reset();
  // Fixed last, and by address: TEST_CLOCK has static storage, so the pointer stays valid through
  // the whole test.
  clock_fix_for_test(&TEST_CLOCK);
}

void DialogTest::TearDown() {
  // A null reading ends the fixed clock, so the test date does not carry over into later tests.
  clock_fix_for_test(nullptr);
  printer_reset();
  data_files_reset();
  answer_script_reset();
}

std::vector<std::string> dialog_lines() {
  std::vector<std::string> lines;
  for (int row = 3; row <= 21; row++) {
    std::string line;
    for (int column = 4; column <= 75; column++)
      line += static_cast<char>(memory_video_cell(row, column).byte);
    // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row
    // is erased. Such rows are still pushed, which keeps the gaps between text rows; only those at
    // the end are dropped.
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::vector<std::string> dialog_lines_from(const std::string& first, size_t count) {
  std::vector<std::string> lines = dialog_lines();
  auto at = std::find(lines.begin(), lines.end(), first);
  // The smaller of count and the lines left is taken: a match at index 5 of 8 lines with count 10
  // gives 3 lines. With no match, at equals end() and the result is empty.
  return std::vector<std::string>(at, at + std::min<ptrdiff_t>(count, lines.end() - at));
}

std::string day_page_bytes(DayNumber day, int first_hour, int last_hour) {
  // The capture must exist before the page is printed, since the page printer takes no destination
  // argument.
  PrinterCapture capture;
  print_day_page(day, first_hour, last_hour);
  return capture.finish();
}

std::string week_page_bytes(DayNumber day, int first_hour, int last_hour) {
  PrinterCapture capture;
  print_week_page(day, first_hour, last_hour);
  return capture.finish();
}

std::string month_page_bytes(int month, int year) {
  PrinterCapture capture;
  print_month_page(month, year);
  return capture.finish();
}
