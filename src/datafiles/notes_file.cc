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

}  // namespace

void notes_file_reset() {
  std::memset(notes_block_buffer, 0, sizeof notes_block_buffer);
  notes_block_buffer[NOTES_TEXT_OFFSET] = NOTES_END_MARK;
  notes_block_length = NOTES_BLOCK_SIZE;
}

void read_notes_block(uint16_t block, uint16_t year) {
  notes_block_buffer[NOTES_TEXT_OFFSET] = NOTES_END_MARK;
  notes_block_length = NOTES_BLOCK_SIZE;
  char name[16];
  buf_printf(name, "%04d.APN", year);
  int handle = shared_file_open(name);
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
  while (walk->offset < end) {
    int at = walk->offset;
    if (notes_block_buffer[at] == NOTES_END_MARK) {
      walk->offset = end;
      return false;
    }
    if (notes_block_buffer[at] == 0) {  // an empty line takes no room
      walk->offset = at + 1;
      continue;
    }
    int n = 0;
    while (n < NOTES_LINE_MAX && at + n < end && notes_block_buffer[at + n] != 0) n++;
    // After a full 40 characters the next line starts at once; otherwise past the NUL.
    walk->offset = at + n + (n < NOTES_LINE_MAX && at + n < end ? 1 : 0);
    *line = reinterpret_cast<const char*>(notes_block_buffer + at);
    *length = n;
    return true;
  }
  return false;
}
