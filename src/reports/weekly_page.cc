// The Weekly page: seven day columns from Sunday to Saturday, each listing the
// day's entries in hour groups, closed by a grid as tall as the fullest day.
#include "reports/weekly_page.h"

#include "calendar/names.h"
#include "console/format.h"
#include "datafiles/preset_file.h"
#include "datafiles/year_file.h"
#include "reports/day_prep.h"
#include "reports/landscape_grid.h"
#include "reports/pcl.h"
#include "reports/printer_stream.h"

namespace {

constexpr int LINE_HEIGHT = 25;
constexpr unsigned MAX_LINES = 60;
constexpr unsigned GROUP_LINES = 3;

// Lists the sorted day list in a column; gives the day's final line count,
// which goes on counting past the last printed line.
unsigned list_day_column(int column) {
  unsigned lines = 0;
  unsigned run = GROUP_LINES;
  int last_hour = -1;
  for (int i = 0; i <= day_list.count; i++) {
    const DayEntry* entry = i < day_list.count ? &day_list.entries[i] : nullptr;
    if (i == 0 || !entry || entry->start_hour != last_hour) {
      if (run < GROUP_LINES) lines += GROUP_LINES - run;
      run = 0;
    }
    if (!entry || lines >= MAX_LINES) continue;
    pcl_move(grid_text_x(column), GRID_TEXT_TOP + LINE_HEIGHT * static_cast<int>(lines));
    put_time(entry->start_hour, entry->start_minute);
    printer_put(' ');
    printer_put_text(entry->text, GRID_TEXT_SHOWN);
    lines++;
    run++;
    last_hour = entry->start_hour;
  }
  return lines;
}

// Makes the year file of `year` the open one for the new-year days of a week:
// the old year's file is closed first, and a year without a file (or 2101,
// past the calendar) leaves none open.
void switch_year_file(int year) {
  if (year_file_is_open()) close_year_file();
  if (year <= CALENDAR_LAST_YEAR) open_year_file_if_present(static_cast<uint16_t>(year));
}

}  // namespace

void format_week_title(char (&title)[64], DayNumber day) {
  DayNumber sunday = static_cast<DayNumber>(day / 7 * 7);
  int first_month, first_day, first_year, end_month, end_day, end_year;
  day_to_date(first_month, first_day, first_year, sunday);
  day_to_date(end_month, end_day, end_year, static_cast<DayNumber>(sunday + 6));
  buf_printf(title, "Week of %s %d/%d/%d - %s %d/%d/%d", WEEKDAY_SHORT[0], first_month, first_day,
             first_year, WEEKDAY_SHORT[6], end_month, end_day, end_year);
}

void print_week_page(DayNumber day, int first_hour, int last_hour) {
  DayNumber sunday = static_cast<DayNumber>(day / 7 * 7);
  int first_month, first_day, first_year;
  day_to_date(first_month, first_day, first_year, sunday);
  char title[64];
  format_week_title(title, sunday);

  landscape_page_begin(title);
  for (int i = 0; i < 7; i++) {
    int month, day_of_month, year;
    day_to_date(month, day_of_month, year, static_cast<DayNumber>(sunday + i));
    pcl_move(grid_text_x(i), GRID_HEADING_Y);
    printer_put_string(WEEKDAY_MIXED[i]);
    printer_put(' ');
    printer_put_number(day_of_month);
  }
  printer_put_string(PCL_ENTRY_FONT);

  unsigned greatest_lines = 0;
  open_year_file(static_cast<uint16_t>(first_year));
  open_preset_file();
  int open_year = first_year;
  for (int i = 0; i < 7; i++) {
    DayNumber date = static_cast<DayNumber>(sunday + i);
    int month, day_of_month, year;
    day_to_date(month, day_of_month, year, date);
    if (year != open_year) {
      switch_year_file(year);
      open_year = year;
    }
    prepare_day(date, static_cast<unsigned>(first_hour), static_cast<unsigned>(last_hour), true);
    unsigned lines = list_day_column(i);
    if (lines > greatest_lines) greatest_lines = lines;
  }
  close_preset_file();
  if (year_file_is_open()) close_year_file();

  int bottom = GRID_TEXT_TOP + LINE_HEIGHT * static_cast<int>(greatest_lines);
  grid_column_rules(bottom - GRID_TOP);
  grid_row_rule(GRID_TOP);
  grid_row_rule(bottom);
}
