// The steps the three report dialogs share: the common beginning, the hour
// questions, the confirmation with the start of the job, and the print loop.
#pragma once

#include <cstdint>

#include "calendar/day_number.h"

enum class ReportKind : uint8_t { DAILY, WEEKLY, MONTHLY };

// One confirmed report: which pages, from where, how many, in how many copies.
struct ReportJob {
  ReportKind kind;
  int copies;
  int32_t count;        // days, weeks or months
  DayNumber first_day;  // Daily and Weekly
  int first_hour;       // Daily and Weekly
  int last_hour;
  int first_month;  // Monthly
  int first_year;
};

// The title banner, then the device and copies questions; returns the copies.
int report_begin();
// "Enter starting hour (0-23): " (default 7) and "Enter ending hour (0-23): "
// (default 20), each asked again from its default until 0 to 23.
void ask_hours(int* first_hour, int* last_hour);
// An empty line and the confirmation; when it is Y, opens the printer for a
// job named after the report and its first day, week or month ("zylreport
// Daily THURSDAY  MARCH 1, 1990") and returns true. Otherwise nothing is opened.
bool report_confirm(const ReportJob& job);
// Every copy's pages in order, a form feed after each page, the screen
// brought up to date and an interrupt honoured after each; then the stream is
// closed and the pause line shown.
void report_print(const ReportJob& job);
