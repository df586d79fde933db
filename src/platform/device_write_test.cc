#include "platform/device_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>

namespace {

// Reads everything the pipe holds without blocking.
std::string drain_pipe(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::string bytes;
  char chunk[4096];
  ssize_t count;
  while ((count = read(fd, chunk, sizeof chunk)) > 0) bytes.append(chunk, count);
  return bytes;
}

TEST(DeviceWrite, WritesEveryByte) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  size_t written = 99;
  EXPECT_EQ(device_write_all(ends[1], "\033E\f", 3, &written), DEVICE_WRITE_DONE);
  EXPECT_EQ(written, 3u);
  device_close(ends[1]);
  EXPECT_EQ(drain_pipe(ends[0]), "\033E\f");
  close(ends[0]);
}

TEST(DeviceWrite, FullDeviceFails) {
  int fd = open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  size_t written = 99;
  EXPECT_EQ(device_write_all(fd, "abc", 3, &written), DEVICE_WRITE_FAILED);
  EXPECT_EQ(written, 0u);
  device_close(fd);
}

TEST(DeviceWrite, BrokenPipeFails) {
  struct sigaction ignore = {}, previous;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  size_t written = 99;
  EXPECT_EQ(device_write_all(ends[1], "abc", 3, &written), DEVICE_WRITE_FAILED);
  EXPECT_EQ(written, 0u);
  device_close(ends[1]);
  sigaction(SIGPIPE, &previous, nullptr);
}

void on_alarm(int) {}

// A write larger than the pipe: the first signal cuts it short after the pipe
// filled, the write goes on, and the next signal interrupts it with nothing
// written; the caller learns how much went out.
TEST(DeviceWrite, ShortCountGoesOnAndInterruptIsReported) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  int capacity = fcntl(ends[1], F_GETPIPE_SZ);
  ASSERT_GT(capacity, 0);
  struct sigaction alarm = {}, previous;
  alarm.sa_handler = on_alarm;  // no SA_RESTART: the blocked write returns
  sigaction(SIGALRM, &alarm, &previous);
  struct itimerval every = {{0, 5000}, {0, 5000}}, stop = {};
  setitimer(ITIMER_REAL, &every, nullptr);

  std::string bytes(static_cast<size_t>(capacity) * 3, 'x');
  size_t written = 0;
  DeviceWriteStatus status = device_write_all(ends[1], bytes.data(), bytes.size(), &written);

  setitimer(ITIMER_REAL, &stop, nullptr);
  sigaction(SIGALRM, &previous, nullptr);
  EXPECT_EQ(status, DEVICE_WRITE_INTERRUPTED);
  EXPECT_EQ(written, static_cast<size_t>(capacity));
  EXPECT_EQ(drain_pipe(ends[0]).size(), static_cast<size_t>(capacity));
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
