// The answer-field editor over an arbitrary key stream. The input's first
// bytes give the field's width, its flags and the length of its starting
// text; then the text, then the keys, two bytes each (character code first,
// then scan code). When the keys run out every read gets Esc. The editor must
// end with Enter, Esc or Ctrl-C, its text within the width, the cursor back on
// the field's first cell and the field's cells showing the text, then blanks.
#include <cstring>

#include "console/format.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "fuzz_support.h"
#include "platform/memory_video.h"

namespace {

constexpr int WIDTH_MAX = 40;
constexpr FieldFlags ALL_FLAGS =
    ALLOW_LETTERS | ALLOW_DIGITS | ALLOW_SPACE | ALLOW_OTHER | FOLD_UPPER | INSERT_MODE;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  if (size < 3) return 0;
  int width = 1 + data[0] % WIDTH_MAX;
  FieldFlags flags = data[1] & ALL_FLAGS;
  size_t text_size = data[2];
  data += 3;
  size -= 3;
  if (text_size > size) text_size = size;
  // The buffer holds a longer text than the field, as a default may be before
  // it is cut; the text ends at a control byte, as the program's defaults have none.
  char buffer[256] = {};
  for (size_t i = 0; i < text_size && data[i] >= 0x20; i++) buffer[i] = static_cast<char>(data[i]);
  data += text_size;
  size -= text_size;

  fuzz_run([&] {
    set_window(10, 3, 4, 72);
    con_printf("Answer: ");
    int row = memory_video_cursor_row();
    int column = memory_video_cursor_column();
    for (size_t at = 0; at + 1 < size; at += 2)
      memory_video_push_key(static_cast<uint16_t>(data[at] | data[at + 1] << 8));
    int ending = edit_field(buffer, width, flags);
    if (ending != 13 && ending != 27 && ending != 3) __builtin_trap();
    size_t length = strnlen(buffer, sizeof buffer);
    if (length > static_cast<size_t>(width)) __builtin_trap();
    if (memory_video_cursor_row() != row || memory_video_cursor_column() != column)
      __builtin_trap();
    for (int cell = 0; cell < width; cell++) {
      uint8_t shown = memory_video_cell(row, column + cell).byte;
      uint8_t expected = cell < static_cast<int>(length) ? static_cast<uint8_t>(buffer[cell]) : ' ';
      if (shown != expected) __builtin_trap();
    }
  });
  return 0;
}
