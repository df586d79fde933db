// Case-blind names on Linux: getdents64 over the folder, compared byte by byte
// with ASCII letters folded.
#include "platform/name_lookup.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <unistd.h>

static_assert(NAME_LOOKUP_MAX == NAME_MAX);

namespace {

// The entries of the one scan at a time; no allocation on the report path.
alignas(8) char scan_buffer[32768];

}  // namespace

bool folder_scan_open(FolderScan* scan, const char* folder) {
  scan->fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  scan->length = 0;
  scan->position = 0;
  return scan->fd >= 0;
}

const char* folder_scan_next(FolderScan* scan) {
  if (scan->position >= scan->length) {
    scan->length = getdents64(scan->fd, scan_buffer, sizeof scan_buffer);
    scan->position = 0;
    if (scan->length <= 0) return nullptr;
  }
  const auto* entry = reinterpret_cast<const struct dirent64*>(scan_buffer + scan->position);
  scan->position += entry->d_reclen;
  return entry->d_name;
}

void folder_scan_close(FolderScan* scan) {
  close(scan->fd);
}

bool name_lookup(const char* folder, const char* name, size_t length, char* match) {
  FolderScan scan;
  if (length > NAME_LOOKUP_MAX || !folder_scan_open(&scan, folder)) return false;
  bool found = false;
  while (const char* entry = folder_scan_next(&scan)) {
    if (strlen(entry) != length || !name_equal_nocase(entry, name, length)) continue;
    if (!found || strcmp(entry, match) < 0) memcpy(match, entry, length + 1);
    found = true;
  }
  folder_scan_close(&scan);
  return found;
}
