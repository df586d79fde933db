// The signals that stop a job: caught into a flag without SA_RESTART, so that
// a wait returns EINTR and the job is cancelled rather than left half done.
#pragma once

// Catches SIGTERM and, unless terminal_signals_ignored, SIGINT and SIGHUP;
// ignores SIGINT, SIGQUIT and SIGHUP when it is set (zylreport's device
// ends with zylreport's pipe, never with its terminal).
void stop_signal_install(bool terminal_signals_ignored);
// True once a stopping signal came.
bool stop_signal_caught();
