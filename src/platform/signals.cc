// Flag-only handlers for the signals that end the program.
#include "platform/signals.h"

#include <signal.h>

namespace {

volatile sig_atomic_t pending = 0;  // a PendingSignal
volatile sig_atomic_t count = 0;

// Counts the signal and notes it unless an earlier one is already waiting.
void note_signal(int number) {
  count = count + 1;
  if (pending != 0) return;
  pending = static_cast<sig_atomic_t>(number == SIGINT    ? PendingSignal::INTERRUPT
                                      : number == SIGTERM ? PendingSignal::TERMINATE
                                                          : PendingSignal::HANGUP);
}

}  // namespace

void signals_install() {
  struct sigaction action = {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: blocked reads and writes return EINTR
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

PendingSignal signal_pending() {
  return static_cast<PendingSignal>(pending);
}

unsigned signal_count() {
  return static_cast<unsigned>(count);
}

void signals_reset() {
  pending = 0;
  count = 0;
}
