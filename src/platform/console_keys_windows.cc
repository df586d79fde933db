// Console key events as the PC's keys.
#include "platform/console_keys_windows.h"

#include "platform/cp437.h"
#include "platform/pc_keys.h"
#include "platform/video.h"

namespace {

// The character a key without one has on a PC keyboard (some consoles give
// Esc, Enter, Backspace and Tab no character).
wchar_t character_of_key(WORD virtual_key) {
  switch (virtual_key) {
    case VK_ESCAPE:
      return 27;
    case VK_RETURN:
      return 13;
    case VK_BACK:
      return 8;
    case VK_TAB:
      return 9;
    default:
      return 0;
  }
}

// True for a key that only changes others: Shift, Ctrl, Alt, the locks, Windows.
bool is_modifier(WORD virtual_key) {
  switch (virtual_key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
      return true;
    default:
      return false;
  }
}

}  // namespace

uint16_t console_key(const KEY_EVENT_RECORD& event) {
  if (is_modifier(event.wVirtualKeyCode)) return VIDEO_NO_KEY;
  wchar_t character = event.uChar.UnicodeChar;
  if (character == 0) character = character_of_key(event.wVirtualKeyCode);
  auto scan = static_cast<uint16_t>((event.wVirtualScanCode & 0xFF) << 8);
  DWORD state = event.dwControlKeyState;
  bool control = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  bool alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  // Ctrl with Alt is AltGr, which types characters; Alt alone with a key is
  // that key's Alt code, as the PC gives it.
  if (alt && !control) return character < 0x80 ? pc_key_alt(static_cast<uint8_t>(character)) : 0;
  if (character == 0) return control ? VIDEO_NO_KEY : scan;
  int byte = cp437_from_unicode(static_cast<char32_t>(character));
  if (byte < 0) return VIDEO_NO_KEY;
  return static_cast<uint16_t>(scan | byte);
}
