// The flag-only signal handlers.
#include "platform/signals.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace {

class SignalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pending signal and count live for the whole process, so each test starts by clearing what an
    // earlier one left.
    signals_install();
    signals_reset();
  }
  void TearDown() override {
    // With the default action back, a signal after the test ends the process again instead of only
    // being noted.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    signals_reset();
  }
};

TEST_F(SignalsTest, EachSignalIsNoted) {
  struct {
    int number;
    PendingSignal noted;
  } cases[] = {{SIGINT, PendingSignal::INTERRUPT},
               {SIGTERM, PendingSignal::TERMINATE},
               {SIGHUP, PendingSignal::HANGUP}};
  for (const auto& c : cases) {
    // Only the first signal is kept, so without this SIGINT would still be pending after SIGTERM
    // is raised.
    signals_reset();
    EXPECT_EQ(signal_pending(), PendingSignal::NONE);
    raise(c.number);
    EXPECT_EQ(signal_pending(), c.noted) << c.number;
  }
}

TEST_F(SignalsTest, FirstSignalIsKeptAndEveryOneCounted) {
  EXPECT_EQ(signal_count(), 0u);
  raise(SIGTERM);
  raise(SIGINT);
  // Repeats the first kind: the count of 3 is of arrivals, not of distinct signals.
  raise(SIGTERM);
  EXPECT_EQ(signal_pending(), PendingSignal::TERMINATE);
  EXPECT_EQ(signal_count(), 3u);
  signals_reset();
  EXPECT_EQ(signal_count(), 0u);
}

TEST_F(SignalsTest, HandlersDoNotRestartCalls) {
  for (int number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action;
    // A null new action only reads the installed one.
    ASSERT_EQ(sigaction(number, nullptr, &action), 0);
    EXPECT_EQ(action.sa_flags & SA_RESTART, 0) << number;
    EXPECT_NE(action.sa_handler, SIG_DFL) << number;
  }
}

}  // namespace
