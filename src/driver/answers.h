// The command-line answers and the one way every question is answered: the
// next command-line word while any is left, the line editor after that.
#pragma once

#include <cstdint>

#include "calendar/day_number.h"

// The words of the command line, consumed one per question across the whole
// run. They arrive as UTF-8; each is rewritten in place as code page 437, the
// program's text, when its question takes it.
struct AnswerScript {
  uint16_t next_word;   // index of the word that answers the next question
  uint16_t words_left;  // words not yet used
  char* const* words;
};

extern AnswerScript answer_script;

// Sets up the script from main's arguments; word 0, the program name, is never an answer.
void answer_script_init(int argc, char* const* argv);
// Test reset: no words, so every question is typed.
void answer_script_reset();

// Asks for an answer in a field of `width` at the cursor; the buffer holds the
// default and receives the answer, which is echoed. A word beginning with ";"
// keeps the default without an echo. ESC or Ctrl-C in the field ends the
// program. Returns false for a command-line word longer than the field: it is
// echoed whole and left in the buffer cut to the width.
bool prompt_answer(char* buffer, int width, uint8_t flags);

// How a path answer was given.
enum class PathAnswer : uint8_t {
  TYPED,     // typed in the field, or the default kept: code page 437, folded by the flags
  WORD,      // a command-line word, as it arrived
  TOO_LONG,  // a command-line word longer than the room, left cut to the width
};
// As prompt_answer, for an answer that is a path (the device): a command-line
// word of up to `room` bytes is taken whole and byte for byte as it arrived,
// for the file system, while its echo shows it in code page 437; the buffer
// holds room + 1 bytes.
PathAnswer prompt_answer_path(char* buffer, int room, int width, uint8_t flags);

// Asks "Enter Y to print, ..."; true only for the answer Y.
bool confirm_print();

// The standard decimal conversion (leading blanks, a sign, digits; no digits
// give 0) in a wide integer, saturated to 32 bits so that no value wraps.
int32_t answer_number(const char* text);

// The day number of a date written as month, day and year separated by any
// non-digits, or DAY_INVALID for fewer than three numbers or an invalid date.
DayNumber parse_date(const char* text);
