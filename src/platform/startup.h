// What the process needs before anything else runs.
#pragma once

// Reopens any of descriptors 0, 1 and 2 that is closed on /dev/null (so that
// no data file or printer is ever given one of them), reads the time zone once
// (so that reading the clock later allocates nothing), ignores SIGPIPE (a
// broken pipe is a failed write) and installs the ending signals' handlers.
// On Windows: the standard handles and descriptors 0 to 2 on NUL where they
// are missing, and the console control handler (standard output and error are
// in binary mode from before main).
void platform_startup();
