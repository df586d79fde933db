// The single ending path: the message on a freshly reset screen, the exit
// hooks, status 1. An ending reached while another is under way only exits, so
// that the first message stays on the screen.
#include "console/ending.h"

#include <cstdarg>

#include "console/format.h"
#include "console/screen.h"
#include "platform/process_end.h"
#include "platform/signals.h"

void fatal_printf(const char* format, ...) {
  if (!process_ending()) {
    screen_reset();
    va_list args;
    va_start(args, format);
    format_output(put_char, format, args);
    va_end(args);
  }
  process_end(1);
}

void fatal_error(const char* message) {
  fatal_printf("%s\n", message);
}

void abort_by_user() {
  fatal_error("Program terminated by user");
}

void check_interrupt() {
  switch (signal_pending()) {
    case PendingSignal::NONE:
      return;
    case PendingSignal::INTERRUPT:
      abort_by_user();
    case PendingSignal::TERMINATE:
      fatal_error("Program terminated by signal SIGTERM");
    case PendingSignal::HANGUP:
      fatal_error("Program terminated by signal SIGHUP");
  }
}
