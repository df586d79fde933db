// The keys that typed bytes stand for: a byte on its own, or Alt with a character.
#include "platform/pc_keys.h"

namespace {

// A row of the US keyboard: each key's character without and with Shift, and
// the scan code the PC gives its first key under Alt (the next keys follow on).
struct KeyRow {
  const char* plain;
  const char* shifted;
  uint8_t first_alt_scan;
};

constexpr KeyRow KEY_ROWS[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x78},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
    {" ", " ", 0x39},
};

}  // namespace

uint16_t pc_key_from_byte(uint8_t byte) {
  switch (byte) {
    case 13:
    case 10:
      return PC_KEY_ENTER;
    case 27:
      return PC_KEY_ESC;
    case 8:
    case 127:
      return PC_KEY_BACKSPACE;
    case 9:
      return PC_KEY_TAB;
    case 3:
      return PC_KEY_CTRL_C;
    default:
      return byte;
  }
}

uint16_t pc_key_alt(uint8_t character) {
  for (const KeyRow& row : KEY_ROWS)
    for (int i = 0; row.plain[i] != '\0'; i++)
      if (row.plain[i] == character || row.shifted[i] == character)
        return static_cast<uint16_t>((row.first_alt_scan + i) << 8);
  return 0;
}

bool key_byte_skipped(KeyByteStream* stream, uint8_t byte) {
  bool pair_line_feed = stream->after_cr && byte == '\n';
  stream->after_cr = byte == '\r';
  return pair_line_feed || byte == 0;
}
