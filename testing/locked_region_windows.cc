// A region locked by another user of the scheduler, on Windows. The system
// refuses a read of a region another process has locked with
// ERROR_LOCK_VIOLATION; Wine keeps LockFileEx locks but does not refuse such
// reads, so the refusal comes from the platform's fault seam, on that file's
// region alone.
#include <windows.h>

#include "platform/fault_injection.h"
#include "testing/locked_region.h"

LockedRegion::LockedRegion(const std::string& path, uint32_t offset, uint32_t length) {
  fault_arm_region(path.c_str(), offset, length, ERROR_LOCK_VIOLATION);
}

LockedRegion::~LockedRegion() {
  release();
}

void LockedRegion::release() {
  fault_arm_region(nullptr, 0, 0, 0);
}
