// The three pages print with the heap untouched.
#include <gtest/gtest.h>

#include "reports/daily_page.h"
#include "reports/monthly_page.h"
#include "reports/weekly_page.h"
#include "testing/alloc_counter.h"
#include "testing/data_dir.h"
#include "testing/page_fixture.h"
#include "testing/printer_capture.h"

namespace {

using PageAllocation = PageTest;

// The capture and the data are set up before the scope starts, so their own allocations are not
// counted. The counts are only stored while the pages print and are compared afterwards; each is
// checked against the one before, so a failure points to the page that allocated.
TEST_F(PageAllocation, PagesAllocateNothing) {
  DataDir data(
      "appt 12/31/1990 9:30 10:00 Dentist\n"
      "  note Bring the insurance card\n"
      "  note Ask about the bill\n"
      "appt 12/31/1990 10:00 10:00 Budget\n"
      "appt 12/30/1990 8:00 9:00 Breakfast\n"
      "appt 1/2/1991 11:00 12:00 New year meeting\n"
      "preset weekday=2 9:00 9:30 Staff meeting\n"
      "preset day=-1 0:00 0:00 Payday\n");
  PrinterCapture capture;
  DayNumber new_years_eve = date_to_day(12, 31, 1990);

  AllocScope scope;
  print_day_page(new_years_eve, 7, 20);
  long after_daily = scope.count();
  // December 31, 1990 is a Monday, so its week runs on into January 1991.
  print_week_page(new_years_eve, 7, 20);  // opens 1990.AP, then 1991.AP
  long after_weekly = scope.count();
  print_month_page(12, 1990);
  long after_monthly = scope.count();

  EXPECT_EQ(after_daily, 0);
  EXPECT_EQ(after_weekly, after_daily);
  EXPECT_EQ(after_monthly, after_weekly);
  // Shows that the pages did print their entries, so the zero counts do not come from empty
  // output.
  EXPECT_NE(capture.finish().find("Bring the insurance card"), std::string::npos);
}

// The counter itself sees an allocation, so that a zero above means something.
TEST_F(PageAllocation, CounterSeesAllocations) {
  AllocScope scope;
  // A string of 1000 characters is too long to be held inside the string object, so it must go to
  // the heap.
  std::string grown(1000, 'x');
  EXPECT_GE(scope.count(), 1);
}

}  // namespace
