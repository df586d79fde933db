// The two frames and the centred line, cell by cell.
#include "console/frames.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "platform/memory_video.h"
#include "testing/test_console.h"

namespace {

class FramesTest : public ::testing::Test {
 protected:
  void SetUp() override { test_console_reset(); }
};

// n copies of a UTF-8 glyph.
std::string repeat(const char* glyph, int n) {
  // Each glyph is several bytes in UTF-8, so the count and character constructor of std::string
  // cannot repeat it.
  std::string text;
  for (int i = 0; i < n; i++) text += glyph;
  return text;
}

TEST_F(FramesTest, DoubleFrameOverVersionScreen) {
  // The arguments are first row, row count, first column and column count; 24 rows leave screen
  // row 24 outside the frame.
  set_window(0, 24, 0, 80);
  draw_double_frame();
  EXPECT_EQ(screen_row(0), "╔" + repeat("═", 78) + "╗");
  for (int row = 1; row <= 22; row++)
    EXPECT_EQ(screen_row(row), "║" + std::string(78, ' ') + "║") << "row " << row;
  EXPECT_EQ(screen_row(23), "╚" + repeat("═", 78) + "╝");
  EXPECT_EQ(screen_row(24), "");
  // screen_row compares UTF-8 text; these two check the code page 437 bytes in the cells
  // themselves.
  EXPECT_EQ(memory_video_cell(0, 0).byte, 0xC9);
  EXPECT_EQ(memory_video_cell(23, 79).byte, 0xBC);
  EXPECT_EQ(screen_attributes(0), std::string(80, '.'));
}

TEST_F(FramesTest, FullScreenFrameKeepsBottomRightCornerAndTopLine) {
  draw_double_frame();
  EXPECT_EQ(memory_video_cell(24, 79).byte, 0xBC);
  EXPECT_EQ(screen_row(0), "╔" + repeat("═", 78) + "╗");
  EXPECT_EQ(screen_row(24), "╚" + repeat("═", 78) + "╝");
  // The cursor stays on the last cell because the final corner is written in place; an ordinary
  // put_char there would scroll the top line away.
  EXPECT_EQ(screen_state.cursor_row, 24);
  EXPECT_EQ(screen_state.cursor_column, 79);
}

TEST_F(FramesTest, SingleFrameStaysInsideItsWindow) {
  // Seven rows from 15 end at row 21, and 64 columns leave 62 between the corners. The rows just
  // above and below must stay empty.
  set_window(15, 7, 8, 64);
  draw_single_frame();
  EXPECT_EQ(screen_row(15), std::string(8, ' ') + "┌" + repeat("─", 62) + "┐");
  for (int row = 16; row <= 20; row++)
    EXPECT_EQ(screen_row(row), std::string(8, ' ') + "│" + std::string(62, ' ') + "│")
        << "row " << row;
  EXPECT_EQ(screen_row(21), std::string(8, ' ') + "└" + repeat("─", 62) + "┘");
  EXPECT_EQ(screen_row(14), "");
  EXPECT_EQ(screen_row(22), "");
}

TEST_F(FramesTest, FrameInCurrentAttribute) {
  set_window(2, 3, 10, 4);
  set_attribute(ATTR_PAUSE);
  draw_single_frame();
  // Six columns from 9 cover the four of the window and one neighbour on each side. In the middle
  // row the two inner cells keep their old attribute, as a frame writes only its border.
  EXPECT_EQ(screen_attributes(2).substr(9, 6), ".PPPP.");
  EXPECT_EQ(screen_attributes(3).substr(9, 6), ".P..P.");
  EXPECT_EQ(screen_attributes(4).substr(9, 6), ".PPPP.");
}

struct CentredCase {
  int width;
  const char* text;
  int expected_column;  // in the window
};

// (78 - 12) / 2 is 33, (12 - 10) / 2 is 1 and (11 - 3) / 2 is 4.
constexpr CentredCase kCentred[] = {
    {78, "Version 5.00", 33},
    {78, "ZYL 4.20 and above.", 29},  // (78 - 19) / 2, the remainder dropped
    {12, "0123456789", 1},
    {11, "abc", 4},
};

TEST_F(FramesTest, PutCentredStartsAtHalfTheSpareColumns) {
  for (const auto& c : kCentred) {
    test_console_reset();
    // The window starts at row 1, column 1, so window row 5 is screen row 6 and the text moves one
    // column right.
    set_window(1, 22, 1, c.width);
    put_centred(5, c.text);
    EXPECT_EQ(screen_row(6), std::string(1 + c.expected_column, ' ') + c.text) << c.text;
    EXPECT_EQ(screen_state.cursor_row, 5) << c.text;
  }
}

}  // namespace
