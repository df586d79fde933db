// A console control event on Windows, handled as the system handles one: the
// program's handler runs on a thread of its own while this thread goes on. A
// closed console or a shut-down keeps that thread (the system ends the process
// when the handler returns), so the test waits for the signal's note instead.
#include <windows.h>

#include "platform/signals.h"
#include "platform/signals_windows.h"
#include "testing/test_console.h"

namespace {

// The handler's thread.
DWORD WINAPI run_handler(void* event) {
  signals_on_console_event(static_cast<DWORD>(reinterpret_cast<uintptr_t>(event)));
  return 0;
}

}  // namespace

void deliver_signal(PendingSignal kind) {
  DWORD event = kind == PendingSignal::INTERRUPT   ? CTRL_C_EVENT
                : kind == PendingSignal::TERMINATE ? CTRL_SHUTDOWN_EVENT
                                                   : CTRL_CLOSE_EVENT;
  signals_install();
  // The wake event is set again by this event's handler, once it has noted it.
  ResetEvent(signal_wake_event());
  HANDLE thread =
      CreateThread(nullptr, 0, run_handler, reinterpret_cast<void*>(uintptr_t{event}), 0, nullptr);
  WaitForSingleObject(signal_wake_event(), INFINITE);
  CloseHandle(thread);
}
