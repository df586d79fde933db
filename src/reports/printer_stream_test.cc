#include "reports/printer_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "console/ending.h"
#include "platform/device_write.h"
#include "platform/fault_injection.h"
#include "testing/ending_catcher.h"
#include "testing/printer_capture.h"
#include "testing/test_console.h"

namespace {

TEST(PrinterStream, BytesReachTheDeviceUnchanged) {
  PrinterCapture capture;
  printer_put('\x1b');
  printer_write("E\r\n", 3);
  printer_printf("%d:%02d%c", 9, 5, 'a');
  printer_put('\f');
  EXPECT_TRUE(printer_is_open());
  EXPECT_EQ(capture.finish(), "\033E\r\n9:05a\f");
  EXPECT_FALSE(printer_is_open());
}

// The device sees one write of the whole buffer when it fills, and the rest at the close.
TEST(PrinterStream, WritesOnlyFullBuffersUntilTheClose) {
  PrinterCapture capture;
  std::string job(PRINTER_BUFFER_SIZE + 10, 'x');
  job[PRINTER_BUFFER_SIZE - 1] = 'y';
  printer_write(job.data(), PRINTER_BUFFER_SIZE - 1);
  EXPECT_EQ(capture.device_bytes().size(), 0u);
  printer_put('y');
  EXPECT_EQ(capture.device_bytes().size(), PRINTER_BUFFER_SIZE);
  printer_write(job.data() + PRINTER_BUFFER_SIZE, 10);
  EXPECT_EQ(capture.device_bytes().size(), PRINTER_BUFFER_SIZE);
  EXPECT_EQ(capture.finish(), job);
}

TEST(PrinterStream, FormattedTextIsCutAtItsLimit) {
  PrinterCapture capture;
  std::string long_text(PRINTER_FORMAT_MAX + 40, 'z');
  printer_printf("%s", long_text.c_str());
  EXPECT_EQ(capture.finish(), long_text.substr(0, PRINTER_FORMAT_MAX));
}

TEST(PrinterStream, FullDeviceEndsTheProgram) {
  test_console_reset();
  printer_attach_full_device();
  printer_printf("\033E");
  Ending ending = run_until_ending([] { printer_close(); });
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(ending.message, "Error writing to device");
  EXPECT_FALSE(printer_is_open());
}

// A write failure in the middle of a job ends it as soon as the buffer fills.
TEST(PrinterStream, BrokenPipeEndsTheProgramWhenTheBufferFills) {
  test_console_reset();
  BrokenPipePrinter printer;
  std::string page(PRINTER_BUFFER_SIZE, 'p');
  Ending ending = run_until_ending([&] { printer_write(page.data(), page.size()); });
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.message, "Error writing to device");
  EXPECT_FALSE(printer_is_open());
}

// Any other ending still delivers what the buffer holds, and closes the device.
TEST(PrinterStream, OtherEndingFlushesTheBuffer) {
  test_console_reset();
  PrinterCapture capture;
  printer_printf("\033E partial page");
  Ending ending = run_until_ending([] { fatal_error("ERROR: invalid day record"); });
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.message, "ERROR: invalid day record");
  EXPECT_EQ(capture.device_bytes(), "\033E partial page");
  EXPECT_FALSE(printer_is_open());
}

// A device that takes fewer bytes than asked: the stream goes on until every byte is out.
TEST(PrinterStream, ShortWritesAreContinued) {
  PrinterCapture capture;
  fault_arm_limit(FaultCall::WRITE, 1000, FAULT_ALWAYS);
  std::string job(2 * PRINTER_BUFFER_SIZE + 17, 'x');
  for (size_t i = 0; i < job.size(); i++) job[i] = static_cast<char>('a' + i % 26);
  printer_write(job.data(), job.size());
  std::string received = capture.finish();
  fault_reset();
  EXPECT_EQ(received, job);
}

// A signal while the printer has stopped taking data ends the program at once:
// the ending's flush takes what the device takes and closes it.
TEST(PrinterStream, SignalEndingOnAStalledPrinterDoesNotWait) {
  test_console_reset();
  StalledPrinter printer;
  printer_printf("\033E partial page");
  deliver_signal(PendingSignal::TERMINATE);
  Ending ending = run_until_ending([] { check_interrupt(); });
  signals_reset();
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.message, "Program terminated by signal SIGTERM");
  EXPECT_FALSE(printer_is_open());
  EXPECT_EQ(printer.received(), 0u);
}

int waited_ms = 0;

// The flush's wait in the next test: no time really passes.
int pretend_wait(int, int timeout_ms, bool) {
  waited_ms += timeout_ms;
  return timeout_ms;
}

// Any other ending waits for a stalled printer only as long as the stall time.
TEST(PrinterStream, OtherEndingGivesUpOnAStalledPrinter) {
  test_console_reset();
  StalledPrinter printer;
  printer_printf("\033E partial page");
  waited_ms = 0;
  device_wait_seam_set(pretend_wait);
  Ending ending = run_until_ending([] { fatal_error("ERROR: invalid day record"); });
  device_wait_seam_set(nullptr);
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.message, "ERROR: invalid day record");
  EXPECT_GE(waited_ms, DEVICE_STALL_MS);
  EXPECT_FALSE(printer_is_open());
  EXPECT_EQ(printer.received(), 0u);
}

}  // namespace
