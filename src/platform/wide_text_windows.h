// UTF-8 text, as the platform's Windows side takes paths and words, as the
// wide text of the Windows API and back.
#pragma once

#include <cstddef>

// Writes the UTF-8 text as wide characters into out (room for `size`, the NUL
// included); false when it does not fit or is no UTF-8.
bool wide_from_utf8(const char* text, wchar_t* out, size_t size);
// Writes the wide text as UTF-8 into out (room for `size` bytes, the NUL
// included); false when it does not fit.
bool utf8_from_wide(const wchar_t* text, char* out, size_t size);
