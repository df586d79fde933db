// The 80 x 25 cell grid, its cursor, the test key queue and the text of the screen.
#include "platform/memory_video.h"

#include "platform/cp437.h"
#include "platform/pc_keys.h"
#include "platform/video.h"

namespace {

constexpr uint8_t BLANK = 0x20;
constexpr uint8_t GRID_START_ATTRIBUTE = 0x07;
constexpr int KEY_QUEUE_SIZE = 1024;

VideoCell grid[VIDEO_ROWS][VIDEO_COLUMNS];
uint8_t cursor_row = 0;
uint8_t cursor_column = 0;
uint8_t video_mode = 3;
uint8_t active_page = 0;
int bell_count = 0;
int key_cursor_column = 0;

uint16_t key_queue[KEY_QUEUE_SIZE];
int key_head = 0;
int key_count = 0;

// Blanks rows first to last of columns left to right.
void blank_rows(int first, int last, int left, int right, uint8_t attribute) {
  for (int row = first; row <= last; row++)
    for (int column = left; column <= right; column++) grid[row][column] = {BLANK, attribute};
}

}  // namespace

void memory_video_reset(uint8_t mode, uint8_t page) {
  video_backend_set(VideoBackend::MEMORY);
  blank_rows(0, VIDEO_ROWS - 1, 0, VIDEO_COLUMNS - 1, GRID_START_ATTRIBUTE);
  cursor_row = 0;
  cursor_column = 0;
  video_mode = mode;
  active_page = page;
  bell_count = 0;
  key_cursor_column = 0;
  key_head = 0;
  key_count = 0;
}

void memory_video_push_key(uint16_t key) {
  if (key_count == KEY_QUEUE_SIZE) return;
  key_queue[(key_head + key_count) % KEY_QUEUE_SIZE] = key;
  key_count++;
}

uint16_t memory_video_pop_key() {
  key_cursor_column = cursor_column;
  if (key_count == 0) return PC_KEY_ESC;
  uint16_t key = key_queue[key_head];
  key_head = (key_head + 1) % KEY_QUEUE_SIZE;
  key_count--;
  return key;
}

VideoCell memory_video_cell(int row, int column) {
  return grid[row][column];
}
int memory_video_cursor_row() {
  return cursor_row;
}
int memory_video_cursor_column() {
  return cursor_column;
}
int memory_video_bell_count() {
  return bell_count;
}
int memory_video_key_cursor_column() {
  return key_cursor_column;
}

size_t memory_video_row_text(int row, char* out) {
  size_t length = 0;
  size_t kept = 0;  // the length up to the last non-blank glyph
  for (int column = 0; column < VIDEO_COLUMNS; column++) {
    uint8_t byte = grid[row][column].byte;
    length += cp437_to_utf8(byte, out + length);
    if (cp437_to_unicode(byte) != U' ') kept = length;
  }
  out[kept] = '\0';
  return kept;
}

size_t memory_video_snapshot(char* out) {
  size_t length = 0;
  size_t kept = 0;  // the length up to the last non-empty row and its line end
  for (int row = 0; row < VIDEO_ROWS; row++) {
    size_t row_length = memory_video_row_text(row, out + length);
    length += row_length;
    out[length++] = '\n';
    if (row_length > 0) kept = length;
  }
  if (kept > 0) out[kept++] = '\n';
  out[kept] = '\0';
  return kept;
}

uint8_t memory_video_mode() {
  return video_mode;
}
uint8_t memory_video_page() {
  return active_page;
}

void memory_video_set_mode(uint8_t mode) {
  video_mode = mode;
  active_page = 0;
  blank_rows(0, VIDEO_ROWS - 1, 0, VIDEO_COLUMNS - 1, GRID_START_ATTRIBUTE);
  cursor_row = 0;
  cursor_column = 0;
}

void memory_video_set_cursor(uint8_t row, uint8_t column) {
  cursor_row = row;
  cursor_column = column;
}

// Rows and columns beyond the grid are clipped to it, as the BIOS clips to the screen.
void memory_video_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                            uint8_t bottom, uint8_t right) {
  if (bottom >= VIDEO_ROWS) bottom = VIDEO_ROWS - 1;
  if (right >= VIDEO_COLUMNS) right = VIDEO_COLUMNS - 1;
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  if (lines == 0 || lines >= height) {
    blank_rows(top, bottom, left, right, attribute);
    return;
  }
  for (int row = top; row + lines <= bottom; row++)
    for (int column = left; column <= right; column++)
      grid[row][column] = grid[row + lines][column];
  blank_rows(bottom - lines + 1, bottom, left, right, attribute);
}

// The copies run on through the following rows, as in video memory, and stop at the grid's end.
void memory_video_write_char(uint8_t byte, uint8_t attribute, uint16_t count) {
  if (cursor_row >= VIDEO_ROWS || cursor_column >= VIDEO_COLUMNS) return;
  int cell = cursor_row * VIDEO_COLUMNS + cursor_column;
  for (int i = 0; i < count && cell < VIDEO_ROWS * VIDEO_COLUMNS; i++, cell++)
    grid[cell / VIDEO_COLUMNS][cell % VIDEO_COLUMNS] = {byte, attribute};
}

void memory_video_ring_bell() {
  bell_count++;
}
