// Jobs through Wine's spooler on a printer of the test's own, made the default
// printer that LPT1 with no port prints on: nothing reaches the printer before
// the job's finish, the whole job after it, and nothing at all when the job
// ends another way. (Wine's spooler does not reliably open by its name a
// printer added a moment before, so the printer is reached as the default.)
#include "platform/printer_job_windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/device_write.h"
#include "platform/output_device.h"
#include "testing/data_dir.h"
#include "testing/test_printer_windows.h"

namespace {

constexpr char kJob[] = "\033E\033&l1O Page\f";

class SpoolerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!running_under_wine()) GTEST_SKIP() << "a test printer would be one of this machine's";
  }
  // Writes the job to the device and gives what the printer had printed by then.
  std::string write_job(int fd, const TestPrinter& printer) {
    size_t written = 0;
    EXPECT_EQ(device_write_all(fd, kJob, sizeof kJob - 1, &written), DEVICE_WRITE_DONE);
    return printer.printed();
  }
  DataDir dir_;
};

// One test alone makes a default printer, so that tests running at once
// never print on each other's.
TEST_F(SpoolerTest, Lpt1WithNoPortPrintsWholeJobsOnlyOnTheDefaultPrinter) {
  TestPrinter printer("Zyl Default", "default.prn", true);
  ASSERT_TRUE(printer.available());
  _putenv("ZYLREPORT_LPT1=");
  int fd = output_device_open("LPT1", true);
  ASSERT_GE(fd, 0);
  write_job(fd, printer);
  device_close(fd);  // an ending that is not the job's finish
  EXPECT_EQ(printer.printed(), "");

  fd = output_device_open("PRN", true);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(write_job(fd, printer), "");
  EXPECT_EQ(device_finish(fd), DEVICE_WRITE_DONE);
  EXPECT_EQ(printer.printed(), kJob);
}

TEST_F(SpoolerTest, AnUnknownPrinterOpensNothing) {
  EXPECT_EQ(output_device_open("printer:No Such Printer", false), -1);
}

}  // namespace
