// The 80 x 25 grid of (byte, attribute) cells with its cursor and a queue of
// keys: the screen model of every backend, and the whole backend in tests.
#pragma once

#include <cstddef>
#include <cstdint>

struct VideoCell {
  uint8_t byte;
  uint8_t attribute;
};

// Test reset: the memory grid becomes the backend, in `mode` with `page`
// active, blank in attribute 0x07, cursor home, no keys queued, no bell rung.
void memory_video_reset(uint8_t mode = 3, uint8_t page = 0);
// Queues a key for the test backend; once the queue is empty, every wait gets Esc.
void memory_video_push_key(uint16_t key);
// Takes the next queued key, or Esc when none is left, and notes where the cursor stood.
uint16_t memory_video_pop_key();
// The cursor column when the last key was taken (tests see where an editor stood).
int memory_video_key_cursor_column();

// The cell at a screen position (row 0 to 24, column 0 to 79).
VideoCell memory_video_cell(int row, int column);
// The grid's cursor, where the next write goes.
int memory_video_cursor_row();
int memory_video_cursor_column();
// How often the bell rang since the reset.
int memory_video_bell_count();
// Writes the row's glyphs as UTF-8 into out, trailing blanks trimmed, and a
// NUL; returns the length. out holds at least VIDEO_COLUMNS * 3 + 1 bytes.
size_t memory_video_row_text(int row, char* out);
// Writes the whole screen as text: its rows as above, each with a line end,
// the empty rows after the last non-empty one dropped, then one empty line.
// A blank screen gives the empty text. out holds MEMORY_VIDEO_SNAPSHOT_SIZE bytes.
size_t memory_video_snapshot(char* out);
constexpr size_t MEMORY_VIDEO_SNAPSHOT_SIZE = 25 * (80 * 3 + 1) + 2;

// The grid's side of the video services (platform/video.h).
uint8_t memory_video_mode();
uint8_t memory_video_page();
void memory_video_set_mode(uint8_t mode);
void memory_video_set_cursor(uint8_t row, uint8_t column);
void memory_video_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                            uint8_t bottom, uint8_t right);
void memory_video_write_char(uint8_t byte, uint8_t attribute, uint16_t count);
void memory_video_ring_bell();
