// Start and end of a page printer test.
#include "testing/page_fixture.h"

#include "datafiles/day_list.h"
#include "platform/clock.h"
#include "testing/test_console.h"

namespace {

constexpr ClockReading PRINT_TIME = {1991, 3, 7, 14, 5};

}  // namespace

void PageTest::SetUp() {
  test_console_reset();
  day_list_reset();
  clock_fix_for_test(&PRINT_TIME);
}

void PageTest::TearDown() {
  clock_fix_for_test(nullptr);
}
