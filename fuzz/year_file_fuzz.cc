// Arbitrary bytes as a year file: open_year_file, then load_day for every day
// of the year and the six days after it, as the pages ask for them.
#include <cstdio>

#include "calendar/day_number.h"
#include "datafiles/day_list.h"
#include "datafiles/year_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  // The file's own year field picks the year when it is one, so that inputs reach the day index.
  uint16_t year = 1990;
  if (size >= 12) {
    unsigned field = data[10] | data[11] << 8;
    if (field >= CALENDAR_FIRST_YEAR && field <= CALENDAR_LAST_YEAR)
      year = static_cast<uint16_t>(field);
  }
  char name[16];
  std::snprintf(name, sizeof name, "%04d.AP", year);
  fuzz_write_file(name, data, size);
  fuzz_run([year] {
    open_year_file(year);
    DayNumber first = date_to_day(1, 1, year);
    for (unsigned p = 0; p < 366 + 6; p++) {
      day_list.count = 0;
      load_day(static_cast<DayNumber>(first + p));
    }
    close_year_file();
  });
  if (year_file_is_open()) __builtin_trap();  // an ending must have closed it
  std::remove(name);
  return 0;
}
