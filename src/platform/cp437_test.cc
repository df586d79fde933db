// The code page 437 table: glyphs of box drawing, control codes and letters, and back.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct GlyphCase {
  int byte;
  const char* utf8;
};

constexpr GlyphCase kGlyphs[] = {
    {0x00, " "}, {0x01, "☺"}, {0x07, "•"}, {0x0D, "♪"},      {0x1B, "←"}, {0x1F, "▼"}, {0x20, " "},
    {0x41, "A"}, {0x7E, "~"}, {0x7F, "⌂"}, {0x80, "Ç"},      {0x82, "é"}, {0x9E, "₧"}, {0xB0, "░"},
    {0xB3, "│"}, {0xBA, "║"}, {0xBB, "╗"}, {0xBC, "╝"},      {0xBF, "┐"}, {0xC0, "└"}, {0xC4, "─"},
    {0xC8, "╚"}, {0xC9, "╔"}, {0xCD, "═"}, {0xD9, "┘"},      {0xDA, "┌"}, {0xDB, "█"}, {0xE1, "ß"},
    {0xE6, "µ"}, {0xF8, "°"}, {0xFE, "■"}, {0xFF, "\u00A0"},
};

TEST(Cp437, GlyphsAsUtf8) {
  for (const auto& c : kGlyphs) {
    char out[4];
    int length = cp437_to_utf8(static_cast<uint8_t>(c.byte), out);
    EXPECT_EQ(std::string(out, length), c.utf8) << "byte " << c.byte;
  }
}

TEST(Cp437, EveryUpperByteComesBackFromItsCharacter) {
  for (int byte = 0x80; byte < 256; byte++)
    EXPECT_EQ(cp437_from_unicode(cp437_to_unicode(static_cast<uint8_t>(byte))), byte) << byte;
}

TEST(Cp437, AsciiIsItselfAndUnknownCharactersHaveNoByte) {
  EXPECT_EQ(cp437_from_unicode(U'a'), 'a');
  EXPECT_EQ(cp437_from_unicode(U'\r'), '\r');
  EXPECT_EQ(cp437_from_unicode(U'€'), -1);
  EXPECT_EQ(cp437_from_unicode(U'☺'), -1);  // a control code's glyph is not typed as that code
}

// Text of the program's own (a typed answer) as UTF-8; the room counts the NUL.
TEST(Cp437, TextToUtf8) {
  char out[16];
  ASSERT_TRUE(cp437_text_to_utf8("caf\x82.prn", out, sizeof out));
  EXPECT_STREQ(out, "caf\xC3\xA9.prn");
  ASSERT_TRUE(cp437_text_to_utf8("\xC9\xE1", out, 6));  // ╔ß: 3 + 2 bytes and the NUL
  EXPECT_STREQ(out, "\xE2\x95\x94\xC3\x9F");
  EXPECT_FALSE(cp437_text_to_utf8("\xC9\xE1", out, 5));
  EXPECT_FALSE(cp437_text_to_utf8("abc", out, 3));
}

}  // namespace

namespace {

struct Utf8Case {
  const char* utf8;
  const char* cp437;
};

constexpr Utf8Case kCommandLineWords[] = {
    {"out.prn", "out.prn"},
    {"caf\xC3\xA9.prn", "caf\x82.prn"},          // é
    {"\xE2\x95\x94\xC3\x9F", "\xC9\xE1"},        // ╔ß
    {"price\xE2\x82\xAC", "price\xE2\x82\xAC"},  // € has no byte: kept as it was
    {"latin\xE9", "latin\xE9"},                  // not UTF-8: kept
    {"cut\xC3", "cut\xC3"},                      // a sequence cut short: kept
    {"\xC3\xA9\xC3", "\x82\xC3"},
};

TEST(Cp437, CommandLineWordsFromUtf8) {
  for (const auto& c : kCommandLineWords) {
    std::string word = c.utf8;
    cp437_from_utf8_in_place(word.data());
    EXPECT_STREQ(word.c_str(), c.cp437) << c.utf8;
  }
}

}  // namespace
