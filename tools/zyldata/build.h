// Builds the scheduler's data files (NNNN.AP, NNNN.APN, PRESET.AP) from the
// readable description of FORMAT.md.
#pragma once

#include <string>

// Writes the files that `description` describes into `dir` (made when missing).
// A target_year of 0 keeps the description's years; any other moves it there as
// --year does. Gives "" when all is written, else the first error as "line N: reason".
std::string zyldata_build(const std::string& description, const std::string& dir,
                          int target_year = 0);

// Writes the files that `description` describes into `dir`, moved by whole
// weeks as --around does: the week of its `anchor` line becomes the week of
// `date` (M/D/YYYY, or "today", the clock's date), so weekdays stay, and a
// file is written for every year the moved appointments fall in (no presets).
// Gives "" when all is written, else the first error.
std::string zyldata_build_around(const std::string& description, const std::string& dir,
                                 const std::string& date);
