// Answers from the command line or the line editor, the confirmation, and the
// reading of numbers and dates from answer texts.
#include "driver/answers.h"

#include <cstring>

#include "console/ending.h"
#include "console/format.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "platform/cp437.h"

AnswerScript answer_script = {1, 0, nullptr};

namespace {

constexpr char DIGITS[] = "0123456789";

// The white space the standard decimal conversion skips.
bool is_blank(char ch) {
  return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

}  // namespace

void answer_script_init(int argc, char* const* argv) {
  answer_script.next_word = 1;
  int words = argc > 1 ? argc - 1 : 0;
  answer_script.words_left = static_cast<uint16_t>(words > 65535 ? 65535 : words);
  answer_script.words = argv;
}

void answer_script_reset() {
  answer_script = {1, 0, nullptr};
}

namespace {

// The next command-line word, used up.
char* answer_script_take() {
  char* word = answer_script.words[answer_script.next_word];
  answer_script.next_word++;
  answer_script.words_left--;
  return word;
}

// Copies the first `length` bytes of a word into the buffer as its text.
void answer_copy(char* buffer, const char* word, size_t length) {
  memcpy(buffer, word, length);
  buffer[length] = '\0';
}

// Rewrites the word as code page 437 and shows it whole in normal colours,
// padded to the field's width.
void answer_echo_word(char* word, int width) {
  cp437_from_utf8_in_place(word);
  set_attribute(ATTR_NORMAL);
  con_printf("%-*s\n", width, word);
}

// Edits the buffer in its field and echoes the result; Esc or Ctrl-C ends the program.
void answer_edit(char* buffer, int width, uint8_t flags) {
  // The editor's text never exceeds its field.
  if (strnlen(buffer, static_cast<size_t>(width) + 1) > static_cast<size_t>(width))
    buffer[width] = '\0';
  set_attribute(ATTR_FIELD);
  int key = edit_field(buffer, width, flags);
  set_attribute(ATTR_NORMAL);
  con_printf("%-*s\n", width, buffer);
  if (key == 27 || key == 3) abort_by_user();
}

}  // namespace

bool prompt_answer(char* buffer, int width, uint8_t flags) {
  if (answer_script.words_left == 0) {
    answer_edit(buffer, width, flags);
    return true;
  }
  char* word = answer_script_take();
  if (word[0] == ';') return true;
  answer_echo_word(word, width);
  size_t length = strlen(word);
  bool fits = length <= static_cast<size_t>(width);
  answer_copy(buffer, word, fits ? length : static_cast<size_t>(width));
  return fits;
}

PathAnswer prompt_answer_path(char* buffer, int room, int width, uint8_t flags) {
  if (answer_script.words_left == 0) {
    answer_edit(buffer, width, flags);
    return PathAnswer::TYPED;
  }
  char* word = answer_script_take();
  if (word[0] == ';') return PathAnswer::TYPED;
  size_t length = strlen(word);
  bool fits = length <= static_cast<size_t>(room);
  // The path is taken before the word becomes code page 437 for the screen.
  if (fits) answer_copy(buffer, word, length);
  answer_echo_word(word, width);
  if (fits) return PathAnswer::WORD;
  answer_copy(buffer, word, strnlen(word, static_cast<size_t>(width)));
  return PathAnswer::TOO_LONG;
}

bool confirm_print() {
  char buffer[4] = "Y";
  con_printf("Enter Y to print, any other letter to abandon report: ");
  bool fits = prompt_answer(buffer, 1, ALLOW_LETTERS | FOLD_UPPER);
  put_newline();
  return fits && buffer[0] == 'Y';
}

int32_t answer_number(const char* text) {
  while (is_blank(*text)) text++;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') text++;
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; text++) {
    value = value * 10 + (*text - '0');
    if (value > INT32_MAX) value = static_cast<int64_t>(INT32_MAX) + 1;  // stays out of range
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

DayNumber parse_date(const char* text) {
  int32_t month = answer_number(text);
  const char* next = strpbrk(text + strspn(text, DIGITS), DIGITS);
  if (next == nullptr) return DAY_INVALID;
  int32_t day = answer_number(next);
  next = strpbrk(next + strspn(next, DIGITS), DIGITS);
  if (next == nullptr) return DAY_INVALID;
  int32_t year = answer_number(next);
  return date_to_day(month, day, year);
}
