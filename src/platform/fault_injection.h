// Test seam for faults no real file or device gives on demand: the next calls
// of one kind of system call fail, or move fewer bytes than asked. Nothing is
// injected until a test arms it.
#pragma once

#include <cstddef>
#include <cstdint>

enum class FaultCall : unsigned char { OPEN, READ, WRITE, TERMINAL_SETUP };

// Arms every call of the kind until fault_reset.
constexpr int FAULT_ALWAYS = -1;
// The error of a call that a signal cut short: EINTR (on Windows
// ERROR_OPERATION_ABORTED, as the signal handler's CancelSynchronousIo gives it).
extern const int FAULT_INTERRUPTED;

// The next `times` calls of the kind fail with `error` (an errno value; on
// Windows a system error code).
void fault_arm_error(FaultCall call, int error, int times = 1);
// The next `times` reads or writes move at most `limit` bytes.
void fault_arm_limit(FaultCall call, size_t limit, int times = 1);
// Reads that touch the `length` bytes at `offset` of the file at `path` fail
// with `error` whichever descriptor they come through, until fault_reset or
// until armed again with a null path. Windows builds: this is how the system
// refuses a region that another process has locked.
void fault_arm_region(const char* path, uint32_t offset, uint32_t length, int error);
// Test reset: nothing armed.
void fault_reset();

// For the platform, before the call: the error the call is to fail with, or 0
// to make it, with *length cut to an armed limit.
int fault_take(FaultCall call, size_t* length);

struct FaultRegion {
  const char* path;
  uint32_t offset, length;
  int error;
};
// For the platform: the region armed for reads, or nullptr.
const FaultRegion* fault_region();

// The system calls as the platform makes them, each through fault_take first:
// an injected error sets errno and gives -1. On Windows the descriptors are the
// C runtime's over system handles, the calls ReadFile, WriteFile and CreateFileW
// (deny-none, the path in UTF-8), and an error sets the last error.
long fault_write(int fd, const void* bytes, size_t length);
long fault_read(int fd, void* buffer, size_t length);
long fault_pread(int fd, void* buffer, size_t length, long long offset);
int fault_open(const char* path, int flags, int mode = 0);
