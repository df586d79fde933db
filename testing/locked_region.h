// A write lock on part of a file, held by a child process as another user of
// the scheduler would hold it (a process cannot see its own classic locks).
#pragma once

#include <cstdint>
#include <string>

class LockedRegion {
 public:
  // Forks a child that opens `path` for writing, locks `length` bytes at
  // `offset` with an OFD write lock and reports back; returns once the lock is held.
  LockedRegion(const std::string& path, uint32_t offset, uint32_t length);
  // Lets the child go (which drops its lock) and waits for it.
  ~LockedRegion();
  LockedRegion(const LockedRegion&) = delete;
  LockedRegion& operator=(const LockedRegion&) = delete;

  // Lets the child go now and waits until it has ended, its lock with it.
  void release();

 private:
  int child_ = -1;
  int release_fd_ = -1;  // closing it tells the child to end
};
