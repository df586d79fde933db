/*
 * Checks the steps of a print job one at a time: the device and copies questions, the opening of
 * the device and the pause line. ask_device leaves its answer in the globals device_name and
 * device_typed, and open_printer reads them, so a test asks before it opens. A failed open or ESC
 * ends the program instead of returning, so those calls run inside run_until_ending.
 */
#include "driver/print_job.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "console/keyboard.h"
#include "console/screen.h"
#include "reports/printer_stream.h"
#include "testing/data_dir.h"
#include "testing/dialog_fixture.h"
#include "testing/ending_catcher.h"
#include "testing/script_words.h"
#include "testing/test_console.h"

namespace {

using PrintJobTest = DialogTest;

TEST_F(PrintJobTest, DeviceDefaultsToLpt1AndTypedNamesAreFolded) {
  push_keys({KEY_ENTER});
  ask_device();
  EXPECT_STREQ(device_name, "LPT1");
  EXPECT_EQ(screen_row(0), "Enter device to send printout: LPT1");
  push_typed("lpt2\r");
  // LPT1 is written back before each question, so the typing starts from the default and not from
  // the previous answer.
  ask_device();
  EXPECT_STREQ(device_name, "LPT2");
  EXPECT_TRUE(device_typed);
  EXPECT_EQ(screen_row(1), "Enter device to send printout: LPT2");
  // A command-line answer keeps its case.
  script_words({"out.prn"});
  ask_device();
  EXPECT_STREQ(device_name, "out.prn");
  EXPECT_FALSE(device_typed);
}

// A typed answer, folded to upper case, still finds a file whose name differs in case.
TEST_F(PrintJobTest, TypedDeviceFindsAFileAsDosWould) {
  DataDir dir;
  // The relative name lands in the data folder because dir was set up first.
  FILE* file = fopen("Notes.txt", "w");
  ASSERT_NE(file, nullptr);
  fputs("mine", file);
  fclose(file);
  push_typed("notes.txt\r");
  ask_device();
  open_printer();
  printer_close();
  // The old text is gone, so the job replaced this very file; had NOTES.TXT not been matched to
  // it, it would still read mine.
  EXPECT_EQ(dir.read("Notes.txt"), "\033E");
}

TEST_F(PrintJobTest, DeviceWordMayBeALongPathButNotLongerThan4095Bytes) {
  // With its terminator this fills device_name exactly, so one more p is too long.
  std::string path(DEVICE_NAME_SIZE - 1, 'p');
  script_words({path, path + "p"});
  ask_device();
  EXPECT_EQ(std::string(device_name), path);
  // Too long for any path: no device is named, and the open fails.
  ask_device();
  EXPECT_STREQ(device_name, "");
  Ending ending = run_until_ending([] { open_printer(); });
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.screen, "Error writing to device\n\n");
  EXPECT_FALSE(printer_is_open());
}

TEST_F(PrintJobTest, CopiesFromOneTo999) {
  script_words({"0", "-1", "1000", "", "7x"});
  // The first four words are refused; 7x fits the three-character field and is read up to the x.
  EXPECT_EQ(ask_copies(), 7);
  EXPECT_EQ(screen_row(0), "Enter number of copies to print: 0");
  EXPECT_EQ(screen_row(4), "Enter number of copies to print: 7x");
  script_words({"999"});
  EXPECT_EQ(ask_copies(), 999);
}

TEST_F(PrintJobTest, OpenPrinterSendsTheReset) {
  DataDir dir;
  script_words({"job.prn"});
  ask_device();
  open_printer();
  EXPECT_TRUE(printer_is_open());
  printer_close();
  EXPECT_EQ(dir.read("job.prn"), "\033E");
}

TEST_F(PrintJobTest, SignalThatCutTheOpenShortEndsAsThatSignal) {
  // A device open that blocks (a pipe with no reader) fails when a signal
  // arrives; the signal then ends the program, not the failed open.
  const struct {
    PendingSignal kind;
    const char* message;
  } cases[] = {
      {PendingSignal::INTERRUPT, "Program terminated by user"},
      {PendingSignal::TERMINATE, "Program terminated by signal SIGTERM"},
  };
  DataDir dir;
  for (const auto& c : cases) {
    test_console_reset();
    // The missing folder makes the open fail at once, in place of a blocked open cut short.
    script_words({"nowhere/out.prn"});
    ask_device();
    // Already pending when the open fails, so check_interrupt ends the program before fatal_error
    // can.
    deliver_signal(c.kind);
    Ending ending = run_until_ending([] { open_printer(); });
    EXPECT_TRUE(ending.ended) << c.message;
    EXPECT_EQ(ending.status, 1) << c.message;
    EXPECT_EQ(ending.screen, std::string(c.message) + "\n\n") << c.message;
    EXPECT_FALSE(printer_is_open()) << c.message;
  }
  signals_reset();
}

TEST_F(PrintJobTest, PauseLineIsClearedAndTheScreenStateRestored) {
  set_window(3, 19, 4, 72);
  set_cursor(5, 7);
  ScreenState before = screen_state;
  // If KEY_DOWN ended this wait, x would be left over to answer the second one ahead of ESC.
  push_keys({KEY_DOWN, 'x'});
  wait_key_or_abort();
  EXPECT_EQ(0, memcmp(&before, &screen_state, sizeof before));
  EXPECT_EQ(screen_row(22), "");
  // The line covers columns 40 to 78. It is cleared before the saved state returns, so its 39
  // cells are blank but keep the pause attribute.
  EXPECT_EQ(screen_attributes(22), std::string(40, '.') + std::string(39, 'P') + ".");
  push_keys({KEY_ESC});
  Ending ending = run_until_ending([] { wait_key_or_abort(); });
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.message, "Program terminated by user");
}

}  // namespace
