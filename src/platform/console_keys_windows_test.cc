// Console key presses as the PC's keys, as ReadConsoleInputW gives them (and
// as Wine gives them from a terminal, with no character for Esc).
#include "platform/console_keys_windows.h"

#include <gtest/gtest.h>

#include "platform/pc_keys.h"
#include "platform/video.h"

namespace {

// One press as the console reports it, and the key expected: scan code in the high byte, character
// byte in the low one.
struct KeyCase {
  const char* name;
  WORD virtual_key;
  WORD scan;
  wchar_t character;
  DWORD state;
  uint16_t key;
};

// An x is 0x2D << 8 | 0x78 = 0x2D78, and e acute takes its code page 437 byte, 0x2882. Alt codes
// do not follow the scan code: Alt+1 has scan 0x02 but gives 0x7800. Right Alt with left Ctrl
// counts as AltGr, so the @ keeps its character. Left alone passes as a bare scan code, while with
// Ctrl it is no key.
constexpr KeyCase kKeys[] = {
    {"Left", VK_LEFT, 0x4B, 0, ENHANCED_KEY, PC_KEY_LEFT},
    {"x", 'X', 0x2D, L'x', 0, 0x2D78},
    {"X with Shift", 'X', 0x2D, L'X', SHIFT_PRESSED, 0x2D58},
    {"Enter", VK_RETURN, 0x1C, L'\r', 0, PC_KEY_ENTER},
    {"Esc with its character", VK_ESCAPE, 0x01, 27, 0, PC_KEY_ESC},
    {"Esc without one", VK_ESCAPE, 0x01, 0, 0, PC_KEY_ESC},
    {"Backspace", VK_BACK, 0x0E, 0, 0, PC_KEY_BACKSPACE},
    {"Ctrl-Backspace", VK_BACK, 0x0E, 0x7F, LEFT_CTRL_PRESSED, PC_KEY_CTRL_BACKSPACE},
    {"Tab", VK_TAB, 0x0F, L'\t', 0, PC_KEY_TAB},
    {"Ctrl-C", 'C', 0x2E, 3, LEFT_CTRL_PRESSED, PC_KEY_CTRL_C},
    {"F1", VK_F1, 0x3B, 0, 0, PC_KEY_F1},
    {"Delete", VK_DELETE, 0x53, 0, ENHANCED_KEY, PC_KEY_DELETE},
    {"Alt+X", 'X', 0x2D, L'x', LEFT_ALT_PRESSED, 0x2D00},
    {"Alt+1", '1', 0x02, L'1', RIGHT_ALT_PRESSED, 0x7800},
    {"AltGr types its character", 'Q', 0x10, L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED, 0x1040},
    {"e acute as its byte", 0, 0x28, 0x00E9, 0, 0x2882},
    {"a character the code page lacks", 0, 0x12, 0x20AC, 0, VIDEO_NO_KEY},
    {"Ctrl-Left", VK_LEFT, 0x4B, 0, LEFT_CTRL_PRESSED | ENHANCED_KEY, VIDEO_NO_KEY},
    {"Alt with F4", VK_F4, 0x3E, 0, LEFT_ALT_PRESSED, VIDEO_NO_KEY},
    {"Shift alone", VK_SHIFT, 0x2A, 0, SHIFT_PRESSED, VIDEO_NO_KEY},
    {"Ctrl alone", VK_CONTROL, 0x1D, 0, LEFT_CTRL_PRESSED, VIDEO_NO_KEY},
};

TEST(ConsoleKeys, PressesAreThePcKeys) {
  for (const KeyCase& c : kKeys) {
    // Zeroed first, so that fields a case does not set are the same for all; console_key itself
    // reads only the key, scan code, character and control state.
    KEY_EVENT_RECORD event = {};
    event.bKeyDown = TRUE;
    event.wRepeatCount = 1;
    event.wVirtualKeyCode = c.virtual_key;
    event.wVirtualScanCode = c.scan;
    event.uChar.UnicodeChar = c.character;
    event.dwControlKeyState = c.state;
    EXPECT_EQ(console_key(event), c.key) << c.name;
  }
}

}  // namespace
