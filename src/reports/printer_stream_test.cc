#include "reports/printer_stream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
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
  printer_put_string("9:05a");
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

// A write that fills the buffer exactly, and a number that crosses its end,
// send whole buffers and keep every byte in order.
TEST(PrinterStream, WritesThatReachTheBufferEnd) {
  PrinterCapture capture;
  std::string job(PRINTER_BUFFER_SIZE - 5, 'x');
  printer_write(job.data(), job.size());
  printer_write("12345", 5);
  EXPECT_EQ(capture.device_bytes().size(), PRINTER_BUFFER_SIZE);
  std::string tail(PRINTER_BUFFER_SIZE - 3, 'y');
  printer_write(tail.data(), tail.size());
  printer_put_number(-123456, 9);
  EXPECT_EQ(capture.device_bytes().size(), 2 * PRINTER_BUFFER_SIZE);
  EXPECT_EQ(capture.finish(), job + "12345" + tail + "  -123456");
}

// A text stops at its NUL or at the limit, and a field without a NUL is not read past it.
TEST(PrinterStream, TextStopsAtItsNulOrItsLimit) {
  char field[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};  // no NUL
  struct {
    const char* text;
    size_t limit;
    const char* expected;
  } cases[] = {{"Dentist", 34, "Dentist"}, {"Dentist", 4, "Dent"}, {"", 21, ""},
               {"Budget", 0, ""},          {field, 8, "ABCDEFGH"}, {field, 3, "ABC"}};
  for (const auto& c : cases) {
    PrinterCapture capture;
    printer_put_text(c.text, c.limit);
    EXPECT_EQ(capture.finish(), c.expected) << c.limit;
  }
}

// The numbers come out as printf's "%*d" and "%0*d" make them, at every edge.
TEST(PrinterStream, NumbersAsPrintfWritesThem) {
  const int values[] = {0,         1,          -1,      5,        -5,       9,        10,
                        -10,       59,         99,      100,      999,      1000,     2400,
                        3146,      9999,       10000,   -32768,   32767,    65535,    99999,
                        100000,    999999,     1000000, 9999999,  10000000, 99999999, 100000000,
                        999999999, 1000000000, INT_MAX, -INT_MAX, INT_MIN};
  const int widths[] = {0, 1, 2, 3, 5, 11, 14};
  for (int value : values) {
    for (int width : widths) {
      for (char pad : {' ', '0'}) {
        char expected[32];
        snprintf(expected, sizeof expected, pad == '0' ? "%0*d" : "%*d", width, value);
        PrinterCapture capture;
        printer_put_number(value, width, pad);
        EXPECT_EQ(capture.finish(), expected)
            << value << " width " << width << " pad '" << pad << "'";
      }
    }
  }
}

TEST(PrinterStream, NumberEdgesWrittenOut) {
  struct {
    int value, width;
    char pad;
    const char* expected;
  } cases[] = {{0, 0, ' ', "0"},
               {7, 2, ' ', " 7"},
               {5, 2, '0', "05"},
               {0, 2, '0', "00"},
               {-5, 5, '0', "-0005"},
               {-5, 5, ' ', "   -5"},
               {255, 2, '0', "255"},
               {-2147483647 - 1, 0, ' ', "-2147483648"},
               {2147483647, 0, ' ', "2147483647"}};
  for (const auto& c : cases) {
    PrinterCapture capture;
    printer_put_number(c.value, c.width, c.pad);
    EXPECT_EQ(capture.finish(), c.expected) << c.value;
  }
}

TEST(PrinterStream, FullDeviceEndsTheProgram) {
  test_console_reset();
  FullDevicePrinter printer;
  printer_put_string("E");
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
  printer_put_string("\033E partial page");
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

// A write cut short while a signal is pending ends the job there: the stream
// keeps the rest of its buffer, and the ending's flush delivers it in order.
TEST(PrinterStream, ShortWriteWithASignalPendingEndsTheJobAndKeepsTheRest) {
  test_console_reset();
  PrinterCapture capture;
  std::string job(PRINTER_BUFFER_SIZE, 'x');
  for (size_t i = 0; i < job.size(); i++) job[i] = static_cast<char>('a' + i % 26);
  deliver_signal(PendingSignal::HANGUP);
  fault_arm_limit(FaultCall::WRITE, 1000);
  Ending ending = run_until_ending([&] { printer_write(job.data(), job.size()); });
  fault_reset();
  signals_reset();
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.message, "Program terminated by signal SIGHUP");
  EXPECT_FALSE(printer_is_open());
  EXPECT_EQ(capture.device_bytes(), job);
}

// A signal while the printer has stopped taking data ends the program at once:
// the ending's flush takes what the device takes and closes it.
TEST(PrinterStream, SignalEndingOnAStalledPrinterDoesNotWait) {
  test_console_reset();
  StalledPrinter printer;
  printer_put_string("\033E partial page");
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
  printer_put_string("\033E partial page");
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
