/*
 * Tests how a day's list is completed and ordered for printing. Most tests fill the shared
 * day_list by hand, run finish_day or add_hour_marker on it, and compare the result as one line of
 * text or field by field. Others give compare_entries pairs of entries directly, and the last runs
 * prepare_day on real data files. Because the list is global, each test that uses it resets it
 * first.
 */
#include "reports/day_prep.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datafiles/preset_file.h"
#include "datafiles/year_file.h"
#include "testing/data_dir.h"

namespace {

struct Start {
  int hour, minute;
  const char* text;
};

// Appends an entry with a start time and text.
void append(const Start& start) {
  // The end time is not set, because neither the markers nor the ordering read it.
  DayEntry& entry = day_list.entries[day_list.count++];
  entry.start_hour = static_cast<uint8_t>(start.hour);
  entry.start_minute = static_cast<uint8_t>(start.minute);
  entry.notes_block = 0;
  snprintf(entry.text, sizeof entry.text, "%s", start.text);
}

// The list as "h:mm" or "h:mm/text" words.
std::string listing() {
  std::string out;
  for (int i = 0; i < day_list.count; i++) {
    const DayEntry& entry = day_list.entries[i];
    char word[80];
    // An entry without text, such as a marker, shows as a bare "10:00", and one with text as
    // "9:30/Dentist". The precision of 50 stops the read at the end of a text field that has no
    // NUL.
    snprintf(word, sizeof word, "%s%d:%02d%s%.50s", i ? " " : "", entry.start_hour,
             entry.start_minute, entry.text[0] ? "/" : "", entry.text);
    out += word;
  }
  return out;
}

struct MarkerCase {
  const char* name;
  unsigned first_hour, last_hour;
  std::vector<Start> entries;  // in file order
  const char* sorted;
};

// In the first case the hours 7 to 20 would give 14 markers; the 9:00 entry keeps out one, so 13
// markers and two appointments make 15 words. Cases that run from 11 to 10 add no markers and so
// test the order alone.
const MarkerCase kMarkerCases[] = {
    {"appointments at 9:00 and 9:30 keep out only the marker for 9",
     7,
     20,
     {{9, 30, "Dentist"}, {9, 0, "Budget"}},
     "7:00 8:00 9:00/Budget 9:30/Dentist 10:00 11:00 12:00 13:00 14:00 15:00 16:00 17:00 18:00 "
     "19:00 20:00"},
    {"8:45 does not keep out the marker for 8",
     7,
     9,
     {{8, 45, "Call"}},
     "7:00 8:00 8:45/Call 9:00"},
    {"an entry running past 9:00 does not keep out its marker",
     8,
     10,
     {{8, 30, "Long meeting"}},
     "8:00 8:30/Long meeting 9:00 10:00"},
    {"an entry before the range stays and sorts first",
     7,
     8,
     {{6, 0, "Early"}},
     "6:00/Early 7:00 8:00"},
    {"an entry after the range stays and sorts last",
     7,
     8,
     {{21, 0, "Late"}},
     "7:00 8:00 21:00/Late"},
    {"0 to 23 with nothing booked",
     0,
     23,
     {},
     "0:00 1:00 2:00 3:00 4:00 5:00 6:00 7:00 8:00 9:00 10:00 11:00 12:00 13:00 14:00 15:00 "
     "16:00 17:00 18:00 19:00 20:00 21:00 22:00 23:00"},
    {"first hour after last hour adds nothing", 20, 7, {{9, 0, "Only"}}, "9:00/Only"},
    {"the day-being-changed entry keeps out the marker for 0",
     0,
     1,
     {{0, 0, "DAY BEING CHANGED"}},
     "0:00/DAY BEING CHANGED 1:00"},
    {"capitals before small letters at the same time",
     10,
     10,
     {{10, 0, "budget"}, {10, 0, "Budget"}},
     "10:00/Budget 10:00/budget"},
    {"a text that begins another comes first",
     11,
     10,
     {{10, 0, "Budget review"}, {10, 0, "Budget"}},
     "10:00/Budget 10:00/Budget review"},
    {"minutes order within an hour",
     11,
     10,
     {{10, 45, "C"}, {10, 5, "A"}, {10, 15, "B"}},
     "10:05/A 10:15/B 10:45/C"},
};

TEST(DayPrep, HourMarkersAndOrder) {
  for (const auto& c : kMarkerCases) {
    // finish_day adds to whatever the list holds, so entries of the case before would show up in
    // this one.
    day_list_reset();
    for (const Start& start : c.entries) append(start);
    finish_day(c.first_hour, c.last_hour, true);
    EXPECT_EQ(listing(), c.sorted) << c.name;
  }
}

TEST(DayPrep, NoMarkersWhenNotAsked) {
  day_list_reset();
  append({9, 30, "Dentist"});
  // The range covers the whole day, so markers would fill the listing if the flag were ignored.
  finish_day(0, 23, false);
  EXPECT_EQ(listing(), "9:30/Dentist");
}

TEST(DayPrep, MarkerFieldsAndUntouchedBytes) {
  day_list_reset();
  // The slot is filled with old values first, to tell the fields a marker sets from those it
  // leaves. The notes block has to be cleared, or the marker would seem to have the notes of the
  // entry that used the slot before.
  day_list.entries[0].magic = 0x1234;
  day_list.entries[0].notes_block = 7;
  day_list.entries[0].text[0] = 'x';
  day_list.entries[0].text[1] = 'y';
  add_hour_marker(14);
  ASSERT_EQ(day_list.count, 1);
  const DayEntry& marker = day_list.entries[0];
  EXPECT_EQ(marker.start_hour, 14);
  EXPECT_EQ(marker.start_minute, 0);
  EXPECT_EQ(marker.end_hour, 14);
  EXPECT_EQ(marker.end_minute, 0);
  EXPECT_EQ(marker.notes_block, 0);
  EXPECT_EQ(marker.text[0], '\0');
  EXPECT_EQ(marker.magic, 0x1234);  // not set
  EXPECT_EQ(marker.text[1], 'y');   // not set
  add_hour_marker(14);
  EXPECT_EQ(day_list.count, 1);  // an earlier marker keeps out another
}

TEST(DayPrep, FullListTakesNoMarker) {
  day_list_reset();
  // Entries at 12:30 are not on the hour, so they use up slots without keeping out a marker; one
  // slot is left for 7:00.
  for (int i = 0; i < DAY_LIST_CAPACITY - 1; i++) append({12, 30, "Busy"});
  add_hour_marker(7);
  ASSERT_EQ(day_list.count, DAY_LIST_CAPACITY);
  EXPECT_EQ(day_list.entries[DAY_LIST_CAPACITY - 1].start_hour, 7);
  EXPECT_EQ(day_list.entries[DAY_LIST_CAPACITY - 1].text[0], '\0');
  add_hour_marker(8);
  EXPECT_EQ(day_list.count, DAY_LIST_CAPACITY);
}

// With 199 entries only the lowest free hour of the range gets its marker.
TEST(DayPrep, NearlyFullListTakesTheLowestFreeHour) {
  day_list_reset();
  append({7, 0, "Seven"});
  // Together with the 7:00 entry this leaves one free slot. Hour 7 is already taken, the marker
  // for 8 fills the slot, and the hours 9 to 20 find the list full.
  for (int i = 1; i < DAY_LIST_CAPACITY - 1; i++) append({12, 30, "Busy"});
  finish_day(7, 20, true);
  ASSERT_EQ(day_list.count, DAY_LIST_CAPACITY);
  EXPECT_EQ(day_list.entries[0].start_hour, 7);
  EXPECT_STREQ(day_list.entries[0].text, "Seven");
  EXPECT_EQ(day_list.entries[1].start_hour, 8);
  EXPECT_EQ(day_list.entries[1].text[0], '\0');
  EXPECT_EQ(day_list.entries[2].start_hour, 12);
}

TEST(CompareEntries, BytesAreUnsigned) {
  DayEntry a = {}, b = {};
  a.start_hour = b.start_hour = 9;
  // The first byte is 0xE9, or 233, against 122 for 'z', so this text sorts last. Read as a signed
  // char it would be -23 and sort first.
  strcpy(a.text, "\xe9t\xe9");
  strcpy(b.text, "zebra");
  EXPECT_GT(compare_entries(&a, &b), 0);
  EXPECT_LT(compare_entries(&b, &a), 0);
}

TEST(CompareEntries, StartTimeDecidesBeforeText) {
  DayEntry a = {}, b = {};
  a.start_hour = 9;
  b.start_hour = 10;
  // By text alone a would go last, since b's text is empty; the earlier hour, and then the earlier
  // minute below, must outweigh that.
  strcpy(a.text, "zzz");
  EXPECT_LT(compare_entries(&a, &b), 0);
  b.start_hour = 9;
  b.start_minute = 1;
  EXPECT_LT(compare_entries(&a, &b), 0);
  b.start_minute = 0;
  strcpy(b.text, "zzz");
  EXPECT_EQ(compare_entries(&a, &b), 0);
}

// Two texts that fill their 50 bytes without a NUL compare equal although the
// bytes after the fields (the next slots) differ.
TEST(CompareEntries, UnterminatedTextsStopAtTheField) {
  day_list_reset();
  for (int slot : {0, 2}) {
    DayEntry& entry = day_list.entries[slot];
    entry.start_hour = 9;
    memset(entry.text, 'A', ENTRY_TEXT_SIZE);
  }
  // The slots after the two compared ones differ in one byte, 0x42 against 0x43, so a comparison
  // that ran on into them would not give 0.
  day_list.entries[1].magic = 0x4241;
  day_list.entries[3].magic = 0x4341;
  EXPECT_EQ(compare_entries(&day_list.entries[0], &day_list.entries[2]), 0);
  // The last byte of the field still counts: all 50 are compared, and none after them.
  day_list.entries[2].text[ENTRY_TEXT_SIZE - 1] = 'B';
  EXPECT_LT(compare_entries(&day_list.entries[0], &day_list.entries[2]), 0);
}

// The whole preparation: appointments, then presets, then markers, sorted.
TEST(DayPrep, PreparesADayFromTheOpenFiles) {
  DataDir data(
      "appt 3/5/1990 9:30 10:00 Dentist\n"
      "appt 3/5/1990 8:00 8:30 Breakfast\n"
      "appt 3/6/1990 9:00 9:30 Other day\n"
      "preset weekday=2 9:00 9:30 Staff meeting\n");
  day_list_reset();
  // prepare_day has to drop these itself, as load_day and add_presets are called on the list after
  // it sets the count to 0.
  day_list.count = 5;  // left over from an earlier day
  open_year_file(1990);
  open_preset_file();
  prepare_day(date_to_day(3, 5, 1990), 8, 10, true);  // a Monday
  close_preset_file();
  close_year_file();
  // The appointment at 8:00 and the preset at 9:00 keep out their markers, so only 10:00 is added.
  // Had the markers gone in before the presets, a bare 9:00 would stand here too.
  EXPECT_EQ(listing(), "8:00/Breakfast 9:00/Staff meeting 9:30/Dentist 10:00");
}

}  // namespace
