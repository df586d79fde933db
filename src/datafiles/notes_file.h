// The appointment notes file NNNN.APN: 512-byte blocks of short text lines.
#pragma once

#include <cstdint>

#include "datafiles/record_layout.h"

// The last block read; its text starts at NOTES_TEXT_OFFSET.
extern uint8_t notes_block_buffer[NOTES_BLOCK_SIZE];
// How many bytes of the buffer the last read filled; the text ends there
// when the file holds the block only in part.
extern int notes_block_length;

// Test reset: an empty text (the end mark at the text's start) in a whole block.
void notes_file_reset();

// Reads block `block` of the year's notes file; anything missing leaves an
// empty text, but an open cut short by a signal ends the program as that signal.
void read_notes_block(uint16_t block, uint16_t year);

// A walk over the non-empty lines of the block in notes_block_buffer.
struct NotesWalk {
  int offset;  // where the next line begins, from the block's start
};

// Starts a walk at the block's first line.
NotesWalk notes_walk_start();
// Gives the next non-empty line (at most 40 characters, not terminated);
// false at the end mark, or at the end of the bytes the block holds.
bool notes_walk_next(NotesWalk* walk, const char** line, int* length);
