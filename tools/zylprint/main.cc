// zylprint: sends a PCL job to a CUPS queue, an IPP printer or a raw socket
// printer. People print a saved job with it; zylreport starts it as the
// device for a printer address.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/helper_protocol.h"
#include "zylprint/print_job.h"
#include "zylprint/printer_address.h"
#include "zylprint/stop_signal.h"

namespace {

constexpr char USAGE[] =
    "Usage: zylprint [--title TITLE] DEST [FILE]\n"
    "Prints a saved PCL job (FILE, or standard input) on the printer DEST:\n"
    "  cups:                    the CUPS default destination\n"
    "  cups:NAME                the CUPS queue NAME (in any case)\n"
    "  ipp://HOST[:PORT]/PATH   an IPP printer (ipps:// with encryption)\n"
    "  socket://HOST[:PORT]     a raw (JetDirect) printer, port 9100 unless given\n"
    "PCL goes as it is to a destination that takes it (a raw queue, a printer\n"
    "listing application/vnd.hp-pcl, every socket printer), as PDF to any other;\n"
    "?format=pcl or ?format=pdf after DEST decides instead. Exit status 0 when the\n"
    "destination has the whole job, 1 when it has none of it.\n"
    "\n"
    "  --title TITLE  the job's name (the file's name unless given)\n"
    "  --device DEST  zylreport's device: the job on standard input, zylreport's\n"
    "                 status socket on descriptor 3; the job prints only when\n"
    "                 zylreport says it is whole, and is cancelled otherwise\n"
    "  --help         show this help and exit\n";

// Deadlines for the connection and for a printer that takes nothing. A test
// setting, ZYLPRINT_TEST_DEADLINE_MS, shortens both.
PrintDeadlines deadlines_get() {
  PrintDeadlines deadlines = {10000, 120000};
  if (const char* test = getenv("ZYLPRINT_TEST_DEADLINE_MS")) {
    int ms = atoi(test);
    if (ms > 0) deadlines = {ms, ms};
  }
  return deadlines;
}

// What the open deadline says when it passes: the message, and for
// zylreport's device the failed word.
char deadline_message[1024];
bool deadline_says_failed;

// The open deadline has passed: name lookups and the connections libcups
// makes on its own have no deadline of theirs, so this one bounds them all.
void open_deadline_passed(int) {
  if (deadline_says_failed) (void)!send(HELPER_STATUS_FD, &HELPER_FAILED, 1, MSG_NOSIGNAL);
  (void)!write(2, deadline_message, strlen(deadline_message));
  _exit(1);
}

// Opens the job within the connection deadline; past it the process ends
// with "no answer".
bool job_open_in_time(PrintJob* job, const std::string& dest, bool device, std::string* error) {
  snprintf(deadline_message, sizeof deadline_message, "zylprint: %s: no answer within %d ms\n",
           dest.c_str(), job->deadlines.connect_ms);
  deadline_says_failed = device;
  struct sigaction action = {};
  action.sa_handler = open_deadline_passed;
  sigaction(SIGALRM, &action, nullptr);
  itimerval timer = {{0, 0},
                     {job->deadlines.connect_ms / 1000, job->deadlines.connect_ms % 1000 * 1000}};
  setitimer(ITIMER_REAL, &timer, nullptr);
  bool opened = print_job_open(job, error);
  timer = {};
  setitimer(ITIMER_REAL, &timer, nullptr);
  return opened;
}

// Feeds the job from input to its end. False with *error set when reading or
// sending fails or a stopping signal comes.
bool job_feed(PrintJob* job, int input, std::string* error) {
  char chunk[65536];
  for (;;) {
    if (stop_signal_caught()) {
      *error = "interrupted";
      return false;
    }
    ssize_t count = read(input, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      *error = std::string("cannot read the job: ") + strerror(errno);
      return false;
    }
    if (count == 0) return true;
    if (!print_job_write(job, chunk, static_cast<size_t>(count), error)) return false;
  }
}

// Says a word to zylreport on the status socket.
void status_say(char word) {
  while (send(HELPER_STATUS_FD, &word, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
}

// True when zylreport said the job is whole before its pipe ended.
bool status_committed() {
  char word = 0;
  return recv(HELPER_STATUS_FD, &word, 1, MSG_DONTWAIT) == 1 && word == HELPER_COMMIT;
}

// Prints "zylprint: DEST: why" and gives the failing status.
int failure(const std::string& dest, const std::string& why) {
  fprintf(stderr, "zylprint: %s: %s\n", dest.c_str(), why.c_str());
  return 1;
}

// zylreport's device: ready or failed word, the job from standard input, and
// the commit word deciding whether it prints.
int device_run(const std::string& dest, const std::string& title) {
  struct stat status;
  if (fstat(HELPER_STATUS_FD, &status) != 0 || !S_ISSOCK(status.st_mode))
    return failure(dest, "no status socket on descriptor 3 (zylreport starts this mode)");
  stop_signal_install(true);
  PrintJob job = {};
  job.title = title;
  job.deadlines = deadlines_get();
  std::string error;
  if (!printer_address_parse(dest, &job.address)) {
    status_say(HELPER_FAILED);
    return failure(dest, "not a printer address");
  }
  if (!job_open_in_time(&job, dest, true, &error)) {
    status_say(HELPER_FAILED);
    return failure(dest, error);
  }
  status_say(HELPER_READY);
  if (!job_feed(&job, 0, &error)) {
    print_job_cancel(&job);
    return failure(dest, error + "; the job is cancelled");
  }
  if (!status_committed()) {
    print_job_cancel(&job);
    return failure(dest, "the job was cut short and is cancelled");
  }
  if (!print_job_commit(&job, &error)) return failure(dest, error);
  return 0;
}

// A saved job for a person: the whole file is the job.
int file_run(const std::string& dest, const char* path, std::string title) {
  stop_signal_install(false);
  int input = 0;
  if (path != nullptr) {
    input = open(path, O_RDONLY | O_CLOEXEC);
    if (input < 0) return failure(path, strerror(errno));
  }
  if (title.empty()) {
    const char* slash = path != nullptr ? strrchr(path, '/') : nullptr;
    title = path == nullptr ? "zylprint" : slash != nullptr ? slash + 1 : path;
  }
  PrintJob job = {};
  job.title = title;
  job.deadlines = deadlines_get();
  std::string error;
  if (!printer_address_parse(dest, &job.address)) return failure(dest, "not a printer address");
  if (!job_open_in_time(&job, dest, false, &error)) return failure(dest, error);
  if (!job_feed(&job, input, &error)) {
    print_job_cancel(&job);
    return failure(dest, error + "; the job is cancelled");
  }
  if (!print_job_commit(&job, &error)) return failure(dest, error);
  return 0;
}

// Prints the usage on standard error; the status of a wrong call.
int usage_error() {
  fputs(USAGE, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && strcmp(argv[1], "--help") == 0) {
    fputs(USAGE, stdout);
    return fflush(stdout) == 0 ? 0 : 1;
  }
  std::string title, device;
  int first = 1;
  while (first + 1 < argc && argv[first][0] == '-' && argv[first][1] == '-') {
    if (strcmp(argv[first], "--title") == 0)
      title = argv[first + 1];
    else if (strcmp(argv[first], HELPER_DEVICE_OPTION) == 0)
      device = argv[first + 1];
    else
      return usage_error();
    first += 2;
  }
  if (!device.empty()) return first == argc ? device_run(device, title) : usage_error();
  if (first == argc || argc - first > 2) return usage_error();
  return file_run(argv[first], first + 1 < argc ? argv[first + 1] : nullptr, title);
}
