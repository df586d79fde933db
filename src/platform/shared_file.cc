// Shared reading on Linux: open(2) read-only, getdents64 for the case-blind
// name match, pread, and OFD lock probes standing in for DOS file sharing.
#include "platform/shared_file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

namespace {

constexpr int OPEN_FLAGS = O_RDONLY | O_CLOEXEC | O_NOCTTY;

// The directory is read into this buffer; no allocation on the report path.
alignas(8) char directory_buffer[32768];
char matched_name[256];

// True when a and b differ at most in the case of ASCII letters.
bool same_name_ignoring_case(const char* a, const char* b) {
  for (; *a && *b; a++, b++) {
    char ca = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 32) : *a;
    char cb = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 32) : *b;
    if (ca != cb) return false;
  }
  return *a == *b;
}

// The byte-wise smallest name of the current directory that equals `name`
// but for case, or nullptr.
const char* find_name_ignoring_case(const char* name) {
  if (strchr(name, '/') || strlen(name) >= sizeof matched_name) return nullptr;
  int directory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return nullptr;
  bool found = false;
  for (;;) {
    ssize_t filled = getdents64(directory, directory_buffer, sizeof directory_buffer);
    if (filled <= 0) break;
    for (ssize_t at = 0; at < filled;) {
      const auto* entry = reinterpret_cast<const dirent64*>(directory_buffer + at);
      at += entry->d_reclen;
      if (!same_name_ignoring_case(entry->d_name, name)) continue;
      if (!found || strcmp(entry->d_name, matched_name) < 0) {
        strcpy(matched_name, entry->d_name);
        found = true;
      }
    }
  }
  close(directory);
  return found ? matched_name : nullptr;
}

// True when another open file holds a write lock on part of the region. The
// OFD probe sees locks of other processes and of other open files of this
// one; the classic probe, for kernels without OFD locks, sees other processes only.
bool region_write_locked(int handle, uint32_t offset, int size) {
  struct flock probe = {};
  probe.l_type = F_RDLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = offset;
  probe.l_len = size;
  probe.l_pid = 0;
  if (fcntl(handle, F_OFD_GETLK, &probe) == 0) return probe.l_type != F_UNLCK;
  if (errno != EINVAL) return false;
  probe.l_type = F_RDLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = offset;
  probe.l_len = size;
  probe.l_pid = 0;
  if (fcntl(handle, F_GETLK, &probe) == 0) return probe.l_type != F_UNLCK;
  return false;
}

}  // namespace

int shared_file_open(const char* name) {
  int handle = open(name, OPEN_FLAGS);
  if (handle >= 0) return handle;
  if (errno != ENOENT) return SHARED_FILE_FAILED;
  const char* match = find_name_ignoring_case(name);
  if (!match) return SHARED_FILE_NOT_FOUND;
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
