// The zyldata builder: the record and block numbering tests rely on, the
// named patches, --year placement, and errors that name their line.
#include "zyldata/build.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "calendar/day_number.h"
#include "datafiles/record_layout.h"
#include "testing/data_dir.h"
#include "zyldata/dump.h"

namespace {

// The u16 at a byte offset of a file's bytes.
unsigned u16_at(const std::string& bytes, size_t at) {
  return read_u16le(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(at));
}

// The text form of a file of the folder.
std::string dump_of(const DataDir& dir, const std::string& name) {
  std::string out;
  std::string error = zyldata_dump(dir.path() + "/" + name, out);
  EXPECT_EQ(error, "");
  return out;
}

TEST(ZyldataBuild, RecordsAreNumberedDayByDayInDescriptionOrder) {
  DataDir dir(
      "appt 3/2/1990 9:00 10:00 Later day\n"
      "appt 3/1/1990 11:00 12:00 First\n  note n1\n"
      "appt 3/1/1990 8:00 9:00 Second\n  note n2\n");
  std::string ap = dir.read("1990.AP");
  ASSERT_EQ(ap.size(), 1024u + 5 * 64);
  EXPECT_EQ(u16_at(ap, 0), 0x9119u);
  EXPECT_EQ(u16_at(ap, 10), 1990u);
  EXPECT_EQ(u16_at(ap, 12), date_to_day(1, 1, 1990));
  EXPECT_EQ(u16_at(ap, 14 + 2 * 59), 1u);  // 3/1/1990: DayRecord 1
  EXPECT_EQ(u16_at(ap, 14 + 2 * 60), 4u);  // 3/2/1990: DayRecord 4
  EXPECT_EQ(u16_at(ap, year_record_offset(1) + 0), 0x9219u);
  EXPECT_EQ(u16_at(ap, year_record_offset(1) + 4), 2u);
  EXPECT_EQ(u16_at(ap, year_record_offset(1) + 6), date_to_day(3, 1, 1990));
  EXPECT_EQ(u16_at(ap, year_record_offset(2) + 0), 0x9319u);
  EXPECT_EQ(u16_at(ap, year_record_offset(2) + 4), 3u);
  EXPECT_EQ(ap[year_record_offset(2) + 14], 'F');
  EXPECT_EQ(u16_at(ap, year_record_offset(3) + 4), 0u);
  EXPECT_EQ(ap[year_record_offset(3) + 11], 8);  // start hour
  EXPECT_EQ(u16_at(ap, year_record_offset(5) + 6), date_to_day(3, 2, 1990));
  // Notes blocks follow the description: First has block 1, Second block 2.
  EXPECT_EQ(u16_at(ap, year_record_offset(2) + 8), 1u);
  EXPECT_EQ(u16_at(ap, year_record_offset(3) + 8), 2u);
  EXPECT_EQ(u16_at(ap, year_record_offset(5) + 8), 0u);
  std::string apn = dir.read("1990.APN");
  ASSERT_EQ(apn.size(), 3u * 512);
  EXPECT_EQ(apn.substr(1024 + 6, 4), std::string("n2\0\x1A", 4));
}

TEST(ZyldataBuild, AFortyCharacterNoteHasNoNulAndFiftyTextBytesFillTheField) {
  DataDir dir("appt 3/1/1990 9:00 10:00 " + std::string(50, 't') + "\n  note " +
              std::string(40, 'n') + "\n  note end");
  std::string apn = dir.read("1990.APN");
  EXPECT_EQ(apn.substr(512 + 6, 45), std::string(40, 'n') + std::string("end\0\x1A", 5));
  std::string ap = dir.read("1990.AP");
  EXPECT_EQ(ap.substr(year_record_offset(2) + 14, 50), std::string(50, 't'));
}

TEST(ZyldataBuild, NamedPatchesWriteTheirFields) {
  DataDir dir(
      "appt 3/1/1990 9:00 10:00 A\n"
      "preset 9:00 10:00 P\n"
      "patch 1990.AP header year 1991\n"
      "patch 1990.AP index 60 2\n"
      "patch 1990.AP record 2 next_appt 0xBEEF\n"
      "patch 1990.AP record 2 end_hour -1\n"
      "patch 1990.AP record 2 text \"X\\0\\x1A\"\n"
      "patch PRESET.AP header record_count 7\n"
      "patch PRESET.AP 20 bytes 01 fe\n");
  std::string ap = dir.read("1990.AP");
  EXPECT_EQ(u16_at(ap, 10), 1991u);
  EXPECT_EQ(u16_at(ap, 14 + 120), 2u);
  EXPECT_EQ(u16_at(ap, year_record_offset(2) + 4), 0xBEEFu);
  EXPECT_EQ(static_cast<uint8_t>(ap[year_record_offset(2) + 13]), 0xFF);
  EXPECT_EQ(ap.substr(year_record_offset(2) + 14, 3), std::string("X\0\x1A", 3));
  std::string preset = dir.read("PRESET.AP");
  EXPECT_EQ(u16_at(preset, 4), 7u);
  EXPECT_EQ(u16_at(preset, 20), 0xFE01u);
}

TEST(ZyldataBuild, YearPlacesTheDescriptionInAnotherYear) {
  const char* description =
      "preset weekday=2 9:00 9:30 Staff meeting\n"
      "appt 2/28/1992 9:00 10:00 Before the leap day\n"
      "appt 2/29/1992 9:00 10:00 Leap day\n  note Only in leap years\n"
      "appt 12/31/1992 9:00 10:00 Year end\n  note Kept\n"
      "appt 1/5/1993 9:00 10:00 Next year\n";
  {
    DataDir dir(description, 1995);
    EXPECT_EQ(dump_of(dir, "1995.AP"),
              "appt 2/28/1995 9:00 10:00 Before the leap day\n"
              "appt 12/31/1995 9:00 10:00 Year end\n  note Kept\n");
    EXPECT_EQ(dir.read("1995.APN").size(), 2u * 512);  // the leap day's notes went with it
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
      files++;
    EXPECT_EQ(files, 2);  // no 1996.AP, no PRESET.AP
  }
  {
    DataDir dir(description, 2000);
    EXPECT_EQ(dump_of(dir, "2000.AP"),
              "appt 2/28/2000 9:00 10:00 Before the leap day\n"
              "appt 2/29/2000 9:00 10:00 Leap day\n  note Only in leap years\n"
              "appt 12/31/2000 9:00 10:00 Year end\n  note Kept\n");
  }
}

TEST(ZyldataBuild, YearMovesTheEarliestYearEvenWhenItComesLater) {
  DataDir dir("appt 1/5/1991 9:00 10:00 B\nappt 6/1/1990 9:00 10:00 A\n", 2024);
  EXPECT_EQ(dump_of(dir, "2024.AP"), "appt 6/1/2024 9:00 10:00 A\n");
  EXPECT_FALSE(std::filesystem::exists("2025.AP"));
}

struct BuildError {
  const char* description;
  const char* error;
};

constexpr BuildError kErrors[] = {
    {"appt 2/29/1990 9:00 10:00 X", "line 1: no such day: 2/29/1990"},
    {"\n# c\nappt 3/1/1990 24:00 10:00 X", "line 3: the hour out of range: 24"},
    {"appt 3/1/1990 9:00 10:00 X\nappt 3/1/1990 9:0 10:00 Y", "line 2: a time is H:MM, not 9:0"},
    {"note stray", "line 1: a note belongs under an appt line"},
    {"appt 3/1/1990 9:00 10:00 X\n  note 12345678901234567890123456789012345678901",
     "line 2: a note line longer than 40 bytes"},
    {"appt 3/1/1990 9:00 10:00 123456789012345678901234567890123456789012345678901",
     "line 1: the text longer than 50 bytes"},
    {"preset colour=red 9:00 10:00 X", "line 1: unknown rule field colour"},
    {"preset week=200 9:00 10:00 X", "line 1: week out of range: 200"},
    {"year 1990\npatch 1991.AP 0 u16 1", "line 2: 1991.AP is not written by this description"},
    {"year 1990\ntruncate 1990.AP 2000", "line 2: truncate beyond the end of 1990.AP"},
    {"year 1990\npatch 1990.AP 1023 u16 1", "line 2: patch beyond the end of 1990.AP"},
    {"year 1990\npatch 1990.AP record 1 colour 1", "line 2: unknown field colour"},
    {"appt 3/1/1990 9:00 10:00 bad \\q", "line 1: unknown escape \\q"},
    {"hello", "line 1: unknown statement hello"},
};

TEST(ZyldataBuild, ErrorsNameTheirLine) {
  for (const BuildError& c : kErrors) {
    std::string dir = (std::filesystem::temp_directory_path() / "zyl-build-error").string();
    EXPECT_EQ(zyldata_build(c.description, dir), c.error) << c.description;
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
