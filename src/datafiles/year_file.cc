// The open year file: its handle and header in one place, from open to close.
// The exit hook closes it at any ending, so no ending leaves it open.
#include "datafiles/year_file.h"

#include "calendar/day_number.h"
#include "console/ending.h"
#include "console/format.h"
#include "datafiles/read_ahead.h"
#include "platform/process_end.h"
#include "platform/shared_file.h"

YearFileHeader year_header;

namespace {

constexpr int NO_FILE = -1;
int year_handle = NO_FILE;
ReadAhead day_reads;  // between year_file_start_day and year_file_end_day

// Opens and checks the year's file; a file that does not exist gives false
// when `missing_is_empty`, and every other failure ends the program.
bool open_checked(uint16_t year, bool missing_is_empty) {
  close_year_file();
  char name[16];
  buf_printf(name, "%04d.AP", year);
  int handle = shared_file_open(name);
  if (handle == SHARED_FILE_INTERRUPTED) check_interrupt();
  if (handle == SHARED_FILE_NOT_FOUND && missing_is_empty) return false;
  if (handle < 0) fatal_printf("ERROR: cannot open/create file %s\a\n", name);
  year_handle = handle;
  exit_hook_register(close_year_file);

  if (shared_file_read(handle, year_header.bytes, YEAR_HEADER_SIZE, 0) != YEAR_HEADER_SIZE)
    fatal_printf("ERROR: cannot read header from file %s\a\n", name);
  year_header.magic = read_u16le(year_header.bytes, YEAR_HEADER_MAGIC_AT);
  year_header.year = read_u16le(year_header.bytes, YEAR_HEADER_YEAR_AT);
  year_header.first_day = read_u16le(year_header.bytes, YEAR_HEADER_FIRST_DAY_AT);
  if (year_header.magic != YEAR_FILE_MAGIC) fatal_error("ERROR: invalid appointment file");
  if (year_header.year != year) fatal_error("ERROR: appointment file has invalid year");
  if (year_header.first_day != date_to_day(1, 1, year))
    fatal_error("ERROR: appointment file has start date");
  return true;
}

}  // namespace

void open_year_file(uint16_t year) {
  open_checked(year, false);
}

bool open_year_file_if_present(uint16_t year) {
  return open_checked(year, true);
}

bool year_file_is_open() {
  return year_handle != NO_FILE;
}

int read_record(uint8_t* buffer, uint16_t n) {
  if (year_handle == NO_FILE) return -1;
  return read_ahead_read(&day_reads, year_handle, buffer, RECORD_SIZE, year_record_offset(n)) ==
                 RECORD_SIZE
             ? 0
             : -1;
}

void year_file_start_day(uint16_t first) {
  if (year_handle == NO_FILE) return;
  read_ahead_start(&day_reads, year_handle, year_record_offset(first), READ_AHEAD_SIZE);
}

void year_file_end_day() {
  read_ahead_stop(&day_reads);
}

uint16_t year_day_index(unsigned position) {
  constexpr unsigned ENTRIES_IN_HEADER = (YEAR_HEADER_SIZE - YEAR_HEADER_DAY_INDEX_AT) / 2;
  if (position >= ENTRIES_IN_HEADER) return 0;
  return read_u16le(year_header.bytes, YEAR_HEADER_DAY_INDEX_AT + 2 * static_cast<int>(position));
}

void close_year_file() {
  read_ahead_stop(&day_reads);
  if (year_handle == NO_FILE) return;
  shared_file_close(year_handle);
  year_handle = NO_FILE;
}
