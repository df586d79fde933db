// PCL primitives: positions, rules, times of day and the print stamp, all
// written to the printer stream.
#include "reports/pcl.h"

#include "calendar/day_number.h"
#include "platform/clock.h"
#include "reports/printer_stream.h"

namespace {

// One parameterized command: the escape and its group (Esc "*p"), the value, the letter.
void pcl_command(const char* group, int value, char letter) {
  printer_put_string(group);
  printer_put_number(value);
  printer_put(letter);
}

// Hours 13 to 23 become 1 to 11, hour 0 becomes 12.
int twelve_hour(int hour) {
  if (hour > 12) hour -= 12;
  return hour == 0 ? 12 : hour;
}

// The hour right-aligned in two places, a colon and the minute in two digits.
void put_clock(int hour, int minute) {
  printer_put_number(twelve_hour(hour), 2);
  printer_put(':');
  printer_put_number(minute, 2, '0');
}

}  // namespace

void pcl_reset() {
  printer_put_string("\033E");
}

void pcl_move(int x, int y) {
  pcl_command("\033*p", x, 'X');
  pcl_command("\033*p", y, 'Y');
}

void pcl_column(int column) {
  pcl_command("\033&a", column, 'C');
}

void pcl_hrule(int x, int y, int width) {
  pcl_move(x, y);
  pcl_command("\033*c", width, 'A');
  printer_put_string("\033*c3B");
  printer_put_string("\033*c0P");
}

void pcl_vrule(int x, int y, int height) {
  pcl_move(x, y);
  printer_put_string("\033*c3A");
  pcl_command("\033*c", height, 'B');
  printer_put_string("\033*c0P");
}

void put_time(int hour, int minute) {
  if (hour == 0 && minute == 0) {
    printer_put_string("     ");
    return;
  }
  put_clock(hour, minute);
}

void put_time_ampm(int hour, int minute) {
  if (hour == 0 && minute == 0) {
    printer_put_string("      ");
    return;
  }
  put_clock(hour, minute);
  printer_put(hour < 12 ? 'a' : 'p');
}

void get_clock_time(int& hour, int& minute, char& suffix) {
  ClockReading now = clock_read();
  hour = now.hour;
  minute = now.minute;
  suffix = 'a';
  if (hour == 0) {
    hour = 12;
  } else if (hour >= 12) {
    suffix = 'p';
    if (hour > 12) hour -= 12;
  }
}

void print_stamp() {
  printer_put_string(PCL_FONT_8_POINT);
  int month, day, year;
  get_today(month, day, year);
  int hour, minute;
  char suffix;
  get_clock_time(hour, minute, suffix);
  printer_put_string("\rPrinted ");
  printer_put_number(month);
  printer_put('/');
  printer_put_number(day);
  printer_put('/');
  printer_put_number(year);
  printer_put(' ');
  printer_put_number(hour);
  printer_put(':');
  printer_put_number(minute, 2, '0');
  printer_put(suffix);
  printer_put_string("\n\n");
}
