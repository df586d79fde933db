// The Windows side of the ending signals: console control events (Ctrl-C,
// Ctrl-Break, the console closed, log-off, shut-down) noted as signals.
#pragma once

// An event (a HANDLE) set when an ending signal arrives, so that a wait for a
// key wakes for it.
void* signal_wake_event();
// The console control handler itself; tests run it on a thread of its own, as
// the system does when an event arrives.
int signals_on_console_event(unsigned long event);
