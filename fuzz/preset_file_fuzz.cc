// Arbitrary bytes as PRESET.AP: open_preset_file, then add_presets for every
// day of a year. Header byte 2, which the reader ignores, picks the year.
#include "calendar/day_number.h"
#include "datafiles/day_list.h"
#include "datafiles/preset_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  int year = CALENDAR_FIRST_YEAR + (size > 2 ? data[2] % 179 : 68);
  fuzz_write_file("PRESET.AP", data, size);
  fuzz_run([year] {
    open_preset_file();
    for (DayNumber day = date_to_day(1, 1, year); day <= date_to_day(12, 31, year); day++) {
      day_list.count = 0;
      add_presets(day);
    }
    close_preset_file();
  });
  return 0;
}
