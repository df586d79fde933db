// Shared reading on Windows: deny-none opens that leave the file to its other
// users, names matched by the file system, and reads that the system refuses
// for another process's lock (ERROR_LOCK_VIOLATION, through the fault seam:
// Wine does not refuse them), retried as DOS retries them.
#include "platform/shared_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/fault_injection.h"
#include "testing/data_dir.h"
#include "testing/retry_waits.h"
#include "testing/unopenable_file.h"

namespace {

class SharedFileWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { std::ofstream("1990.AP", std::ios::binary) << "0123456789"; }
  void TearDown() override { fault_reset(); }
  DataDir dir_;
};

// Reads 4 bytes at offset 2 of an open handle; "" when none came.
std::string read_four(int handle) {
  uint8_t buffer[4] = {};
  int count = shared_file_read(handle, buffer, 4, 2);
  return std::string(reinterpret_cast<char*>(buffer), static_cast<size_t>(count));
}

TEST_F(SharedFileWindowsTest, NamesAreTheFileSystemsOwnAndNoFolderIsAFile) {
  int handle = shared_file_open("1990.ap");
  ASSERT_GE(handle, 0);
  EXPECT_EQ(read_four(handle), "2345");
  shared_file_close(handle);
  EXPECT_EQ(shared_file_open("1991.AP"), SHARED_FILE_NOT_FOUND);
  std::filesystem::create_directory("1992.AP");
  EXPECT_EQ(shared_file_open("1992.AP"), SHARED_FILE_FAILED);
  UnopenableFile held("1993.AP");
  EXPECT_EQ(shared_file_open("1993.AP"), SHARED_FILE_FAILED);
}

// While the program reads, the scheduler may write, rename and delete the file.
TEST_F(SharedFileWindowsTest, AnOpenFileIsLeftToItsOtherUsers) {
  int handle = shared_file_open("1990.AP");
  ASSERT_GE(handle, 0);
  HANDLE writer = CreateFileW(L"1990.AP", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(writer, INVALID_HANDLE_VALUE);
  DWORD count = 0;
  EXPECT_TRUE(WriteFile(writer, "AB", 2, &count, nullptr));
  CloseHandle(writer);
  EXPECT_TRUE(MoveFileW(L"1990.AP", L"1990.OLD"));
  EXPECT_TRUE(DeleteFileW(L"1990.OLD"));
  shared_file_close(handle);
}

struct LockCase {
  int refusals;       // reads the lock refuses
  int waits;          // waits between tries
  const char* bytes;  // what the read gives
};

// A region locked by another process is tried 3 times more; a lock let go
// within them is read after it, one held longer reads as nothing.
constexpr LockCase kLocks[] = {{1, 1, "2345"}, {3, 3, "2345"}, {4, 3, ""}, {10, 3, ""}};

TEST_F(SharedFileWindowsTest, ALockViolationIsRetriedAsDosRetriesIt) {
  for (const LockCase& c : kLocks) {
    int handle = shared_file_open("1990.AP");
    ASSERT_GE(handle, 0);
    RetryWaits waits;
    fault_arm_error(FaultCall::READ, ERROR_LOCK_VIOLATION, c.refusals);
    EXPECT_EQ(read_four(handle), c.bytes) << c.refusals;
    EXPECT_EQ(waits.count(), c.waits) << c.refusals;
    fault_reset();
    shared_file_close(handle);
  }
}

// Any other failure is no lock: no retries, and nothing read.
TEST_F(SharedFileWindowsTest, AnotherReadErrorIsNotRetried) {
  int handle = shared_file_open("1990.AP");
  ASSERT_GE(handle, 0);
  RetryWaits waits;
  fault_arm_error(FaultCall::READ, ERROR_ACCESS_DENIED);
  EXPECT_EQ(read_four(handle), "");
  EXPECT_EQ(waits.count(), 0);
  shared_file_close(handle);
}

// A read ahead that a lock refuses is tried once: only a read ahead missed.
TEST_F(SharedFileWindowsTest, ARefusedReadAheadIsNotRetried) {
  int handle = shared_file_open("1990.AP");
  ASSERT_GE(handle, 0);
  EXPECT_EQ(shared_file_probe_whole(handle), LockProbe::NONE);
  RetryWaits waits;
  fault_arm_error(FaultCall::READ, ERROR_LOCK_VIOLATION, FAULT_ALWAYS);
  uint8_t buffer[8];
  EXPECT_EQ(shared_file_read_ahead(handle, buffer, sizeof buffer, 0), 0);
  EXPECT_EQ(waits.count(), 0);
  shared_file_close(handle);
}

}  // namespace
