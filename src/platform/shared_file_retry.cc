// DOS's sharing retries over one try of a read, shared by both platform sides:
// a region locked for a moment while the scheduler writes it does not fail the read.
#include "platform/shared_file.h"

namespace {

void (*wait_seam)() = nullptr;

}  // namespace

int shared_file_read(int handle, uint8_t* buffer, int size, uint32_t offset, LockProbe probe) {
  if (size <= 0) return 0;
  for (int retry = 0;; retry++) {
    int count = shared_file_try_read(handle, buffer, size, offset, probe);
    if (count != SHARED_FILE_REFUSED) return count;
    if (retry == SHARED_FILE_RETRIES) return 0;
    if (wait_seam != nullptr)
      wait_seam();
    else
      shared_file_retry_delay();
  }
}

int shared_file_read_ahead(int handle, uint8_t* buffer, int size, uint32_t offset) {
  if (size <= 0) return 0;
  int count = shared_file_try_read(handle, buffer, size, offset, LockProbe::NONE);
  return count == SHARED_FILE_REFUSED ? 0 : count;
}

void shared_file_wait_seam_set(void (*wait)()) {
  wait_seam = wait;
}
