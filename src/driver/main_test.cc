// The program end to end as a user runs it: the built zylreport, headless, in
// a data folder, its answers on the command line and keys on standard input.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "testing/data_dir.h"
#include "testing/dialog_fixture.h"
#include "testing/fifo_device.h"
#include "testing/job_pages.h"
#include "testing/non_regular_file.h"
#include "testing/program_run.h"

namespace {

// ZYL_BINARY_DIR has to expand to a string literal, because it is joined to the program name at
// compile time.
const std::string kProgram = ZYL_BINARY_DIR "/zylreport";

// The tests lean on these dates. 3/1/1990 carries the one note and is the first day of the daily
// jobs, and 1/17/1991 gives the monthly job an appointment beyond the turn of the year. A change
// here can break checks that search for "Dentist" or "insurance".
constexpr char kOffice[] =
    "appt 3/1/1990 9:30 10:00 Dentist\n"
    "  note Bring the insurance card\n"
    "appt 3/1/1990 14:00 15:00 Budget review\n"
    "appt 3/2/1990 8:00 8:30 Early call\n"
    "appt 11/8/1990 9:30 10:00 Dentist again\n"
    "appt 1/17/1991 8:00 8:30 Early call\n"
    "preset weekday=2 9:00 9:30 Staff meeting\n";

// Day number of 3/1/1990, on the same count that makes 1/7/1990 day 24843 in the weekly test: 24
// days to the end of January, 28 in February and 1 more give 24843 + 53 = 24896.
constexpr DayNumber kMarch1 = 24896;

// The last component of a path as UTF-8, on every platform.
std::string utf8_name(const std::filesystem::path& path) {
  // In C++20 u8string() yields char8_t, which does not convert to std::string, so the bytes are
  // copied one by one. path.string() would give the platform's narrow encoding instead, which need
  // not be UTF-8 on Windows.
  std::u8string name = path.filename().u8string();
  return std::string(name.begin(), name.end());
}

// The eight words answer, in order, menu choice, device, copies, first hour, last hour, start
// date, number of days and confirmation. With no word and no key left, the pause after the job
// ends the run.
TEST(EndToEnd, ScriptedDailyJobInTwoCopies) {
  DataDir dir(kOffice);
  ProgramResult run = run_program(kProgram, {"1", "out.prn", "2", "8", "18", "3/1/1990", "5", "Y"});
  // A finished job also exits with 1, because the program then ends as if by Esc. The status alone
  // therefore cannot tell success from failure, and the tests look at the last output line and the
  // device file as well.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Printing appointments for THURSDAY  MARCH 1, 1990"), std::string::npos)
      << run.output;
  // The pause line, from screen column 40 of row 22.
  EXPECT_NE(
      run.output.find("\n║" + std::string(39, ' ') + "Hit any key to continue, ESC to abort  ║\n"),
      std::string::npos);
  // The input ends at the pause, which counts as Esc.
  EXPECT_EQ(last_line(run.output), "Program terminated by user");
  EXPECT_EQ(run.error, "");

  std::string job = dir.read("out.prn");
  // ESC E is the PCL printer reset. The job opens with two of them, the same four bytes that are
  // left when no page follows.
  EXPECT_EQ(job.substr(0, 4), "\033E\033E");
  std::vector<std::string> pages = job_pages(job);
  // Five days in two copies make ten pages. The last byte is the form feed of the last page, so
  // nothing is written after it.
  ASSERT_EQ(pages.size(), 10u);
  EXPECT_EQ(job.back(), '\f');
  for (int k = 0; k < 5; k++) {
    EXPECT_EQ(pages[k], masked(day_page_bytes(static_cast<DayNumber>(kMarch1 + k), 8, 18))) << k;
    // Copies are collated: the whole run of days is printed and then repeated, so page 0 returns
    // as page 5 and not as page 1.
    EXPECT_EQ(pages[k + 5], pages[k]) << k;
  }
}

TEST(EndToEnd, WeeklyJobFromAWednesday) {
  DataDir dir(kOffice);
  ProgramResult run =
      run_program(kProgram, {"2", "week.prn", "1", "7", "20", "1/10/1990", "3", "Y"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Printing appointments for Week of SUN 1/7/1990 - SAT 1/13/1990"),
            std::string::npos);
  std::vector<std::string> pages = job_pages(dir.read("week.prn"));
  ASSERT_EQ(pages.size(), 3u);
  // The start date 1/10/1990 is a Wednesday, and the job goes back to the Sunday before it, day
  // 24843. The three pages start on days 24843, 24850 and 24857, that is 1/7, 1/14 and 1/21.
  for (int k = 0; k < 3; k++)
    EXPECT_EQ(pages[k], masked(week_page_bytes(static_cast<DayNumber>(24843 + 7 * k), 7, 20))) << k;
}

// A monthly job asks for no hours: after the copies come month, year and number of months. Three
// months from 11/1990 cross into 1991, so the job needs the data of two years.
TEST(EndToEnd, MonthlyJobInTwoCopies) {
  DataDir dir(kOffice);
  ProgramResult run = run_program(kProgram, {"3", "months.prn", "2", "11", "1990", "3", "Y"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Printing appointments for 11/1990"), std::string::npos);
  std::vector<std::string> pages = job_pages(dir.read("months.prn"));
  ASSERT_EQ(pages.size(), 6u);
  const char* titles[] = {"NOVEMBER 1990", "DECEMBER 1990", "JANUARY 1991"};
  // k % 3 picks the title because the second copy starts over at page 3 with November.
  for (int k = 0; k < 6; k++) EXPECT_NE(pages[k].find(titles[k % 3]), std::string::npos) << k;
  EXPECT_EQ(pages[0], masked(month_page_bytes(11, 1990)));
  EXPECT_EQ(pages[2], masked(month_page_bytes(1, 1991)));
  for (int k = 0; k < 3; k++) EXPECT_EQ(pages[k + 3], pages[k]) << k;
}

TEST(EndToEnd, EnterThroughEveryQuestionPrintsTodayOnLpt1) {
  ClockReading today = clock_read();
  // The script makes the current year's file. Without it the job would stop at the missing year
  // file and print no page.
  DataDir dir("year " + std::to_string(today.year) + "\n");
  ProgramOptions options;
  // One Enter for each of the eight questions of a daily report. A ninth would answer the pause,
  // where the test wants the input to have ended.
  options.input = std::string(8, '\r');
  // LPT1 stays the device shown on the screen, while this variable sends its bytes to a file the
  // test can read.
  options.environment = {"ZYLREPORT_LPT1=" + dir.path() + "/printer.prn"};
  ProgramResult run = run_program(kProgram, {}, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Enter device to send printout: LPT1"), std::string::npos)
      << run.output;
  std::vector<std::string> pages = job_pages(dir.read("printer.prn"));
  ASSERT_EQ(pages.size(), 1u) << run.output;
  EXPECT_EQ(last_line(run.output), "Program terminated by user");
}

// A device word is the name the user gave: UTF-8 whose characters code page
// 437 has, and UTF-8 it lacks.
TEST(EndToEnd, DeviceWordNamesItsFile) {
  const struct {
    const char* word;
    const char* echo;  // as the transcript shows the word
  } cases[] = {
      {"caf\xC3\xA9.prn", "caf\xC3\xA9.prn"}, {"\xE6\x97\xA5\xE6\x9C\xAC.prn", nullptr},  // 日本
  };
  for (const auto& c : cases) {
    DataDir dir(kOffice);
    ProgramResult run = run_program(kProgram, {"1", c.word, "1", "8", "18", "3/1/1990", "1", "Y"});
    EXPECT_EQ(run.status, 1) << c.word;
    // A null echo marks a name with characters that code page 437 lacks. What the screen shows for
    // it is left unchecked; only the file name must be exact.
    if (c.echo != nullptr) {
      EXPECT_NE(run.output.find(std::string("Enter device to send printout: ") + c.echo),
                std::string::npos)
          << run.output;
    }
    EXPECT_EQ(job_pages(dir.read(c.word)).size(), 1u) << c.word;
    // Listing the folder proves that the job made exactly one .prn file under the exact name, and
    // no second one under a converted spelling.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().extension() == ".prn") files.push_back(utf8_name(entry.path()));
    EXPECT_EQ(files, std::vector<std::string>{c.word}) << c.word;
  }
}

// Names of the scheduler's files are refused as devices even before such a
// file exists.
TEST(EndToEnd, DeviceWordWithASchedulerNameIsRefusedBeforeAnythingIsMade) {
  DataDir dir(kOffice);
  std::string presets = dir.read("PRESET.AP");
  // If the read came back empty, the comparison at the end could pass without proving that the
  // presets were kept.
  ASSERT_FALSE(presets.empty());
  for (const char* word : {"2030.AP", "2030.apn", "preset.ap"}) {
    ProgramResult run = run_program(kProgram, {"3", word, "1", "11", "1990", "1", "Y"});
    EXPECT_EQ(run.status, 1) << word;
    EXPECT_EQ(last_line(run.output), "Error writing to device") << word;
  }
  for (const char* name : {"2030.AP", "2030.apn"})
    EXPECT_FALSE(std::filesystem::exists(name)) << name;
  // Where names are case-blind preset.ap is PRESET.AP itself: unchanged either way.
  EXPECT_EQ(dir.read("PRESET.AP"), presets);
}

// The data has only 1991 and the job asks for 1990. The device is opened and reset before the year
// file is missed, so out.prn exists but holds no page.
TEST(EndToEnd, MissingYearFileLeavesOnlyTheResets) {
  DataDir dir("appt 1/2/1991 9:00 10:00 Next year\n");
  ProgramResult run = run_program(kProgram, {"1", "out.prn", "2", "8", "18", "3/1/1990", "5", "Y"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(last_line(run.output), "ERROR: cannot open/create file 1990.AP");
  EXPECT_EQ(dir.read("out.prn"), "\033E\033E");
}

TEST(EndToEnd, FifosNamedLikeDataFilesAreRefusedAtOnce) {
  // Opening a FIFO for reading would wait for a writer that never comes.
  DataDir dir(kOffice);
  // The notes file is optional for a job: with a FIFO in its place the day still prints, only
  // without its note. The second half does the same to the year file, which ends the job with an
  // error.
  std::filesystem::remove("1990.APN");
  make_non_regular_file("1990.APN");
  ProgramResult run = run_program(kProgram, {"1", "out.prn", "1", "8", "18", "3/1/1990", "1", "Y"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(last_line(run.output), "Program terminated by user");
  std::string job = dir.read("out.prn");
  EXPECT_EQ(job_pages(job).size(), 1u);
  EXPECT_NE(job.find("Dentist"), std::string::npos);
  EXPECT_EQ(job.find("insurance"), std::string::npos);  // its notes are in the FIFO's place

  std::filesystem::remove("1990.AP");
  make_non_regular_file("1990.AP");
  run = run_program(kProgram, {"1", "out.prn", "1", "8", "18", "3/1/1990", "1", "Y"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(last_line(run.output), "ERROR: cannot open/create file 1990.AP");
}

TEST(EndToEnd, EscInAFieldEndsTheProgram) {
  DataDir dir(kOffice);
  ProgramOptions options;
  options.input = "12\x1b";  // 12 typed over the default 1 of the copies field, then Esc
  ProgramResult run = run_program(kProgram, {"1", "out.prn"}, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Enter number of copies to print: 12"), std::string::npos);
  EXPECT_EQ(last_line(run.output), "Program terminated by user");
  // The device is not opened while questions are still being answered, so leaving at the copies
  // field makes no file.
  EXPECT_FALSE(std::filesystem::exists("out.prn"));
}

TEST(EndToEnd, AbandonedReportOpensNothingAndReturnsToTheMenu) {
  DataDir dir(kOffice);
  ProgramResult run = run_program(kProgram, {"1", "out.prn", "1", "8", "18", "3/1/1990", "1", "N"});
  EXPECT_EQ(run.status, 1);
  // The version line appears once for each showing of the menu: at the start and again after the
  // answer N. There is no pause in between, since nothing was printed.
  EXPECT_EQ(count_of(run.output, "Version 5.00"), 2u);
  EXPECT_EQ(count_of(run.output, "Hit any key"), 0u);
  EXPECT_EQ(last_line(run.output), "Program terminated by user");
  EXPECT_FALSE(std::filesystem::exists("out.prn"));
}

TEST(EndToEnd, DeviceFailures) {
  DataDir dir(kOffice);
  std::string year = dir.read("1990.AP");
  // The four fail in different ways: a folder that does not exist, on Linux a device that opens
  // but refuses every write for lack of space, and two names of scheduler files, one in another
  // case.
  for (const char* device : {"nowhere/out.prn", "/dev/full", "1990.AP", "1990.apn"}) {
    ProgramResult run = run_program(kProgram, {"1", device, "2", "8", "18", "3/1/1990", "5", "Y"});
    EXPECT_EQ(run.status, 1) << device;
    EXPECT_EQ(last_line(run.output), "Error writing to device") << device;
    EXPECT_NE(run.output.find("Error writing to device\n\n"), std::string::npos) << device;
  }
  EXPECT_EQ(dir.read("1990.AP"), year);
}

TEST(EndToEnd, RunsWithStandardInputAndOutputClosed) {
  DataDir dir(kOffice);
  ProgramOptions options;
  // On POSIX systems a newly opened file takes the lowest free descriptor, so with 0 and 1 closed
  // the job file could receive screen text or be read as keys. The checks use the status, standard
  // error and the file, as there is no transcript.
  options.close_input = true;
  options.close_output = true;
  ProgramResult run =
      run_program(kProgram, {"1", "out.prn", "2", "8", "18", "3/1/1990", "5", "Y"}, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(job_pages(dir.read("out.prn")).size(), 10u);
}

TEST(EndToEnd, InterruptWhilePagesAreWrittenEndsTheProgram) {
  DataDir dir(kOffice);
  FifoDevice printer("printer.fifo");
  // 366 days in 20 copies would be some 25 MB.
  RunningProgram running =
      program_start(kProgram, {"1", printer.path(), "20", "8", "18", "3/1/1990", "366", "Y"});
  // The first bytes come once the job is under way; the pipe then fills and the program waits.
  size_t received = printer.read_first();
  ASSERT_GT(received, 0u);
  program_interrupt(running);
  // The pipe is drained before the program is waited for; otherwise a program blocked on a full
  // pipe might not get to its end.
  received += printer.read_rest();
  ProgramResult run = program_wait(running);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(last_line(run.output), "Program terminated by user");
  // Far less than the 25 MB of the whole job, which shows that the interrupt cut it short.
  EXPECT_LT(received, 4u * 1024 * 1024);
}

// A printer that has stopped taking data (a FIFO nobody reads): a signal still
// ends the job at once, with its message; the ending's flush does not wait.
TEST(EndToEnd, SignalEndsAJobOnAPrinterThatTakesNothing) {
  DataDir dir(kOffice);
  struct {
    PendingSignal kind;
    const char* message;
  } cases[] = {{PendingSignal::INTERRUPT, "Program terminated by user"},
               {PendingSignal::TERMINATE, "Program terminated by signal SIGTERM"},
               {PendingSignal::HANGUP, "Program terminated by signal SIGHUP"}};
  for (const auto& c : cases) {
    // Not every platform can send each of these signals, so those it lacks are skipped.
    if (!program_signal_sendable(c.kind)) continue;
    FifoDevice printer("stalled.fifo");
    printer.open_stalled();
    RunningProgram running =
        program_start(kProgram, {"1", printer.path(), "20", "7", "20", "3/1/1990", "31", "Y"});
    // The signal goes out only once the pipe is full, so it meets the program while it is stuck
    // writing. The 31 days in 20 copies make 620 pages, enough to fill the pipe.
    ASSERT_TRUE(printer.wait_full()) << c.message;
    program_signal(running, c.kind);
    ProgramResult run;
    // The wait has a limit, so a program that ignores the signal fails the test instead of hanging
    // it.
    ASSERT_TRUE(program_wait_bounded(running, &run)) << c.message << ": still running";
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_EQ(last_line(run.output), c.message);
  }
}

TEST(EndToEnd, HelpAndVersion) {
  ProgramResult help = run_program(kProgram, {"--help"});
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can match only at the very start, so this checks that the help begins
  // with the usage line.
  EXPECT_EQ(help.output.rfind("Usage: zylreport [ANSWER]...\n", 0), 0u) << help.output;
  EXPECT_NE(help.output.find("zylreport 1 march.prn 2 8 18 3/1/1990 5 Y"), std::string::npos);
  ProgramResult version = run_program(kProgram, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "zylreport 5.00\nCopyright (C) 1991 Quorvantex Inc.\n");
  // Only as the only argument: otherwise it is a refused menu answer.
  ProgramResult answer = run_program(kProgram, {"--help", "3"}, {});
  // With two words argc is 3, so main passes over its --help branch and the word becomes the
  // answer to the menu question.
  EXPECT_EQ(answer.status, 1);
  EXPECT_NE(answer.output.find("Selection: --help"), std::string::npos);
}

}  // namespace
