// write(2) and close(2) for the printer stream: short counts are continued,
// EINTR and other errors come back as outcomes so that errno stays here.
#include "platform/device_write.h"

#include <errno.h>
#include <unistd.h>

DeviceWriteStatus device_write_all(int fd, const char* bytes, size_t length, size_t* written) {
  size_t done = 0;
  while (done < length) {
    ssize_t count = write(fd, bytes + done, length - done);
    if (count > 0) {
      done += static_cast<size_t>(count);
      continue;
    }
    *written = done;
    if (count < 0 && errno == EINTR) return DEVICE_WRITE_INTERRUPTED;
    return DEVICE_WRITE_FAILED;
  }
  *written = done;
  return DEVICE_WRITE_DONE;
}

void device_write_once(int fd, const char* bytes, size_t length) {
  ssize_t ignored = write(fd, bytes, length);
  (void)ignored;
}

void device_close(int fd) {
  close(fd);
}
