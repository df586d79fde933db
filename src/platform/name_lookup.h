// Names in a folder as DOS finds them: an entry matched without regard to the
// case of its letters, read with getdents64 into a static buffer (no allocation).
#pragma once

#include <sys/types.h>

#include <cstddef>

#include "platform/dos_names.h"

// The longest name of a folder entry.
constexpr size_t NAME_LOOKUP_MAX = 255;

// One reading of a folder's entries. The entries share one static buffer, so
// only one scan (or name_lookup) runs at a time.
struct FolderScan {
  int fd;  // the folder, for calls relative to it
  ssize_t length;
  ssize_t position;
};

// Starts reading the entries of `folder` (a path); false when it cannot be opened.
bool folder_scan_open(FolderScan* scan, const char* folder);

// The next entry's name ("." and ".." included), or nullptr after the last.
const char* folder_scan_next(FolderScan* scan);

// Ends a scan that folder_scan_open started.
void folder_scan_close(FolderScan* scan);

// Finds the entry of `folder` (a path) whose name equals name[0 .. length - 1]
// without regard to case, the byte-wise smallest when several do, so that
// every build picks the same one, and copies it into `match`
// (NAME_LOOKUP_MAX + 1 bytes). False when there is none, the name is longer
// than an entry's can be, or the folder cannot be read.
bool name_lookup(const char* folder, const char* name, size_t length, char* match);
