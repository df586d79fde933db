// Shared reading on Linux: open(2) read-only, the case-blind name match in the
// current directory, pread, and OFD lock probes standing in for DOS file sharing.
#include "platform/shared_file.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include "platform/name_lookup.h"

namespace {

constexpr int OPEN_FLAGS = O_RDONLY | O_CLOEXEC | O_NOCTTY;

// Asks `command` (F_OFD_GETLK or F_GETLK) whether a write lock covers the
// region: 1 or 0, or -1 when the kernel does not know the command.
int probe_write_lock(int handle, int command, uint32_t offset, int size) {
  struct flock probe = {};
  probe.l_type = F_RDLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = offset;
  probe.l_len = size;
  probe.l_pid = 0;
  if (fcntl(handle, command, &probe) != 0) return errno == EINVAL ? -1 : 0;
  return probe.l_type != F_UNLCK ? 1 : 0;
}

// True when another open file holds a write lock on part of the region. The
// OFD probe sees locks of other processes and of other open files of this
// one; the classic probe, for kernels without OFD locks, sees other processes only.
bool region_write_locked(int handle, uint32_t offset, int size) {
  int locked = probe_write_lock(handle, F_OFD_GETLK, offset, size);
  if (locked < 0) locked = probe_write_lock(handle, F_GETLK, offset, size);
  return locked > 0;
}

}  // namespace

int shared_file_open(const char* name) {
  int handle = open(name, OPEN_FLAGS);
  if (handle >= 0) return handle;
  if (errno != ENOENT) return SHARED_FILE_FAILED;
  char match[NAME_LOOKUP_MAX + 1];
  if (!name_lookup(".", name, strlen(name), match)) return SHARED_FILE_NOT_FOUND;
  handle = open(match, OPEN_FLAGS);
  if (handle >= 0) return handle;
  return errno == ENOENT ? SHARED_FILE_NOT_FOUND : SHARED_FILE_FAILED;
}

int shared_file_read(int handle, uint8_t* buffer, int size, uint32_t offset) {
  if (size <= 0 || region_write_locked(handle, offset, size)) return 0;
  ssize_t count = pread(handle, buffer, static_cast<size_t>(size), offset);
  return count < 0 ? 0 : static_cast<int>(count);
}

void shared_file_close(int handle) {
  close(handle);
}
