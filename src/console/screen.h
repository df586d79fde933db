// The 80 x 25 text screen: one current window with its cursor and attribute,
// written through the video services of platform/ with the teletype rules.
#pragma once

#include <cstdint>

struct ScreenState {
  uint8_t cursor_column;  // from the window's left edge
  uint8_t cursor_row;     // from the window's top edge
  uint8_t attribute;
  uint8_t video_page;
  uint8_t window_left;
  uint8_t window_top;
  uint8_t window_width;
  uint8_t window_height;
};

constexpr uint8_t ATTR_NORMAL = 0x07;  // light grey on black
constexpr uint8_t ATTR_FIELD = 0x1F;   // bright white on blue
constexpr uint8_t ATTR_PAUSE = 0x0F;   // bright white on black

extern ScreenState screen_state;

// Opens the video backend (the terminal, or headless; a test's memory screen is
// kept), then keeps an 80-column text mode (2, 3 or 7) and its page, or sets mode 3.
void screen_init();
// Test reset: the start values, nothing drawn.
void screen_state_reset();

// The attribute for all following writing, scrolling and clearing.
void set_attribute(uint8_t attribute);
// Makes the rectangle the current window and homes the cursor; draws nothing.
void set_window(int top, int height, int left, int width);
// The current window's size.
int window_width();
int window_height();
// Copies the screen state into record.
void save_screen_state(ScreenState* record);
// Copies record back; the visible cursor follows at the next cursor movement.
void restore_screen_state(const ScreenState* record);
// Cursor to row 0, column 0 of the window.
void cursor_home();
// Moves the cursor within the window; a row of 25 or more or a column of 80 or more is ignored.
void set_cursor(int row, int column);
// Writes one character with the teletype rules (bell, backspace, LF, CR, wrap, scroll).
void put_char(int ch);
// put_char of a line feed.
void put_newline();
// Writes n copies of a printable character with one video call, no wrap; a
// control character goes through put_char n times.
void put_repeated(int ch, int n);
// Writes at the cursor without moving it.
void put_char_in_place(int ch);
// Blanks the window in the current attribute and homes the cursor.
void clear_window();
// Scrolls the window up n lines, blank lines in the current attribute; 0 blanks it.
void scroll_window_up(int n);
// Whole screen, ATTR_NORMAL, blank, cursor home.
void screen_reset();
// Sends the screen to the terminal now (the print loop calls it after each page).
void screen_present();
