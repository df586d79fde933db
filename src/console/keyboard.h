// Key reading: (scan code << 8) | character code, as the PC keyboard gives them.
#pragma once

#include <cstdint>

#include "platform/pc_keys.h"

constexpr uint16_t KEY_ENTER = PC_KEY_ENTER;
constexpr uint16_t KEY_ESC = PC_KEY_ESC;
constexpr uint16_t KEY_BACKSPACE = PC_KEY_BACKSPACE;
constexpr uint16_t KEY_CTRL_BACKSPACE = PC_KEY_CTRL_BACKSPACE;
constexpr uint16_t KEY_TAB = PC_KEY_TAB;
constexpr uint16_t KEY_CTRL_C = PC_KEY_CTRL_C;
constexpr uint16_t KEY_LEFT = PC_KEY_LEFT;
constexpr uint16_t KEY_RIGHT = PC_KEY_RIGHT;
constexpr uint16_t KEY_UP = PC_KEY_UP;
constexpr uint16_t KEY_DOWN = PC_KEY_DOWN;
constexpr uint16_t KEY_HOME = PC_KEY_HOME;
constexpr uint16_t KEY_END = PC_KEY_END;
constexpr uint16_t KEY_INSERT = PC_KEY_INSERT;
constexpr uint16_t KEY_DELETE = PC_KEY_DELETE;
constexpr uint16_t KEY_F1 = PC_KEY_F1;

// Waits for a key and returns it; the screen is brought up to date first.
uint16_t read_key();
// Waits for a key with a character code and returns that code (0 to 255).
int get_key();
