// The key a single typed byte stands for.
#include "platform/pc_keys.h"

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
