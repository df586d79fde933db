// Prints a year, notes or preset file in the description format (FORMAT.md),
// as far as it can be read; damage shows as comments.
#pragma once

#include <string>

// Appends the text form of the file at `path` (its kind told by its name) to `out`.
// Gives "" on success, else why the file could not be dumped at all.
std::string zyldata_dump(const std::string& path, std::string& out);
