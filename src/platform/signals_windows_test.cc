// The console control events as the ending signals, run as the system runs
// them: on a thread of their own.
#include "platform/signals.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/signals_windows.h"
#include "testing/test_console.h"

namespace {

class SignalsWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    signals_install();
    signals_reset();
  }
  void TearDown() override { signals_reset(); }
};

TEST_F(SignalsWindowsTest, EachEventIsItsSignal) {
  struct {
    PendingSignal kind;
  } cases[] = {{PendingSignal::INTERRUPT}, {PendingSignal::TERMINATE}, {PendingSignal::HANGUP}};
  for (const auto& c : cases) {
    signals_reset();
    EXPECT_EQ(WaitForSingleObject(signal_wake_event(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    deliver_signal(c.kind);
    EXPECT_EQ(signal_pending(), c.kind);
    EXPECT_EQ(signal_count(), 1u);
    EXPECT_EQ(WaitForSingleObject(signal_wake_event(), 0), WAIT_OBJECT_0);
  }
}

TEST_F(SignalsWindowsTest, FirstSignalIsKeptAndEveryOneCounted) {
  deliver_signal(PendingSignal::INTERRUPT);
  deliver_signal(PendingSignal::HANGUP);
  EXPECT_EQ(signal_pending(), PendingSignal::INTERRUPT);
  EXPECT_EQ(signal_count(), 2u);
}

// Ctrl-Break is an interrupt too; the handler returns at once for it.
TEST_F(SignalsWindowsTest, CtrlBreakIsAnInterruptAndAResetClearsTheWake) {
  EXPECT_TRUE(signals_on_console_event(CTRL_BREAK_EVENT));
  EXPECT_EQ(signal_pending(), PendingSignal::INTERRUPT);
  signals_reset();
  EXPECT_EQ(signal_pending(), PendingSignal::NONE);
  EXPECT_EQ(WaitForSingleObject(signal_wake_event(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

}  // namespace
