// Builds the scheduler's data files (NNNN.AP, NNNN.APN, PRESET.AP) from the
// readable description of FORMAT.md.
#pragma once

#include <string>

// Writes the files that `description` describes into `dir` (made when missing).
// A target_year of 0 keeps the description's years; any other moves it there as
// --year does. Gives "" when all is written, else the first error as "line N: reason".
std::string zyldata_build(const std::string& description, const std::string& dir,
                          int target_year = 0);
