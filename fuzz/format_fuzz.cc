// The formatted output engine with an arbitrary format and arguments. The
// format is the input up to its first NUL (at most FORMAT_MAX bytes); the byte
// after it sizes the buffer, and the bytes after that are the arguments, taken
// in turn as each conversion asks for one. The format is read here by the
// engine's rules to pass each argument with its type (int for c, d, o, x, u
// and *, long for the long forms, a string for s); a format that would take
// more than ARGS_MAX arguments is cut before the conversion that would.
// The text goes into a buffer of exactly its size and onto the screen.
#include <cstdarg>
#include <cstring>

#include "console/format.h"
#include "console/screen.h"
#include "fuzz_support.h"

namespace {

constexpr size_t FORMAT_MAX = 256;
constexpr int ARGS_MAX = 5;

enum class ArgKind : unsigned char { INT, LONG, TEXT };

// The arguments' bytes, taken from the front; zeros once they run out.
struct ArgBytes {
  const uint8_t* data;
  size_t size;

  uint64_t take(int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; i++) {
      uint8_t byte = size > 0 ? *data : 0;
      if (size > 0) data++, size--;
      value |= static_cast<uint64_t>(byte) << (8 * i);
    }
    return value;
  }
};

// The string arguments: a length byte and that many bytes from the input, NUL-terminated.
char texts[ARGS_MAX][257];

char* output;
size_t output_size;

// Formats into the output buffer and onto the screen.
void format_everywhere(const char* format, ...) {
  va_list args;
  va_start(args, format);
  buf_vprintf(output, output_size, format, args);
  va_end(args);
  va_start(args, format);
  format_output(put_char, format, args);
  va_end(args);
}

// Reads the format by the engine's rules: the kinds of the arguments it takes,
// and where to cut it so that it takes at most ARGS_MAX.
int argument_kinds(char* format, ArgKind* kinds) {
  int count = 0;
  for (char* p = format; *p != '\0';) {
    if (*p++ != '%') continue;
    char* start = p - 1;
    bool long_form = false;
    for (;;) {
      char ch = *p;
      if (ch == '\0') return count;
      if (ch >= '0' && ch <= '9') {
        p++;
        continue;
      }
      p++;
      ArgKind kind;
      if (ch == '*') {
        kind = ArgKind::INT;
      } else if (ch == '-' || ch == '.') {
        continue;
      } else if (ch == 'l' || ch == 'L') {
        long_form = true;
        continue;
      } else {
        bool upper = ch >= 'A' && ch <= 'Z';
        char letter = upper ? static_cast<char>(ch - 'A' + 'a') : ch;
        if (letter == 'd' || letter == 'o' || letter == 'x' || letter == 'u')
          kind = long_form || upper ? ArgKind::LONG : ArgKind::INT;
        else if (letter == 'c')
          kind = ArgKind::INT;
        else if (letter == 's')
          kind = ArgKind::TEXT;
        else if (letter == '%' || letter == 'e' || letter == 'f' || letter == 'g')
          break;
        else
          continue;  // not a conversion: the engine goes on with the specification
      }
      if (count == ARGS_MAX) {
        *start = '\0';
        return count;
      }
      kinds[count++] = kind;
      if (ch != '*') break;
    }
  }
  return count;
}

// Calls the engine with the arguments collected so far and the rest of the
// kinds: each level adds one argument of its kind.
template <typename... Args>
void format_with(const char* format, const ArgKind* kinds, int left, ArgBytes& bytes,
                 Args... args) {
  if constexpr (sizeof...(Args) < ARGS_MAX) {
    if (left > 0) {
      switch (*kinds) {
        case ArgKind::INT:
          return format_with(format, kinds + 1, left - 1, bytes, args...,
                             static_cast<int>(bytes.take(4)));
        case ArgKind::LONG:
          return format_with(format, kinds + 1, left - 1, bytes, args...,
                             static_cast<long>(bytes.take(8)));
        case ArgKind::TEXT: {
          char* text = texts[sizeof...(Args)];
          size_t length = static_cast<size_t>(bytes.take(1));
          for (size_t i = 0; i < length; i++) text[i] = static_cast<char>(bytes.take(1));
          text[length] = '\0';
          return format_with(format, kinds + 1, left - 1, bytes, args...,
                             static_cast<const char*>(text));
        }
      }
    }
  }
  format_everywhere(format, args...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  char format[FORMAT_MAX + 1];
  size_t length = 0;
  while (length < size && length < FORMAT_MAX && data[length] != 0) length++;
  memcpy(format, data, length);
  format[length] = '\0';
  size_t rest = length < size ? length + 1 : size;
  ArgBytes bytes = {data + rest, size - rest};
  output_size = 1 + static_cast<size_t>(bytes.take(1));
  // A buffer of exactly its size, so that a write past it is a sanitizer report.
  output = new char[output_size];
  ArgKind kinds[ARGS_MAX];
  int count = argument_kinds(format, kinds);
  fuzz_run([&] { format_with(format, kinds, count, bytes); });
  if (strnlen(output, output_size) >= output_size) __builtin_trap();
  delete[] output;
  return 0;
}
