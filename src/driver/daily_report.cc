// The Daily dialog: hours, first day and number of days, then a page per day.
#include "driver/daily_report.h"

#include "calendar/day_number.h"
#include "console/format.h"
#include "driver/question.h"
#include "driver/report_dialog.h"
#include "reports/daily_page.h"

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
  if (!report_confirm(job)) return;

  char title[64];
  format_day_title(title, job.first_day);
  con_printf("Printing appointments for %s\n", title);
  report_print(job);
}
