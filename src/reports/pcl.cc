// PCL primitives: positions, rules, times of day and the print stamp, all
// written to the printer stream.
#include "reports/pcl.h"

#include "calendar/day_number.h"
#include "platform/clock.h"
#include "reports/printer_stream.h"

void pcl_reset() {
  printer_printf("\033E");
}

void pcl_move(int x, int y) {
  printer_printf("\033*p%dX\033*p%dY", x, y);
}

void pcl_hrule(int x, int y, int width) {
  pcl_move(x, y);
  printer_printf("\033*c%dA", width);
  printer_printf("\033*c3B");
  printer_printf("\033*c0P");
}

void pcl_vrule(int x, int y, int height) {
  pcl_move(x, y);
  printer_printf("\033*c3A");
  printer_printf("\033*c%dB", height);
  printer_printf("\033*c0P");
}

// Hours 13 to 23 become 1 to 11, hour 0 becomes 12.
static int twelve_hour(int hour) {
  if (hour > 12) hour -= 12;
  return hour == 0 ? 12 : hour;
}

void put_time(int hour, int minute) {
  if (hour == 0 && minute == 0) {
    printer_printf("     ");
    return;
  }
  printer_printf("%2d:%02d", twelve_hour(hour), minute);
}

void put_time_ampm(int hour, int minute) {
  if (hour == 0 && minute == 0) {
    printer_printf("      ");
    return;
  }
  char suffix = hour < 12 ? 'a' : 'p';
  printer_printf("%2d:%02d%c", twelve_hour(hour), minute, suffix);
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
  printer_printf("%s", PCL_FONT_8_POINT);
  int month, day, year;
  get_today(month, day, year);
  int hour, minute;
  char suffix;
  get_clock_time(hour, minute, suffix);
  printer_printf("\rPrinted %d/%d/%d %d:%02d%c\n\n", month, day, year, hour, minute, suffix);
}
