// Shared reading: which name is opened, "not found" told from other failures,
// reads at an offset, and regions another process has locked.
#include "platform/shared_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/data_dir.h"
#include "testing/locked_region.h"

namespace {

// Writes a small file of the test folder.
void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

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

}  // namespace
