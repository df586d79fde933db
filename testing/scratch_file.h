// A scratch file for tests: open for reading and writing, and gone once closed.
#pragma once

#include <string>

// A new scratch file holding `bytes`, its position at the start: a memory file
// on Linux (memfd_create, closed on exec), a temporary file deleted on close on
// Windows (its handle inheritable, to be a started program's standard handle).
int scratch_file(const std::string& bytes = "");
// Everything the file holds, read from its start without moving its position.
std::string scratch_file_bytes(int fd);
