// A device that is a helper program in zylreport's own folder (zylpreview,
// zylprint): the job goes into a pipe to the helper's standard input, and a
// status socket on its descriptor 3 carries its ready word and zylreport's
// commit word (platform/helper_protocol.h). To the printer stream the pipe is
// a device like any other. One helper device is open at a time.
#pragma once

// How long an ending other than the job's close waits for the helper to
// finish what it received.
constexpr int HELPER_ENDING_WAIT_MS = 5000;
// The most option words a helper is started with before --device.
constexpr int HELPER_OPTIONS_MAX = 4;

enum class HelperEnd { DONE, FAILED, INTERRUPTED };

// Starts `helper` from the folder of /proc/self/exe as
// `helper [options...] --device destination` (options a null-terminated list,
// or nullptr) and waits up to HELPER_READY_DEADLINE_MS for its ready word.
// Its standard output is /dev/null, and so is its standard error when that is
// the terminal, which belongs to zylreport's screen; SIGINT and SIGHUP reach it
// blocked, since zylreport's own ending decides. Gives the pipe's write end,
// or -1 when there is no such helper, it cannot work, it says nothing in time,
// or one of the program's signals came (the caller checks it). Allocates nothing.
int helper_device_open(const char* helper, const char* destination,
                       const char* const* options = nullptr);
// True when fd is the pipe of the open helper device.
bool helper_device_is(int fd);
// The job's close: the commit word, the pipe closed, and the helper's exit
// awaited. DONE when it exited with status 0; INTERRUPTED when one of the
// program's signals came first (the helper goes on with the whole job).
HelperEnd helper_device_commit();
// Any other ending: the pipe is closed without the commit word, and the
// helper gets up to HELPER_ENDING_WAIT_MS to finish, cut short by a further signal.
void helper_device_abandon();
// Test reset: an open helper is ended and waited for.
void helper_device_reset();
