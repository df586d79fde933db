/*
 * Pins the formatting language through its two outlets, a bounded buffer and a caller's sink. Most
 * cases go through a helper that formats into a local array and returns a string, to be compared
 * with the expected text. The others check where a long text is cut and that bytes reach the sink
 * untranslated.
 */
#include "console/format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

template <typename... Args>
std::string format(const char* text, Args... args) {
  // Must be a true array, as buf_printf takes its size from the type; results over 127 characters
  // would be cut.
  char buffer[128];
  buf_printf(buffer, text, args...);
  return buffer;
}

struct FormatCase {
  std::string actual;
  const char* expected;
};

TEST(BufPrintf, Conversions) {
  // Arguments must match the width read: the long forms fetch a long, hence the L suffixes. 0xBEEF
  // is 48879, less 65536 is -16657, printed as -4111 in hexadecimal. 4000000000 less 2^32 is
  // -294967296, since long values print as signed even for U. %f takes no argument, so the 12 goes
  // to %d.
  const FormatCase cases[] = {
      {format("%04d.AP", 1990), "1990.AP"},
      {format("%04d.AP", 7), "0007.AP"},
      {format("%-*s\n", 10, "LPT1"), "LPT1      \n"},
      {format("%-*s\n", 2, "2099"), "2099\n"},  // a width never cuts
      {format("%2d:%02d", 9, 5), " 9:05"},
      {format("%u", -1), "65535"},
      {format("%d", -1), "-1"},
      {format("%x", -1), "-1"},
      {format("%x", 0xBEEF), "-4111"},  // the int is 16 bits and signed
      {format("%x %X", 255, 255L), "FF FF"},
      {format("%o %lo", 8, 8L), "10 10"},
      {format("%d", 70000), "4464"},  // narrowed to 16 bits
      {format("%ld %D %U", 70000L, 70000L, 4000000000L), "70000 70000 -294967296"},
      {format("%ld", -2147483647L - 1), "-2147483648"},
      {format("%lu", 4294967295L), "-1"},
      {format("%c%c", 'A', 0x142), "AB"},
      {format("100%%"), "100%"},
      {format("%f%d", 12), "12"},
      {format("[%e%g]"), "[]"},
      {format("%.3s", "JANUARY"), "JAN"},
      {format("%8.3s", "JANUARY"), "     JAN"},
      {format("%-8.3s|", "JANUARY"), "JAN     |"},
      {format("%.*s", 2, "MAY"), "MA"},
      {format("%*d", 5, 42), "   42"},
      {format("%-5d|", 42), "42   |"},
      {format("%05d", -5), "-0005"},
      {format("%-05d|", -5), "-5   |"},  // left justification pads with blanks
      {format("%+ #hd", 3), "3"},        // unknown flag characters are skipped
      {format("%s  %s %d, %d", "MONDAY", "JANUARY", 1, 1990), "MONDAY  JANUARY 1, 1990"},
      {format("%d/%d/%d", 3, 7, 1990), "3/7/1990"},
      {format("abc%"), "abc"},    // a lone % ends the output
      {format("abc%-5"), "abc"},  // so does the end inside a specification
      {format("%3c|", 'x'), "x|"},
      {format("%d", 0), "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(BufPrintf, NeverWritesPastTheBuffer) {
  char buffer[8];
  // The terminator has to replace this X, so a missing one cannot go unnoticed.
  buffer[7] = 'X';
  buf_printf(buffer, "%s", "a much longer text");
  EXPECT_STREQ(buffer, "a much ");
}

// A sink is a plain function pointer without context, so its output gathers in a global that is
// cleared before use.
std::string collected;
void collect(int ch) {
  collected += static_cast<char>(ch);
}

void format_to_collector(const char* text, ...) {
  va_list args;
  va_start(args, text);
  format_output(collect, text, args);
  va_end(args);
}

TEST(FormatOutput, HandsEveryCharacterToTheSinkUnchanged) {
  collected.clear();
  format_to_collector("a\n\a%s\r%d", "\x1A\xFF", 12);
  EXPECT_EQ(collected, std::string("a\n\a\x1A\xFF\r12"));
}

}  // namespace
