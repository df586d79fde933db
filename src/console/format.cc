// The formatted output engine. Its "int" is 16 bits wide as on the PC: c, d,
// o, x and "*" take a signed 16-bit value, u an unsigned one, the long forms 32 bits.
#include "console/format.h"

#include <cstdint>

#include "console/screen.h"

namespace {

struct Conversion {
  int16_t width = 0;
  bool width_given = false;
  bool left_justify = false;
  char pad = ' ';
  int16_t precision = 32767;
  bool precision_mode = false;
  bool long_form = false;
};

// Writes `count` copies of ch when count is positive.
void put_padding(CharSink sink, char ch, int count) {
  for (; count > 0; count--) sink(ch);
}

// Writes a number in its field: right-justified with the pad character
// (a zero-padded negative number keeps its sign first), or left-justified with blanks.
void put_number_field(CharSink sink, const Conversion& spec, int32_t value, unsigned base) {
  char digits[12];
  int length = 0;
  bool negative = value < 0;
  uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  do {
    digits[length++] = "0123456789ABCDEF"[magnitude % base];
    magnitude /= base;
  } while (magnitude != 0);
  int text_length = length + (negative ? 1 : 0);
  int fill = spec.width_given ? spec.width - text_length : 0;

  if (!spec.left_justify && spec.pad == ' ') put_padding(sink, ' ', fill);
  if (negative) sink('-');
  if (!spec.left_justify && spec.pad == '0') put_padding(sink, '0', fill);
  while (length > 0) sink(digits[--length]);
  if (spec.left_justify) put_padding(sink, ' ', fill);
}

// Writes at most `precision` characters of a string in its field; a width never cuts.
void put_text_field(CharSink sink, const Conversion& spec, const char* text) {
  int length = 0;
  while (length < spec.precision && text[length] != '\0') length++;
  int fill = spec.width_given ? spec.width - length : 0;
  if (!spec.left_justify) put_padding(sink, spec.pad, fill);
  for (int i = 0; i < length; i++) sink(static_cast<unsigned char>(text[i]));
  if (spec.left_justify) put_padding(sink, ' ', fill);
}

// Reads a run of decimal digits with 16-bit arithmetic.
int16_t read_digits(const char*& format) {
  uint16_t value = 0;
  while (*format >= '0' && *format <= '9')
    value = static_cast<uint16_t>(value * 10 + (*format++ - '0'));
  return static_cast<int16_t>(value);
}

char* buffer_cursor;
char* buffer_last;  // the byte kept for the terminating NUL

void put_in_buffer(int ch) {
  if (buffer_cursor < buffer_last) *buffer_cursor++ = static_cast<char>(ch);
}

}  // namespace

void format_output(CharSink sink, const char* format, va_list args) {
  while (*format != '\0') {
    char ch = *format++;
    if (ch != '%') {
      sink(static_cast<unsigned char>(ch));
      continue;
    }
    Conversion spec;
    for (;;) {
      ch = *format;
      if (ch == '\0') return;
      if (ch >= '0' && ch <= '9') {
        if (spec.precision_mode) {
          spec.precision = read_digits(format);
        } else {
          if (ch == '0') spec.pad = '0';
          spec.width = read_digits(format);
          spec.width_given = true;
        }
        continue;
      }
      format++;
      if (ch == '*') {
        int16_t value = static_cast<int16_t>(va_arg(args, int));
        if (spec.precision_mode) {
          spec.precision = value;
        } else {
          spec.width = value;
          spec.width_given = true;
        }
        continue;
      }
      if (ch == '-') {
        spec.left_justify = true;
        continue;
      }
      if (ch == '.') {
        spec.precision_mode = true;
        continue;
      }
      if (ch == 'l' || ch == 'L') {
        spec.long_form = true;
        continue;
      }
      bool upper = ch >= 'A' && ch <= 'Z';
      char letter = upper ? static_cast<char>(ch - 'A' + 'a') : ch;
      bool long_form = spec.long_form || (upper && letter != 's' && letter != 'c');
      if (letter == 'd' || letter == 'o' || letter == 'x' || letter == 'u') {
        int32_t value;
        if (long_form)
          value = static_cast<int32_t>(va_arg(args, long));
        else if (letter == 'u')
          value = static_cast<uint16_t>(va_arg(args, int));
        else
          value = static_cast<int16_t>(va_arg(args, int));
        unsigned base = letter == 'o' ? 8 : letter == 'x' ? 16 : 10;
        put_number_field(sink, spec, value, base);
      } else if (letter == 'c') {
        sink(va_arg(args, int) & 0xFF);
      } else if (letter == 's') {
        put_text_field(sink, spec, va_arg(args, const char*));
      } else if (letter == '%') {
        sink('%');
      } else if (letter != 'e' && letter != 'f' && letter != 'g') {
        continue;  // not a conversion: skipped, the specification goes on
      }
      break;
    }
  }
}

void con_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  format_output(put_char, format, args);
  va_end(args);
}

void buf_vprintf(char* buffer, size_t size, const char* format, va_list args) {
  buffer_cursor = buffer;
  buffer_last = buffer + size - 1;
  format_output(put_in_buffer, format, args);
  *buffer_cursor = '\0';
}
