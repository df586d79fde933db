// The question loop: numbers in a range and dates.
#include "driver/question.h"

#include "console/format.h"
#include "console/line_editor.h"
#include "driver/answers.h"

namespace {

// Room for 10 characters and the NUL, the widest field after the device.
constexpr int ANSWER_BUFFER_SIZE = 11;

}  // namespace

int32_t ask_number(const char* prompt, int width, const char* default_text, Refill refill,
                   int32_t lo, int32_t hi) {
  char buffer[ANSWER_BUFFER_SIZE];
  buf_printf(buffer, "%s", default_text);
  for (;;) {
    con_printf("%s", prompt);
    if (refill == Refill::DEFAULT) buf_printf(buffer, "%s", default_text);
    if (!prompt_answer(buffer, width, ALLOW_DIGITS)) continue;
    int32_t value = answer_number(buffer);
    if (value >= lo && value <= hi) return value;
  }
}

DayNumber ask_date(const char* prompt) {
  char buffer[ANSWER_BUFFER_SIZE];
  int month, day, year;
  get_today(month, day, year);
  buf_printf(buffer, "%d/%d/%d", month, day, year);
  for (;;) {
    con_printf("%s", prompt);
    if (!prompt_answer(buffer, 10, ALLOW_DIGITS | ALLOW_OTHER)) continue;
    DayNumber first = parse_date(buffer);
    if (first != DAY_INVALID) return first;
  }
}
