// Shared reading on Linux: open(2) read-only without waiting, the case-blind
// name match in the current directory, pread, and OFD lock probes standing in
// for DOS file sharing.
#include "platform/shared_file.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/fault_injection.h"
#include "platform/name_lookup.h"
#include "platform/signals.h"

namespace {

// O_NONBLOCK so that a FIFO or a device cannot hold up the open. It stays on
// the regular files that are kept: reads of a regular file never wait for
// data, whatever the flag says (open(2)), and clearing it would cost a system
// call for every open, which a Daily page makes once for every entry with notes.
constexpr int OPEN_FLAGS = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// Asks `command` (F_OFD_GETLK or F_GETLK) whether a write lock covers the
// region (size 0: the whole file): 1 or 0, or -1 when the kernel does not know the command.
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

// Opens `path` as shared_file_open does, the name taken as it is. An open cut
// short by a signal is made again unless the signal ends the program.
int open_regular(const char* path) {
  int handle;
  while ((handle = fault_open(path, OPEN_FLAGS)) < 0 && errno == EINTR)
    if (signal_pending() != PendingSignal::NONE) return SHARED_FILE_INTERRUPTED;
  if (handle < 0) return errno == ENOENT ? SHARED_FILE_NOT_FOUND : SHARED_FILE_FAILED;
  struct stat status;
  if (fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(handle);
    return SHARED_FILE_FAILED;
  }
  return handle;
}

}  // namespace

int shared_file_open(const char* name) {
  int handle = open_regular(name);
  if (handle != SHARED_FILE_NOT_FOUND) return handle;
  char match[NAME_LOOKUP_MAX + 1];
  if (!name_lookup(".", name, strlen(name), match)) return SHARED_FILE_NOT_FOUND;
  return open_regular(match);
}

LockProbe shared_file_probe_whole(int handle) {
  return region_write_locked(handle, 0, 0) ? LockProbe::REGION : LockProbe::NONE;
}

int shared_file_try_read(int handle, uint8_t* buffer, int size, uint32_t offset, LockProbe probe) {
  if (probe == LockProbe::REGION && region_write_locked(handle, offset, size))
    return SHARED_FILE_REFUSED;
  long count = fault_pread(handle, buffer, static_cast<size_t>(size), offset);
  return count < 0 ? 0 : static_cast<int>(count);
}

void shared_file_retry_delay() {
  struct timespec delay = {0, SHARED_FILE_RETRY_DELAY_MS * 1000000L};
  nanosleep(&delay, nullptr);
}

void shared_file_close(int handle) {
  close(handle);
}
