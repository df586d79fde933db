// The single ending path: the screen is reset, the message shown on its first
// line, the exit hooks run, and the process ends with status 1.
#pragma once

// Ends the program with `message` and a line end.
[[noreturn]] void fatal_error(const char* message);
// Ends the program with a message formatted by con_printf (it carries its own line end).
[[noreturn]] void fatal_printf(const char* format, ...);
// fatal_error("Program terminated by user").
[[noreturn]] void abort_by_user();
// Ends the program when SIGINT ("Program terminated by user"), SIGTERM or
// SIGHUP (a message naming the signal) has arrived; otherwise returns.
void check_interrupt();
