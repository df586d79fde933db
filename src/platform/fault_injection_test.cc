// The fault seam: armed faults are taken by the number of calls asked, then the calls are real.
#include "platform/fault_injection.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Each test gets a fresh pipe, arms faults and checks which wrapper calls they change and that
// later calls really move bytes. The armed slots are shared by the whole process, so TearDown
// clears them to keep a leftover fault out of the next test.
class FaultInjectionTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(ends_), 0); }
  void TearDown() override {
    fault_reset();
    close(ends_[0]);
    close(ends_[1]);
  }
  int ends_[2];
};

TEST_F(FaultInjectionTest, ErrorIsTakenOnceThenCallsAreReal) {
  fault_arm_error(FaultCall::WRITE, ENOSPC);
  errno = 0;
  EXPECT_EQ(fault_write(ends_[1], "ab", 2), -1);
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(fault_write(ends_[1], "ab", 2), 2);
  char got[4];
  EXPECT_EQ(fault_read(ends_[0], got, sizeof got), 2);
}

TEST_F(FaultInjectionTest, LimitCutsTheArmedCallsOnly) {
  fault_arm_limit(FaultCall::WRITE, 1, 2);
  // Each write passes on what the one before left over, so the pipe ends up holding "abc" in
  // order.
  EXPECT_EQ(fault_write(ends_[1], "abc", 3), 1);
  EXPECT_EQ(fault_write(ends_[1], "bc", 2), 1);
  EXPECT_EQ(fault_write(ends_[1], "c", 1), 1);
  fault_arm_limit(FaultCall::READ, 2);
  char got[4] = {};
  EXPECT_EQ(fault_read(ends_[0], got, sizeof got), 2);
  // The limit is used up; this real read gives 1 because a single byte is left. The zeroed fourth
  // byte of got ends the string.
  EXPECT_EQ(fault_read(ends_[0], got + 2, sizeof got - 2), 1);
  EXPECT_STREQ(got, "abc");
}

TEST_F(FaultInjectionTest, AlwaysHoldsUntilReset) {
  fault_arm_error(FaultCall::WRITE, EAGAIN, FAULT_ALWAYS);
  for (int i = 0; i < 5; i++) EXPECT_EQ(fault_write(ends_[1], "a", 1), -1) << i;
  fault_reset();
  EXPECT_EQ(fault_write(ends_[1], "a", 1), 1);
}

TEST_F(FaultInjectionTest, KindsAreArmedApart) {
  fault_arm_error(FaultCall::OPEN, EINTR);
  // This write leaves the OPEN fault armed for the fault_open below.
  EXPECT_EQ(fault_write(ends_[1], "a", 1), 1);
  errno = 0;
  EXPECT_EQ(fault_open("/dev/null", O_RDONLY), -1);
  EXPECT_EQ(errno, EINTR);
  int fd = fault_open("/dev/null", O_RDONLY);
  EXPECT_GE(fd, 0);
  close(fd);
  size_t length = 10;
  fault_arm_error(FaultCall::TERMINAL_SETUP, EIO);
  EXPECT_EQ(fault_take(FaultCall::TERMINAL_SETUP, &length), EIO);
  // The single fault is spent, and an error leaves the length at 10.
  EXPECT_EQ(fault_take(FaultCall::TERMINAL_SETUP, &length), 0);
  EXPECT_EQ(length, 10u);
}

}  // namespace
