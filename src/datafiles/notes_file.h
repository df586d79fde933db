// The appointment notes file NNNN.APN: 512-byte blocks of short text lines.
#pragma once

#include <cstdint>

constexpr int NOTES_BLOCK_SIZE = 512;
constexpr int NOTES_TEXT_OFFSET = 6;
constexpr int NOTES_LINE_MAX = 40;
constexpr uint8_t NOTES_END_MARK = 0x1A;

// The last block read; its text starts at NOTES_TEXT_OFFSET.
extern uint8_t notes_block_buffer[NOTES_BLOCK_SIZE];

// Reads block `block` of the year's notes file; anything missing leaves an empty text.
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
