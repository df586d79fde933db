// The memory grid's services: scrolling, counted writes, the key queue and the screen text.
#include "platform/memory_video.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pc_keys.h"
#include "platform/video.h"

namespace {

// The row's text through the grid's own conversion.
std::string row_text(int row) {
  char text[VIDEO_COLUMNS * 3 + 1];
  size_t length = memory_video_row_text(row, text);
  return std::string(text, length);
}

// The whole screen's text.
std::string snapshot() {
  // The buffer is static and overwritten by the next call, so the text is returned as a string of
  // its own.
  static char text[MEMORY_VIDEO_SNAPSHOT_SIZE];
  size_t length = memory_video_snapshot(text);
  return std::string(text, length);
}

// Writes the text from a screen position, one counted write per byte.
void write_at(int row, int column, const char* text, uint8_t attribute = 0x07) {
  for (; *text != '\0'; text++, column++) {
    // A write leaves the cursor where it was, so each byte needs its own cursor move; without it
    // every byte would land in the same cell.
    video_set_cursor(0, static_cast<uint8_t>(row), static_cast<uint8_t>(column));
    video_write_char(0, static_cast<uint8_t>(*text), attribute, 1);
  }
}

TEST(MemoryVideo, ResetMakesMemoryBackendWithBlankGrid) {
  memory_video_reset(7, 1);
  EXPECT_EQ(video_backend(), VideoBackend::MEMORY);
  EXPECT_EQ(video_get_mode().mode, 7);
  EXPECT_EQ(video_get_mode().page, 1);
  EXPECT_EQ(memory_video_cell(24, 79).byte, ' ');
  EXPECT_EQ(memory_video_cell(24, 79).attribute, 0x07);
  EXPECT_EQ(snapshot(), "");
}

TEST(MemoryVideo, SetModeClearsAndSelectsPageZero) {
  memory_video_reset(0x13, 2);
  // The mark gives the mode change something to clear, and page 2 above makes the return to page 0
  // visible.
  write_at(3, 3, "x");
  video_set_mode(3);
  EXPECT_EQ(video_get_mode().mode, 3);
  EXPECT_EQ(video_get_mode().page, 0);
  EXPECT_EQ(snapshot(), "");
}

TEST(MemoryVideo, CountedWriteRunsOnAndStopsAtGridEnd) {
  memory_video_reset();
  video_set_cursor(0, 0, 77);
  // Starting at cell 77, five copies fill columns 77 to 79 of row 0 and then columns 0 and 1 of
  // row 1.
  video_write_char(0, '#', 0x1F, 5);
  EXPECT_EQ(row_text(0), std::string(77, ' ') + "###");
  EXPECT_EQ(row_text(1), "##");
  EXPECT_EQ(memory_video_cursor_column(), 77);  // the write leaves the cursor
  video_set_cursor(0, 24, 78);
  // The start is cell 24 * 80 + 78 = 1998 of 2000, so two copies fit and the other eight are
  // dropped.
  video_write_char(0, '@', 0x07, 10);
  EXPECT_EQ(row_text(24), std::string(78, ' ') + "@@");
  video_set_cursor(0, 25, 0);  // off the screen: nothing is written
  video_write_char(0, '!', 0x07, 3);
  EXPECT_EQ(snapshot().find('!'), std::string::npos);
}

TEST(MemoryVideo, ScrollRectangleAndBlankWhenTooManyLines) {
  memory_video_reset();
  write_at(0, 0, "a0");
  write_at(1, 0, "b1");
  write_at(2, 0, "c2");
  // Column 0 moves up from a, b, c to b, c, blank, while the digits in column 1 stay. Only the
  // freed cell takes attribute 0x1F.
  video_scroll_up(1, 0x1F, 0, 0, 2, 0);  // only column 0
  EXPECT_EQ(row_text(0), "b0");
  EXPECT_EQ(row_text(1), "c1");
  EXPECT_EQ(row_text(2), " 2");
  EXPECT_EQ(memory_video_cell(2, 0).attribute, 0x1F);
  EXPECT_EQ(memory_video_cell(2, 1).attribute, 0x07);
  // Three lines equal the rectangle's height, so nothing is moved and all its cells are blanked in
  // the given attribute.
  video_scroll_up(3, 0x0F, 0, 0, 2, 79);
  EXPECT_EQ(snapshot(), "");
  EXPECT_EQ(memory_video_cell(1, 40).attribute, 0x0F);
}

TEST(MemoryVideo, KeyQueueInOrderThenEsc) {
  memory_video_reset();
  memory_video_push_key(PC_KEY_LEFT);
  memory_video_push_key(0x1E61);
  EXPECT_EQ(video_wait_key(), PC_KEY_LEFT);
  EXPECT_EQ(video_wait_key(), 0x1E61);
  EXPECT_EQ(video_wait_key(), PC_KEY_ESC);
  EXPECT_EQ(video_wait_key(), PC_KEY_ESC);
  // This key is left queued on purpose: the Esc after the reset shows that the reset dropped it.
  memory_video_push_key(PC_KEY_ENTER);
  memory_video_reset();
  EXPECT_EQ(video_wait_key(), PC_KEY_ESC);
}

TEST(MemoryVideo, BellIsCounted) {
  memory_video_reset();
  video_bell();
  video_bell();
  EXPECT_EQ(memory_video_bell_count(), 2);
}

TEST(MemoryVideo, SnapshotTrimsRowsAndDropsEmptyRowsAtTheEnd) {
  memory_video_reset();
  write_at(0, 2, "menu");
  write_at(3, 0, "\xC9\xCD\xBB");
  write_at(5, 79, "x");
  video_set_cursor(0, 6, 0);
  video_write_char(0, 0, 0x07, 5);  // byte 0 shows as a blank
  // Empty rows 1, 2 and 4 keep their line ends because row 5 has text. Row 6 holds only blanks and
  // is dropped with the rows below it, and the last line end is the closing empty line.
  EXPECT_EQ(snapshot(), "  menu\n\n\n╔═╗\n\n" + std::string(79, ' ') + "x\n\n");
}

}  // namespace
