// The pipe protocol between zylreport and a device helper (zylpreview,
// zylprint): the job's PCL on the helper's standard input, and one status
// socket on the helper's descriptor 3 that carries the helper's ready word to
// zylreport and zylreport's commit word to the helper.
#pragma once

// The helper's end of the status socket.
constexpr int HELPER_STATUS_FD = 3;
// The option that starts a helper as zylreport's device: `--device DEST`.
constexpr char HELPER_DEVICE_OPTION[] = "--device";
// Helper to zylreport, once, before any page: the device can work, or cannot.
constexpr char HELPER_READY = 'R';
constexpr char HELPER_FAILED = 'F';
// zylreport to helper, at the job's close and before the PCL pipe closes: the
// job is whole. A PCL pipe that ends without it is a job cut short.
constexpr char HELPER_COMMIT = 'C';
// How long zylreport waits for the ready word, in milliseconds.
constexpr int HELPER_READY_DEADLINE_MS = 10000;
