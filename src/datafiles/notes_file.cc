// Reads one notes block per call, opening and closing NNNN.APN each time, and
// walks its lines without ever leaving the bytes the block holds.
#include "datafiles/notes_file.h"

#include <cstring>

#include "console/ending.h"
#include "console/format.h"
#include "platform/shared_file.h"

uint8_t notes_block_buffer[NOTES_BLOCK_SIZE];
int notes_block_length = NOTES_BLOCK_SIZE;

namespace {

uint8_t notes_header_buffer[NOTES_HEADER_SIZE];

// The name of the year's notes file, "%04d.APN", made once for each year in
// turn: a Daily page opens the file again for every entry with notes.
const char* notes_file_name(uint16_t year) {
  static char name[16];
  static uint16_t named_year = 0;
  if (year != named_year) {
    buf_printf(name, "%04d.APN", year);
    named_year = year;
  }
  return name;
}

// The first offset from `at` that is not an empty line (a lone NUL, which takes
// no room), eight bytes a step where it can: most of a block is empty.
int skip_empty_lines(int at, int end) {
  for (uint64_t word; at + 8 <= end; at += 8) {
    std::memcpy(&word, notes_block_buffer + at, 8);
    if (word != 0) break;
  }
  while (at < end && notes_block_buffer[at] == 0) at++;
  return at;
}

}  // namespace

void notes_file_reset() {
  std::memset(notes_block_buffer, 0, sizeof notes_block_buffer);
  notes_block_buffer[NOTES_TEXT_OFFSET] = NOTES_END_MARK;
  notes_block_length = NOTES_BLOCK_SIZE;
}

void read_notes_block(uint16_t block, uint16_t year) {
  notes_block_buffer[NOTES_TEXT_OFFSET] = NOTES_END_MARK;
  notes_block_length = NOTES_BLOCK_SIZE;
  int handle = shared_file_open(notes_file_name(year));
  if (handle == SHARED_FILE_INTERRUPTED) check_interrupt();
  if (handle < 0) return;
  LockProbe probe = shared_file_probe_whole(handle);
  if (shared_file_read(handle, notes_header_buffer, NOTES_HEADER_SIZE, 0, probe) ==
      NOTES_HEADER_SIZE) {
    // A block beyond the end reads no bytes, which leaves the end mark in place.
    notes_block_length = shared_file_read(handle, notes_block_buffer, NOTES_BLOCK_SIZE,
                                          notes_block_offset(block), probe);
  }
  shared_file_close(handle);
}

NotesWalk notes_walk_start() {
  return NotesWalk{NOTES_TEXT_OFFSET};
}

bool notes_walk_next(NotesWalk* walk, const char** line, int* length) {
  int end = notes_block_length < NOTES_BLOCK_SIZE ? notes_block_length : NOTES_BLOCK_SIZE;
  int at = skip_empty_lines(walk->offset, end);
  if (at >= end || notes_block_buffer[at] == NOTES_END_MARK) {
    walk->offset = end;
    return false;
  }
  int room = end - at < NOTES_LINE_MAX ? end - at : NOTES_LINE_MAX;
  const void* nul = memchr(notes_block_buffer + at, 0, static_cast<size_t>(room));
  int n =
      nul ? static_cast<int>(static_cast<const uint8_t*>(nul) - (notes_block_buffer + at)) : room;
  // After a full 40 characters the next line starts at once; otherwise past the NUL.
  walk->offset = at + n + (nul ? 1 : 0);
  *line = reinterpret_cast<const char*>(notes_block_buffer + at);
  *length = n;
  return true;
}
