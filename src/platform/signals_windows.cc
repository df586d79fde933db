// Console control events as the ending signals: the handler counts them, notes the first,
// wakes a key wait and cuts short a read or write the main thread is blocked
// in, and the main thread ends the program at its next check.
#include <windows.h>

#include "platform/signals.h"
#include "platform/signals_windows.h"

namespace {

volatile LONG pending = 0;  // a PendingSignal
volatile LONG count = 0;
HANDLE wake = nullptr;
HANDLE main_thread = nullptr;

// The signal an event stands for: Ctrl-C and Ctrl-Break interrupt, a closed
// console hangs up, log-off and shut-down terminate.
PendingSignal signal_for(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return PendingSignal::INTERRUPT;
    case CTRL_CLOSE_EVENT:
      return PendingSignal::HANGUP;
    default:
      return PendingSignal::TERMINATE;
  }
}

BOOL WINAPI on_console_event(DWORD event) {
  return signals_on_console_event(event);
}

}  // namespace

int signals_on_console_event(unsigned long event) {
  PendingSignal kind = signal_for(event);
  InterlockedIncrement(&count);
  InterlockedCompareExchange(&pending, static_cast<LONG>(kind), 0);
  CancelSynchronousIo(main_thread);
  SetEvent(wake);
  // The system ends the process when this handler returns from any event but
  // Ctrl-C and Ctrl-Break; the main thread's ending ends it first.
  if (kind != PendingSignal::INTERRUPT) Sleep(INFINITE);
  return TRUE;
}

void signals_install() {
  if (wake != nullptr) return;
  wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &main_thread, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

PendingSignal signal_pending() {
  return static_cast<PendingSignal>(pending);
}

unsigned signal_count() {
  return static_cast<unsigned>(count);
}

void signals_reset() {
  InterlockedExchange(&pending, 0);
  InterlockedExchange(&count, 0);
  if (wake != nullptr) ResetEvent(wake);
}

void* signal_wake_event() {
  return wake;
}
