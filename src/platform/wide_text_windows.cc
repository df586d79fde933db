// UTF-8 and UTF-16 through the system's conversions.
#include "platform/wide_text_windows.h"

#include <windows.h>

// Both conversions pass a length of -1, so the NUL is converted and counted: an empty text gives
// 1, and 0 means failure.
bool wide_from_utf8(const char* text, wchar_t* out, size_t size) {
  int count =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, out, static_cast<int>(size));
  return count > 0;
}

bool utf8_from_wide(const wchar_t* text, char* out, size_t size) {
  int count =
      WideCharToMultiByte(CP_UTF8, 0, text, -1, out, static_cast<int>(size), nullptr, nullptr);
  return count > 0;
}
