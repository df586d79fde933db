// The Monthly page: a fixed grid of six weeks by seven days, each day of the
// month with its number and up to 15 entries in time order.
#include "reports/monthly_page.h"

#include <cstring>

#include "calendar/names.h"
#include "console/format.h"
#include "datafiles/preset_file.h"
#include "datafiles/year_file.h"
#include "reports/day_prep.h"
#include "reports/pcl.h"
#include "reports/printer_stream.h"

namespace {

constexpr int COLUMN_WIDTH = 449;
constexpr int ROW_HEIGHT = 340;
constexpr int GRID_TOP = 250;
constexpr int GRID_HEIGHT = 2044;
constexpr int GRID_WIDTH = 3146;
constexpr int GRID_RIGHT_LIMIT = 3150;
constexpr int GRID_BOTTOM_LIMIT = 2294;
constexpr int NAME_FIELD = 15;  // text columns of 30 dots a weekday name is centred in
constexpr int CELL_TOP = 277;
constexpr int ENTRY_STEP = 20;
constexpr int MAX_ENTRIES = 15;

}  // namespace

void print_month_page(int month, int year) {
  pcl_reset();
  printer_printf("%s", PCL_LANDSCAPE);
  print_stamp();
  printer_printf("%s", PCL_FONT_12_POINT);
  char title[40];
  buf_printf(title, "%s %d", MONTH_CAPITAL[month - 1], year);
  printer_printf("\033&a%dC%s", (100 - static_cast<int>(strlen(title))) / 2, title);
  for (int c = 0; c < 7; c++) {
    int name_length = static_cast<int>(strlen(WEEKDAY_MIXED[c]));
    pcl_move(COLUMN_WIDTH * c + 30 * ((NAME_FIELD - name_length) / 2), 245);
    printer_printf("%s", WEEKDAY_MIXED[c]);
  }
  for (int x = 0; x < GRID_RIGHT_LIMIT; x += COLUMN_WIDTH) pcl_vrule(x, GRID_TOP, GRID_HEIGHT);
  for (int y = GRID_TOP; y < GRID_BOTTOM_LIMIT; y += ROW_HEIGHT) pcl_hrule(0, y, GRID_WIDTH);

  DayNumber first_day = date_to_day(month, 1, year);
  DayNumber grid_start = static_cast<DayNumber>(first_day / 7 * 7);
  int month_length = days_in_month(month, year);
  printer_printf("%s", PCL_ENTRY_FONT);
  open_year_file(static_cast<uint16_t>(year));
  open_preset_file();
  for (int k = 1; k <= month_length; k++) {
    DayNumber date = static_cast<DayNumber>(first_day + k - 1);
    int offset = date - grid_start;
    int x = COLUMN_WIDTH * (offset % 7) + 3;
    int y = ROW_HEIGHT * (offset / 7) + CELL_TOP;
    pcl_move(x, y);
    printer_printf("%d", k);
    prepare_day(date, 0, 0, false);
    for (int i = 0; i < MAX_ENTRIES && i < day_list.count; i++) {
      const DayEntry& entry = day_list.entries[i];
      pcl_move(x, y + ENTRY_STEP + ENTRY_STEP * i);
      put_time_ampm(entry.start_hour, entry.start_minute);
      printer_printf(" %.21s", entry.text);
    }
  }
  close_preset_file();
  close_year_file();
}
