// The keys of the PC keyboard as its BIOS delivers them: (scan code << 8) | character code.
#pragma once

#include <cstdint>

constexpr uint16_t PC_KEY_ENTER = 0x1C0D;
constexpr uint16_t PC_KEY_ESC = 0x011B;
constexpr uint16_t PC_KEY_BACKSPACE = 0x0E08;
constexpr uint16_t PC_KEY_CTRL_BACKSPACE = 0x0E7F;
constexpr uint16_t PC_KEY_TAB = 0x0F09;
constexpr uint16_t PC_KEY_CTRL_C = 0x2E03;
constexpr uint16_t PC_KEY_LEFT = 0x4B00;
constexpr uint16_t PC_KEY_RIGHT = 0x4D00;
constexpr uint16_t PC_KEY_UP = 0x4800;
constexpr uint16_t PC_KEY_DOWN = 0x5000;
constexpr uint16_t PC_KEY_HOME = 0x4700;
constexpr uint16_t PC_KEY_END = 0x4F00;
constexpr uint16_t PC_KEY_INSERT = 0x5200;
constexpr uint16_t PC_KEY_DELETE = 0x5300;
constexpr uint16_t PC_KEY_F1 = 0x3B00;  // F2 to F10 follow: 0x3C00 to 0x4400

// The key for a byte typed on its own: the named control keys with their scan
// codes, any other byte as its character with scan code 0 (0 itself is no key).
uint16_t pc_key_from_byte(uint8_t byte);
// The key of Alt held with the key of a printable ASCII character (Shift makes
// no difference): that key's scan code and no character, as the PC gives it
// (Alt+X is 0x2D00); 0 for any other byte.
uint16_t pc_key_alt(uint8_t character);

// A stream of key bytes, as headless runs read them: CR, LF and a CR LF pair
// are each one Enter, and byte 0 is no key.
struct KeyByteStream {
  bool after_cr;  // the last byte was CR, so an LF now is its pair's
};
// True when the stream's next byte stands for no key of its own: the LF of a
// CR LF pair, or 0.
bool key_byte_skipped(KeyByteStream* stream, uint8_t byte);
