// zylpreview: renders a PCL job as a LaserJet would print it, into PDF, PNG or
// SVG; zylreport starts it as its virtual printer (device mode).
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/helper_protocol.h"
#include "render/render_job.h"
#include "zylpreview/output_files.h"

namespace {

constexpr char HELP[] =
    "usage: zylpreview IN.prn OUT.pdf|OUT.png|OUT.svg [--dpi N]\n"
    "       zylpreview --device OUT\n"
    "\n"
    "Renders a PCL job for an HP LaserJet, such as zylreport prints, as the printer\n"
    "would print it on US Letter: a PDF holds every page; PNG and SVG write a file a\n"
    "page, OUT-1.png, OUT-2.png ..., and a job of one page is OUT itself. IN - reads\n"
    "standard input. --dpi sets the resolution of PNG pages (10 to 600, default 150).\n"
    "\n"
    "--device OUT makes zylpreview zylreport's virtual printer; zylreport starts it so\n"
    "for a device answer whose name ends in .pdf, .png or .svg. The job's PCL comes on\n"
    "standard input, and descriptor 3 is a status socket: before any page zylpreview\n"
    "sends R there once the faces are found and OUT is created, or F when it cannot\n"
    "work. It then draws every page that reaches it; a job cut short (no commit from\n"
    "zylreport) still gets the pages received, the last one as far as it came, as a\n"
    "printer prints what reached it. Ctrl-C and hang-ups from the terminal are left\n"
    "to zylreport.\n"
    "\n"
    "Exit status: 0 when the pages were written; 1 with a message on standard error\n"
    "otherwise, and then no output file of the job is left behind.\n";

constexpr size_t READ_CHUNK = 64 * 1024;
constexpr char ESC = 0x1b;

volatile sig_atomic_t interrupted = 0;

void interrupt_note(int) {
  interrupted = 1;
}

// Prints "zylpreview: " and the message; gives the failure status.
int fail(const std::string& message) {
  std::fprintf(stderr, "zylpreview: %s\n", message.c_str());
  return 1;
}

// Reads what is there, up to the buffer's size, past interruptions that are
// not a request to stop; -1 on a read error, with errno kept.
ssize_t input_read(int fd, std::vector<char>& buffer) {
  for (;;) {
    ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got >= 0 || errno != EINTR || interrupted) return got;
  }
}

// Why a job's reading ended.
enum class JobEnd { INPUT_END, READ_FAILED, RENDER_FAILED, INTERRUPTED };

// Feeds the rest of the input to the job, after the `have` bytes already in the buffer.
JobEnd job_read_all(RenderJob& job, int fd, std::vector<char>& buffer, ssize_t have) {
  for (;;) {
    if (have > 0 && !render_job_feed(job, buffer.data(), static_cast<size_t>(have)))
      return JobEnd::RENDER_FAILED;
    if (interrupted) return JobEnd::INTERRUPTED;
    have = input_read(fd, buffer);
    if (have == 0) return JobEnd::INPUT_END;
    if (have < 0) return interrupted ? JobEnd::INTERRUPTED : JobEnd::READ_FAILED;
  }
}

// The message for a failed rendering: the file's error when a write failed, else cairo's.
std::string render_failure(const OutputFiles& files, const RenderJob& job) {
  if (files.error != 0) return files.path + ": " + strerror(files.error);
  return files.path + ": " + render_job_error(job);
}

// Ends the job: the last page and the document, then the files. Gives the exit status.
int job_close(RenderJob& job, OutputFiles& files, bool empty_is_failure, const char* input) {
  if (!render_job_finish(job)) {
    std::string message = render_failure(files, job);
    output_files_abandon(files);
    return fail(message);
  }
  int pages = render_job_pages(job);
  if (!output_files_finish(files, pages)) {
    std::string message = files.path + ": " + strerror(files.error);
    output_files_abandon(files);
    return fail(message);
  }
  if (pages == 0 && empty_is_failure) return fail(std::string(input) + ": the job prints no page");
  return 0;
}

// zylpreview IN OUT: renders a saved job.
int render_file(const char* input, const char* output, double dpi) {
  RenderFormat format;
  if (!output_format_from_name(output, format))
    return fail(std::string(output) + ": not a .pdf, .png or .svg name");
  bool from_stdin = strcmp(input, "-") == 0;
  int fd = from_stdin ? 0 : open(input, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail(std::string(input) + ": " + strerror(errno));

  struct sigaction action = {};
  action.sa_handler = interrupt_note;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);

  // A PCL job begins with an escape sequence (the printer reset); anything else
  // is refused before an output file is made.
  std::vector<char> buffer(READ_CHUNK);
  ssize_t have = input_read(fd, buffer);
  if (have < 0) return fail(std::string(input) + ": " + strerror(errno));
  if (have == 0) return fail(std::string(input) + ": empty, not a PCL job");
  if (buffer[0] != ESC)
    return fail(std::string(input) + ": not a PCL job (it does not begin with an escape sequence)");

  OutputFiles files;
  files.path = output;
  files.format = format;
  if (!output_files_open(files)) return fail(files.path + ": " + strerror(files.error));
  RenderJob job;
  std::string error;
  if (!render_job_open(job, format, dpi, output_files_sink(files), error)) {
    output_files_abandon(files);
    return fail(error);
  }
  JobEnd end = job_read_all(job, fd, buffer, have);
  if (end != JobEnd::INPUT_END) {
    int read_error = errno;
    std::string message = end == JobEnd::INTERRUPTED ? "interrupted"
                          : end == JobEnd::READ_FAILED
                              ? std::string(input) + ": " + strerror(read_error)
                              : render_failure(files, job);
    output_files_abandon(files);
    return fail(message);
  }
  return job_close(job, files, true, input);
}

// Sends the ready or failed word to zylreport.
void status_send(char word) {
  while (send(HELPER_STATUS_FD, &word, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
}

// zylpreview --device OUT: zylreport's virtual printer. Every page that
// arrives is drawn, whether or not the job is committed at its end.
int render_device(const char* output) {
  signal(SIGINT, SIG_IGN);
  signal(SIGHUP, SIG_IGN);
  struct stat status_socket;
  if (fstat(HELPER_STATUS_FD, &status_socket) != 0 || !S_ISSOCK(status_socket.st_mode))
    return fail("--device: descriptor 3 is not zylreport's status socket");

  OutputFiles files;
  files.path = output;
  RenderJob job;
  std::string error;
  bool ready = output_format_from_name(output, files.format);
  if (!ready) error = files.path + ": not a .pdf, .png or .svg name";
  if (ready && !(ready = output_files_open(files)))
    error = files.path + ": " + strerror(files.error);
  if (ready && !(ready = render_job_open(job, files.format, RENDER_PNG_DPI,
                                         output_files_sink(files), error)))
    output_files_abandon(files);
  status_send(ready ? HELPER_READY : HELPER_FAILED);
  if (!ready) return fail(error);

  std::vector<char> buffer(READ_CHUNK);
  // A read error is the end of the job as much as the end of the pipe is.
  if (job_read_all(job, 0, buffer, 0) == JobEnd::RENDER_FAILED) {
    std::string message = render_failure(files, job);
    output_files_abandon(files);
    return fail(message);
  }
  return job_close(job, files, false, "standard input");
}

// The --dpi value: a whole number in range, or 0 when it is not one.
double dpi_parse(const char* text) {
  char* end = nullptr;
  long value = strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < RENDER_DPI_MIN || value > RENDER_DPI_MAX) return 0;
  return static_cast<double>(value);
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  // A file size limit gives a failed write (EFBIG), like a full disk, instead of ending the
  // program.
  signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> words(argv + 1, argv + argc);
  if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
    std::fputs(HELP, stdout);
    return 0;
  }
  if (words.size() == 2 && words[0] == HELPER_DEVICE_OPTION) return render_device(argv[2]);

  double dpi = RENDER_PNG_DPI;
  std::vector<const char*> names;
  for (size_t i = 0; i < words.size(); i++) {
    if (words[i] == "--dpi" && i + 1 < words.size()) {
      dpi = dpi_parse(words[++i].c_str());
      if (dpi == 0) return fail("--dpi takes a whole number from 10 to 600");
    } else {
      names.push_back(argv[i + 1]);
    }
  }
  if (names.size() != 2) {
    std::fputs(HELP, stderr);
    return 1;
  }
  return render_file(names[0], names[1], dpi);
}
