// Code page 437 and UTF-16 through the code page's table, a character at a time.
#include "platform/wide_text_windows.h"

#include <cstdint>

#include "platform/cp437.h"

bool wide_from_cp437(const char* text, wchar_t* out, size_t size) {
  size_t length = 0;
  for (; text[length] != '\0'; length++) {
    if (length + 1 >= size) return false;
    out[length] = static_cast<wchar_t>(cp437_to_unicode(static_cast<uint8_t>(text[length])));
  }
  out[length] = L'\0';
  return true;
}

bool cp437_from_wide(const wchar_t* text, char* out, size_t size) {
  size_t length = 0;
  for (; text[length] != L'\0'; length++) {
    if (length + 1 >= size) return false;
    int byte = cp437_from_unicode(static_cast<char32_t>(text[length]));
    out[length] = static_cast<char>(byte < 0 ? '?' : byte);
  }
  out[length] = '\0';
  return true;
}
