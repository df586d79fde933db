// The Daily dialog: hours, first day and number of days, then a page per day.
#include "driver/daily_report.h"

#include "calendar/day_number.h"
#include "calendar/names.h"
#include "console/format.h"
#include "driver/question.h"
#include "driver/report_dialog.h"

void daily_report() {
  ReportJob job = {};
  job.kind = ReportKind::DAILY;
  job.copies = report_begin();
  ask_hours(&job.first_hour, &job.last_hour);
  job.first_day = ask_date("Enter first day to report: ");
  // The last page may not lie after 31 December 2100.
  int32_t days_left = static_cast<int32_t>(CALENDAR_LAST_DAY) - job.first_day + 1;
  job.count = ask_number("Enter # days to report: ", 4, "1", Refill::REFUSED, 1,
                         days_left < 366 ? days_left : 366);
  if (!report_confirm()) return;

  int month, day, year;
  day_to_date(month, day, year, job.first_day);
  char title[40];
  buf_printf(title, "%s  %s %d, %d", WEEKDAY_CAPITAL[day_weekday(job.first_day)],
             MONTH_CAPITAL[month - 1], day, year);
  con_printf("Printing appointments for %s\n", title);
  report_print(job);
}
