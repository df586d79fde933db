// Case-blind lookup in a folder: which entry is found, in the current folder or
// a named one, for a name given by its length, and what finds nothing.
#include "platform/name_lookup.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "testing/alloc_counter.h"
#include "testing/data_dir.h"
#include "testing/open_descriptors.h"

namespace {

// Creates an empty file.
void touch(const std::string& path) {
  std::ofstream(path, std::ios::binary).flush();
}

// The entry name_lookup finds for the whole of `name` in `folder`, or "" when none.
std::string lookup(const char* folder, const std::string& name) {
  char match[NAME_LOOKUP_MAX + 1];
  if (!name_lookup(folder, name.c_str(), name.size(), match)) return "";
  return match;
}

TEST(NameLookup, OfSeveralMatchesTheBytewiseSmallestIsFound) {
  // Byte-wise, 'A' (0x41) sorts before 'a' (0x61). Several sets of names, so
  // that the directory's own order cannot make a wrong choice pass.
  const std::vector<std::vector<std::string>> kNameSets = {
      {"PRESEt.ap", "Preset.AP", "preset.ap"},
      {"pReset.ap", "PRESET.aP", "preseT.AP", "PResET.AP"},
      {"presET.AP", "PreseT.ap", "PRESET.Ap"},
      {"PRESet.ap", "preSET.AP", "PRESEt.AP", "prESET.ap", "PrEsEt.Ap"},
  };
  for (std::vector<std::string> names : kNameSets) {
    DataDir dir;
    for (const std::string& name : names) touch(name);
    touch("PRESET.APN");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(lookup(".", "PRESET.AP"), names.front()) << names.back();
    EXPECT_EQ(lookup(".", names.back()), names.front()) << names.back();
  }
}

TEST(NameLookup, AFolderByPathAndANameByItsLength) {
  DataDir dir;
  ASSERT_EQ(mkdir("Jobs", 0777), 0);
  touch("Jobs/Week.prn");
  touch("Jobs/Week.prn.old");
  touch("Week.PRN");
  char match[NAME_LOOKUP_MAX + 1];
  // The first component of a longer path, as the device path gives it.
  ASSERT_TRUE(name_lookup(".", "JOBS/WEEK.PRN", 4, match));
  EXPECT_STREQ(match, "Jobs");
  ASSERT_TRUE(name_lookup("Jobs", "WEEK.PRN/", 8, match));
  EXPECT_STREQ(match, "Week.prn");
  ASSERT_TRUE(name_lookup(dir.path().c_str(), "week.prn", 8, match));
  EXPECT_STREQ(match, "Week.PRN");
  // A prefix of an entry's name is no match.
  EXPECT_FALSE(name_lookup("Jobs", "WEEK", 4, match));
}

TEST(NameLookup, WhatFindsNothing) {
  DataDir dir;
  ASSERT_EQ(mkdir("Jobs", 0777), 0);
  touch("caf\xC3\xA9.prn");
  const std::string too_long(NAME_LOOKUP_MAX + 1, 'x');
  touch(std::string(NAME_LOOKUP_MAX, 'x'));
  struct Case {
    const char* folder;
    std::string name;
  };
  const Case kCases[] = {
      {".", "MISSING.PRN"},
      {"Nowhere", "JOBS"},                           // the folder does not exist
      {"caf\xC3\xA9.prn", "X"},                      // nor is a file one
      {".", "CAF\xC3\x89.PRN"},                      // only ASCII letters differ in case
      {".", too_long},                               // no entry's name is this long
      {".", std::string(NAME_LOOKUP_MAX - 1, 'X')},  // one byte short of an entry
  };
  for (const Case& c : kCases) EXPECT_EQ(lookup(c.folder, c.name), "") << c.folder << " " << c.name;
  EXPECT_EQ(lookup(".", std::string(NAME_LOOKUP_MAX, 'X')), std::string(NAME_LOOKUP_MAX, 'x'));
}

TEST(NameLookup, AllocatesNothingAndLeavesNoDescriptorOpen) {
  DataDir dir;
  for (int i = 0; i < 1500; i++)
    touch("entry" + std::to_string(i) + ".prn");  // several buffers full
  touch("Last.Prn");
  int descriptors = open_descriptor_count();
  char match[NAME_LOOKUP_MAX + 1];
  bool found, missing;
  {
    AllocScope scope;
    found = name_lookup(".", "LAST.PRN", 8, match);
    missing = name_lookup(".", "NONE.PRN", 8, match);
    EXPECT_EQ(scope.count(), 0);
  }
  EXPECT_TRUE(found);
  EXPECT_FALSE(missing);
  EXPECT_EQ(open_descriptor_count(), descriptors);
}

}  // namespace
