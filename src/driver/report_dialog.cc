// The shared dialog steps and the print loop with collated copies.
#include "driver/report_dialog.h"

#include "calendar/day_number.h"
#include "calendar/names.h"
#include "console/ending.h"
#include "console/format.h"
#include "console/screen.h"
#include "driver/answers.h"
#include "driver/print_job.h"
#include "driver/question.h"
#include "driver/screens.h"
#include "reports/daily_page.h"
#include "reports/monthly_page.h"
#include "reports/printer_stream.h"
#include "reports/weekly_page.h"

namespace {

// Prints page k (from 0) of one copy of the job.
void report_print_page(const ReportJob& job, int32_t k) {
  switch (job.kind) {
    case ReportKind::DAILY:
      print_day_page(static_cast<DayNumber>(job.first_day + k), job.first_hour, job.last_hour);
      break;
    case ReportKind::WEEKLY:
      // Each page moves on by seven days, so a first day in the middle of a week keeps its weekday
      // from page to page.
      print_week_page(static_cast<DayNumber>(job.first_day + 7 * k), job.first_hour, job.last_hour);
      break;
    case ReportKind::MONTHLY: {
      // Counts months from year 0 with January as 0, so that k carries over the end of a year:
      // November 1990 with k = 2 gives 1990 * 12 + 10 + 2 = 23892, which is month 1 of 1991.
      int32_t months = job.first_year * 12 + (job.first_month - 1) + k;
      print_month_page(months % 12 + 1, months / 12);
      break;
    }
  }
}

// Names the job as a print server shows it: the report and its first page's
// title, the day written with single spaces ("THURSDAY MARCH 1, 1990").
void report_name_job(const ReportJob& job) {
  char title[64];
  const char* report = "Daily";
  switch (job.kind) {
    case ReportKind::DAILY: {
      int month, day, year;
      day_to_date(month, day, year, job.first_day);
      buf_printf(title, "%s %s %d, %d", WEEKDAY_CAPITAL[day_weekday(job.first_day)],
                 MONTH_CAPITAL[month - 1], day, year);
      break;
    }
    case ReportKind::WEEKLY:
      report = "Weekly";
      format_week_title(title, job.first_day);
      break;
    case ReportKind::MONTHLY:
      report = "Monthly";
      format_month_title(title, job.first_month, job.first_year);
      break;
  }
  buf_printf(job_title, "zylreport %s %s", report, title);
}

}  // namespace

int report_begin() {
  show_title_banner();
  ask_device();
  return ask_copies();
}

void ask_hours(int* first_hour, int* last_hour) {
  *first_hour = ask_number("Enter starting hour (0-23): ", 2, "7", Refill::DEFAULT, 0, 23);
  *last_hour = ask_number("Enter ending hour (0-23): ", 2, "20", Refill::DEFAULT, 0, 23);
}

// The title is written before the printer is opened, so it is in place when the job starts. A
// refusal returns ahead of both steps and leaves job_title as it was.
bool report_confirm(const ReportJob& job) {
  put_newline();
  if (!confirm_print()) return false;
  report_name_job(job);
  open_printer();
  return true;
}

// Needs the printer that report_confirm opened. Copies are the outer loop, so two copies of three
// pages come out as k = 0, 1, 2, 0, 1, 2.
void report_print(const ReportJob& job) {
  for (int copy = 0; copy < job.copies; copy++) {
    for (int32_t k = 0; k < job.count; k++) {
      report_print_page(job, k);
      printer_put('\f');
      screen_present();
      check_interrupt();
    }
  }
  // Closed before the pause, so that Esc at the pause ends the program with the job already
  // finished.
  printer_close();
  wait_key_or_abort();
}
