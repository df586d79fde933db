// The keys of the PC keyboard from what a terminal sends.
#include "platform/pc_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct AltCase {
  char character;
  uint16_t key;
};

// Alt with each row of the US keyboard, unshifted and shifted alike.
constexpr AltCase kAltKeys[] = {
    {'1', 0x7800}, {'!', 0x7800},  {'9', 0x8000}, {'(', 0x8000},  {'0', 0x8100}, {')', 0x8100},
    {'-', 0x8200}, {'_', 0x8200},  {'=', 0x8300}, {'+', 0x8300},  {'q', 0x1000}, {'Q', 0x1000},
    {'p', 0x1900}, {'[', 0x1A00},  {'{', 0x1A00}, {']', 0x1B00},  {'}', 0x1B00}, {'a', 0x1E00},
    {'l', 0x2600}, {';', 0x2700},  {':', 0x2700}, {'\'', 0x2800}, {'"', 0x2800}, {'`', 0x2900},
    {'~', 0x2900}, {'\\', 0x2B00}, {'|', 0x2B00}, {'z', 0x2C00},  {'x', 0x2D00}, {'X', 0x2D00},
    {'m', 0x3200}, {',', 0x3300},  {'<', 0x3300}, {'.', 0x3400},  {'>', 0x3400}, {'/', 0x3500},
    {'?', 0x3500}, {' ', 0x3900},
};

TEST(PcKeys, AltKeysAreTheirScanCodeWithoutACharacter) {
  for (const auto& c : kAltKeys) EXPECT_EQ(pc_key_alt(c.character), c.key) << c.character;
}

TEST(PcKeys, EveryPrintableCharacterHasAnAltKey) {
  for (int character = 0x20; character < 0x7F; character++) {
    uint16_t key = pc_key_alt(static_cast<uint8_t>(character));
    EXPECT_NE(key >> 8, 0) << character;
    EXPECT_EQ(key & 0xFF, 0) << character;
  }
}

// CR, LF and CR LF are one Enter each; LF CR is two; byte 0 is no key.
TEST(PcKeys, KeyBytesDropTheLineFeedOfAPairAndZero) {
  const std::string bytes("a\r\nb\n\r\0c\r\r\n", 11);
  KeyByteStream stream = {false};
  std::string kept;
  for (char byte : bytes)
    if (!key_byte_skipped(&stream, static_cast<uint8_t>(byte))) kept += byte;
  EXPECT_EQ(kept, "a\rb\n\rc\r\r");
}

}  // namespace
