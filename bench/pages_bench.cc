// Speed of the three pages over a busy month: appointments on every working
// day, some with notes, and a few presets.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "calendar/day_number.h"
#include "reports/daily_page.h"
#include "reports/monthly_page.h"
#include "reports/printer_stream.h"
#include "reports/weekly_page.h"
#include "testing/data_dir.h"
#include "testing/test_console.h"

namespace {

// Five appointments on every weekday of March 1990, two with notes, and the
// kind of presets an office keeps.
std::string busy_month() {
  std::ostringstream out;
  for (int day = 1; day <= 31; day++) {
    if (date_to_day(3, day, 1990) % 7 == 0 || date_to_day(3, day, 1990) % 7 == 6) continue;
    std::string date = "3/" + std::to_string(day) + "/1990 ";
    out << "appt " << date << "8:30 9:00 Team stand-up\n"
        << "appt " << date << "10:00 11:00 Customer call\n  note Ask about the renewal\n"
        << "appt " << date << "12:00 13:00 Lunch\n"
        << "appt " << date << "14:15 15:00 Design review of the new billing screens\n"
        << "  note Slides in the shared folder\n  note Invite the support lead\n"
        << "appt " << date << "16:45 17:00 Write the day's report\n";
  }
  out << "preset weekday=2 9:00 9:30 Staff meeting\n"
      << "preset week=1 weekday=2 14:00 15:00 Monthly review\n"
      << "preset day=-1 0:00 0:00 Payday\n"
      << "preset week=even weekday=3 8:00 8:30 Every other Tuesday\n";
  return out.str();
}

// Attaches the printer stream to /dev/null for the benchmark's run.
struct NullPrinter {
  NullPrinter() {
    printer_reset();
    printer_attach(open("/dev/null", O_WRONLY));
  }
  ~NullPrinter() { printer_close(); }
};

void BM_MonthPage(benchmark::State& state) {
  test_console_reset();
  DataDir data(busy_month());
  NullPrinter printer;
  for (auto _ : state) print_month_page(3, 1990);
}
BENCHMARK(BM_MonthPage);

void BM_WeekPage(benchmark::State& state) {
  test_console_reset();
  DataDir data(busy_month());
  NullPrinter printer;
  DayNumber day = date_to_day(3, 14, 1990);
  for (auto _ : state) print_week_page(day, 7, 20);
}
BENCHMARK(BM_WeekPage);

void BM_DayPage(benchmark::State& state) {
  test_console_reset();
  DataDir data(busy_month());
  NullPrinter printer;
  DayNumber day = date_to_day(3, 14, 1990);
  for (auto _ : state) print_day_page(day, 7, 20);
}
BENCHMARK(BM_DayPage);

}  // namespace

BENCHMARK_MAIN();
