// The waits between the tries of a shared read, seen from a test through their
// seam: counted, and a lock let go at a chosen one, so that a test releases a
// lock between two tries instead of racing the delay.
#pragma once

class LockedRegion;

class RetryWaits {
 public:
  // Takes the place of the delay between tries (which then takes no time)
  // for the helper's lifetime.
  RetryWaits();
  ~RetryWaits();
  RetryWaits(const RetryWaits&) = delete;
  RetryWaits& operator=(const RetryWaits&) = delete;

  // Lets `lock` go at the `wait`-th wait from the helper's start (1: between
  // a read's first try and its second).
  void release_at(int wait, LockedRegion* lock);
  // The waits so far.
  int count() const;
};
