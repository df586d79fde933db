// The 80 x 25 text screen: the current window, its cursor and attribute, and
// the teletype rules, written through the video services of platform/.
#include "console/screen.h"

#include "platform/video.h"

namespace {

// The values follow the member order of ScreenState, column before row and left before top, so
// reordering the members means reordering them here too.
constexpr ScreenState SCREEN_START = {0, 0, ATTR_NORMAL, 0, 0, 0, 80, 25};
constexpr uint8_t BELL = 7;
constexpr uint8_t BACKSPACE = 8;
constexpr uint8_t LINE_FEED = 10;
constexpr uint8_t CARRIAGE_RETURN = 13;

// Moves the visible cursor to the cursor's screen position.
void show_cursor() {
  // The state holds positions relative to the window, so its origin is added here: row 2, column 0
  // of a window at top 5, left 10 is screen row 7, column 10.
  video_set_cursor(screen_state.video_page,
                   static_cast<uint8_t>(screen_state.window_top + screen_state.cursor_row),
                   static_cast<uint8_t>(screen_state.window_left + screen_state.cursor_column));
}

}  // namespace

ScreenState screen_state = SCREEN_START;

void screen_init() {
  video_open();
  VideoMode current = video_get_mode();
  if (current.mode == 2 || current.mode == 3 || current.mode == 7) {
    screen_state.video_page = current.page;
  } else {
    video_set_mode(3);
    screen_state.video_page = 0;
  }
}

void screen_state_reset() {
  screen_state = SCREEN_START;
}

void set_attribute(uint8_t attribute) {
  screen_state.attribute = attribute;
}

void set_window(int top, int height, int left, int width) {
  screen_state.window_top = static_cast<uint8_t>(top);
  screen_state.window_height = static_cast<uint8_t>(height);
  screen_state.window_left = static_cast<uint8_t>(left);
  screen_state.window_width = static_cast<uint8_t>(width);
  // Homing comes last because show_cursor adds the new window's origin; done earlier, it would
  // place the visible cursor by the old window.
  cursor_home();
}

int window_width() {
  return screen_state.window_width;
}
int window_height() {
  return screen_state.window_height;
}

void save_screen_state(ScreenState* record) {
  *record = screen_state;
}

// The visible cursor is not moved here: it follows at the next cursor movement.
void restore_screen_state(const ScreenState* record) {
  screen_state = *record;
}

void cursor_home() {
  screen_state.cursor_row = 0;
  screen_state.cursor_column = 0;
  show_cursor();
}

void set_cursor(int row, int column) {
  // The limits are those of the screen, not of the window. A refused call changes neither row nor
  // column.
  if (row < 0 || row >= 25 || column < 0 || column >= 80) return;
  screen_state.cursor_row = static_cast<uint8_t>(row);
  screen_state.cursor_column = static_cast<uint8_t>(column);
  show_cursor();
}

void put_char(int ch) {
  uint8_t byte = static_cast<uint8_t>(ch);
  switch (byte) {
    case BELL:
      video_bell();
      return;
    case BACKSPACE:
      if (screen_state.cursor_column == 0) return;
      screen_state.cursor_column--;
      break;
    case LINE_FEED:
      // One line feed is a full new line: it also returns to column 0, with no carriage return
      // needed.
      screen_state.cursor_row++;
      screen_state.cursor_column = 0;
      break;
    case CARRIAGE_RETURN:
      screen_state.cursor_column = 0;
      break;
    default:
      video_write_char(screen_state.video_page, byte, screen_state.attribute, 1);
      screen_state.cursor_column++;
      break;
  }
  // The wrap is tested before the scroll because it can cause one. In the 80 x 25 window, writing
  // at row 24, column 79 gives column 80, which becomes column 0 of row 25; the next test puts the
  // row back to 24 and scrolls.
  if (screen_state.cursor_column >= screen_state.window_width) {
    screen_state.cursor_column = 0;
    screen_state.cursor_row++;
  }
  if (screen_state.cursor_row >= screen_state.window_height) {
    screen_state.cursor_row = static_cast<uint8_t>(screen_state.window_height - 1);
    scroll_window_up(1);
  }
  show_cursor();
}

void put_newline() {
  put_char(LINE_FEED);
}

void put_repeated(int ch, int n) {
  if (n <= 0) return;
  uint8_t byte = static_cast<uint8_t>(ch);
  if (byte < 0x20) {
    for (int i = 0; i < n; i++) put_char(byte);
    return;
  }
  video_write_char(screen_state.video_page, byte, screen_state.attribute, static_cast<uint16_t>(n));
  // The column may come to rest on the window's width, as with 8 characters from column 2 in a
  // window of 10. Backspaces can then walk back along the same row, which edit_field relies on
  // after padding its field.
  screen_state.cursor_column = static_cast<uint8_t>(screen_state.cursor_column + n);
  show_cursor();
}

void put_char_in_place(int ch) {
  video_write_char(screen_state.video_page, static_cast<uint8_t>(ch), screen_state.attribute, 1);
}

void clear_window() {
  scroll_window_up(0);
  cursor_home();
}

void scroll_window_up(int n) {
  // The last row and column are inclusive, hence the - 1: top 10 with height 5 ends at row 14.
  video_scroll_up(static_cast<uint8_t>(n), screen_state.attribute, screen_state.window_top,
                  screen_state.window_left,
                  static_cast<uint8_t>(screen_state.window_top + screen_state.window_height - 1),
                  static_cast<uint8_t>(screen_state.window_left + screen_state.window_width - 1));
}

void screen_reset() {
  set_attribute(ATTR_NORMAL);
  // Attribute and window must be set before clear_window, which blanks just the current window in
  // the current attribute.
  set_window(0, 25, 0, 80);
  clear_window();
}

void screen_present() {
  video_present();
}
