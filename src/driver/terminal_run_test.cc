// The program end to end on a real terminal: the built zylreport in a detached
// tmux, run on the demo office's data placed around today as the demo places
// it, every question answered with Enter, the job printed on LPT1 and Esc
// typed at the pause.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calendar/day_number.h"
#include "calendar/names.h"
#include "console/format.h"
#include "platform/clock.h"
#include "testing/data_dir.h"
#include "testing/fifo_device.h"
#include "testing/pcl_reader.h"
#include "testing/tmux_session.h"
#include "zyldata/build.h"

namespace {

const std::string kProgram = ZYL_BINARY_DIR "/zylreport";

// The bytes of a file of the source tree.
std::string source_file(const std::string& name) {
  std::ifstream in(std::string(ZYL_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A date as the first-day question shows it ("3/7/1990").
std::string date_text(const ClockReading& date) {
  char text[16];
  buf_printf(text, "%d/%d/%d", date.month, date.day, date.year);
  return text;
}

// The heading of the Daily page of a date ("WEDNESDAY  MARCH 7, 1990").
std::string daily_heading(const ClockReading& date) {
  char text[60];
  DayNumber day = date_to_day(date.month, date.day, date.year);
  buf_printf(text, "%s  %s %d, %d", WEEKDAY_CAPITAL[day_weekday(day)],
             MONTH_CAPITAL[date.month - 1], date.day, date.year);
  return text;
}

// Row `row` of a capture ("" when the capture is shorter).
std::string row_of(const std::string& screen, int row) {
  std::vector<std::string> rows = screen_lines(screen);
  return row < static_cast<int>(rows.size()) ? rows[row] : "";
}

// An 80-column screen row as a capture shows it: blanks with each text (UTF-8)
// from its column, trailing blanks dropped.
std::string screen_row(const std::vector<std::pair<int, std::string>>& pieces) {
  std::vector<std::string> cells(80, " ");
  for (const auto& [column, text] : pieces) {
    int cell = column;
    for (size_t at = 0; at < text.size(); cell++) {
      size_t length = 1;
      while (at + length < text.size() && (text[at + length] & 0xC0) == 0x80) length++;
      cells.at(cell) = text.substr(at, length);
      at += length;
    }
  }
  std::string row;
  for (const std::string& cell : cells) row += cell;
  return row.erase(row.find_last_not_of(' ') + 1);
}

// A row inside the version screen's double frame.
std::string framed(const std::vector<std::pair<int, std::string>>& pieces) {
  std::vector<std::pair<int, std::string>> all = {{0, "║"}, {79, "║"}};
  all.insert(all.end(), pieces.begin(), pieces.end());
  return screen_row(all);
}

// `glyph` n times.
std::string repeat(const char* glyph, int n) {
  std::string text;
  for (int i = 0; i < n; i++) text += glyph;
  return text;
}

// A predicate: the pane shows `text`.
std::function<bool(const std::string&)> shows(const std::string& text) {
  return [text](const std::string& screen) { return screen.find(text) != std::string::npos; };
}

TEST(TerminalRun, DailyReportOfTodayWithEveryDefaultThenEscAtThePause) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ClockReading before = clock_read();
  // The office as written, then moved by whole weeks around today, as the demo does.
  std::string office = source_file("examples/demo/office.txt");
  ASSERT_FALSE(office.empty());
  DataDir dir(office);
  ASSERT_EQ(zyldata_build_around(office, dir.path(), "today"), "");
  TmuxOptions options;
  options.folder = dir.path();
  options.environment = {"ZYLREPORT_LPT1=" + dir.path() + "/lpt1.prn"};
  TmuxSession run({kProgram}, options);
  std::string screen;

  // The version screen and the menu box, waiting in the "Selection: " field.
  ASSERT_TRUE(run.wait_for(
      [](const std::string& screen) {
        return double_frame_shown(screen, 0, 24) &&
               screen.find("Selection: 1") != std::string::npos;
      },
      &screen))
      << screen;
  EXPECT_EQ(row_of(screen, 6), framed({{34, "Version 5.00"}})) << screen;
  EXPECT_EQ(row_of(screen, 8), framed({{24, "Appointment Files Report Program"}})) << screen;
  EXPECT_EQ(row_of(screen, 15), framed({{8, "┌" + repeat("─", 62) + "┐"}})) << screen;
  EXPECT_EQ(row_of(screen, 17), framed({{8, "│"}, {20, "(1) Daily calendar"}, {71, "│"}}))
      << screen;
  EXPECT_EQ(row_of(screen, 20), framed({{8, "│"}, {12, "Selection: 1"}, {71, "│"}})) << screen;
  EXPECT_EQ(row_of(screen, 21), framed({{8, "└" + repeat("─", 62) + "┘"}})) << screen;
  EXPECT_EQ(row_of(screen, 24), "") << screen;
  std::string colours = run.capture(true);
  Colours field = colours_after(colours, "Selection: ");
  EXPECT_EQ(field.background, 44) << colours;  // blue
  EXPECT_TRUE(bright_white(field)) << colours;
  EXPECT_NE(colours_at(colours, "Selection: ").background, 44) << colours;

  // Enter at every question, each shown first with its default.
  const std::string first_day = "Enter first day to report: ";
  for (const char* question :
       {"Selection: 1", "Enter device to send printout: LPT1", "Enter number of copies to print: 1",
        "Enter starting hour (0-23): 7", "Enter ending hour (0-23): 20"}) {
    ASSERT_TRUE(run.wait_for(shows(question), &screen)) << question << "\n" << screen;
    run.send_keys("Enter");
  }
  // The first day's default is today, as the program read its clock.
  ASSERT_TRUE(run.wait_for(
      [&](const std::string& screen) {
        size_t at = screen.find(first_day);
        if (at == std::string::npos) return false;
        char first = screen[at + first_day.size()];
        return first >= '0' && first <= '9';
      },
      &screen))
      << screen;
  ClockReading after = clock_read();
  size_t shown_at = screen.find(first_day) + first_day.size();
  std::string shown = screen.substr(shown_at, screen.find_first_of(" \n", shown_at) - shown_at);
  ASSERT_TRUE(shown == date_text(before) || shown == date_text(after)) << screen;
  const ClockReading& today = shown == date_text(before) ? before : after;
  run.send_keys("Enter");
  for (const char* question :
       {"Enter # days to report: 1", "Enter Y to print, any other letter to abandon report: Y"}) {
    ASSERT_TRUE(run.wait_for(shows(question), &screen)) << question << "\n" << screen;
    run.send_keys("Enter");
  }

  // The job is printed and closed; the pause line stands inside the frame.
  const std::string pause = "Hit any key to continue, ESC to abort";
  ASSERT_TRUE(run.wait_for(shows(pause), &screen)) << screen;
  std::string heading = daily_heading(today);
  EXPECT_NE(screen.find("Printing appointments for " + heading), std::string::npos) << screen;
  EXPECT_EQ(row_of(screen, 22), framed({{40, pause}})) << screen;
  std::string pause_capture = run.capture(true);
  Colours pause_colours = colours_at(pause_capture, pause);
  EXPECT_TRUE(bright_white(pause_colours)) << pause_capture;  // ATTR_PAUSE, not the dialog's grey
  EXPECT_NE(pause_colours.background, 44) << pause_capture;
  EXPECT_FALSE(bright_white(colours_at(pause_capture, "Printing appointments for")))
      << pause_capture;
  EXPECT_TRUE(double_frame_shown(screen, 1, 23)) << screen;

  // LPT1: the job's reset, one Daily page of today with its own reset, a form feed.
  std::string job = dir.read("lpt1.prn");
  EXPECT_EQ(job.substr(0, 4), "\033E\033E");
  PclDocument document = pcl_read(job);
  ASSERT_FALSE(document.items.empty());
  EXPECT_EQ(document.items.back().kind, PclKind::FORM_FEED) << document.render();
  EXPECT_EQ(document.items.back().page, 0) << document.render();
  const PclItem* title = document.find_text(heading);
  ASSERT_NE(title, nullptr) << heading << "\n" << document.render();
  EXPECT_EQ(title->x, (80 - static_cast<int>(heading.size())) / 2 * 30);
  std::vector<PclItem> texts = document.texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front().text.rfind("Printed " + date_text(today) + " ", 0), 0u)
      << texts.front().text;
  // A weekday of the demo has five appointments or more (the texts of the
  // appointment column), when the date did not change while the test ran.
  DayNumber day = date_to_day(today.month, today.day, today.year);
  if (day_weekday(day) != 0 && day_weekday(day) != 6 && date_text(before) == date_text(after)) {
    int appointments = 0;
    for (const PclItem& text : texts) appointments += text.x == 180 && !text.text.empty();
    EXPECT_GE(appointments, 5) << document.render();
  }

  // Esc at the pause ends the program; its message stays on the normal screen.
  run.send_keys("Escape");
  ASSERT_TRUE(run.wait_for(shows("exit status"), &screen)) << screen;
  EXPECT_EQ(row_of(screen, 0), "Program terminated by user") << screen;
  EXPECT_NE(screen.find("exit status 1"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("║"), std::string::npos) << screen;
}

// A job on a printer that has stopped taking data (a FIFO nobody reads), ended
// by Ctrl-C or a signal: the program ends at once and the terminal is
// restored, its message on the normal screen.
TEST(TerminalRun, SignalDuringAJobOnAStalledPrinterRestoresTheTerminal) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  DataDir dir("appt 3/1/1990 9:30 10:00 Dentist\n");
  struct {
    const char* keys;  // typed on the terminal, or "" for the signal
    PendingSignal signal;
    const char* message;
  } cases[] = {{"C-c", PendingSignal::NONE, "Program terminated by user"},
               {"", PendingSignal::TERMINATE, "Program terminated by signal SIGTERM"},
               {"", PendingSignal::HANGUP, "Program terminated by signal SIGHUP"}};
  for (const auto& c : cases) {
    FifoDevice printer(dir.path() + "/stalled.fifo");
    printer.open_stalled();
    TmuxOptions options;
    options.folder = dir.path();
    TmuxSession run({kProgram, "1", "stalled.fifo", "20", "7", "20", "3/1/1990", "31", "Y"},
                    options);
    ASSERT_TRUE(printer.wait_full()) << c.message;
    std::string screen;
    ASSERT_TRUE(run.wait_for(shows("Printing appointments for"), &screen)) << screen;
    if (c.signal == PendingSignal::NONE)
      run.send_keys(c.keys);
    else
      run.signal_program(c.signal);
    ASSERT_TRUE(run.wait_for(shows("exit status"), &screen)) << c.message << "\n" << screen;
    EXPECT_EQ(row_of(screen, 0), c.message) << screen;
    EXPECT_NE(screen.find("exit status 1"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("║"), std::string::npos) << screen;
  }
}

}  // namespace
