// The zyldata dumper: the demo round trip, escapes, and damage shown as comments.
#include "zyldata/dump.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "testing/data_dir.h"
#include "zyldata/build.h"

namespace {

// The text form of the named files of the current folder, in that order.
std::string dump_files(std::initializer_list<const char*> names) {
  // zyldata_dump appends to its output, so one string collects the files in the order they are
  // named.
  std::string out;
  for (const char* name : names) EXPECT_EQ(zyldata_dump(name, out), "") << name;
  return out;
}

TEST(ZyldataDump, TheDemoRoundTrips) {
  std::ifstream in(ZYL_SOURCE_DIR "/examples/demo/office.txt");
  std::stringstream demo;
  demo << in.rdbuf();
  // The description without its comments, blank lines and anchor line (no file keeps it).
  std::string statements, line;
  // rfind with position 0 can match only at the start of the line, so this is a prefix test for
  // "anchor ".
  while (std::getline(demo, line))
    if (!line.empty() && line[0] != '#' && line.rfind("anchor ", 0) != 0) statements += line + "\n";

  DataDir first(demo.str());
  // The order matters: the joined dumps are compared with the description as one text, whose
  // presets must therefore come before the appointments of 1990 and then 1991.
  std::string dumped = dump_files({"PRESET.AP", "1990.AP", "1991.AP"});
  EXPECT_EQ(dumped, statements);
  DataDir second(dumped);
  EXPECT_EQ(dump_files({"PRESET.AP", "1990.AP", "1991.AP"}), dumped);
  // Comparing bytes also covers what the text form leaves out, such as record numbers and header
  // fields.
  for (const char* name : {"PRESET.AP", "1990.AP", "1990.APN", "1991.AP", "1991.APN"})
    EXPECT_EQ(second.read(name), first.read(name)) << name;
}

TEST(ZyldataDump, OddBytesAreEscapedAndComeBack) {
  // The blanks at both ends come back as \x20, while those inside stay plain. In \x234 the escape
  // takes exactly two digits, giving '#' and then a plain '4'. The second appointment has no text,
  // so its line ends right after the times.
  const char* description =
      "appt 3/1/1990 9:00 10:00 \\x20Room \\x234 \\\\ caf\\x82\\x20\n"
      "  note tab\\x09inside\n"
      "appt 3/1/1990 10:00 11:00\n";
  DataDir dir(description);
  EXPECT_EQ(dump_files({"1990.AP"}), description);
}

TEST(ZyldataDump, EmptyFilesAndNotesFilesHaveTheirForms) {
  DataDir dir("year 1990\npresets\nappt 3/1/1991 9:00 10:00 A\n  note one\n  note two\n");
  EXPECT_EQ(dump_files({"1990.AP", "PRESET.AP", "1991.APN"}),
            "year 1990\npresets\n# block 1\n  note one\n  note two\n");
}

TEST(ZyldataDump, DamageShowsAsComments) {
  // Record 3 is B, and pointing it back to record 2 (A) closes a loop, which the dumper notices
  // when a record comes up twice. Index 61 counts from 0 at 1 January: 31 + 28 = 59 is 3/1, so 61
  // is 3/3.
  DataDir dir(
      "appt 3/1/1990 9:00 10:00 A\nappt 3/1/1990 10:00 11:00 B\n"
      "appt 3/2/1990 9:00 10:00 C\n"
      "patch 1990.AP record 3 next_appt 2\n"
      "patch 1990.AP index 61 9\n"
      "preset 9:00 10:00 P\npatch PRESET.AP header record_count 3\n");
  EXPECT_EQ(dump_files({"1990.AP", "PRESET.AP"}),
            "appt 3/1/1990 9:00 10:00 A\n"
            "appt 3/1/1990 10:00 11:00 B\n"
            "# 3/1/1990: record 2 is not an appointment of the day\n"
            "appt 3/2/1990 9:00 10:00 C\n"
            "# 3/3/1990: record 9 is not its day record\n"
            "# record_count 3, but the file holds 1 records\n"
            "preset 9:00 10:00 P\n");
  DataDir short_header("year 1990\ntruncate 1990.AP 100\n");
  EXPECT_EQ(dump_files({"1990.AP"}), "# only 100 of the 1024 header bytes\n");
}

TEST(ZyldataDump, OtherFilesAreRefused) {
  DataDir dir;
  // The file has to exist, because zyldata_dump reads it before it looks at the kind of its name.
  std::ofstream("notes.txt") << "x";
  std::string out;
  EXPECT_EQ(zyldata_dump("notes.txt", out),
            "notes.txt is not a NNNN.AP, NNNN.APN or PRESET.AP file");
  EXPECT_EQ(zyldata_dump("1990.AP", out), "cannot read 1990.AP");
}

}  // namespace
