// The Weekly dialog: hours, a day of the first week and number of weeks, then a page per week.
#include "driver/weekly_report.h"

#include "calendar/day_number.h"
#include "console/format.h"
#include "driver/question.h"
#include "driver/report_dialog.h"
#include "reports/weekly_page.h"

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
  if (!report_confirm(job)) return;

  char title[64];
  format_week_title(title, sunday);
  con_printf("Printing appointments for %s\n", title);
  report_print(job);
}
