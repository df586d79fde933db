// The scheduler's yearly appointment file NNNN.AP, read while the scheduler
// may be writing it. One file is open at a time, from open to close.
#pragma once

#include <cstdint>

#include "datafiles/record_layout.h"

struct YearFileHeader {
  uint8_t bytes[YEAR_HEADER_SIZE];
  uint16_t magic;
  uint16_t year;
  uint16_t first_day;
};

extern YearFileHeader year_header;

// Opens NNNN.AP for the year, checks its header and keeps it open; a missing
// or damaged file (or one that is not a regular file) ends the program with
// its message, and an open cut short by a signal as that signal.
void open_year_file(uint16_t year);
// As open_year_file, but a file that does not exist leaves no file open and
// gives false (the days of a week that runs into a year without a file).
bool open_year_file_if_present(uint16_t year);
// True while a year file is open.
bool year_file_is_open();
// Reads record n (n >= 1) into 64 bytes: 0 when all came, -1 otherwise
// (past the end, or a region another program has locked).
int read_record(uint8_t* buffer, uint16_t n);
// Starts the reads of a day whose day record is `first`: while a probe over
// the whole file finds no lock, the records from `first` on (up to 4 KiB) are
// read at once, and read_record serves them from there until year_file_end_day.
void year_file_start_day(uint16_t first);
// Ends a day's reads: read_record reads every record from the file again.
void year_file_end_day();
// The header word at index position p (0 for a position outside the header).
uint16_t year_day_index(unsigned position);
// Closes the open year file, if any.
void close_year_file();
