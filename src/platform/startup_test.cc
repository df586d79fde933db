/*
 * Runs the real start-up inside the test process with some standard descriptors closed, then
 * checks what each of them is open on. Each test keeps duplicates of the descriptors it closes and
 * the old SIGPIPE action, notes its findings in locals, and puts everything back before its EXPECT
 * lines, since gtest reports failures on standard output.
 */
#include "platform/startup.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/fault_injection.h"
#include "platform/signals.h"

namespace {

// True when fd is open on /dev/null.
bool on_dev_null(int fd) {
  struct stat open_file, null_device;
  // st_rdev names the device a node stands for, so it is compared only together with the check for
  // a character device.
  return fstat(fd, &open_file) == 0 && stat("/dev/null", &null_device) == 0 &&
         open_file.st_rdev == null_device.st_rdev && S_ISCHR(open_file.st_mode);
}

TEST(Startup, ClosedStandardDescriptorsAreReopenedOnDevNull) {
  int saved_input = dup(0);
  int saved_error = dup(2);
  struct sigaction saved_pipe;
  sigaction(SIGPIPE, nullptr, &saved_pipe);
  struct stat output_before;
  ASSERT_EQ(fstat(1, &output_before), 0);
  close(0);
  close(2);

  platform_startup();
  bool input_reopened = on_dev_null(0);
  bool error_reopened = on_dev_null(2);
  struct stat output_after;
  // Device and inode together identify a file, so a match shows that start-up left the open
  // descriptor 1 alone.
  bool output_kept = fstat(1, &output_after) == 0 && output_after.st_ino == output_before.st_ino &&
                     output_after.st_dev == output_before.st_dev;
  struct sigaction pipe_action;
  sigaction(SIGPIPE, nullptr, &pipe_action);

  dup2(saved_input, 0);
  dup2(saved_error, 2);
  close(saved_input);
  close(saved_error);
  sigaction(SIGPIPE, &saved_pipe, nullptr);
  signals_reset();

  EXPECT_TRUE(input_reopened);
  EXPECT_TRUE(error_reopened);
  EXPECT_TRUE(output_kept);
  EXPECT_EQ(pipe_action.sa_handler, SIG_IGN);
}

// When /dev/null cannot be opened for descriptor 0, it stays closed, and
// descriptor 1 still gets /dev/null: the open lands on the free 0 and moves to 1.
TEST(Startup, OutputIsReopenedEvenWhenInputCouldNotBe) {
  int saved_input = dup(0);
  int saved_output = dup(1);
  struct sigaction saved_pipe;
  sigaction(SIGPIPE, nullptr, &saved_pipe);
  close(0);
  close(1);
  fault_arm_error(FaultCall::OPEN, EMFILE);

  platform_startup();
  // Descriptor 0 was open for a moment as the source of the dup2 to 1, and start-up closed it
  // again.
  bool input_closed = fcntl(0, F_GETFD) == -1;
  bool output_reopened = on_dev_null(1);

  fault_reset();
  dup2(saved_input, 0);
  dup2(saved_output, 1);
  close(saved_input);
  close(saved_output);
  sigaction(SIGPIPE, &saved_pipe, nullptr);
  signals_reset();

  EXPECT_TRUE(input_closed);
  EXPECT_TRUE(output_reopened);
}

}  // namespace
