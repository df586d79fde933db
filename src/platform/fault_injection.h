// Test seam for faults no real file or device gives on demand: the next calls
// of one kind of system call fail, or move fewer bytes than asked. Nothing is
// injected until a test arms it.
#pragma once

#include <cstddef>

enum class FaultCall : unsigned char { OPEN, READ, WRITE, TERMINAL_SETUP };

// Arms every call of the kind until fault_reset.
constexpr int FAULT_ALWAYS = -1;

// The next `times` calls of the kind fail with `error` (an errno value; on
// Windows a system error code).
void fault_arm_error(FaultCall call, int error, int times = 1);
// The next `times` reads or writes move at most `limit` bytes.
void fault_arm_limit(FaultCall call, size_t limit, int times = 1);
// Test reset: nothing armed.
void fault_reset();

// For the platform, before the call: the error the call is to fail with, or 0
// to make it, with *length cut to an armed limit.
int fault_take(FaultCall call, size_t* length);

// The system calls as the platform makes them, each through fault_take first:
// an injected error sets errno and gives -1.
long fault_write(int fd, const void* bytes, size_t length);
long fault_read(int fd, void* buffer, size_t length);
long fault_pread(int fd, void* buffer, size_t length, long long offset);
int fault_open(const char* path, int flags, int mode = 0);
