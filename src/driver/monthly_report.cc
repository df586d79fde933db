// The Monthly dialog: starting month and year and number of months, then a page per month.
#include "driver/monthly_report.h"

#include "calendar/day_number.h"
#include "console/format.h"
#include "driver/question.h"
#include "driver/report_dialog.h"

void monthly_report() {
  ReportJob job = {};
  job.kind = ReportKind::MONTHLY;
  job.copies = report_begin();

  int today_month, today_day, today_year;
  get_today(today_month, today_day, today_year);
  char default_text[8];
  buf_printf(default_text, "%d", today_month);
  job.first_month =
      ask_number("Enter starting month (1-12): ", 2, default_text, Refill::REFUSED, 1, 12);
  buf_printf(default_text, "%d", today_year);
  job.first_year =
      ask_number("Enter starting year (1922-2099): ", 4, default_text, Refill::REFUSED, 1922, 2099);
  // The last month may not lie after December 2100.
  int32_t months_left =
      (CALENDAR_LAST_YEAR * 12 + 11) - (job.first_year * 12 + job.first_month - 1) + 1;
  job.count = ask_number("Enter # months to report: ", 4, "1", Refill::REFUSED, 1,
                         months_left < 24 ? months_left : 24);
  if (!report_confirm(job)) return;

  con_printf("Printing appointments for %d/%d\n", job.first_month, job.first_year);
  report_print(job);
}
