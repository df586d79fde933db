// The helper device with the real zylpreview, which the build puts beside the
// test program as it puts it beside zylreport.
#include "platform/helper_device.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/device_write.h"
#include "platform/signals.h"
#include "testing/data_dir.h"
#include "testing/program_run.h"

namespace {

const std::string kJob =
    "\x1b"
    "E\x1b"
    "EFirst page\f\x1b"
    "ESecond page";

class HelperDevice : public ::testing::Test {
 protected:
  void TearDown() override {
    helper_device_reset();
    signals_reset();
  }
};

void send_job(int fd, const std::string& bytes) {
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// The page count pdfinfo reads from a file, or -1 when it reads no PDF there.
int pdf_pages(const std::string& file) {
  ProgramResult info = run_program("/usr/bin/pdfinfo", {file});
  size_t at = info.output.find("Pages:");
  if (info.status != 0 || at == std::string::npos) return -1;
  return std::stoi(info.output.substr(at + 6));
}

TEST_F(HelperDevice, CommittedJobIsWholeWhenTheHelperHasExited) {
  DataDir dir;
  int fd = helper_device_open("zylpreview", "job.pdf");
  ASSERT_GE(fd, 3);
  EXPECT_TRUE(helper_device_is(fd));
  struct stat pipe_status;
  ASSERT_EQ(fstat(fd, &pipe_status), 0);
  EXPECT_TRUE(S_ISFIFO(pipe_status.st_mode));
  send_job(fd, kJob + "\f");
  EXPECT_EQ(device_finish(fd), DEVICE_WRITE_DONE);
  EXPECT_FALSE(helper_device_is(fd));
  // No wait here: the commit returned after the helper's exit.
  EXPECT_EQ(pdf_pages("job.pdf"), 2);
}

TEST_F(HelperDevice, AbandonedJobKeepsThePagesReceived) {
  DataDir dir;
  int fd = helper_device_open("zylpreview", "cut.pdf");
  ASSERT_GE(fd, 3);
  send_job(fd, kJob);  // no form feed: the second page is cut short
  device_close(fd);
  EXPECT_EQ(pdf_pages("cut.pdf"), 2);
}

TEST_F(HelperDevice, HelperThatFailsAtTheEndIsAFailedJob) {
  DataDir dir;
  // Every file the helper writes may hold 2000 bytes: the PDF's pages do not fit.
  struct rlimit saved, small = {2000, RLIM_INFINITY};
  getrlimit(RLIMIT_FSIZE, &saved);
  small.rlim_max = saved.rlim_max;
  setrlimit(RLIMIT_FSIZE, &small);
  int fd = helper_device_open("zylpreview", "big.pdf");
  setrlimit(RLIMIT_FSIZE, &saved);
  ASSERT_GE(fd, 3);
  send_job(fd, kJob + "\f");
  EXPECT_EQ(device_finish(fd), DEVICE_WRITE_FAILED);
  EXPECT_FALSE(std::filesystem::exists("big.pdf"));
}

TEST_F(HelperDevice, HelperThatCannotWorkOrIsMissingGivesNoDevice) {
  DataDir dir;
  EXPECT_EQ(helper_device_open("zylpreview", "no/such/folder/x.pdf"), -1);
  EXPECT_EQ(helper_device_open("zylpreview", "not-a-picture.txt"), -1);
  EXPECT_EQ(helper_device_open("zylnothing", "x.pdf"), -1);
  EXPECT_FALSE(helper_device_is(-1));
  EXPECT_TRUE(std::filesystem::is_empty("."));
  // Nothing is left running: every helper started was waited for.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

}  // namespace
