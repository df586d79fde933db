// The screen operations on the memory grid, cell by cell and attribute by attribute.
#include "console/screen.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/memory_video.h"
#include "testing/test_console.h"

namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { test_console_reset(); }
};

// Writes the text with put_char.
void put_text(const char* text) {
  for (; *text != '\0'; text++) put_char(static_cast<unsigned char>(*text));
}

// The offsets pin the member order as well as the size. SCREEN_START in screen.cc is initialised
// by position, so members swapped there would silently take each other's start values.
TEST(ScreenStateLayout, EightByteFieldsInOrder) {
  static_assert(sizeof(ScreenState) == 8);
  EXPECT_EQ(offsetof(ScreenState, cursor_column), 0u);
  EXPECT_EQ(offsetof(ScreenState, cursor_row), 1u);
  EXPECT_EQ(offsetof(ScreenState, attribute), 2u);
  EXPECT_EQ(offsetof(ScreenState, video_page), 3u);
  EXPECT_EQ(offsetof(ScreenState, window_left), 4u);
  EXPECT_EQ(offsetof(ScreenState, window_top), 5u);
  EXPECT_EQ(offsetof(ScreenState, window_width), 6u);
  EXPECT_EQ(offsetof(ScreenState, window_height), 7u);
}

TEST_F(ScreenTest, StartValues) {
  EXPECT_EQ(screen_state.cursor_column, 0);
  EXPECT_EQ(screen_state.cursor_row, 0);
  EXPECT_EQ(screen_state.attribute, ATTR_NORMAL);
  EXPECT_EQ(screen_state.window_width, 80);
  EXPECT_EQ(screen_state.window_height, 25);
  EXPECT_EQ(window_width(), 80);
  EXPECT_EQ(window_height(), 25);
}

struct ModeCase {
  uint8_t mode, page;
  uint8_t expected_mode, expected_page;
};

// 80-column text modes stay with their page; anything else becomes mode 3 on page 0.
constexpr ModeCase kModes[] = {
    {2, 1, 2, 1}, {3, 0, 3, 0}, {3, 2, 3, 2},    {7, 0, 7, 0},    {0, 0, 3, 0},
    {1, 3, 3, 0}, {4, 0, 3, 0}, {0x12, 1, 3, 0}, {0x13, 0, 3, 0},
};

// Uses plain TEST instead of the fixture because each case needs its own reset, with the mode and
// page that screen_init is to find. Mode 3 on page 2 keeps its page, while mode 1 on page 3 ends
// as mode 3 on page 0.
TEST(ScreenInit, KeepsTextModesAndReplacesOthers) {
  for (const auto& c : kModes) {
    test_console_reset(c.mode, c.page);
    screen_init();
    EXPECT_EQ(memory_video_mode(), c.expected_mode) << "mode " << int(c.mode);
    EXPECT_EQ(memory_video_page(), c.expected_page) << "mode " << int(c.mode);
    EXPECT_EQ(screen_state.video_page, c.expected_page) << "mode " << int(c.mode);
  }
}

// The wrap happens with the 80th character itself and does not wait for an 81st, so the cursor is
// already on row 4.
TEST_F(ScreenTest, EightiethCharacterMovesToNextRow) {
  set_cursor(3, 0);
  for (int i = 0; i < 80; i++) put_char('x');
  EXPECT_EQ(screen_row(3), std::string(80, 'x'));
  EXPECT_EQ(screen_state.cursor_row, 4);
  EXPECT_EQ(screen_state.cursor_column, 0);
  EXPECT_EQ(memory_video_cursor_row(), 4);
  EXPECT_EQ(memory_video_cursor_column(), 0);
}

// The wrap from row 24 scrolls the whole screen by one line: "TOP" drops out, "SECOND" moves from
// row 1 to row 0, and the full row of y ends on row 23 above a blank one.
TEST_F(ScreenTest, EightiethCharacterOnLastRowScrollsWindow) {
  put_text("TOP");
  set_cursor(1, 0);
  put_text("SECOND");
  set_cursor(24, 0);
  for (int i = 0; i < 80; i++) put_char('y');
  EXPECT_EQ(screen_row(0), "SECOND");
  EXPECT_EQ(screen_row(23), std::string(80, 'y'));
  EXPECT_EQ(screen_row(24), "");
  EXPECT_EQ(screen_state.cursor_row, 24);
  EXPECT_EQ(screen_state.cursor_column, 0);
}

// A backspace at column 0 does not climb to the end of the row above. Window row 2, column 0 is
// screen row 5 + 2 = 7, column 10. After "ab" one backspace leaves column 1, which is screen
// column 11.
TEST_F(ScreenTest, BackspaceAtColumnZeroStays) {
  set_window(5, 4, 10, 20);
  set_cursor(2, 0);
  put_char(8);
  EXPECT_EQ(screen_state.cursor_row, 2);
  EXPECT_EQ(screen_state.cursor_column, 0);
  EXPECT_EQ(memory_video_cursor_row(), 7);
  EXPECT_EQ(memory_video_cursor_column(), 10);
  put_text("ab");
  put_char(8);
  EXPECT_EQ(screen_state.cursor_column, 1);
  EXPECT_EQ(memory_video_cursor_column(), 11);
}

// The digits 0 to 4 stand on screen rows 10 to 14. The line feed on the last row scrolls them, so
// row 10 then shows 1, row 13 shows 4 and row 14 is blank in 0x4E. The window covers columns 20 to
// 49, so columns 19 and 50 must keep the normal attribute.
TEST_F(ScreenTest, LineFeedOnLastRowOfFiveRowWindowLeavesBlankRowInAttribute) {
  set_window(10, 5, 20, 30);
  set_attribute(0x4E);
  for (int row = 0; row < 5; row++) {
    set_cursor(row, 0);
    put_char('0' + row);
  }
  put_newline();
  for (int row = 0; row < 4; row++)
    EXPECT_EQ(memory_video_cell(10 + row, 20).byte, '1' + row) << "window row " << row;
  for (int column = 20; column < 50; column++) {
    EXPECT_EQ(memory_video_cell(14, column).byte, ' ') << column;
    EXPECT_EQ(memory_video_cell(14, column).attribute, 0x4E) << column;
  }
  EXPECT_EQ(memory_video_cell(14, 19).attribute, ATTR_NORMAL);
  EXPECT_EQ(memory_video_cell(14, 50).attribute, ATTR_NORMAL);
  EXPECT_EQ(memory_video_cell(9, 20).byte, ' ');
  EXPECT_EQ(screen_state.cursor_row, 4);
  EXPECT_EQ(screen_state.cursor_column, 0);
}

// The line feed alone puts "def" at column 0 of the next row, and the carriage return lets X
// overwrite its first letter without erasing the rest.
TEST_F(ScreenTest, LineFeedIsAFullNewLineAndCarriageReturnGoesToColumnZero) {
  set_window(2, 10, 5, 40);
  put_text("abc\ndef\rX");
  EXPECT_EQ(screen_row(2), "     abc");
  EXPECT_EQ(screen_row(3), "     Xef");
  EXPECT_EQ(screen_state.cursor_row, 1);
  EXPECT_EQ(screen_state.cursor_column, 1);
}

TEST_F(ScreenTest, BellRingsWithoutMovingOrWriting) {
  set_cursor(4, 4);
  put_char(7);
  EXPECT_EQ(memory_video_bell_count(), 1);
  EXPECT_EQ(screen_state.cursor_column, 4);
  EXPECT_EQ(screen_row(4), "");
}

// put_char acts on codes 7, 8, 10 and 13; other codes, Esc included, are written as glyphs and
// advance the cursor by one.
TEST_F(ScreenTest, OtherControlCodesShowAsGlyphs) {
  put_char(1);
  put_char(27);
  put_char(0x7F);
  EXPECT_EQ(screen_row(0), "☺←⌂");
  EXPECT_EQ(screen_state.cursor_column, 3);
}

// 25 and 80 are the first values refused. Row 0 in the second refused call is valid by itself, yet
// the row stays 3, because one bad coordinate drops the whole call.
TEST_F(ScreenTest, SetCursorBeyondScreenIsIgnored) {
  set_cursor(3, 7);
  set_cursor(30, 0);
  set_cursor(0, 80);
  set_cursor(25, 5);
  EXPECT_EQ(screen_state.cursor_row, 3);
  EXPECT_EQ(screen_state.cursor_column, 7);
  EXPECT_EQ(memory_video_cursor_row(), 3);
  EXPECT_EQ(memory_video_cursor_column(), 7);
}

TEST_F(ScreenTest, SetCursorBoundsAreTheScreenNotTheWindow) {
  set_window(10, 5, 20, 30);
  set_cursor(20, 60);
  EXPECT_EQ(screen_state.cursor_row, 20);
  EXPECT_EQ(screen_state.cursor_column, 60);
}

TEST_F(ScreenTest, PutRepeatedWithZeroWritesNothing) {
  set_cursor(2, 5);
  put_repeated(' ', 0);
  put_repeated('x', 0);
  EXPECT_EQ(screen_row(2), "");
  EXPECT_EQ(screen_state.cursor_column, 5);
  EXPECT_EQ(memory_video_cursor_column(), 5);
}

// From column 2, eight characters fill the window exactly and leave the column at 10, equal to the
// window's width. put_char would have gone on to column 0 of the next row.
TEST_F(ScreenTest, PutRepeatedWritesRunInAttributeWithoutWrap) {
  set_window(0, 25, 0, 10);
  set_attribute(ATTR_FIELD);
  set_cursor(1, 2);
  put_repeated(0xCD, 8);
  EXPECT_EQ(screen_row(1), "  ════════");
  EXPECT_EQ(screen_attributes(1).substr(0, 11), "..FFFFFFFF.");
  EXPECT_EQ(screen_state.cursor_row, 1);
  EXPECT_EQ(screen_state.cursor_column, 10);
}

// Four backspaces from column 6 reach column 2; the next five stop at 0 after two steps. They move
// the cursor but write nothing.
TEST_F(ScreenTest, PutRepeatedControlCharacterGoesThroughPutChar) {
  set_cursor(1, 6);
  put_repeated(8, 4);
  EXPECT_EQ(screen_state.cursor_column, 2);
  put_repeated(8, 5);
  EXPECT_EQ(screen_state.cursor_column, 0);
  EXPECT_EQ(screen_row(1), "");
}

// The bottom right cell is the telling place: put_char would wrap there and scroll the screen.
TEST_F(ScreenTest, PutCharInPlaceKeepsCursor) {
  set_cursor(24, 79);
  put_char_in_place('Z');
  EXPECT_EQ(memory_video_cell(24, 79).byte, 'Z');
  EXPECT_EQ(screen_state.cursor_row, 24);
  EXPECT_EQ(screen_state.cursor_column, 79);
  EXPECT_EQ(screen_row(0), "");  // nothing scrolled
}

TEST_F(ScreenTest, ClearWindowInPauseAttribute) {
  for (int row = 0; row < 25; row++) {
    set_cursor(row, 0);
    // put_repeated fills even row 24 without scrolling, because it does not wrap; 80 calls of
    // put_char would push the rows up.
    put_repeated('#', 80);
  }
  set_window(22, 1, 40, 39);
  set_attribute(ATTR_PAUSE);
  // Moved off the home position first, so that the cursor checks below prove clear_window homes
  // it.
  set_cursor(0, 5);
  clear_window();
  // The window covers columns 40 to 78, so the # in column 79 must survive.
  EXPECT_EQ(screen_row(22), std::string(40, '#') + std::string(39, ' ') + "#");
  EXPECT_EQ(screen_attributes(22), std::string(40, '.') + std::string(39, 'P') + ".");
  EXPECT_EQ(screen_row(21), std::string(80, '#'));
  EXPECT_EQ(screen_row(23), std::string(80, '#'));
  EXPECT_EQ(screen_state.cursor_column, 0);
  EXPECT_EQ(memory_video_cursor_row(), 22);
  EXPECT_EQ(memory_video_cursor_column(), 40);
}

// The window is rows 1 to 4, columns 2 to 6. Scrolling by 2 brings the d and e cells of rows 3 and
// 4 up to rows 1 and 2 and blanks the rows they left, while the cells on both sides keep their own
// letters. The later scroll by 0 blanks all four rows.
TEST_F(ScreenTest, ScrollWindowUpMovesOnlyTheWindow) {
  for (int row = 0; row < 6; row++) {
    set_cursor(row, 0);
    put_repeated('a' + row, 10);
  }
  set_window(1, 4, 2, 5);
  set_attribute(ATTR_FIELD);
  scroll_window_up(2);
  EXPECT_EQ(screen_row(0), "aaaaaaaaaa");
  EXPECT_EQ(screen_row(1), "bbdddddbbb");
  EXPECT_EQ(screen_row(2), "cceeeeeccc");
  EXPECT_EQ(screen_row(3), "dd     ddd");
  EXPECT_EQ(screen_row(4), "ee     eee");
  EXPECT_EQ(screen_attributes(4).substr(0, 8), "..FFFFF.");
  EXPECT_EQ(screen_row(5), "ffffffffff");
  scroll_window_up(0);
  EXPECT_EQ(screen_row(1), "bb     bbb");
  EXPECT_EQ(screen_row(2), "cc     ccc");
}

TEST_F(ScreenTest, SetWindowHomesCursorAndDrawsNothing) {
  put_text("keep");
  set_window(3, 19, 4, 72);
  EXPECT_EQ(screen_row(0), "keep");
  EXPECT_EQ(memory_video_cursor_row(), 3);
  EXPECT_EQ(memory_video_cursor_column(), 4);
  EXPECT_EQ(window_width(), 72);
  EXPECT_EQ(window_height(), 19);
  put_text("x");
  EXPECT_EQ(screen_row(3), "    x");
}

// "pause" leaves the visible cursor at row 22, column 40 + 5 = 45. The restore changes the state
// alone, so it stays there until cursor_home shows it again, now placed by the restored window at
// row 3, column 4.
TEST_F(ScreenTest, RestoreCopiesStateBackWithoutMovingVisibleCursor) {
  set_window(3, 19, 4, 72);
  set_cursor(5, 6);
  ScreenState saved;
  save_screen_state(&saved);
  set_window(22, 1, 40, 39);
  set_attribute(ATTR_PAUSE);
  put_text("pause");
  restore_screen_state(&saved);
  EXPECT_EQ(screen_state.window_top, 3);
  EXPECT_EQ(screen_state.cursor_row, 5);
  EXPECT_EQ(screen_state.attribute, ATTR_NORMAL);
  EXPECT_EQ(memory_video_cursor_row(), 22);
  EXPECT_EQ(memory_video_cursor_column(), 45);
  cursor_home();
  EXPECT_EQ(memory_video_cursor_row(), 3);
  EXPECT_EQ(memory_video_cursor_column(), 4);
}

// The text is written in another attribute inside a small window, so the checks fail if
// screen_reset clears before it has set both the attribute and the full window.
TEST_F(ScreenTest, ResetBlanksWholeScreenInNormalAttribute) {
  set_window(2, 3, 4, 5);
  set_attribute(ATTR_FIELD);
  put_text("abc");
  screen_reset();
  EXPECT_EQ(screen_snapshot(), "");
  EXPECT_EQ(screen_attributes(2), std::string(80, '.'));
  EXPECT_EQ(screen_state.attribute, ATTR_NORMAL);
  EXPECT_EQ(window_width(), 80);
  EXPECT_EQ(window_height(), 25);
  EXPECT_EQ(memory_video_cursor_row(), 0);
  EXPECT_EQ(memory_video_cursor_column(), 0);
}

}  // namespace
