// A real signal, raised at the test process with the program's handlers installed.
#include <signal.h>

#include "platform/signals.h"
#include "testing/test_console.h"

void deliver_signal(PendingSignal kind) {
  int number = kind == PendingSignal::INTERRUPT   ? SIGINT
               : kind == PendingSignal::TERMINATE ? SIGTERM
                                                  : SIGHUP;
  signals_install();
  raise(number);
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  signal(SIGHUP, SIG_DFL);
}
