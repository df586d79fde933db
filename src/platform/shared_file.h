// Read-only access to the scheduler's files while the scheduler works on them:
// names found as DOS would find them, reads at an offset, and other programs' locks respected.
#pragma once

#include <cstdint>

// What shared_file_open gives when it opens nothing.
constexpr int SHARED_FILE_FAILED = -1;     // it exists but cannot be opened, or is no regular file
constexpr int SHARED_FILE_NOT_FOUND = -2;  // no such file, in any case of its name
constexpr int SHARED_FILE_INTERRUPTED = -3;  // a signal that ends the program cut the open short

// Opens a file of the current directory for reading only: the exact name
// first, and only when no such file exists a name that differs in case alone
// (the byte-wise smallest of several). The open never waits (a FIFO of that
// name is refused at once). Gives a handle >= 0 or an outcome above.
int shared_file_open(const char* name);

// How a read looks for other programs' locks.
enum class LockProbe : uint8_t {
  REGION,  // the region read is probed first, as DOS file sharing checks every read
  NONE,    // not at all: a probe over the whole file has just found no lock
};

// One probe over the whole file, standing in for the probes of the reads that
// follow at once: NONE when no other open file holds a write lock anywhere in
// it, else REGION (also where the platform cannot tell without reading).
LockProbe shared_file_probe_whole(int handle);

// DOS's sharing retries: a read that a lock refuses is tried this many times
// more, this far apart, before it fails.
constexpr int SHARED_FILE_RETRIES = 3;
constexpr int SHARED_FILE_RETRY_DELAY_MS = 10;

// Reads up to `size` bytes at `offset`; gives how many came. A failed read
// counts as 0 bytes, and so does a region that another open file holds a
// write lock on, as DOS file sharing refuses such a read after its retries.
int shared_file_read(int handle, uint8_t* buffer, int size, uint32_t offset,
                     LockProbe probe = LockProbe::REGION);

// One try of a read for reading ahead, with no lock probe and no retries: a
// probe over the whole file has just found no lock (Windows, which needs no
// probe, refuses a read of a locked region itself, and that gives 0 bytes).
int shared_file_read_ahead(int handle, uint8_t* buffer, int size, uint32_t offset);

// Closes a handle that shared_file_open gave.
void shared_file_close(int handle);

// Test seam: `wait` runs in place of the delay between two tries of a read,
// so a test can release a lock there; nullptr restores the delay.
void shared_file_wait_seam_set(void (*wait)());

// For the platform sides, under the retries that both share: one try of a
// read, which gives SHARED_FILE_REFUSED where a lock refuses it, and the delay
// between two tries.
constexpr int SHARED_FILE_REFUSED = -1;
int shared_file_try_read(int handle, uint8_t* buffer, int size, uint32_t offset, LockProbe probe);
void shared_file_retry_delay();
