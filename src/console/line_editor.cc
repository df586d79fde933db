// The answer-field editor: overtype and insert modes, arrows, Home and End,
// Backspace and Delete, tab stops every ten cells and a character-class filter.
#include "console/line_editor.h"

#include <cstring>

#include "console/keyboard.h"
#include "console/screen.h"

namespace {

constexpr int BACKSPACE = 8;
constexpr int TAB_STOP = 10;
constexpr uint8_t SCAN_LEFT = KEY_LEFT >> 8;
constexpr uint8_t SCAN_RIGHT = KEY_RIGHT >> 8;
constexpr uint8_t SCAN_HOME = KEY_HOME >> 8;
constexpr uint8_t SCAN_END = KEY_END >> 8;
constexpr uint8_t SCAN_INSERT = KEY_INSERT >> 8;
constexpr uint8_t SCAN_DELETE = KEY_DELETE >> 8;

// One call's editing state: the text, the cursor index and the mode.
struct Field {
  char* text;
  int width;
  int index;
  int length;
  bool insert;
};

// Moves the cursor one cell left, when it is not on the first.
void cursor_left(Field& field) {
  if (field.index == 0) return;
  field.index--;
  put_char(BACKSPACE);
}

// Moves the cursor one cell right by writing the character under it again.
void cursor_right(Field& field) {
  if (field.index == field.length) return;
  put_char(static_cast<unsigned char>(field.text[field.index]));
  field.index++;
}

// Writes text[from .. to - 1] from the cursor, then moves back `back` cells.
void rewrite(const Field& field, int from, int to, int back) {
  for (int i = from; i < to; i++) put_char(static_cast<unsigned char>(field.text[i]));
  put_repeated(BACKSPACE, back);
}

// Replaces the character under the cursor in overtype mode; otherwise inserts
// it, unless the field is full.
void enter_character(Field& field, char ch) {
  if (!field.insert && field.index < field.length) {
    field.text[field.index] = ch;
    put_char(static_cast<unsigned char>(ch));
    field.index++;
    return;
  }
  if (field.length == field.width) return;
  std::memmove(field.text + field.index + 1, field.text + field.index,
               static_cast<size_t>(field.length - field.index + 1));
  field.text[field.index] = ch;
  field.length++;
  rewrite(field, field.index, field.length, field.length - field.index - 1);
  field.index++;
}

// Removes the character under the cursor and blanks the freed last cell.
void delete_character(Field& field) {
  if (field.index == field.length) return;
  std::memmove(field.text + field.index, field.text + field.index + 1,
               static_cast<size_t>(field.length - field.index));
  field.length--;
  rewrite(field, field.index, field.length, 0);
  put_char(' ');
  put_repeated(BACKSPACE, field.length - field.index + 1);
}

// The typed character after case folding, or -1 when the field refuses its class.
int filter_character(int ch, FieldFlags flags) {
  if ((flags & FOLD_UPPER) && ch >= 'a' && ch <= 'z') ch = ch - 'a' + 'A';
  FieldFlags needed = ch == ' '                                              ? ALLOW_SPACE
                      : ch >= '0' && ch <= '9'                               ? ALLOW_DIGITS
                      : (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ? ALLOW_LETTERS
                                                                             : ALLOW_OTHER;
  return (flags & needed) ? ch : -1;
}

// Acts on a key without a character, by its scan code; unknown keys do nothing.
void edit_by_scan_code(Field& field, uint8_t scan) {
  switch (scan) {
    case SCAN_LEFT:
      cursor_left(field);
      break;
    case SCAN_RIGHT:
      cursor_right(field);
      break;
    case SCAN_HOME:
      while (field.index > 0) cursor_left(field);
      break;
    case SCAN_END:
      while (field.index < field.length) cursor_right(field);
      break;
    case SCAN_INSERT:
      field.insert = !field.insert;
      break;
    case SCAN_DELETE:
      delete_character(field);
      break;
    default:
      break;
  }
}

}  // namespace

int edit_field(char* buffer, int width, FieldFlags flags) {
  int length = 0;
  while (length < width && buffer[length] != '\0') length++;
  buffer[length] = '\0';  // a longer text is cut to the field's width
  Field field = {buffer, width, 0, length, (flags & INSERT_MODE) != 0};

  rewrite(field, 0, length, 0);
  put_repeated(' ', width - length);
  put_repeated(BACKSPACE, width);

  for (;;) {
    if (field.index == field.width) cursor_left(field);
    uint16_t key = read_key();
    int ch = key & 0xFF;
    switch (ch) {
      case 0:
        edit_by_scan_code(field, static_cast<uint8_t>(key >> 8));
        break;
      case 13:
      case 27:
      case 3:
        while (field.index > 0) cursor_left(field);
        return ch;
      case 8:
      case 127:
        if (field.index > 0) {
          cursor_left(field);
          delete_character(field);
        }
        break;
      case 9:
        for (int blanks = TAB_STOP - field.index % TAB_STOP; blanks > 0; blanks--)
          enter_character(field, ' ');
        break;
      default:
        if (ch >= 0x20) {
          int accepted = filter_character(ch, flags);
          if (accepted >= 0) enter_character(field, static_cast<char>(accepted));
        }
        break;
    }
  }
}
