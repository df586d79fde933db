// The POSIX system calls behind the fault seam.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/fault_injection.h"

// Each wrapper asks fault_take first, then either fails with the armed error in errno or makes the
// real call with the length as fault_take left it.
const int FAULT_INTERRUPTED = EINTR;

long fault_write(int fd, const void* bytes, size_t length) {
  if (int error = fault_take(FaultCall::WRITE, &length)) {
    errno = error;
    return -1;
  }
  return write(fd, bytes, length);
}

long fault_read(int fd, void* buffer, size_t length) {
  if (int error = fault_take(FaultCall::READ, &length)) {
    errno = error;
    return -1;
  }
  return read(fd, buffer, length);
}

long fault_pread(int fd, void* buffer, size_t length, long long offset) {
  // Shares the READ slot with fault_read, so a fault armed once goes to whichever read comes
  // first.
  if (int error = fault_take(FaultCall::READ, &length)) {
    errno = error;
    return -1;
  }
  return pread(fd, buffer, length, static_cast<off_t>(offset));
}

int fault_open(const char* path, int flags, int mode) {
  if (int error = fault_take(FaultCall::OPEN, nullptr)) {
    errno = error;
    return -1;
  }
  return open(path, flags, mode);
}
