// The formatted output engine: a small printf-like language whose "int" is
// 16 bits wide, written to the screen (con_printf) or into a buffer.
#pragma once

#include <cstdarg>
#include <cstddef>

// Receives each produced character; only the low 8 bits count.
using CharSink = void (*)(int ch);

// Formats `format` with `args`, handing every character to `sink`.
void format_output(CharSink sink, const char* format, va_list args);

// Formats at the cursor of the current window (the sink is put_char).
void con_printf(const char* format, ...);

// Formats into buffer[0 .. size - 1] and terminates it; a longer text is cut.
void buf_vprintf(char* buffer, size_t size, const char* format, va_list args);

// Formats into a character array, never past its end.
template <size_t N>
void buf_printf(char (&buffer)[N], const char* format, ...) {
  va_list args;
  va_start(args, format);
  buf_vprintf(buffer, N, format, args);
  va_end(args);
}
