// A name of the current folder that is no regular file, in a data file's place.
#pragma once

#include <string>

// Makes `name` a FIFO, which an open for reading would wait on for a writer
// that never comes (on Windows, which keeps no FIFO in a folder, a folder).
// Throws std::runtime_error when it cannot be made.
void make_non_regular_file(const std::string& name);
