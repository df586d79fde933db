// The Weekly dialog: hours, a day of the first week and number of weeks, then a page per week.
#include "driver/weekly_report.h"

#include "calendar/names.h"
#include "console/format.h"
#include "driver/question.h"
#include "driver/report_dialog.h"

void weekly_report() {
  ReportJob job = {};
  job.kind = ReportKind::WEEKLY;
  job.copies = report_begin();
  ask_hours(&job.first_hour, &job.last_hour);
  job.first_day = ask_date("Enter date of first week to report: ");
  // The Sunday of the last week may not lie after 31 December 2100.
  DayNumber sunday = static_cast<DayNumber>(job.first_day / 7 * 7);
  int32_t weeks_left = (static_cast<int32_t>(CALENDAR_LAST_DAY) - sunday) / 7 + 1;
  job.count = ask_number("Enter # weeks to report: ", 4, "1", Refill::REFUSED, 1,
                         weeks_left < 366 ? weeks_left : 366);
  if (!report_confirm()) return;

  int first_month, first_day, first_year, last_month, last_day, last_year;
  day_to_date(first_month, first_day, first_year, sunday);
  day_to_date(last_month, last_day, last_year, static_cast<DayNumber>(sunday + 6));
  char title[48];
  buf_printf(title, "Week of %s %d/%d/%d - %s %d/%d/%d", WEEKDAY_SHORT[0], first_month, first_day,
             first_year, WEEKDAY_SHORT[6], last_month, last_day, last_year);
  con_printf("Printing appointments for %s\n", title);
  report_print(job);
}
