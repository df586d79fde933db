#include "platform/device_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>

#include "platform/fault_injection.h"
#include "testing/test_console.h"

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

// A short count while a signal is pending: the write stops there, since the
// next write to a stalled device would wait with no signal left to end it.
TEST(DeviceWrite, ShortCountWithASignalPendingIsAnInterruption) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  deliver_signal(PendingSignal::TERMINATE);
  fault_arm_limit(FaultCall::WRITE, 2);
  size_t written = 99;
  EXPECT_EQ(device_write_all(ends[1], "abcdef", 6, &written), DEVICE_WRITE_INTERRUPTED);
  fault_reset();
  signals_reset();
  EXPECT_EQ(written, 2u);
  EXPECT_EQ(drain_pipe(ends[0]), "ab");
  close(ends[0]);
  close(ends[1]);
}

TEST(DeviceWrite, ShortCountsAreContinued) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  fault_arm_limit(FaultCall::WRITE, 2, 3);
  size_t written = 0;
  EXPECT_EQ(device_write_all(ends[1], "abcdefghij", 10, &written), DEVICE_WRITE_DONE);
  fault_reset();
  EXPECT_EQ(written, 10u);
  EXPECT_EQ(drain_pipe(ends[0]), "abcdefghij");
  close(ends[0]);
  close(ends[1]);
}

// The ending's flush with its wait replaced: each wait lets the test act on the
// device and says how much time passed, so no test waits for real.
class DeviceEndingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(ends_), 0);
    signals_reset();
    waits = sleeps = 0;
    waited_ms = 0;
    device_wait_seam_set(fake_wait);
  }
  void TearDown() override {
    device_wait_seam_set(nullptr);
    fault_reset();
    signals_reset();
    close(ends_[0]);
    close(ends_[1]);
    on_wait = nullptr;
  }

  // Fills the pipe until it takes no more, leaving `room` bytes of it free.
  void fill_pipe(size_t room = 0) {
    int capacity = fcntl(ends_[1], F_GETPIPE_SZ);
    ASSERT_GT(capacity, static_cast<int>(room));
    std::string bytes(static_cast<size_t>(capacity) - room, 'f');
    ASSERT_EQ(write(ends_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    filled_ = bytes.size();
  }

  // The stand-in wait: counts, adds up the time it says passed, runs on_wait.
  static int fake_wait(int, int timeout_ms, bool poll_device) {
    waits++;
    if (!poll_device) sleeps++;
    int passed = on_wait ? on_wait(timeout_ms, poll_device) : timeout_ms;
    waited_ms += passed;
    return passed;
  }

  static inline int waits = 0;
  static inline int sleeps = 0;
  static inline long waited_ms = 0;
  static inline std::function<int(int timeout_ms, bool poll_device)> on_wait;
  int ends_[2];
  size_t filled_ = 0;
};

// A device that never takes a byte and whose poll always says writable (as
// the parallel-port driver's does): the flush sleeps between tries and gives
// up once the stall time has passed.
TEST_F(DeviceEndingTest, DeviceThatNeverTakesAByteIsGivenUp) {
  fault_arm_error(FaultCall::WRITE, EAGAIN, FAULT_ALWAYS);
  on_wait = [](int timeout_ms, bool poll_device) { return poll_device ? 0 : timeout_ms; };
  device_write_ending(ends_[1], "\033E page", 9);
  EXPECT_GE(waited_ms, DEVICE_STALL_MS);
  EXPECT_LT(waited_ms, DEVICE_STALL_MS + 100);
  EXPECT_GT(sleeps, 0);
  fault_reset();
  EXPECT_EQ(drain_pipe(ends_[0]), "");
}

// A full pipe nobody reads: the write does not block, and the flush gives up
// after the stall time.
TEST_F(DeviceEndingTest, FullPipeIsGivenUpAfterTheStallTime) {
  fill_pipe();
  std::string job(1000, 'j');
  device_write_ending(ends_[1], job.data(), job.size());
  EXPECT_GE(waited_ms, DEVICE_STALL_MS);
  EXPECT_LT(waited_ms, DEVICE_STALL_MS + 100);
  EXPECT_EQ(sleeps, 0);
  EXPECT_EQ(drain_pipe(ends_[0]).size(), filled_);
}

// A slow device that takes a little now and then is waited for, however long
// the whole takes.
TEST_F(DeviceEndingTest, SlowDeviceThatKeepsTakingBytesIsWaitedFor) {
  fill_pipe();
  std::string received;
  on_wait = [&](int, bool) {
    char chunk[4096];
    ssize_t count = read(ends_[0], chunk, sizeof chunk);
    if (count > 0) received.append(chunk, count);
    return DEVICE_STALL_MS - 1;
  };
  std::string job(3 * filled_, 'j');
  job.back() = 'z';
  device_write_ending(ends_[1], job.data(), job.size());
  received += drain_pipe(ends_[0]);
  EXPECT_GT(waited_ms, 3 * DEVICE_STALL_MS);
  ASSERT_EQ(received.size(), filled_ + job.size());
  EXPECT_EQ(received.substr(filled_), job);
}

// After an ending by a signal the device gets only what it takes at once.
TEST_F(DeviceEndingTest, AfterASignalOnlyWhatTheDeviceTakesAtOnce) {
  fill_pipe(4096);
  deliver_signal(PendingSignal::INTERRUPT);
  std::string job(10000, 'j');
  device_write_ending(ends_[1], job.data(), job.size());
  EXPECT_EQ(waits, 0);
  EXPECT_EQ(drain_pipe(ends_[0]).size(), filled_ + 4096);
}

// A signal that arrives while the flush waits ends the wait at once.
TEST_F(DeviceEndingTest, SignalDuringTheWaitEndsIt) {
  fill_pipe();
  on_wait = [](int, bool) {
    deliver_signal(PendingSignal::TERMINATE);
    return 1;
  };
  std::string job(1000, 'j');
  device_write_ending(ends_[1], job.data(), job.size());
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(drain_pipe(ends_[0]).size(), filled_);
}

// The real wait: a reader that starts once the pipe is full gets the whole
// job, as the flush polls the pipe until it is writable again.
TEST(DeviceEnding, RealWaitDeliversToAReaderThatCatchesUp) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  int capacity = fcntl(ends[1], F_GETPIPE_SZ);
  std::string job(static_cast<size_t>(capacity) * 3, 'j');
  std::string received;
  std::thread reader([&] {
    for (int held = 0; held < capacity; std::this_thread::yield()) ioctl(ends[0], FIONREAD, &held);
    char chunk[4096];
    ssize_t count;
    while ((count = read(ends[0], chunk, sizeof chunk)) > 0) received.append(chunk, count);
  });
  device_write_ending(ends[1], job.data(), job.size());
  device_close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_EQ(received.size(), job.size());
}

}  // namespace
