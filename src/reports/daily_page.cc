// The Daily page: heading, a ruled table of the day's entries in time groups
// with their notes beside them, then the planning section where room is left.
#include "reports/daily_page.h"

#include <cstring>

#include "calendar/names.h"
#include "console/format.h"
#include "datafiles/notes_file.h"
#include "datafiles/preset_file.h"
#include "datafiles/year_file.h"
#include "reports/day_prep.h"
#include "reports/pcl.h"
#include "reports/printer_stream.h"

namespace {

constexpr int TABLE_TOP = 261;
constexpr int ROW_HEIGHT = 36;
constexpr int BASELINE_TOP = 288;  // baseline of row 0, 27 dots below its top
constexpr int TABLE_WIDTH = 2400;
constexpr unsigned LAST_PRINTED_ROW = 78;  // an entry is printed only while row is below this
constexpr int PLANNING_GAP = 120;
constexpr int PLANNING_LIMIT = 2800;
constexpr int LINE_STEP = 75;
constexpr int LINES_END = 3000;
constexpr int COLUMN_RULES[] = {0, 165, 800, 2397};
constexpr size_t ENTRY_TEXT_SHOWN = 34;  // of an entry's text; a notes line shows all its 40

// The baseline of table row r.
int row_baseline(unsigned row) {
  return BASELINE_TOP + ROW_HEIGHT * static_cast<int>(row);
}

// Prints the notes of an entry from its row down, one row per non-empty line;
// gives the number of lines printed.
unsigned print_detail_lines(uint16_t block, uint16_t year, unsigned row) {
  read_notes_block(block, year);
  unsigned lines = 0;
  NotesWalk walk = notes_walk_start();
  const char* line;
  int length;
  while (notes_walk_next(&walk, &line, &length)) {
    pcl_move(820, row_baseline(row + lines));
    printer_write(line, static_cast<size_t>(length));  // not terminated; at most 40 bytes
    lines++;
  }
  return lines;
}

// Writes the table of the sorted day list; gives the final row.
unsigned print_table(uint16_t year) {
  unsigned row = 0;
  unsigned group_rows = 2;
  int last_hour = 99, last_minute = 0;
  for (int i = 0; i <= day_list.count; i++) {
    const DayEntry* entry = i < day_list.count ? &day_list.entries[i] : nullptr;
    if (i == 0 || !entry || entry->start_hour != last_hour || entry->start_minute != last_minute) {
      if (group_rows < 2) row += 2 - group_rows;
      pcl_hrule(0, TABLE_TOP + ROW_HEIGHT * static_cast<int>(row), TABLE_WIDTH);
      group_rows = 0;
    }
    if (!entry || row >= LAST_PRINTED_ROW) continue;
    pcl_move(20, row_baseline(row));
    put_time(entry->start_hour, entry->start_minute);
    pcl_move(180, row_baseline(row));
    printer_put_text(entry->text, ENTRY_TEXT_SHOWN);
    unsigned used = entry->notes_block ? print_detail_lines(entry->notes_block, year, row) : 0;
    if (used == 0) used = 1;
    row += used;
    group_rows += used;
    last_hour = entry->start_hour;
    last_minute = entry->start_minute;
  }
  return row;
}

// The planning section below the table: its heading and three columns of writing lines.
void print_planning(int y) {
  pcl_move(0, y);
  printer_put_string(PCL_FONT_12_POINT);
  printer_put_string("     TODAY'S PRIORITIES              TO CALL                   TO DO");
  for (y += LINE_STEP; y < LINES_END; y += LINE_STEP) {
    pcl_hrule(75, y, 700);
    pcl_hrule(850, y, 700);
    pcl_hrule(1625, y, 700);
  }
}

}  // namespace

void format_day_title(char (&title)[64], DayNumber day) {
  int month, day_of_month, year;
  day_to_date(month, day_of_month, year, day);
  buf_printf(title, "%s  %s %d, %d", WEEKDAY_CAPITAL[day_weekday(day)], MONTH_CAPITAL[month - 1],
             day_of_month, year);
}

void print_day_page(DayNumber day, int first_hour, int last_hour) {
  int month, day_of_month, year;
  day_to_date(month, day_of_month, year, day);
  char heading[64];
  format_day_title(heading, day);
  pcl_reset();

  day_list.count = 0;
  open_year_file(static_cast<uint16_t>(year));
  load_day(day);
  close_year_file();
  open_preset_file();
  add_presets(day);
  close_preset_file();
  finish_day(static_cast<unsigned>(first_hour), static_cast<unsigned>(last_hour), true);

  print_stamp();
  int heading_length = static_cast<int>(strlen(heading));
  printer_put_string(PCL_FONT_12_POINT);
  pcl_column((80 - heading_length) / 2);
  printer_put_string(heading);
  pcl_move(0, 251);
  printer_put_string(" TIME      APPOINTMENT                         DETAIL/NOTES\r\n");
  printer_put_string(PCL_FONT_8_POINT);

  unsigned row = print_table(static_cast<uint16_t>(year));
  int height = ROW_HEIGHT * static_cast<int>(row);
  for (int x : COLUMN_RULES) pcl_vrule(x, TABLE_TOP, height);
  int y = TABLE_TOP + height + PLANNING_GAP;
  if (y < PLANNING_LIMIT) print_planning(y);
}
