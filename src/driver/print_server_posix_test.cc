// Reports on print servers and network printers, end to end: the built
// zylreport, headless in a data folder, printing through zylprint to a
// private cupsd and to test printer ports on 127.0.0.1.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "testing/cups_server.h"
#include "testing/data_dir.h"
#include "testing/job_pages.h"
#include "testing/pdf_info.h"
#include "testing/program_run.h"
#include "testing/socket_listener.h"

namespace {

const std::string kProgram = ZYL_BINARY_DIR "/zylreport";

constexpr char kOffice[] =
    "appt 3/1/1990 9:30 10:00 Dentist\n"
    "  note Bring the insurance card\n"
    "appt 3/1/1990 14:00 15:00 Budget review\n"
    "appt 3/2/1990 8:00 8:30 Early call\n"
    "preset weekday=2 9:00 9:30 Staff meeting\n";

// The same office with the record of 2 March damaged: a Daily report from
// 1 March prints its first page and ends on the second.
constexpr char kDamagedSecondDay[] =
    "appt 3/1/1990 9:30 10:00 Dentist\n"
    "appt 3/2/1990 8:00 8:30 Early call\n"
    "patch 1990.AP record 3 magic 0\n";

// Settings for a client of the server, with more added.
std::vector<std::string> client_of(const CupsServer& server,
                                   const std::vector<std::string>& more = {}) {
  std::vector<std::string> environment = server.client_environment();
  environment.insert(environment.end(), more.begin(), more.end());
  return environment;
}

// Runs zylreport with the words, as a client of the server.
ProgramResult zylreport(const CupsServer& server, const std::vector<std::string>& words,
                        const std::vector<std::string>& more = {}) {
  ProgramOptions options;
  options.environment = client_of(server, more);
  return run_program(kProgram, words, options);
}

// The words of a Daily report of `days` days from 1 March 1990 on `device`, in `copies`.
std::vector<std::string> daily_words(const std::string& device, int days, int copies = 1) {
  return {"1", device, std::to_string(copies), "7", "20", "3/1/1990", std::to_string(days), "Y"};
}

// Polls until the process is in a write call: blocked writing its job.
bool wait_until_writing(int pid) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
    int number = -1;
    syscall >> number;
    if (number == SYS_write) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Polls until the program has written a printer buffer's worth (64 KiB, far
// more than its screens) and so has its job open and its pages under way:
// the server has then taken the job's start, which a freeze would hold up.
bool wait_until_printing(int pid) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    long long written = 0;
    for (std::string field; io >> field;)
      if (field == "wchar:" && io >> written) break;
    if (written >= 64 * 1024) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Polls the server until no job of it is pending, held or processing; false
// at the deadline.
bool wait_until_no_active_job(const CupsServer& server) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    bool active = false;
    for (const ServerJob& job : server.jobs())
      active |= job.state == "pending" || job.state == "pending-held" || job.state == "processing";
    if (!active) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Prints a marker job with lp and waits for it: the queue's jobs go out in
// order, so a printer holding only the marker afterwards got nothing before it.
void expect_only_marker_arrives(const CupsServer& server, SocketListener* printer) {
  std::ofstream("marker.prn", std::ios::binary) << "marker job\f";
  ProgramOptions options;
  options.environment = server.client_environment();
  ProgramResult lp = run_program("/usr/bin/lp", {"-d", "Office", "marker.prn"}, options);
  ASSERT_EQ(lp.status, 0) << lp.error;
  ASSERT_TRUE(printer->wait_for_jobs(1)) << server.error_log();
  EXPECT_EQ(printer->jobs(), std::vector<std::string>{"marker job\f"});
}

// A data folder, a printer port and a private server whose raw queue
// "Office" prints on it.
struct PrintServerTest : ::testing::Test {
  DataDir dir{kOffice};
  SocketListener printer;
  CupsServer server;
  PrintServerTest() { server.add_queue("Office", printer.uri()); }
};

TEST_F(PrintServerTest, DailyJobOnAQueueIsItsPrnFileByteForByte) {
  ProgramResult to_file = zylreport(server, daily_words("march.prn", 3, 2));
  ASSERT_EQ(last_line(to_file.output), "Program terminated by user") << to_file.output;
  ProgramResult to_queue = zylreport(server, daily_words("cups:office", 3, 2));
  EXPECT_EQ(to_queue.status, 1);
  EXPECT_EQ(last_line(to_queue.output), "Program terminated by user") << to_queue.output;
  EXPECT_NE(to_queue.output.find("Printing appointments for THURSDAY  MARCH 1, 1990"),
            std::string::npos);
  ASSERT_TRUE(printer.wait_for_jobs(1)) << server.error_log();
  EXPECT_EQ(masked(printer.jobs()[0]), masked(dir.read("march.prn")));
  // One job, both copies in it, named after the report.
  std::vector<ServerJob> jobs = server.jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].title, "zylreport Daily THURSDAY MARCH 1, 1990");
}

TEST_F(PrintServerTest, PdfAskedForArrivesWithEveryPage) {
  ProgramResult run = zylreport(server, daily_words("cups:Office?format=pdf", 3, 2));
  EXPECT_EQ(last_line(run.output), "Program terminated by user") << run.output;
  ASSERT_TRUE(printer.wait_for_jobs(1)) << server.error_log();
  std::ofstream("got.pdf", std::ios::binary) << printer.jobs()[0];
  EXPECT_EQ(pdfinfo_line("got.pdf", "Pages:"), "Pages:           6");
  EXPECT_EQ(pdfinfo_line("got.pdf", "Page size:"), "Page size:       612 x 792 pts (letter)");
}

TEST_F(PrintServerTest, TypedAddressFindsTheQueueInAnyCase) {
  ProgramOptions options;
  options.environment = server.client_environment();
  // Typed: the field folds the address to CUPS:OFFICE; then one copy,
  // November 1990 over the defaults, one month, Y.
  options.input = "cups:office\r\r11\r1990\r\rY\r";
  ProgramResult run = run_program(kProgram, {"3"}, options);
  EXPECT_NE(run.output.find("Enter device to send printout: CUPS:OFFICE"), std::string::npos)
      << run.output;
  ASSERT_TRUE(printer.wait_for_jobs(1)) << server.error_log() << run.output;
  EXPECT_NE(printer.jobs()[0].find("NOVEMBER 1990"), std::string::npos);
  EXPECT_EQ(server.jobs()[0].title, "zylreport Monthly NOVEMBER 1990");
}

TEST_F(PrintServerTest, Lpt1WithNoPortGoesToTheDefaultDestination) {
  for (const char* port : {"/dev/lp0", "/dev/usb/lp0"})
    if (access(port, F_OK) == 0) GTEST_SKIP() << port << " exists: LPT1 would print on it";
  server.set_default("Office");
  ProgramResult to_file = zylreport(server, daily_words("march.prn", 1));
  ProgramResult run = zylreport(server, daily_words(";", 1), {"ZYLREPORT_LPT1"});
  EXPECT_EQ(last_line(run.output), "Program terminated by user") << run.output;
  ASSERT_TRUE(printer.wait_for_jobs(1)) << server.error_log();
  EXPECT_EQ(masked(printer.jobs()[0]), masked(dir.read("march.prn")));
}

TEST_F(PrintServerTest, EnterThroughEveryQuestionPrintsTodayOnTheDefaultDestination) {
  for (const char* port : {"/dev/lp0", "/dev/usb/lp0"})
    if (access(port, F_OK) == 0) GTEST_SKIP() << port << " exists: LPT1 would print on it";
  ClockReading today = clock_read();
  dir.add("year " + std::to_string(today.year) + "\n");
  server.set_default("Office");
  ProgramOptions options;
  options.environment = server.client_environment();
  options.environment.push_back("ZYLREPORT_LPT1");
  options.input = std::string(8, '\r');
  ProgramResult run = run_program(kProgram, {}, options);
  EXPECT_NE(run.output.find("Enter device to send printout: LPT1"), std::string::npos)
      << run.output;
  EXPECT_EQ(last_line(run.output), "Program terminated by user") << run.output;
  ASSERT_TRUE(printer.wait_for_jobs(1)) << server.error_log();
  EXPECT_EQ(printer.jobs()[0].substr(0, 4), "\033E\033E");
  std::vector<ServerJob> jobs = server.jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].title.rfind("zylreport Daily ", 0), 0u) << jobs[0].title;
}

TEST_F(PrintServerTest, Lpt1WithNoPortAndNoDefaultDestinationFails) {
  for (const char* port : {"/dev/lp0", "/dev/usb/lp0"})
    if (access(port, F_OK) == 0) GTEST_SKIP() << port << " exists: LPT1 would print on it";
  for (const char* device : {";", "PRN"}) {
    ProgramResult run = zylreport(server, daily_words(device, 1), {"ZYLREPORT_LPT1"});
    EXPECT_EQ(last_line(run.output), "Error writing to device") << device << run.output;
  }
  EXPECT_TRUE(server.jobs().empty());
}

TEST_F(PrintServerTest, Lpt2GoesNowhereButItsVariable) {
  server.set_default("Office");
  ProgramResult run = zylreport(server, daily_words("LPT2", 1), {"ZYLREPORT_LPT2"});
  EXPECT_EQ(last_line(run.output), "Error writing to device") << run.output;
  // Its variable may name a printer address.
  run = zylreport(server, daily_words("LPT2", 1), {"ZYLREPORT_LPT2=cups:Office"});
  EXPECT_EQ(last_line(run.output), "Program terminated by user") << run.output;
  ASSERT_TRUE(printer.wait_for_jobs(1)) << server.error_log();
  EXPECT_EQ(server.jobs().size(), 1u);
}

TEST_F(PrintServerTest, UnknownQueueFailsAtOpenPrinter) {
  ProgramResult run = zylreport(server, daily_words("cups:Attic", 1));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(last_line(run.output), "Error writing to device") << run.output;
  EXPECT_EQ(run.output.find("Printing appointments for"), std::string::npos);
  EXPECT_TRUE(server.jobs().empty());
}

TEST_F(PrintServerTest, ServerNotRunningFailsAtOpenPrinter) {
  server.stop();
  ProgramResult run = zylreport(server, daily_words("cups:Office", 1));
  EXPECT_EQ(last_line(run.output), "Error writing to device") << run.output;
  EXPECT_EQ(run.output.find("Printing appointments for"), std::string::npos);
}

TEST_F(PrintServerTest, DamagedDataFileCancelsTheJob) {
  dir.add(kDamagedSecondDay);
  ProgramResult run = zylreport(server, daily_words("cups:Office", 3));
  EXPECT_EQ(last_line(run.output), "ERROR: invalid day record") << run.output;
  ASSERT_TRUE(wait_until_no_active_job(server));
  std::vector<ServerJob> jobs = server.jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].state, "canceled");
  expect_only_marker_arrives(server, &printer);
}

TEST_F(PrintServerTest, InterruptCancelsTheJob) {
  // With the server frozen once the job is created, zylreport soon blocks
  // writing a job far larger than the buffers between them, so the interrupt
  // comes in its middle; the server then goes on, for zylprint to cancel.
  RunningProgram running = program_start(kProgram, daily_words("cups:Office", 300, 20),
                                         {.input = "", .environment = server.client_environment()});
  ASSERT_TRUE(wait_until_printing(running.pid));
  server.freeze();
  ASSERT_TRUE(wait_until_writing(running.pid));
  program_interrupt(running);
  server.thaw();
  ProgramResult run = program_wait(running);
  EXPECT_EQ(last_line(run.output), "Program terminated by user") << run.output;
  ASSERT_TRUE(wait_until_no_active_job(server));
  std::vector<ServerJob> jobs = server.jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].state, "canceled");
  expect_only_marker_arrives(server, &printer);
}

TEST_F(PrintServerTest, ServerThatStallsInTheMiddle) {
  RunningProgram running = program_start(
      kProgram, daily_words("cups:Office", 300, 20),
      {.input = "", .environment = client_of(server, {"ZYLPRINT_TEST_DEADLINE_MS=300"})});
  ASSERT_TRUE(wait_until_printing(running.pid));
  server.freeze();
  ProgramResult run = program_wait(running);
  server.thaw();
  EXPECT_EQ(last_line(run.output), "Error writing to device") << run.output;
  EXPECT_NE(run.output.find("Printing appointments for"), std::string::npos);
}

TEST_F(PrintServerTest, IppJobEndedInItsMiddleNeverReachesTheServer) {
  dir.add(kDamagedSecondDay);
  std::string uri = "ipp://127.0.0.1:" + std::to_string(server.port()) + "/printers/Office";
  ProgramResult run = zylreport(server, daily_words(uri, 3));
  EXPECT_EQ(last_line(run.output), "ERROR: invalid day record") << run.output;
  expect_only_marker_arrives(server, &printer);
  EXPECT_EQ(server.jobs().size(), 1u);  // the marker's
}

TEST(PrintOnSocket, DailyJobArrivesByteForByte) {
  DataDir dir(kOffice);
  SocketListener printer;
  ProgramResult to_file = run_program(kProgram, daily_words("march.prn", 2));
  ProgramResult run = run_program(kProgram, daily_words(printer.uri(), 2));
  EXPECT_EQ(last_line(run.output), "Program terminated by user") << run.output;
  ASSERT_TRUE(printer.wait_for_jobs(1));
  EXPECT_EQ(masked(printer.jobs()[0]), masked(dir.read("march.prn")));
}

TEST(PrintOnSocket, JobEndedInItsMiddleSendsNothing) {
  DataDir dir(kDamagedSecondDay);
  SocketListener printer;
  ProgramResult run = run_program(kProgram, daily_words(printer.uri(), 3));
  EXPECT_EQ(last_line(run.output), "ERROR: invalid day record") << run.output;
  ASSERT_TRUE(printer.wait_for_jobs(1));
  EXPECT_EQ(printer.jobs()[0], "");
}

TEST(PrintOnSocket, PrinterThatRefusesFailsAtOpenPrinter) {
  DataDir dir(kOffice);
  SocketListener printer(ListenerMode::REFUSE);
  ProgramResult run = run_program(kProgram, daily_words(printer.uri(), 1));
  EXPECT_EQ(last_line(run.output), "Error writing to device") << run.output;
  EXPECT_EQ(run.output.find("Printing appointments for"), std::string::npos);
}

TEST(PrintOnSocket, PrinterThatClosesInTheMiddle) {
  DataDir dir(kOffice);
  SocketListener printer(ListenerMode::CLOSE_EARLY);
  ProgramResult run = run_program(kProgram, daily_words(printer.uri(), 30));
  EXPECT_EQ(last_line(run.output), "Error writing to device") << run.output;
  EXPECT_NE(run.output.find("Printing appointments for"), std::string::npos);
}

TEST(PrintOnSocket, PrinterThatNeverReads) {
  DataDir dir(kOffice);
  SocketListener printer(ListenerMode::NEVER_READ);
  ProgramOptions options;
  options.environment = {"ZYLPRINT_TEST_DEADLINE_MS=200"};
  ProgramResult run = run_program(kProgram, daily_words(printer.uri(), 300, 4), options);
  EXPECT_EQ(last_line(run.output), "Error writing to device") << run.output;
}

TEST(PrintOnSocket, AddressesRefusedBeforeAnythingOpens) {
  DataDir dir(kOffice);
  // As paths, the last two would be files made in the folder.
  for (const char* device :
       {"socket://", "SOCKET://PRINTER:99999", "ftp://printer/queue", "cups:a/b",
        "socket://h;reboot", "ipp://printer", "cups:a b", "cups:x?format=ps"}) {
    ProgramResult run = run_program(kProgram, daily_words(device, 1));
    EXPECT_EQ(last_line(run.output), "Error writing to device") << device << run.output;
  }
  // Nothing was made in the folder for them.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"1990.AP", "1990.APN", "PRESET.AP"}));
}

}  // namespace
