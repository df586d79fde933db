// zylreport.exe on a real console: Wine attaches the terminal of a detached
// tmux of 80 x 25 as the console, so the console backend draws its cells
// there and reads its keys from it. The menu, the field's colours, a Daily
// dialog typed into its fields to a file, and the ending on the normal screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "testing/data_dir.h"
#include "testing/dialog_fixture.h"
#include "testing/job_pages.h"
#include "testing/tmux_session.h"
#include "testing/wine/windows_build.h"

namespace {

constexpr char kOffice[] =
    "appt 3/1/1990 9:30 10:00 Dentist\n"
    "  note Bring the insurance card\n"
    "appt 3/1/1990 14:00 15:00 Budget review\n"
    "preset weekday=2 9:00 9:30 Staff meeting\n";

constexpr DayNumber kMarch1 = 24896;

// The session's settings: the Wine session of the run, as the tests have it.
TmuxOptions console_options(const std::string& folder) {
  TmuxOptions options;
  options.folder = folder;
  for (const char* name : {"WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES"})
    if (const char* value = std::getenv(name))
      options.environment.push_back(std::string(name) + "=" + value);
  return options;
}

// A predicate: the pane shows `text`.
std::function<bool(const std::string&)> shows(const std::string& text) {
  return [text](const std::string& screen) { return screen.find(text) != std::string::npos; };
}

using WineConsole = DialogTest;

TEST_F(WineConsole, MenuFieldColoursAndADailyDialogToAFile) {
  ASSERT_TRUE(TmuxSession::available());
  ASSERT_FALSE(windows_program().empty()) << "ZYL_WINDOWS_BUILD names no Windows build";
  DataDir dir(kOffice);
  TmuxSession run({WINE_RUN, windows_program()}, console_options(dir.path()));
  std::string screen;

  // The version screen and the menu box, waiting in the "Selection: " field,
  // which is bright white on blue.
  ASSERT_TRUE(run.wait_for(
      [](const std::string& screen) {
        return double_frame_shown(screen, 0, 24) &&
               screen.find("Selection: 1") != std::string::npos;
      },
      &screen))
      << screen;
  EXPECT_NE(screen.find("Version 5.00"), std::string::npos) << screen;
  EXPECT_NE(screen.find("(3) Monthly calendar"), std::string::npos) << screen;
  std::string colours = run.capture(true);
  Colours field = colours_after(colours, "Selection: ");
  EXPECT_EQ(field.background, 44) << colours;
  EXPECT_TRUE(bright_white(field)) << colours;
  EXPECT_NE(colours_at(colours, "Selection: ").background, 44) << colours;

  // A Daily report: the device typed over its default (and folded to upper
  // case), the hours typed over theirs, the day typed in place of today's,
  // the rest taken as they stand.
  const struct {
    const char* question;
    const char* keys;
  } answers[] = {
      {"Selection: 1", "Enter"},
      {"Enter device to send printout: LPT1", "out.prn Enter"},
      {"Enter number of copies to print: 1", "Enter"},
      {"Enter starting hour (0-23): 7", "8 Enter"},
      {"Enter ending hour (0-23): 20", "18 Enter"},
      // The day's default (today) first deleted: the editor types over a text.
      {"Enter first day to report: ", "DC DC DC DC DC DC DC DC DC DC 3/1/1990 Enter"},
      {"Enter # days to report: 1", "Enter"},
      {"Enter Y to print, any other letter to abandon report: Y", "Enter"},
  };
  for (const auto& answer : answers) {
    ASSERT_TRUE(run.wait_for(shows(answer.question), &screen)) << answer.question << "\n" << screen;
    run.send_keys(answer.keys);
  }
  EXPECT_NE(screen.find("OUT.PRN"), std::string::npos) << screen;
  ASSERT_TRUE(run.wait_for(shows("Hit any key to continue, ESC to abort"), &screen)) << screen;
  EXPECT_NE(screen.find("Printing appointments for THURSDAY  MARCH 1, 1990"), std::string::npos)
      << screen;

  // Esc at the pause ends the program, and its message is on the normal screen.
  run.send_keys("Escape");
  ASSERT_TRUE(run.wait_for(shows("exit status 1"), &screen)) << screen;
  EXPECT_NE(screen.find("Program terminated by user"), std::string::npos) << screen;
  std::vector<std::string> pages = job_pages(dir.read("OUT.PRN"));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], masked(day_page_bytes(kMarch1, 8, 18)));
}

// Ctrl-C in a field ends the program, as it does on Linux.
TEST_F(WineConsole, CtrlCInAFieldEndsTheProgram) {
  ASSERT_FALSE(windows_program().empty()) << "ZYL_WINDOWS_BUILD names no Windows build";
  DataDir dir(kOffice);
  TmuxSession run({WINE_RUN, windows_program(), "1"}, console_options(dir.path()));
  std::string screen;
  ASSERT_TRUE(run.wait_for(shows("Enter device to send printout: LPT1"), &screen)) << screen;
  run.send_keys("C-c");
  ASSERT_TRUE(run.wait_for(shows("exit status 1"), &screen)) << screen;
  EXPECT_NE(screen.find("Program terminated by user"), std::string::npos) << screen;
}

// A console smaller than the screen is refused with the terminal's message.
TEST(WineConsoleSize, ASmallConsoleIsRefused) {
  DataDir dir(kOffice);
  TmuxOptions options = console_options(dir.path());
  options.columns = 70;
  options.rows = 20;
  TmuxSession run({WINE_RUN, windows_program()}, options);
  std::string screen;
  ASSERT_TRUE(run.wait_for(shows("exit status 1"), &screen)) << screen;
  // The message, as a pane of 70 columns wraps it.
  EXPECT_NE(screen.find("A terminal of at least 80 columns and 24 rows is needed; this one has\n"
                        "70 x 20."),
            std::string::npos)
      << screen;
}

}  // namespace
