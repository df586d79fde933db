// The question loop every dialog uses: prompt, answer, convert, and ask again
// without a message while the answer is refused.
#pragma once

#include <cstdint>

#include "calendar/day_number.h"

// What the field shows when a refused question is asked again.
enum class Refill : uint8_t {
  DEFAULT,  // the default again
  REFUSED,  // the refused text (cut to the field's width)
};

// Asks a digits-only question until its answer converts to lo..hi.
int32_t ask_number(const char* prompt, int width, const char* default_text, Refill refill,
                   int32_t lo, int32_t hi);

// Asks for a date, today by default, until parse_date accepts it; a refused
// date is shown again.
DayNumber ask_date(const char* prompt);
