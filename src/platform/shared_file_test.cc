// Shared reading: which name is opened, "not found" told from other failures,
// reads at an offset, and regions another process has locked.
#include "platform/shared_file.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/fault_injection.h"
#include "testing/data_dir.h"
#include "testing/locked_region.h"
#include "testing/retry_waits.h"
#include "testing/test_console.h"

namespace {

// Writes a small file of the test folder.
void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

class SharedFileTest : public ::testing::Test {
 protected:
  void TearDown() override {
    fault_reset();
    signals_reset();
  }
};

// The first `size` bytes of the file opened under `name`, or "" when none opens.
std::string open_and_read(const char* name, int size = 16) {
  int handle = shared_file_open(name);
  if (handle < 0) return "";
  uint8_t buffer[64] = {};
  int count = shared_file_read(handle, buffer, size, 0);
  shared_file_close(handle);
  return std::string(reinterpret_cast<char*>(buffer), static_cast<size_t>(count));
}

TEST(SharedFile, TheExactNameComesFirst) {
  DataDir dir;
  write_file("1990.ap", "lower");
  write_file("1990.AP", "exact");
  write_file("1990.Ap", "mixed");
  EXPECT_EQ(open_and_read("1990.AP"), "exact");
  // Also where a name that differs in case alone sorts before it.
  EXPECT_EQ(open_and_read("1990.ap"), "lower");
  EXPECT_EQ(open_and_read("1990.Ap"), "mixed");
}

TEST(SharedFile, WithoutTheExactNameACaseMatchIsOpened) {
  // Which of several matches is taken is name_lookup's and tested there.
  DataDir dir;
  write_file("preset.ap", "lower");
  EXPECT_EQ(open_and_read("PRESET.AP"), "lower");
  EXPECT_EQ(open_and_read("Preset.Ap"), "lower");
}

TEST(SharedFile, NotFoundIsToldFromOtherFailures) {
  DataDir dir;
  EXPECT_EQ(shared_file_open("1990.AP"), SHARED_FILE_NOT_FOUND);
  std::filesystem::create_symlink("loop.ap", "loop.ap");  // ELOOP, found in any case
  EXPECT_EQ(shared_file_open("loop.ap"), SHARED_FILE_FAILED);
  EXPECT_EQ(shared_file_open("LOOP.AP"), SHARED_FILE_FAILED);
  EXPECT_EQ(shared_file_open("missing/1990.AP"), SHARED_FILE_NOT_FOUND);
}

TEST(SharedFile, ReadsAtAnOffsetAndShortAtTheEnd) {
  DataDir dir;
  write_file("data.ap", "0123456789");
  int handle = shared_file_open("data.ap");
  ASSERT_GE(handle, 0);
  uint8_t buffer[8];
  EXPECT_EQ(shared_file_read(handle, buffer, 4, 3), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "3456");
  EXPECT_EQ(shared_file_read(handle, buffer, 8, 6), 4);
  EXPECT_EQ(shared_file_read(handle, buffer, 8, 10), 0);
  EXPECT_EQ(shared_file_read(handle, buffer, 8, 0xFFFFFFFF), 0);
  shared_file_close(handle);
}

TEST(SharedFile, ARegionLockedByAnotherProcessReadsAsNothing) {
  DataDir dir;
  write_file("data.ap", std::string(200, 'x'));
  int handle = shared_file_open("data.ap");
  ASSERT_GE(handle, 0);
  uint8_t buffer[64];
  {
    LockedRegion lock("data.ap", 100, 10);
    EXPECT_EQ(shared_file_read(handle, buffer, 64, 64), 0);  // 64..127 overlaps 100..109
    EXPECT_EQ(shared_file_read(handle, buffer, 10, 109), 0);
    EXPECT_EQ(shared_file_read(handle, buffer, 64, 0), 64);    // 0..63 is free
    EXPECT_EQ(shared_file_read(handle, buffer, 64, 110), 64);  // so is 110..173
  }
  EXPECT_EQ(shared_file_read(handle, buffer, 64, 64), 64);  // the lock is gone
  shared_file_close(handle);
}

TEST(SharedFile, OnlyRegularFilesAreOpened) {
  DataDir dir;
  ASSERT_EQ(mkfifo("1990.AP", 0600), 0);  // opening it for reading would wait for a writer
  ASSERT_EQ(mkfifo("1991.ap", 0600), 0);
  std::filesystem::create_directory("1992.AP");
  std::filesystem::create_symlink("/dev/null", "PRESET.AP");
  for (const char* name : {"1990.AP", "1991.AP", "1992.AP", "PRESET.AP"})
    EXPECT_EQ(shared_file_open(name), SHARED_FILE_FAILED) << name;
  // A symbolic link to a regular file is one.
  write_file("data.ap", "linked");
  std::filesystem::create_symlink("data.ap", "1993.AP");
  EXPECT_EQ(open_and_read("1993.AP"), "linked");
}

TEST_F(SharedFileTest, AnOpenCutShortBySignalIsMadeAgainUnlessTheSignalEnds) {
  DataDir dir;
  write_file("data.ap", "again");
  // A signal that does not end the program (a window resize, say) leaves no note.
  fault_arm_error(FaultCall::OPEN, EINTR, 2);
  EXPECT_EQ(open_and_read("data.ap"), "again");
  deliver_signal(PendingSignal::INTERRUPT);
  fault_arm_error(FaultCall::OPEN, EINTR);
  EXPECT_EQ(shared_file_open("data.ap"), SHARED_FILE_INTERRUPTED);
  fault_arm_error(FaultCall::OPEN, EINTR);
  EXPECT_EQ(shared_file_open("DATA.AP"),
            SHARED_FILE_INTERRUPTED);  // also under its case-blind name
}

TEST_F(SharedFileTest, AnOpenRefusedOtherwiseIsAFailure) {
  DataDir dir;
  write_file("data.ap", "x");
  for (int error : {EACCES, EMFILE, EIO}) {
    fault_arm_error(FaultCall::OPEN, error);
    EXPECT_EQ(shared_file_open("data.ap"), SHARED_FILE_FAILED) << error;
  }
}

TEST_F(SharedFileTest, AFailedReadCountsAsNothing) {
  DataDir dir;
  write_file("data.ap", "0123456789");
  int handle = shared_file_open("data.ap");
  ASSERT_GE(handle, 0);
  uint8_t buffer[8];
  fault_arm_error(FaultCall::READ, EIO);
  EXPECT_EQ(shared_file_read(handle, buffer, 8, 0), 0);
  fault_arm_limit(FaultCall::READ, 3);
  EXPECT_EQ(shared_file_read(handle, buffer, 8, 0), 3);
  EXPECT_EQ(shared_file_read(handle, buffer, 8, 0), 8);
  shared_file_close(handle);
}

TEST(SharedFile, ALockedRegionIsTriedAgainThreeTimesBeforeTheReadFails) {
  DataDir dir;
  write_file("data.ap", std::string(200, 'x'));
  int handle = shared_file_open("data.ap");
  ASSERT_GE(handle, 0);
  uint8_t buffer[64];
  {
    RetryWaits waits;
    LockedRegion lock("data.ap", 100, 10);
    EXPECT_EQ(shared_file_read(handle, buffer, 64, 64), 0);
    EXPECT_EQ(waits.count(), SHARED_FILE_RETRIES);
    EXPECT_EQ(shared_file_read(handle, buffer, 64, 0), 64);  // a free region takes no wait
    EXPECT_EQ(waits.count(), SHARED_FILE_RETRIES);
  }
  // A lock let go between two tries: the next try reads.
  for (int wait = 1; wait <= SHARED_FILE_RETRIES; wait++) {
    RetryWaits waits;
    LockedRegion lock("data.ap", 100, 10);
    waits.release_at(wait, &lock);
    EXPECT_EQ(shared_file_read(handle, buffer, 64, 64), 64) << wait;
    EXPECT_EQ(waits.count(), wait);
  }
  shared_file_close(handle);
}

TEST(SharedFile, OneProbeOverTheWholeFileFindsAnyLock) {
  DataDir dir;
  write_file("data.ap", std::string(200, 'x'));
  int handle = shared_file_open("data.ap");
  ASSERT_GE(handle, 0);
  EXPECT_EQ(shared_file_probe_whole(handle), LockProbe::NONE);
  for (uint32_t offset : {0u, 199u, 1000u}) {  // the last one past the end, where a record is added
    LockedRegion lock("data.ap", offset, 1);
    EXPECT_EQ(shared_file_probe_whole(handle), LockProbe::REGION) << offset;
  }
  EXPECT_EQ(shared_file_probe_whole(handle), LockProbe::NONE);
  shared_file_close(handle);
}

}  // namespace
