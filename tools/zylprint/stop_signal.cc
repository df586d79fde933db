// The stop flag and its handler.
#include "zylprint/stop_signal.h"

#include <signal.h>

#include <initializer_list>

namespace {

volatile sig_atomic_t caught = 0;

// Notes the signal; the job's loops look at the flag.
void note_signal(int) {
  caught = 1;
}

// Installs a disposition without SA_RESTART.
void set_disposition(int number, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
}

}  // namespace

void stop_signal_install(bool terminal_signals_ignored) {
  set_disposition(SIGTERM, note_signal);
  set_disposition(SIGPIPE, SIG_IGN);
  for (int number : {SIGINT, SIGHUP})
    set_disposition(number, terminal_signals_ignored ? SIG_IGN : note_signal);
  if (terminal_signals_ignored) set_disposition(SIGQUIT, SIG_IGN);
}

bool stop_signal_caught() {
  return caught != 0;
}
