// The one way the process ends: exit hooks registered by the layers above run
// in reverse order, then the process exits (or, in tests, the exit seam runs).
#pragma once

using ExitHook = void (*)();

// Adds a hook to run at the ending; a hook already registered is not added again.
void exit_hook_register(ExitHook hook);

// True from the moment an ending has begun until the exit seam returns control.
bool process_ending();

// Runs the exit hooks once, newest first, then exits with the status. Called
// again during the ending (from a hook), it exits at once without the hooks.
[[noreturn]] void process_end(int status);

// Test seam: replaces the final exit. The replacement must not return (it
// throws or longjmps); nullptr restores the real exit.
void process_end_seam_set(void (*seam)(int status));
