// The print job's questions, the opening of the device and the pause line.
#include "driver/print_job.h"

#include "console/ending.h"
#include "console/format.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "driver/answers.h"
#include "driver/question.h"
#include "platform/output_device.h"
#include "reports/pcl.h"
#include "reports/printer_stream.h"

char device_name[DEVICE_NAME_SIZE];
bool device_typed;
char job_title[JOB_TITLE_SIZE];

void print_job_reset() {
  device_name[0] = '\0';
  device_typed = false;
  job_title[0] = '\0';
}

void ask_device() {
  con_printf("Enter device to send printout: ");
  buf_printf(device_name, "LPT1");
  PathAnswer answer = prompt_answer_path(device_name, DEVICE_NAME_SIZE - 1, 23,
                                         ALLOW_LETTERS | ALLOW_DIGITS | ALLOW_OTHER | FOLD_UPPER);
  device_typed = answer == PathAnswer::TYPED;
  // A word too long for any path leaves no name, which no device answers to.
  if (answer == PathAnswer::TOO_LONG) device_name[0] = '\0';
}

int ask_copies() {
  return ask_number("Enter number of copies to print: ", 3, "1", Refill::DEFAULT, 1, 999);
}

void open_printer() {
  int fd = output_device_open(device_name, device_typed, job_title);
  if (fd < 0) {
    // An open that a signal cut short (a pipe with no reader yet) ends as that signal.
    check_interrupt();
    fatal_error("Error writing to device\n");
  }
  printer_attach(fd);
  pcl_reset();
}

void wait_key_or_abort() {
  ScreenState saved;
  save_screen_state(&saved);
  set_window(22, 1, 40, 39);
  set_attribute(ATTR_PAUSE);
  clear_window();
  con_printf("Hit any key to continue, ESC to abort");
  if (get_key() == 27) abort_by_user();
  clear_window();
  restore_screen_state(&saved);
}
