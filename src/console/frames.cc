// Frames in code page 437 box-drawing characters, and centred lines.
#include "console/frames.h"

#include <cstdint>
#include <cstring>

#include "console/screen.h"

namespace {

struct FrameGlyphs {
  uint8_t top_left, horizontal, top_right, vertical, bottom_left, bottom_right;
};

constexpr FrameGlyphs SINGLE_FRAME = {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};
constexpr FrameGlyphs DOUBLE_FRAME = {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC};

// Draws the box; its last corner is written in place, since put_char in the
// window's last cell would scroll the window and lose the top line.
void draw_frame(const FrameGlyphs& glyphs) {
  int width = window_width();
  int height = window_height();
  cursor_home();
  put_char(glyphs.top_left);
  put_repeated(glyphs.horizontal, width - 2);
  put_char(glyphs.top_right);
  for (int row = 1; row <= height - 2; row++) {
    set_cursor(row, 0);
    put_char(glyphs.vertical);
    set_cursor(row, width - 1);
    put_char(glyphs.vertical);
  }
  set_cursor(height - 1, 0);
  put_char(glyphs.bottom_left);
  put_repeated(glyphs.horizontal, width - 2);
  put_char_in_place(glyphs.bottom_right);
}

}  // namespace

void draw_single_frame() {
  draw_frame(SINGLE_FRAME);
}
void draw_double_frame() {
  draw_frame(DOUBLE_FRAME);
}

void put_centred(int row, const char* text) {
  int length = static_cast<int>(std::strlen(text));
  set_cursor(row, (window_width() - length) / 2);
  for (; *text != '\0'; text++) put_char(static_cast<unsigned char>(*text));
}
