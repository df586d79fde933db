// The zyldata builder: the record and block numbering tests rely on, the
// named patches, --year and --around placement, and errors that name their line.
#include "zyldata/build.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/day_number.h"
#include "datafiles/day_list.h"
#include "datafiles/preset_file.h"
#include "datafiles/record_layout.h"
#include "datafiles/year_file.h"
#include "platform/clock.h"
#include "testing/data_dir.h"
#include "testing/data_files_reset.h"
#include "zyldata/dump.h"

namespace {

// The u16 at a byte offset of a file's bytes.
unsigned u16_at(const std::string& bytes, size_t at) {
  // Reads two bytes, low byte first. The offset is not checked against the string's size, so a
  // test should pin the file's size before reading far into it.
  return read_u16le(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(at));
}

// The text form of a file of the folder.
std::string dump_of(const DataDir& dir, const std::string& name) {
  std::string out;
  // A failed dump is recorded but does not stop the test, so the caller's comparison with the
  // expected text still runs on whatever `out` holds.
  std::string error = zyldata_dump(dir.path() + "/" + name, out);
  EXPECT_EQ(error, "");
  return out;
}

// The description gives the later day first, so this tells day order from line order: 3/1 takes
// record 1 with its appointments in 2 and 3, and 3/2 takes record 4 with its appointment in 5.
// Within a day the lines keep their order, so the 11:00 appointment stays ahead of the 8:00 one.
TEST(ZyldataBuild, RecordsAreNumberedDayByDayInDescriptionOrder) {
  DataDir dir(
      "appt 3/2/1990 9:00 10:00 Later day\n"
      "appt 3/1/1990 11:00 12:00 First\n  note n1\n"
      "appt 3/1/1990 8:00 9:00 Second\n  note n2\n");
  std::string ap = dir.read("1990.AP");
  // A 1024-byte header comes first, then five 64-byte records: two day records and three
  // appointments. A wrong size stops the test here, before the reads at fixed offsets below.
  ASSERT_EQ(ap.size(), 1024u + 5 * 64);
  EXPECT_EQ(u16_at(ap, 0), 0x9119u);
  EXPECT_EQ(u16_at(ap, 10), 1990u);
  EXPECT_EQ(u16_at(ap, 12), date_to_day(1, 1, 1990));
  // The index holds one u16 per day of the year from byte 14, counted from 0 for 1 January. 1
  // March 1990 is entry 31 + 28 = 59.
  EXPECT_EQ(u16_at(ap, 14 + 2 * 59), 1u);  // 3/1/1990: DayRecord 1
  EXPECT_EQ(u16_at(ap, 14 + 2 * 60), 4u);  // 3/2/1990: DayRecord 4
  EXPECT_EQ(u16_at(ap, year_record_offset(1) + 0), 0x9219u);
  // The u16 at offset 4 links the chain: day record 1 points to appointment 2, that one to 3, and
  // 0 ends the list.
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
  // Block numbers also follow line order, not start time: the 8:00 appointment comes second and so
  // has block 2. An appointment without notes holds 0.
  EXPECT_EQ(u16_at(ap, year_record_offset(3) + 8), 2u);
  EXPECT_EQ(u16_at(ap, year_record_offset(5) + 8), 0u);
  std::string apn = dir.read("1990.APN");
  // Block 0 is not used for notes, so two notes make three blocks of 512 bytes, and block 2 starts
  // at byte 1024.
  ASSERT_EQ(apn.size(), 3u * 512);
  EXPECT_EQ(apn.substr(1024 + 6, 4), std::string("n2\0\x1A", 4));
}

TEST(ZyldataBuild, AFortyCharacterNoteHasNoNulAndFiftyTextBytesFillTheField) {
  // Both lengths are exactly at their limits: 40 bytes for a note line and 50 for the appointment
  // text. One byte more is an error, as kErrors shows.
  DataDir dir("appt 3/1/1990 9:00 10:00 " + std::string(50, 't') + "\n  note " +
              std::string(40, 'n') + "\n  note end");
  std::string apn = dir.read("1990.APN");
  // The full line has no NUL after it, so "end" starts at byte 40 of the text, and only the short
  // last line gets its NUL before the closing 0x1A. The explicit length of 5 keeps the bytes after
  // the NUL in the expected string.
  EXPECT_EQ(apn.substr(512 + 6, 45), std::string(40, 'n') + std::string("end\0\x1A", 5));
  std::string ap = dir.read("1990.AP");
  // The text starts at byte 14 of a 64-byte record, so 50 bytes reach its very end and leave no
  // room for a terminator.
  EXPECT_EQ(ap.substr(year_record_offset(2) + 14, 50), std::string(50, 't'));
}

TEST(ZyldataBuild, NamedPatchesWriteTheirFields) {
  // The patches put in values that contradict the rest of the file, such as a link to record
  // 0xBEEF, and the build still has to accept them and write them as given.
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
  // Index entries are numbered from 0 and two bytes wide, so entry 60 lies at 14 + 2 * 60 = 134.
  EXPECT_EQ(u16_at(ap, 14 + 120), 2u);
  EXPECT_EQ(u16_at(ap, year_record_offset(2) + 4), 0xBEEFu);
  // The -1 is stored as the single byte 0xFF. The cast is needed because a signed char would
  // compare as -1.
  EXPECT_EQ(static_cast<uint8_t>(ap[year_record_offset(2) + 13]), 0xFF);
  EXPECT_EQ(ap.substr(year_record_offset(2) + 14, 3), std::string("X\0\x1A", 3));
  std::string preset = dir.read("PRESET.AP");
  EXPECT_EQ(u16_at(preset, 4), 7u);
  // Raw bytes go in as listed, 01 then fe, so a low-byte-first read gives 0xFE01.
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
    // The earliest appointment year, 1992, becomes 1995. The 1993 appointment would fall in 1996
    // and is dropped, as is 29 February, which 1995 does not have.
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
    // 2000 is a leap year, so the same description keeps its 29 February here.
    DataDir dir(description, 2000);
    EXPECT_EQ(dump_of(dir, "2000.AP"),
              "appt 2/28/2000 9:00 10:00 Before the leap day\n"
              "appt 2/29/2000 9:00 10:00 Leap day\n  note Only in leap years\n"
              "appt 12/31/2000 9:00 10:00 Year end\n  note Kept\n");
  }
}

TEST(ZyldataBuild, YearMovesTheEarliestYearEvenWhenItComesLater) {
  // The base year is the smallest one, not that of the first line: 1990 becomes 2024, so A is
  // kept, while B would fall in 2025.
  DataDir dir("appt 1/5/1991 9:00 10:00 B\nappt 6/1/1990 9:00 10:00 A\n", 2024);
  EXPECT_EQ(dump_of(dir, "2024.AP"), "appt 6/1/2024 9:00 10:00 A\n");
  EXPECT_FALSE(std::filesystem::exists("2025.AP"));
}

TEST(ZyldataBuild, AroundMovesByWholeWeeksSoThatTheAnchorWeekIsTheDatesWeek) {
  const char* description =
      "preset weekday=2 9:00 9:30 Staff meeting\n"
      "year 1990\n"
      "anchor 3/7/1990\n"  // a Wednesday: its week is Sunday 4 to Saturday 10 March 1990
      "appt 2/26/1990 9:00 10:00 Monday before\n  note Kept with its notes\n"
      "appt 3/4/1990 9:00 10:00 Sunday of the week\n"
      "appt 3/10/1990 9:00 10:00 Saturday of the week\n"
      "appt 12/31/1990 9:00 10:00 New Year's Eve\n";
  DataDir dir;
  // Saturday 1 January 2028: its week is Sunday 26 December 2027 to 1 January 2028.
  ASSERT_EQ(zyldata_build_around(description, dir.path(), "1/1/2028"), "");
  // The shift takes Sunday 3/4/1990 to Sunday 12/26/2027. Monday 2/26/1990 lies six days before
  // the one, so it lands six days before the other, on 12/20/2027.
  EXPECT_EQ(dump_of(dir, "2027.AP"),
            "appt 12/20/2027 9:00 10:00 Monday before\n  note Kept with its notes\n"
            "appt 12/26/2027 9:00 10:00 Sunday of the week\n");
  // The anchor week straddles New Year, so its Saturday goes to another file than its Sunday.
  // Month and day are not kept: 12/31/1990 is 302 days after 3/4/1990, and 302 days after
  // 12/26/2027 is 10/23/2028.
  EXPECT_EQ(dump_of(dir, "2028.AP"),
            "appt 1/1/2028 9:00 10:00 Saturday of the week\n"
            "appt 10/23/2028 9:00 10:00 New Year's Eve\n");  // a Monday, as 31 December 1990 was
  // Only the year files of the moved days: no PRESET.AP, no file for `year 1990`.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"2027.AP", "2027.APN", "2028.AP"}));
}

TEST(ZyldataBuild, AroundDropsWhatWouldLeaveTheCalendar) {
  DataDir dir;
  // Anchor and date share a week here, so nothing moves, and an appointment on the first day of
  // the calendar must survive.
  ASSERT_EQ(zyldata_build_around("anchor 1/2/1922\nappt 1/1/1922 9:00 10:00 First day\n"
                                 "appt 1/3/1922 9:00 10:00 Kept\n",
                                 dir.path(), "1/3/1922"),
            "");
  EXPECT_EQ(dump_of(dir, "1922.AP"),
            "appt 1/1/1922 9:00 10:00 First day\nappt 1/3/1922 9:00 10:00 Kept\n");
  // The target week starts on Sunday 12/26/2100. Late, on the Monday after the anchor week, would
  // fall on 1/3/2101; it is left out and the build still succeeds.
  ASSERT_EQ(zyldata_build_around("anchor 1/4/1990\nappt 1/1/1990 9:00 10:00 Early\n"
                                 "appt 1/8/1990 9:00 10:00 Late\n",
                                 dir.path(), "12/31/2100"),
            "");  // a Friday: Early lands on Monday 27 December, Late after the calendar
  EXPECT_EQ(dump_of(dir, "2100.AP"), "appt 12/27/2100 9:00 10:00 Early\n");
}

TEST(ZyldataBuild, AroundErrors) {
  // Errors about the date or a lacking anchor have no line number, as no line is to blame; errors
  // in an anchor line name it.
  const struct {
    const char* description;
    const char* date;
    const char* error;
  } cases[] = {
      {"appt 3/1/1990 9:00 10:00 X\n", "3/1/1991", "--around needs an anchor line"},
      {"anchor 3/1/1990\n", "2/30/1991",
       "--around takes a date M/D/YYYY from 1922 to 2100, or today"},
      {"anchor 3/1/1990\n", "tomorrow",
       "--around takes a date M/D/YYYY from 1922 to 2100, or today"},
      {"anchor 3/1/1990\n", "1/1/2101",
       "--around takes a date M/D/YYYY from 1922 to 2100, or today"},
      {"anchor 3/1/1990\nanchor 3/2/1990\n", "3/1/1991", "line 2: a second anchor line"},
      {"anchor 2/29/1990\n", "3/1/1991", "line 1: no such day: 2/29/1990"},
  };
  for (const auto& c : cases) {
    std::string dir = (std::filesystem::temp_directory_path() / "zyl-build-error").string();
    EXPECT_EQ(zyldata_build_around(c.description, dir, c.date), c.error) << c.description;
    std::filesystem::remove_all(dir);
  }
}

// The demo's description.
std::string demo_description() {
  // A file that cannot be opened is not reported here; the result is then just an empty string.
  std::ifstream in(ZYL_SOURCE_DIR "/examples/demo/office.txt");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The demo as scripts/demo makes it (the office as written, then placed
// around today), read as a Daily page would read it: on every weekday of this
// week and the next at least five appointments, one with notes, and the
// presets that recur there.
TEST(ZyldataBuild, TheDemoIsBusyThisWeekAndTheNextWhateverTheDate) {
  const ClockReading todays[] = {
      {2026, 1, 1, 9, 0},    // a Thursday: the week began in 2025
      {2028, 2, 29, 9, 0},   // a Tuesday in a leap year
      {2026, 12, 31, 9, 0},  // a Thursday: the next week is in 2027
      {2033, 1, 1, 9, 0},    // a Saturday: the next week is all in the new year
  };
  for (const ClockReading& today : todays) {
    std::string when = std::to_string(today.month) + "/" + std::to_string(today.day) + "/" +
                       std::to_string(today.year);
    // This first build supplies PRESET.AP, since the build around a date writes year files only.
    DataDir dir(demo_description());
    clock_fix_for_test(&today);
    std::string error = zyldata_build_around(demo_description(), dir.path(), "today");
    // The real clock is restored before the assertion, because a failing ASSERT_EQ leaves the test
    // at once and would otherwise leave the fixed time to later tests.
    clock_fix_for_test(nullptr);
    ASSERT_EQ(error, "") << when;
    DayNumber day = date_to_day(today.month, today.day, today.year);
    // Weekdays count from 0 for Sunday, so subtracting the weekday gives the week's start:
    // Thursday 1/1/2026 is weekday 4 and leads back to 12/28/2025.
    DayNumber sunday = static_cast<DayNumber>(day - day_weekday(day));
    open_preset_file();
    for (int offset = 0; offset < 14; offset++) {
      DayNumber weekday = static_cast<DayNumber>(sunday + offset);
      if (day_weekday(weekday) == 0 || day_weekday(weekday) == 6) continue;
      int month, date, year;
      // The year is worked out for each day, as the fortnight can span two year files.
      day_to_date(month, date, year, weekday);
      std::string shown = std::to_string(month) + "/" + std::to_string(date) + "/" +
                          std::to_string(year) + " (today " + when + ")";
      // The list is shared between days, so it is emptied before the next one is loaded.
      day_list.count = 0;
      open_year_file(static_cast<uint16_t>(year));
      load_day(weekday);
      close_year_file();
      // Taken before add_presets, this count separates the day's own appointments from the
      // presets, which are appended after them.
      int appointments = day_list.count;
      bool notes = false;
      for (int i = 0; i < appointments; i++) notes |= day_list.entries[i].notes_block != 0;
      EXPECT_GE(appointments, 5) << shown;
      EXPECT_TRUE(notes) << shown;
      add_presets(weekday);
      if (day_weekday(weekday) == 1) {  // Monday
        // This must stop the test on failure: without a preset, the entry read next would lie past
        // the end of the list.
        ASSERT_GT(day_list.count, appointments) << shown;
        EXPECT_STREQ(day_list.entries[appointments].text, "Staff meeting") << shown;
      }
    }
    data_files_reset();
  }
}

struct BuildError {
  const char* description;
  const char* error;
};

// Blank lines and comments count towards the line number. The 1990.AP of a lone `year 1990` is
// 1024 bytes, so a u16 at 1023 runs one byte over. It has no records either, yet the patch of
// record 1 is refused for its unknown field name.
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
    // The folder name is the same for each case, so it is removed to keep one case's files from
    // reaching the next.
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
