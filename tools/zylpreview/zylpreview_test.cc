// zylpreview as a user runs it on saved jobs: the files it writes, read back
// with poppler's tools and the PNG header, and its refusals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/helper_protocol.h"
#include "testing/data_dir.h"
#include "testing/pdf_info.h"
#include "testing/program_run.h"

namespace {

const std::string kPreview = ZYL_BINARY_DIR "/zylpreview";
const std::string kReport = ZYL_BINARY_DIR "/zylreport";

constexpr char kOffice[] =
    "appt 3/1/1990 9:30 10:00 Dentist\n"
    "preset weekday=2 9:00 9:30 Staff meeting\n";

// A job saved by zylreport from its answers, in the current folder.
void save_job(const std::vector<std::string>& answers) {
  ProgramResult run = run_program(kReport, answers);
  ASSERT_EQ(run.status, 1) << run.error;
}

void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

bool exists(const std::string& name) {
  return std::filesystem::exists(name);
}

// The width and height a PNG file's header gives, or {0, 0} when it is no PNG.
std::pair<int, int> png_size(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  if (std::string(reinterpret_cast<char*>(header) + 1, 3) != "PNG") return {0, 0};
  auto be32 = [&](int at) {
    return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
  };
  return {be32(16), be32(20)};
}

TEST(Zylpreview, TwelveMonthsAsOnePdf) {
  DataDir dir(kOffice);
  save_job({"3", "year.prn", "1", "1", "1990", "12", "Y"});
  ProgramResult run = run_program(kPreview, {"year.prn", "year.pdf"});
  EXPECT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(pdfinfo_line("year.pdf", "Pages:"), "Pages:           12");
  EXPECT_EQ(pdfinfo_line("year.pdf", "Page size:"), "Page size:       792 x 612 pts (letter)");
}

TEST(Zylpreview, PngAndSvgPagesAndTheOnePageJob) {
  DataDir dir(kOffice);
  save_job({"1", "two.prn", "1", "8", "18", "3/1/1990", "2", "Y"});
  save_job({"2", "week.prn", "1", "8", "18", "3/1/1990", "1", "Y"});
  ASSERT_EQ(run_program(kPreview, {"two.prn", "two.png"}).status, 0);
  EXPECT_EQ(png_size("two-1.png"), std::make_pair(1275, 1650));
  EXPECT_EQ(png_size("two-2.png"), std::make_pair(1275, 1650));
  EXPECT_FALSE(exists("two.png"));

  ASSERT_EQ(run_program(kPreview, {"week.prn", "Week.PNG", "--dpi", "300"}).status, 0);
  EXPECT_EQ(png_size("Week.PNG"), std::make_pair(3300, 2550));
  EXPECT_FALSE(exists("Week-1.PNG"));

  ASSERT_EQ(run_program(kPreview, {"two.prn", "two.svg"}).status, 0);
  std::ifstream svg("two-2.svg");
  std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("width=\"612pt\" height=\"792pt\""), std::string::npos)
      << text.substr(0, 300);
  EXPECT_TRUE(exists("two-1.svg"));
}

TEST(Zylpreview, StandardInputAndATrailingPageWithoutMarks) {
  DataDir dir;
  ProgramOptions options;
  // The second page holds only a cursor move and blanks: it is not written.
  options.input =
      "\x1b"
      "EFirst page\f\x1b*p100Y   ";
  ProgramResult run = run_program(kPreview, {"-", "out.png"}, options);
  EXPECT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(png_size("out.png"), std::make_pair(1275, 1650));
  EXPECT_FALSE(exists("out-1.png"));
  EXPECT_FALSE(exists("out-2.png"));
}

TEST(Zylpreview, RefusalsLeaveNoOutput) {
  DataDir dir;
  write_file("text.prn", "Dear printer,\n");
  write_file("empty.prn", "");
  write_file("blank.prn",
             "\x1b"
             "E\x1b"
             "E");
  write_file("good.prn",
             "\x1b"
             "EText");
  struct Case {
    std::vector<std::string> words;
    std::string message;
    std::string output;  // the file that must not be left
  };
  const Case cases[] = {
      {{"missing.prn", "out.pdf"},
       "zylpreview: missing.prn: No such file or directory\n",
       "out.pdf"},
      {{"good.prn", "no/such/folder/out.pdf"},
       "zylpreview: no/such/folder/out.pdf: No such file or directory\n",
       ""},
      {{"good.prn", "out.txt"}, "zylpreview: out.txt: not a .pdf, .png or .svg name\n", "out.txt"},
      {{"good.prn", "out.pdfx"},
       "zylpreview: out.pdfx: not a .pdf, .png or .svg name\n",
       "out.pdfx"},
      {{"text.prn", "out.pdf"},
       "zylpreview: text.prn: not a PCL job (it does not begin with an escape sequence)\n",
       "out.pdf"},
      {{"empty.prn", "out.pdf"}, "zylpreview: empty.prn: empty, not a PCL job\n", "out.pdf"},
      {{"blank.prn", "out.png"}, "zylpreview: blank.prn: the job prints no page\n", "out-1.png"},
      {{"good.prn", "out.png", "--dpi", "2000"},
       "zylpreview: --dpi takes a whole number from 10 to 600\n",
       "out.png"},
  };
  for (const Case& c : cases) {
    ProgramResult run = run_program(kPreview, c.words);
    EXPECT_EQ(run.status, 1) << c.words[0];
    EXPECT_EQ(run.error, c.message);
    if (!c.output.empty()) {
      EXPECT_FALSE(exists(c.output)) << c.output;
    }
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"blank.prn", "empty.prn", "good.prn", "text.prn"}));
}

TEST(Zylpreview, FullDiskRemovesThePartialFiles) {
  DataDir dir(kOffice);
  save_job({"3", "year.prn", "1", "1", "1990", "12", "Y"});
  save_job({"1", "day.prn", "1", "8", "18", "3/1/1990", "1", "Y"});
  // A page of one letter (a PNG of about 10 KB), then a Daily page (about 35 KB).
  write_file("mixed.prn",
             "\x1b"
             "EA\f" +
                 dir.read("day.prn"));
  // A file size limit stands in for a full disk: a write past it fails.
  ProgramOptions options;
  options.file_size_limit = 20000;
  ProgramResult run = run_program(kPreview, {"year.prn", "year.pdf"}, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.error, "zylpreview: year.pdf: File too large\n");
  EXPECT_FALSE(exists("year.pdf"));
  // The first page's file was whole, but the job's files go together.
  run = run_program(kPreview, {"mixed.prn", "mixed.png"}, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.error, "zylpreview: mixed.png: File too large\n");
  EXPECT_FALSE(exists("mixed-1.png"));
  EXPECT_FALSE(exists("mixed-2.png"));
  EXPECT_FALSE(exists("mixed.png"));
}

// zylpreview started as zylreport starts its device: the PCL pipe on its
// standard input and the status socket on descriptor 3.
struct Device {
  pid_t pid = -1;
  int pcl = -1;     // the pipe's write end
  int status = -1;  // zylreport's end of the socket

  explicit Device(const std::string& output) {
    int pipe_ends[2], sockets[2];
    // Close-on-exec, so that the helper holds only the ends it is given.
    if (pipe2(pipe_ends, O_CLOEXEC) != 0 ||
        socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
      abort();
    pid = fork();
    if (pid == 0) {
      dup2(pipe_ends[0], 0);
      dup2(sockets[1], HELPER_STATUS_FD);
      execl(kPreview.c_str(), kPreview.c_str(), HELPER_DEVICE_OPTION, output.c_str(), nullptr);
      _exit(127);
    }
    close(pipe_ends[0]);
    close(sockets[1]);
    pcl = pipe_ends[1];
    status = sockets[0];
  }

  // The helper's first word, or 0 when none comes before the deadline.
  char word() {
    pollfd ready = {status, POLLIN, 0};
    char word = 0;
    if (poll(&ready, 1, HELPER_READY_DEADLINE_MS) == 1 && read(status, &word, 1) != 1) word = 0;
    return word;
  }

  void send(const std::string& bytes) {
    ASSERT_EQ(write(pcl, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Closes the pipe, after the commit word when `commit`; gives the exit status.
  int close_job(bool commit) {
    if (commit) {
      EXPECT_EQ(write(status, &HELPER_COMMIT, 1), 1);
    }
    close(pcl);
    int result = 0;
    waitpid(pid, &result, 0);
    close(status);
    return WIFEXITED(result) ? WEXITSTATUS(result) : 128 + WTERMSIG(result);
  }
};

TEST(ZylpreviewDevice, ReadyThenTheCommittedJob) {
  DataDir dir(kOffice);
  save_job({"1", "days.prn", "1", "8", "18", "3/1/1990", "2", "Y"});
  Device device("days.pdf");
  ASSERT_EQ(device.word(), HELPER_READY);
  // Ctrl-C on the terminal reaches the helper too; zylreport decides the ending.
  kill(device.pid, SIGINT);
  kill(device.pid, SIGHUP);
  device.send(dir.read("days.prn"));
  EXPECT_EQ(device.close_job(true), 0);
  EXPECT_EQ(pdfinfo_line("days.pdf", "Pages:"), "Pages:           2");
}

TEST(ZylpreviewDevice, JobCutShortKeepsThePagesReceived) {
  DataDir dir;
  Device device("cut.pdf");
  ASSERT_EQ(device.word(), HELPER_READY);
  device.send(
      "\x1b"
      "E\x1b"
      "EFirst\f\x1b"
      "ESecond, half");
  EXPECT_EQ(device.close_job(false), 0);
  EXPECT_EQ(pdfinfo_line("cut.pdf", "Pages:"), "Pages:           2");
  ProgramResult text = run_program("/usr/bin/pdftotext", {"cut.pdf", "-"});
  EXPECT_NE(text.output.find("Second, half"), std::string::npos) << text.output;
}

TEST(ZylpreviewDevice, OutputThatCannotBeMadeFailsBeforeAnyPage) {
  DataDir dir;
  for (const char* output : {"no/such/folder/out.pdf", "out.txt"}) {
    Device device(output);
    EXPECT_EQ(device.word(), HELPER_FAILED) << output;
    EXPECT_EQ(device.close_job(false), 1) << output;
  }
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

// With fontconfig set up to know only Nimbus Sans, it gives that face for
// Nimbus Mono PS too: a substitute, which is refused.
TEST(Zylpreview, SubstituteFaceIsRefused) {
  DataDir dir;
  ProgramResult match = run_program("/usr/bin/fc-match", {"-f", "%{file}", "Nimbus Sans"});
  ASSERT_EQ(match.status, 0);
  std::filesystem::create_directory("fonts");
  std::filesystem::create_symlink(match.output, "fonts/sans.otf");
  write_file("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + dir.path() +
                               "/fonts</dir><cachedir>" + dir.path() +
                               "/cache</cachedir></fontconfig>\n");
  write_file("job.prn",
             "\x1b"
             "EText");
  ProgramOptions options;
  options.environment = {"FONTCONFIG_FILE=" + dir.path() + "/fonts.conf"};
  ProgramResult run = run_program(kPreview, {"job.prn", "job.pdf"}, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.error,
            "zylpreview: fontconfig has no Nimbus Mono PS (fonts-urw-base35); another face would "
            "change the pages\n");
  EXPECT_FALSE(exists("job.pdf"));
}

TEST(Zylpreview, HelpDescribesTheDeviceMode) {
  ProgramResult run = run_program(kPreview, {"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("--device OUT"), std::string::npos);
  EXPECT_NE(run.output.find("descriptor 3"), std::string::npos);
}

}  // namespace
