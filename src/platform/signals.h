// The signals that end the program (SIGINT, SIGTERM, SIGHUP; on Windows the
// console's control events that stand for them, signals_windows.h): their
// handlers only note the signal, and the program ends at its next check.
#pragma once

#include <cstdint>

enum class PendingSignal : uint8_t { NONE, INTERRUPT, TERMINATE, HANGUP };

// Installs the handlers without SA_RESTART, so that a blocked read or write
// returns with EINTR.
void signals_install();
// The first signal that arrived since the start or the last reset.
PendingSignal signal_pending();
// How many signals arrived since the start or the last reset, the first one included.
unsigned signal_count();
// Test reset: no signal pending.
void signals_reset();
