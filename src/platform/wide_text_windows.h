// Code page 437 text, the program's own, as the wide text of the Windows API and back.
#pragma once

#include <cstddef>

// Writes the text's characters into out (room for `size` wide characters, the
// NUL included); false when it does not fit.
bool wide_from_cp437(const char* text, wchar_t* out, size_t size);
// Writes the wide text as code page 437 into out (room for `size` bytes, the
// NUL included), a character the code page lacks as '?'; false when it does not fit.
bool cp437_from_wide(const wchar_t* text, char* out, size_t size);
