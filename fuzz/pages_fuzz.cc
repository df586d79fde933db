// Arbitrary bytes as the three data files of a year, and each page kind printed
// from them to a discarding device: the Daily page of a day, the Weekly page of
// its week and the Monthly page of its month. The input begins with an 8-byte
// header: the lengths of the preset and notes parts (16 bits each, little
// endian), the day's place in the year (16 bits) and the two hours; then come
// PRESET.AP, NNNN.APN and, in the rest, NNNN.AP, whose year field picks the year.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "calendar/day_number.h"
#include "datafiles/day_list.h"
#include "datafiles/notes_file.h"
#include "datafiles/record_layout.h"
#include "datafiles/year_file.h"
#include "fuzz_support.h"
#include "platform/clock.h"
#include "reports/daily_page.h"
#include "reports/monthly_page.h"
#include "reports/printer_stream.h"
#include "reports/weekly_page.h"

namespace {

constexpr size_t HEADER_SIZE = 8;
constexpr ClockReading PRINT_TIME = {1991, 3, 7, 14, 5};

// Prints one page with its form feed to /dev/null; an ending of the program
// ends only this page.
template <typename Page>
void print_to_nowhere(Page page) {
  day_list_reset();
  notes_file_reset();
  fuzz_run([page] {
    printer_attach(open("/dev/null", O_WRONLY | O_CLOEXEC));
    page();
    printer_put('\f');
    printer_close();
  });
  if (year_file_is_open() || printer_is_open()) __builtin_trap();  // the ending closed them
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  clock_fix_for_test(&PRINT_TIME);
  if (size < HEADER_SIZE) return 0;
  size_t preset_size = read_u16le(data, 0);
  size_t notes_size = read_u16le(data, 2);
  unsigned place = read_u16le(data, 4);
  int first_hour = data[6] % 24;
  int last_hour = data[7] % 24;
  const uint8_t* part = data + HEADER_SIZE;
  size_t left = size - HEADER_SIZE;
  if (preset_size > left) preset_size = left;
  const uint8_t* notes = part + preset_size;
  left -= preset_size;
  if (notes_size > left) notes_size = left;
  const uint8_t* appointments = notes + notes_size;
  size_t appointments_size = left - notes_size;

  // The year file's own year field picks the year when it is one.
  int year = 1990;
  if (appointments_size >= 12) {
    unsigned field = read_u16le(appointments, 10);
    if (field >= CALENDAR_FIRST_YEAR && field <= CALENDAR_LAST_YEAR) year = static_cast<int>(field);
  }
  char year_name[16], notes_name[16];
  std::snprintf(year_name, sizeof year_name, "%04d.AP", year);
  std::snprintf(notes_name, sizeof notes_name, "%04d.APN", year);
  fuzz_write_file("PRESET.AP", part, preset_size);
  fuzz_write_file(notes_name, notes, notes_size);
  fuzz_write_file(year_name, appointments, appointments_size);

  DayNumber first = date_to_day(1, 1, year);
  DayNumber day = static_cast<DayNumber>(first + place % (date_to_day(12, 31, year) - first + 1));
  int month, day_of_month, day_year;
  day_to_date(month, day_of_month, day_year, day);
  print_to_nowhere([=] { print_day_page(day, first_hour, last_hour); });
  print_to_nowhere([=] { print_week_page(day, first_hour, last_hour); });
  print_to_nowhere([=] { print_month_page(month, year); });

  std::remove("PRESET.AP");
  std::remove(notes_name);
  std::remove(year_name);
  return 0;
}
