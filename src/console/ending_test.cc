// The single ending path: the message on a reset screen, the exit hooks, status 1.
#include "console/ending.h"

#include <gtest/gtest.h>

#include "console/format.h"
#include "console/screen.h"
#include "platform/process_end.h"
#include "platform/signals.h"
#include "testing/ending_catcher.h"
#include "testing/test_console.h"

namespace {

// Global because an exit hook takes no arguments; it is not set back between tests.
int hook_runs = 0;
bool second_ending_armed = false;

// Counts the endings it saw.
void count_ending() {
  hook_runs++;
}

// When armed, ends again from inside the ending, as a failing flush would.
void end_again() {
  // Nothing here unregisters the hook, so in other endings the flag keeps it quiet.
  if (!second_ending_armed) return;
  // Cleared before the call because fatal_error does not return; the test reads the cleared flag
  // as proof that the hook got this far.
  second_ending_armed = false;
  fatal_error("Second message");
}

// Leaves a small window, another attribute and old text behind, so that a message written without
// a screen reset would show in the wrong place and style.
class EndingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_console_reset();
    set_window(3, 10, 4, 40);
    set_attribute(ATTR_FIELD);
    con_printf("an old screen\nwith text");
  }
  // A signal left pending would end the next test that calls check_interrupt.
  void TearDown() override { signals_reset(); }
};

TEST_F(EndingTest, MessageOnFirstLineOfClearedScreenAndStatusOne) {
  Ending ending = run_until_ending([] { fatal_error("Error writing to device\n"); });
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(ending.screen, "Error writing to device\n\n");
  EXPECT_EQ(screen_attributes(0), std::string(80, '.'));
  // Row 3 is where SetUp wrote its text in the field attribute.
  EXPECT_EQ(screen_attributes(3), std::string(80, '.'));
  EXPECT_EQ(screen_state.cursor_row, 2);  // the message's own line end, then con_printf's
  EXPECT_EQ(screen_state.cursor_column, 0);
}

TEST_F(EndingTest, AbortByUser) {
  Ending ending = run_until_ending([] { abort_by_user(); });
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(ending.screen, "Program terminated by user\n\n");
}

TEST_F(EndingTest, FatalPrintfFormatsWithItsOwnLineEnd) {
  Ending ending =
      run_until_ending([] { fatal_printf("ERROR: Appt. record %u is linked in a loop\n", 7); });
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(ending.screen, "ERROR: Appt. record 7 is linked in a loop\n\n");
  // The screen text is the same after one line end or two; the cursor row tells them apart, 1 here
  // against 2 when fatal_error adds its own.
  EXPECT_EQ(screen_state.cursor_row, 1);
}

TEST_F(EndingTest, ExitHooksRun) {
  exit_hook_register(count_ending);
  // Compared as a difference, since earlier endings may already have counted.
  int before = hook_runs;
  Ending ending = run_until_ending([] { fatal_error("x"); });
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(hook_runs, before + 1);
}

TEST_F(EndingTest, EndingDuringEndingKeepsFirstMessage) {
  exit_hook_register(end_again);
  second_ending_armed = true;
  // The first message is written before process_end starts the hooks. The hook's fatal_error then
  // finds process_ending() true, skips both the reset and the text, and only exits.
  Ending ending = run_until_ending([] { fatal_error("First message"); });
  EXPECT_FALSE(second_ending_armed);  // the hook did end again
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(ending.message, "First message");
  // If this stayed true, fatal_printf would show no message in the tests that follow.
  EXPECT_FALSE(process_ending());
}

TEST_F(EndingTest, CheckInterruptReturnsWithoutSignal) {
  Ending ending = run_until_ending([] { check_interrupt(); });
  EXPECT_FALSE(ending.ended);
  EXPECT_EQ(ending.message, "");
}

struct SignalCase {
  PendingSignal kind;
  const char* message;
};

const SignalCase kSignals[] = {
    {PendingSignal::INTERRUPT, "Program terminated by user"},
    {PendingSignal::TERMINATE, "Program terminated by signal SIGTERM"},
    {PendingSignal::HANGUP, "Program terminated by signal SIGHUP"},
};

TEST_F(EndingTest, CheckInterruptEndsWithSignalMessage) {
  for (const auto& c : kSignals) {
    // Each round starts with no signal pending, so the message can only come from the one
    // delivered next.
    signals_reset();
    deliver_signal(c.kind);
    Ending ending = run_until_ending([] { check_interrupt(); });
    EXPECT_TRUE(ending.ended) << c.message;
    EXPECT_EQ(ending.status, 1) << c.message;
    EXPECT_EQ(ending.message, c.message);
  }
}

}  // namespace
