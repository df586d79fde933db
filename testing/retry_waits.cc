// The wait seam of shared reads, counting the waits and releasing a lock at one.
#include "testing/retry_waits.h"

#include "platform/shared_file.h"
#include "testing/locked_region.h"

namespace {

int waits = 0;
int release_wait = 0;
LockedRegion* release_lock = nullptr;

// The seam: counts the wait and lets the lock go at its turn.
void counted_wait() {
  waits++;
  if (release_lock != nullptr && waits == release_wait) {
    release_lock->release();
    release_lock = nullptr;
  }
}

}  // namespace

RetryWaits::RetryWaits() {
  waits = 0;
  release_lock = nullptr;
  shared_file_wait_seam_set(counted_wait);
}

RetryWaits::~RetryWaits() {
  shared_file_wait_seam_set(nullptr);
  release_lock = nullptr;
}

void RetryWaits::release_at(int wait, LockedRegion* lock) {
  release_wait = wait;
  release_lock = lock;
}

int RetryWaits::count() const {
  return waits;
}
