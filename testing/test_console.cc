// The memory screen and key queue, seen from tests.
#include "testing/test_console.h"

#include "console/screen.h"
#include "platform/memory_video.h"
#include "platform/pc_keys.h"
#include "platform/signals.h"
#include "platform/video.h"

// Resets the video memory, the screen state kept above it and the pending signals together, so
// nothing carries over from an earlier test.
void test_console_reset(uint8_t mode, uint8_t page) {
  memory_video_reset(mode, page);
  screen_state_reset();
  signals_reset();
}

void push_keys(std::initializer_list<uint16_t> keys) {
  for (uint16_t key : keys) memory_video_push_key(key);
}

void push_typed(const char* text) {
  // The cast keeps bytes from 128 up from turning negative where char is signed.
  for (; *text != '\0'; text++)
    memory_video_push_key(pc_key_from_byte(static_cast<uint8_t>(*text)));
}

std::string screen_row(int row) {
  // Three UTF-8 bytes for each cell, and one more.
  char text[VIDEO_COLUMNS * 3 + 1];
  size_t length = memory_video_row_text(row, text);
  return std::string(text, length);
}

std::string screen_snapshot() {
  // The buffer is shared by all calls, but each caller gets its own copy.
  static char text[MEMORY_VIDEO_SNAPSHOT_SIZE];
  size_t length = memory_video_snapshot(text);
  return std::string(text, length);
}

std::string screen_attributes(int row) {
  std::string map;
  // A letter's index is its column: "..FF" at the start means fields in columns 2 and 3.
  for (int column = 0; column < VIDEO_COLUMNS; column++) {
    uint8_t attribute = memory_video_cell(row, column).attribute;
    map += attribute == ATTR_NORMAL  ? '.'
           : attribute == ATTR_FIELD ? 'F'
           : attribute == ATTR_PAUSE ? 'P'
                                     : '?';
  }
  return map;
}
