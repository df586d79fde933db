// The Monthly page: a fixed grid of six weeks by seven days, each day of the
// month with its number and up to 15 entries in time order.
#include "reports/monthly_page.h"

#include <cstring>

#include "calendar/names.h"
#include "console/format.h"
#include "datafiles/preset_file.h"
#include "datafiles/year_file.h"
#include "reports/day_prep.h"
#include "reports/landscape_grid.h"
#include "reports/pcl.h"
#include "reports/printer_stream.h"

namespace {

constexpr int ROW_HEIGHT = 340;
// Six rows take 2040 dots. The 4 more let the row loop reach y = 2290, the bottom rule, and carry
// the column rules past its 3 dots.
constexpr int GRID_HEIGHT = 2044;
constexpr int NAME_FIELD = 15;  // text columns of 30 dots a weekday name is centred in
constexpr int ENTRY_STEP = 20;
// The fifteenth entry stands 27 + 20 + 20 * 14 = 327 dots under its row's rule; a sixteenth, at
// 347, would fall into the next row.
constexpr int MAX_ENTRIES = 15;

}  // namespace

void format_month_title(char (&title)[64], int month, int year) {
  buf_printf(title, "%s %d", MONTH_CAPITAL[month - 1], year);
}

void print_month_page(int month, int year) {
  char title[64];
  format_month_title(title, month, year);
  landscape_page_begin(title);
  for (int c = 0; c < 7; c++) {
    int name_length = static_cast<int>(strlen(WEEKDAY_MIXED[c]));
    pcl_move(GRID_COLUMN_WIDTH * c + 30 * ((NAME_FIELD - name_length) / 2), GRID_HEADING_Y);
    printer_put_string(WEEKDAY_MIXED[c]);
  }
  grid_column_rules(GRID_HEIGHT);
  for (int y = GRID_TOP; y < GRID_TOP + GRID_HEIGHT; y += ROW_HEIGHT) grid_row_rule(y);

  DayNumber first_day = date_to_day(month, 1, year);
  // Rounds down to a multiple of 7, which is a Sunday, so offset % 7 is the column and offset / 7
  // the row. September 1, 1990, a Saturday, has offset 6: row 0, column 6.
  DayNumber grid_start = static_cast<DayNumber>(first_day / 7 * 7);
  int month_length = days_in_month(month, year);
  // The headings must be out before this, as their centring counts on the 30-dot characters of the
  // 12-point set-up.
  printer_put_string(PCL_ENTRY_FONT);
  open_year_file(static_cast<uint16_t>(year));
  open_preset_file();
  for (int k = 1; k <= month_length; k++) {
    DayNumber date = static_cast<DayNumber>(first_day + k - 1);
    int offset = date - grid_start;
    int x = grid_text_x(offset % 7);
    int y = ROW_HEIGHT * (offset / 7) + GRID_TEXT_TOP;
    pcl_move(x, y);
    printer_put_number(k);
    prepare_day(date, 0, 0, false);
    for (int i = 0; i < MAX_ENTRIES && i < day_list.count; i++) {
      const DayEntry& entry = day_list.entries[i];
      pcl_move(x, y + ENTRY_STEP + ENTRY_STEP * i);
      put_time_ampm(entry.start_hour, entry.start_minute);
      printer_put(' ');
      printer_put_text(entry.text, GRID_TEXT_SHOWN);
    }
  }
  close_preset_file();
  close_year_file();
}
