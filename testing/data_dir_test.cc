// The DataDir helper: a fresh current folder that is gone again afterwards.
#include "testing/data_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

TEST(DataDir, BuildsIntoAFreshCurrentFolderAndRemovesIt) {
  fs::path before = fs::current_path();
  // The path is copied out of the block because the folder has to be checked after dir has been
  // destroyed.
  std::string path;
  {
    DataDir dir("appt 3/1/1990 9:00 10:00 A\npresets");
    path = dir.path();
    EXPECT_EQ(fs::current_path(), fs::path(path));
    EXPECT_TRUE(fs::exists("1990.AP"));
    EXPECT_TRUE(fs::exists("PRESET.AP"));
    EXPECT_EQ(dir.read("1990.AP").size(), 1024u + 2 * 64);
    dir.add("year 1991");
    EXPECT_TRUE(fs::exists("1991.AP"));
  }
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_FALSE(fs::exists(path));
}

TEST(DataDir, ADescriptionErrorThrowsAndLeavesNothing) {
  fs::path before = fs::current_path();
  // The constructor has already entered its new folder when the builder reports the error. No
  // destructor runs for an object whose constructor throws, so the constructor's own catch must
  // restore the directory.
  EXPECT_THROW(DataDir("appt 2/30/1990 9:00 10:00 No such day"), std::runtime_error);
  EXPECT_EQ(fs::current_path(), before);
}

}  // namespace
