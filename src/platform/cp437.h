// Code page 437, the PC's character set: each byte's glyph as Unicode and UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>

// The Unicode character of the byte's glyph (byte 0 shows as a blank).
char32_t cp437_to_unicode(uint8_t byte);
// The byte for a typed character: ASCII as itself, others from the upper half
// of the table; -1 when code page 437 has no such character.
int cp437_from_unicode(char32_t code);
// Writes the byte's glyph as UTF-8 into out (room for 3 bytes); returns the length.
int cp437_to_utf8(uint8_t byte, char* out);
// Writes code page 437 text as UTF-8 into out (room for `size` bytes, the NUL
// included); false when it does not fit.
bool cp437_text_to_utf8(const char* text, char* out, size_t size);
// Rewrites UTF-8 text in place as code page 437: each character the table has
// becomes its byte; any other byte (invalid UTF-8, characters it lacks) stays
// as it was. The text never grows.
void cp437_from_utf8_in_place(char* text);
