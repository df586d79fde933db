// Answers from the command line or the line editor, the confirmation, and the
// reading of numbers and dates from answer texts.
#include "driver/answers.h"

#include <cstring>

#include "console/ending.h"
#include "console/format.h"
#include "console/line_editor.h"
#include "console/screen.h"

AnswerScript answer_script = {1, 0, nullptr};

namespace {

constexpr char DIGITS[] = "0123456789";

// The white space the standard decimal conversion skips.
bool is_blank(char ch) {
  return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

}  // namespace

void answer_script_init(int argc, const char* const* argv) {
  answer_script.next_word = 1;
  int words = argc > 1 ? argc - 1 : 0;
  answer_script.words_left = static_cast<uint16_t>(words > 65535 ? 65535 : words);
  answer_script.words = argv;
}

void answer_script_reset() {
  answer_script = {1, 0, nullptr};
}

bool prompt_answer(char* buffer, int width, uint8_t flags) {
  return prompt_answer_wide(buffer, width, width, flags);
}

bool prompt_answer_wide(char* buffer, int room, int width, uint8_t flags) {
  if (answer_script.words_left > 0) {
    const char* word = answer_script.words[answer_script.next_word];
    answer_script.next_word++;
    answer_script.words_left--;
    if (word[0] == ';') return true;
    size_t length = strlen(word);
    bool fits = length <= static_cast<size_t>(room);
    size_t kept = fits ? length : static_cast<size_t>(width);
    memcpy(buffer, word, kept);
    buffer[kept] = '\0';
    set_attribute(ATTR_NORMAL);
    con_printf("%-*s\n", width, word);
    return fits;
  }

  // The editor's text never exceeds its field.
  if (strnlen(buffer, static_cast<size_t>(width) + 1) > static_cast<size_t>(width))
    buffer[width] = '\0';
  set_attribute(ATTR_FIELD);
  int key = edit_field(buffer, width, flags);
  set_attribute(ATTR_NORMAL);
  con_printf("%-*s\n", width, buffer);
  if (key == 27 || key == 3) abort_by_user();
  return true;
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
