// zylprint as people and zylreport run it, against a private cupsd and test
// printer ports on 127.0.0.1: what reaches the printer, what never does, and
// how each failure ends.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/helper_protocol.h"
#include "testing/cups_server.h"
#include "testing/data_dir.h"
#include "testing/pdf_info.h"
#include "testing/program_run.h"
#include "testing/socket_listener.h"

namespace {

// ZYL_BINARY_DIR has to be a string literal, because the compiler joins it to "/zylprint" as
// adjacent literals.
const std::string kZylprint = ZYL_BINARY_DIR "/zylprint";

// A job with every byte value in it, as a PCL job has escapes, form feeds and
// code page text.
std::string sample_job(size_t size) {
  // Seven bytes of real PCL: a printer reset, then landscape orientation. An octal escape ends
  // after three digits, so the E is a character of its own.
  std::string job = "\033E\033&l1O";
  // 7 and 256 share no factor, so any 256 steps in a row give each byte value once: 0, 7, 14 up to
  // 252, then 259 % 256 = 3, and so on. A short job does not hold them all: size 100 leaves room
  // for 93 pattern bytes. A size under 7 gives just the prefix.
  for (size_t i = 0; job.size() < size; i++) job += static_cast<char>(i * 7 % 256);
  return job;
}

// A PCL job of three pages with a line of text each.
constexpr char kThreePages[] = "\033EPage one\f\033EPage two\f\033EPage three\f";

// Saves a job in the current folder.
std::string saved_job(const std::string& name, const std::string& bytes) {
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before its name is returned and a program can open it. Binary mode keeps every byte as
  // it is.
  std::ofstream(name, std::ios::binary) << bytes;
  return name;
}

// Runs zylprint as a client of the server (or of none) with extra settings.
ProgramResult zylprint(const std::vector<std::string>& words,
                       const std::vector<std::string>& environment, const std::string& input = "",
                       int descriptor3 = -1) {
  ProgramOptions options;
  options.environment = environment;
  options.input = input;
  // The helper's end of the status socket; -1, the default, runs zylprint without one.
  options.descriptor3 = descriptor3;
  return run_program(kZylprint, words, options);
}

// Settings for a client of the server, with more added.
std::vector<std::string> client_of(const CupsServer& server,
                                   const std::vector<std::string>& more = {}) {
  std::vector<std::string> environment = server.client_environment();
  // The extra settings go after the server's own, so a test can add a deadline or LPDEST to a
  // working client.
  environment.insert(environment.end(), more.begin(), more.end());
  return environment;
}

// Prints a marker job with lp and waits for it: the queue's jobs go out in
// order, so a listener holding only the marker afterwards got nothing before it.
void expect_only_marker_arrives(const CupsServer& server, SocketListener* printer,
                                const std::string& queue) {
  std::string marker = saved_job("marker.prn", "marker job\f");
  ProgramOptions options;
  options.environment = server.client_environment();
  ProgramResult lp = run_program("/usr/bin/lp", {"-d", queue, marker}, options);
  // A failed ASSERT returns from this helper only; the calling test goes on after it.
  ASSERT_EQ(lp.status, 0) << lp.error;
  ASSERT_TRUE(printer->wait_for_jobs(1)) << server.error_log();
  // The whole list is compared, not just its first entry, so a job that slipped out ahead of the
  // marker fails here even though wait_for_jobs(1) was content with it.
  EXPECT_EQ(printer->jobs(), std::vector<std::string>{"marker job\f"});
}

// zylreport's side of the status socket: the helper's end and ours.
struct StatusSocket {
  // ends[0] is handed to zylprint, ends[1] stays with the test.
  int ends[2] = {-1, -1};
  // Close-on-exec keeps both ends from leaking into started programs, so the helper has its end
  // only where it is handed over as descriptor 3. A leaked copy would also hold the socket open.
  StatusSocket() { socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends); }
  ~StatusSocket() {
    close(ends[0]);
    close(ends[1]);
  }
  // Says the job is whole; the helper reads it once its input has ended.
  void commit() { (void)!write(ends[1], &HELPER_COMMIT, 1); }
  // What the helper said: its ready or failed word.
  std::string words() {
    // Our copy of the helper's end must go first: while it is open the read below would never see
    // the end of the stream. Call this only after the run, as ends[0] cannot be handed out again.
    close(ends[0]);
    // Keeps the destructor from closing the same number twice, when it may already belong to
    // another file; close(-1) merely fails.
    ends[0] = -1;
    std::string said;
    char word;
    while (read(ends[1], &word, 1) == 1) said += word;
    return said;
  }
};

// A private server with one raw queue "Office" on a collecting port.
struct CupsFixture : ::testing::Test {
  // Members are built in this order and destroyed in reverse: the listener exists before the queue
  // needs its address, and the server is gone before the port it prints to.
  DataDir dir;
  SocketListener printer;
  CupsServer server;
  CupsFixture() { server.add_queue("Office", printer.uri()); }
};

using ZylprintCups = CupsFixture;

TEST_F(ZylprintCups, SavedJobReachesTheQueueByteForByte) {
  std::string job = sample_job(200000);
  // The queue was added as "Office"; the lower-case name here checks that queues are found without
  // regard to case.
  ProgramResult run = zylprint({"cups:office", saved_job("march.prn", job)}, client_of(server));
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_TRUE(printer.wait_for_jobs(1)) << server.error_log();
  EXPECT_EQ(printer.jobs()[0], job);
  // A raw queue takes PCL unfiltered.
  EXPECT_EQ(server.jobs()[0].format, "application/vnd.cups-raw");
}

TEST_F(ZylprintCups, PdfAskedForOnARawQueue) {
  ProgramResult run = zylprint({"cups:Office?FORMAT=PDF"}, client_of(server), kThreePages);
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_TRUE(printer.wait_for_jobs(1)) << server.error_log();
  // The bytes the port received are saved again so that pdfinfo can open them as a file. Each page
  // of the sample ends in a form feed, so a count of 3 also shows that the last one adds no blank
  // fourth page.
  saved_job("got.pdf", printer.jobs()[0]);
  EXPECT_EQ(pdfinfo_line("got.pdf", "Pages:"), "Pages:           3");
  EXPECT_EQ(server.jobs()[0].format, "application/pdf");
}

TEST_F(ZylprintCups, QueueWithADriverGetsPdf) {
  // A PostScript printer's queue takes PDF, PostScript and more, but not PCL.
  SocketListener laser;
  server.add_queue("Laser", laser.uri(), "drv:///sample.drv/generic.ppd");
  ProgramResult run = zylprint({"cups:laser"}, client_of(server), kThreePages);
  ASSERT_EQ(run.status, 0) << run.error;
  // Only the server's record of the document format is checked, since the queue's driver converts
  // the document on its way to the port.
  std::vector<ServerJob> jobs = server.jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].format, "application/pdf");
  // Asked for PCL, it gets the job unfiltered.
  run = zylprint({"cups:laser?format=pcl"}, client_of(server), kThreePages);
  ASSERT_EQ(run.status, 0) << run.error;
  jobs = server.jobs();
  // The first job is still listed, so the second run's job is jobs[1].
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[1].format, "application/vnd.cups-raw");
}

TEST_F(ZylprintCups, StandardInputAndTheDefaultDestination) {
  // An address with nothing after the colon parses to an empty queue name, which means the default
  // destination, so one has to be set here.
  server.set_default("Office");
  std::string job = sample_job(3000);
  ProgramResult run = zylprint({"CUPS:"}, client_of(server), job);
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_TRUE(printer.wait_for_jobs(1)) << server.error_log();
  EXPECT_EQ(printer.jobs()[0], job);
}

TEST_F(ZylprintCups, LpdestNamesTheDefault) {
  std::string job = sample_job(3000);
  // The server has no default in this test, so the job can arrive only if LPDEST is honoured,
  // again in another case than the queue's.
  ProgramResult run = zylprint({"cups:"}, client_of(server, {"LPDEST=OFFICE"}), job);
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_TRUE(printer.wait_for_jobs(1)) << server.error_log();
  EXPECT_EQ(printer.jobs()[0], job);
}

TEST_F(ZylprintCups, JobIsNamedAsTitled) {
  ProgramResult run = zylprint({"--title", "zylreport Monthly MARCH 1990", "cups:Office"},
                               client_of(server), sample_job(100));
  ASSERT_EQ(run.status, 0) << run.error;
  std::vector<ServerJob> jobs = server.jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].title, "zylreport Monthly MARCH 1990");
}

TEST_F(ZylprintCups, NoDefaultDestination) {
  ProgramResult run = zylprint({"cups:"}, client_of(server), sample_job(100));
  EXPECT_EQ(run.status, 1);
  // The message quotes the address as typed and then adds a colon and a space, hence the double
  // colon: "cups:" gives "zylprint: cups:: ".
  EXPECT_NE(run.error.find("zylprint: cups:: "), std::string::npos) << run.error;
  // The failure has to come before a job is created, not leave an empty one behind.
  EXPECT_TRUE(server.jobs().empty());
}

TEST_F(ZylprintCups, UnknownQueue) {
  ProgramResult run = zylprint({"cups:Attic"}, client_of(server), sample_job(100));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.error.find("zylprint: cups:Attic: "), std::string::npos) << run.error;
  EXPECT_TRUE(server.jobs().empty());
}

TEST_F(ZylprintCups, ServerNotRunning) {
  server.stop();
  ProgramResult run = zylprint({"cups:Office"}, client_of(server), sample_job(100));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.error.find("zylprint: cups:Office: "), std::string::npos) << run.error;
}

TEST_F(ZylprintCups, ServerThatDoesNotAnswer) {
  server.freeze();
  StatusSocket status;
  // The run blocks until zylprint exits, so the word is written beforehand and waits in the
  // socket's buffer. With the job committed, the frozen server is the only reason left to fail.
  status.commit();
  ProgramResult run =
      zylprint({"--device", "cups:Office"}, client_of(server, {"ZYLPRINT_TEST_DEADLINE_MS=300"}),
               sample_job(100), status.ends[0]);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(status.words(), std::string(1, HELPER_FAILED));
  // The 300 comes from the deadline setting above; the two must change together.
  EXPECT_EQ(run.error, "zylprint: cups:Office: no answer within 300 ms\n");
}

TEST_F(ZylprintCups, IppToTheQueueTakesPclUnchanged) {
  std::string job = sample_job(100000);
  std::string uri = "ipp://127.0.0.1:" + std::to_string(server.port()) + "/printers/Office";
  ProgramResult run = zylprint({uri, saved_job("week.prn", job)}, client_of(server));
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_TRUE(printer.wait_for_jobs(1)) << server.error_log();
  EXPECT_EQ(printer.jobs()[0], job);
  // Straight to the printer's URI: no temporary queue asked of the server.
  EXPECT_EQ(server.access_log().find("Create-Local-Printer"), std::string::npos)
      << server.access_log();
}

TEST_F(ZylprintCups, IppsToTheQueue) {
  StatusSocket status;
  status.commit();
  std::string job = sample_job(20000);
  std::string uri = "IPPS://127.0.0.1:" + std::to_string(server.port()) + "/printers/Office";
  ProgramResult run = zylprint({"--device", uri}, client_of(server), job, status.ends[0]);
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(status.words(), std::string(1, HELPER_READY));
  ASSERT_TRUE(printer.wait_for_jobs(1)) << server.error_log();
  EXPECT_EQ(printer.jobs()[0], job);
}

TEST_F(ZylprintCups, IppHeldJobAsPdf) {
  std::string uri =
      "ipp://127.0.0.1:" + std::to_string(server.port()) + "/printers/Office?format=pdf";
  ProgramResult run = zylprint({uri}, client_of(server), kThreePages);
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_TRUE(printer.wait_for_jobs(1)) << server.error_log();
  saved_job("got.pdf", printer.jobs()[0]);
  EXPECT_EQ(pdfinfo_line("got.pdf", "Pages:"), "Pages:           3");
}

TEST_F(ZylprintCups, IppPathThatIsNoPrinter) {
  std::string uri = "ipp://127.0.0.1:" + std::to_string(server.port()) + "/printers/Attic";
  ProgramResult run = zylprint({uri}, client_of(server), sample_job(100));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.error.find("zylprint: " + uri + ": "), std::string::npos) << run.error;
  EXPECT_TRUE(server.jobs().empty());
}

TEST_F(ZylprintCups, DeviceJobPrintsWhenCommitted) {
  StatusSocket status;
  status.commit();
  std::string job = sample_job(150000);
  // The title follows the address here and precedes it in JobIsNamedAsTitled, so both orders are
  // covered.
  ProgramResult run = zylprint({"--device", "cups:OFFICE", "--title", "zylreport Daily"},
                               client_of(server), job, status.ends[0]);
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(status.words(), std::string(1, HELPER_READY));
  ASSERT_TRUE(printer.wait_for_jobs(1)) << server.error_log();
  EXPECT_EQ(printer.jobs()[0], job);
}

TEST_F(ZylprintCups, DeviceJobCutShortIsCancelled) {
  StatusSocket status;
  // No commit() comes before this run, so the input ends without the word that makes the job
  // whole. The helper still says ready, because the destination was opened, and then exits with 1.
  ProgramResult run =
      zylprint({"--device", "cups:Office"}, client_of(server), sample_job(150000), status.ends[0]);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(status.words(), std::string(1, HELPER_READY));
  EXPECT_NE(run.error.find("cancelled"), std::string::npos) << run.error;
  std::vector<ServerJob> jobs = server.jobs();
  ASSERT_EQ(jobs.size(), 1u);
  // A CUPS document is streamed as it arrives, so the server does know this job and must show it
  // as cancelled. The server spells the state with one l, zylprint's own message with two.
  EXPECT_EQ(jobs[0].state, "canceled");
  expect_only_marker_arrives(server, &printer, "Office");
}

TEST_F(ZylprintCups, DeviceSaysFailedForAnUnknownQueue) {
  StatusSocket status;
  status.commit();
  ProgramResult run =
      zylprint({"--device", "cups:Attic"}, client_of(server), sample_job(100), status.ends[0]);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(status.words(), std::string(1, HELPER_FAILED));
}

TEST_F(ZylprintCups, DeviceIppJobCutShortNeverReachesTheServer) {
  StatusSocket status;
  std::string uri = "ipp://127.0.0.1:" + std::to_string(server.port()) + "/printers/Office";
  ProgramResult run =
      zylprint({"--device", uri}, client_of(server), sample_job(150000), status.ends[0]);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(status.words(), std::string(1, HELPER_READY));
  // An IPP job is held in a temporary file until the commit, so unlike the CUPS queue's cancelled
  // job this one leaves no trace on the server.
  EXPECT_TRUE(server.jobs().empty());
}

TEST(ZylprintSocket, SavedJobArrivesByteForByte) {
  DataDir dir;
  SocketListener printer;
  // Large enough for many rounds of the sending loop: 3000000 bytes in chunks of 65536 make 45
  // full ones and a last one of 50880.
  std::string job = sample_job(3000000);
  ProgramResult run = zylprint({printer.uri(), saved_job("year.prn", job)}, {});
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_TRUE(printer.wait_for_jobs(1));
  EXPECT_EQ(printer.jobs()[0], job);
}

TEST(ZylprintSocket, PdfAskedFor) {
  DataDir dir;
  SocketListener printer;
  StatusSocket status;
  status.commit();
  ProgramResult run =
      zylprint({"--device", printer.uri() + "?format=pdf"}, {}, kThreePages, status.ends[0]);
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_TRUE(printer.wait_for_jobs(1));
  saved_job("got.pdf", printer.jobs()[0]);
  EXPECT_EQ(pdfinfo_line("got.pdf", "Pages:"), "Pages:           3");
}

TEST(ZylprintSocket, DeviceJobCutShortSendsNothing) {
  SocketListener printer;
  StatusSocket status;
  ProgramResult run = zylprint({"--device", printer.uri()}, {}, sample_job(5000), status.ends[0]);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(status.words(), std::string(1, HELPER_READY));
  // The connection is made when the job is opened, before the ready word, so the listener counts
  // one job although no byte follows; its text must be empty.
  ASSERT_TRUE(printer.wait_for_jobs(1));
  EXPECT_EQ(printer.jobs()[0], "");
}

TEST(ZylprintSocket, DeviceJobCommittedArrives) {
  SocketListener printer;
  StatusSocket status;
  status.commit();
  std::string job = sample_job(5000);
  ProgramResult run = zylprint({"--device", printer.uri()}, {}, job, status.ends[0]);
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(status.words(), std::string(1, HELPER_READY));
  ASSERT_TRUE(printer.wait_for_jobs(1));
  EXPECT_EQ(printer.jobs()[0], job);
}

TEST(ZylprintSocket, PrinterThatRefuses) {
  SocketListener printer(ListenerMode::REFUSE);
  StatusSocket status;
  ProgramResult run = zylprint({"--device", printer.uri()}, {}, sample_job(100), status.ends[0]);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(status.words(), std::string(1, HELPER_FAILED));
  // Part of the system's text for ECONNREFUSED, which connect_one hands back and
  // socket_printer_connect puts in the message.
  EXPECT_NE(run.error.find("refused"), std::string::npos) << run.error;
}

TEST(ZylprintSocket, PrinterThatNeverAnswersTheConnection) {
  SocketListener printer(ListenerMode::UNANSWERED);
  StatusSocket status;
  ProgramResult run = zylprint({"--device", printer.uri()}, {"ZYLPRINT_TEST_DEADLINE_MS=200"},
                               sample_job(100), status.ends[0]);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(status.words(), std::string(1, HELPER_FAILED));
  // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
  // reason after it open.
  EXPECT_EQ(run.error.rfind("zylprint: " + printer.uri() + ": ", 0), 0u) << run.error;
}

TEST(ZylprintSocket, PrinterThatClosesInTheMiddle) {
  SocketListener printer(ListenerMode::CLOSE_EARLY);
  ProgramResult run = zylprint({printer.uri()}, {}, sample_job(3000000));
  EXPECT_EQ(run.status, 1);
  // A send to the closed connection raises no SIGPIPE, so zylprint lives to report the error and
  // exit with 1. The same words come from send_all and from wait_for_close, whichever meets the
  // failure first.
  EXPECT_NE(run.error.find("the connection failed"), std::string::npos) << run.error;
  ASSERT_TRUE(printer.wait_for_jobs(1));
  EXPECT_EQ(printer.jobs()[0].size(), LISTENER_EARLY_BYTES);
}

TEST(ZylprintSocket, PrinterThatNeverReads) {
  SocketListener printer(ListenerMode::NEVER_READ);
  ProgramResult run =
      zylprint({printer.uri()}, {"ZYLPRINT_TEST_DEADLINE_MS=200"}, sample_job(3000000));
  EXPECT_EQ(run.status, 1);
  // Either the buffers fill and send_all waits 200 ms in vain, or they swallow the whole job and
  // wait_for_close finds bytes unacknowledged after 200 ms. Both give this message.
  EXPECT_NE(run.error.find("stopped taking the job"), std::string::npos) << run.error;
}

TEST(Zylprint, AddressRefusedBeforeAnythingOpens) {
  // A refusing port tells the two failures apart: had zylprint tried to connect, the error would
  // be about the connection and not the address. A socket address may end in "/" but have no
  // longer path.
  SocketListener printer(ListenerMode::REFUSE);
  ProgramResult run = zylprint({printer.uri() + "/queue"}, {}, sample_job(100));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.error, "zylprint: " + printer.uri() + "/queue: not a printer address\n");
}

TEST(Zylprint, MissingFile) {
  ProgramResult run = zylprint({"cups:", "/nonexistent/job.prn"}, {});
  EXPECT_EQ(run.status, 1);
  // The message names the file and not "cups:", so the file is opened before the destination is
  // looked for.
  EXPECT_EQ(run.error, "zylprint: /nonexistent/job.prn: No such file or directory\n");
}

TEST(Zylprint, WrongCalls) {
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{{}, {"cups:", "a.prn", "b.prn"}, {"--copies", "2"}}) {
    ProgramResult run = zylprint(words, {});
    // A wrong call ends with 2, a job that failed with 1. The word count printed on a failure
    // tells the cases apart: 0, 3 or 2.
    EXPECT_EQ(run.status, 2) << words.size();
    EXPECT_EQ(run.error.rfind("Usage: zylprint", 0), 0u) << run.error;
  }
}

TEST(Zylprint, DeviceModeNeedsTheStatusSocket) {
  // No descriptor is passed, so device mode has nowhere to say ready or failed and must give up.
  ProgramResult run = zylprint({"--device", "cups:"}, {}, sample_job(100));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.error.find("no status socket"), std::string::npos) << run.error;
}

}  // namespace
