/*
 * Checks symbol_set_character against two references. The upper half of Roman-8 is compared byte
 * by byte with the C library's own converter, and the lower half of both sets with plain ASCII. In
 * both, 0 stands for a byte that prints nothing.
 */
#include "render/symbol_set.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

// The C library's HP-ROMAN8 converter's character for a byte, or 0 when it has none.
char32_t glibc_roman_8(iconv_t converter, uint8_t byte) {
  char in = static_cast<char>(byte);
  char32_t out = 0;
  char* in_at = &in;
  char* out_at = reinterpret_cast<char*>(&out);
  size_t in_left = 1, out_left = sizeof out;
  // Null buffers put the converter back in its initial state, so a byte that failed cannot affect
  // the next.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &in_at, &in_left, &out_at, &out_left) == static_cast<size_t>(-1)) return 0;
  return out;
}

TEST(SymbolSet, Roman8AgreesWithTheCLibrarysTable) {
  // Naming the byte order keeps iconv from writing a byte order mark, which would fill the four
  // bytes of `out` before the character.
  iconv_t converter = iconv_open("UTF-32LE", "HP-ROMAN8");
  ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
  // 128 to 159 are control codes there, which the printer does not print.
  for (int byte = 160; byte < 256; byte++)
    EXPECT_EQ(symbol_set_character(SymbolSet::ROMAN_8, static_cast<uint8_t>(byte)),
              glibc_roman_8(converter, static_cast<uint8_t>(byte)))
        << "byte " << byte;
  for (int byte = 128; byte < 160; byte++)
    EXPECT_EQ(symbol_set_character(SymbolSet::ROMAN_8, static_cast<uint8_t>(byte)), 0u) << byte;
  iconv_close(converter);
}

TEST(SymbolSet, AsciiInBothAndControlCodesInNeither) {
  for (SymbolSet set : {SymbolSet::ROMAN_8, SymbolSet::PC_8}) {
    for (int byte = 0; byte < 128; byte++) {
      char32_t expected = byte >= 32 && byte < 127 ? static_cast<char32_t>(byte) : 0;
      EXPECT_EQ(symbol_set_character(set, static_cast<uint8_t>(byte)), expected) << byte;
    }
  }
}

}  // namespace
