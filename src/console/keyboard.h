// Key reading: (scan code << 8) | character code, as the PC keyboard gives them.
#pragma once

#include <cstdint>

constexpr uint16_t KEY_ENTER = 0x1C0D;
constexpr uint16_t KEY_ESC = 0x011B;
constexpr uint16_t KEY_BACKSPACE = 0x0E08;
constexpr uint16_t KEY_CTRL_BACKSPACE = 0x0E7F;
constexpr uint16_t KEY_TAB = 0x0F09;
constexpr uint16_t KEY_CTRL_C = 0x2E03;
constexpr uint16_t KEY_LEFT = 0x4B00;
constexpr uint16_t KEY_RIGHT = 0x4D00;
constexpr uint16_t KEY_UP = 0x4800;
constexpr uint16_t KEY_DOWN = 0x5000;
constexpr uint16_t KEY_HOME = 0x4700;
constexpr uint16_t KEY_END = 0x4F00;
constexpr uint16_t KEY_INSERT = 0x5200;
constexpr uint16_t KEY_DELETE = 0x5300;
constexpr uint16_t KEY_F1 = 0x3B00;

// Waits for a key and returns it; the screen is brought up to date first.
uint16_t read_key();
// Waits for a key with a character code and returns that code (0 to 255).
int get_key();
