// The editor of one answer field: a row of cells at the cursor, pre-filled with
// a default, edited in overtype or insert mode until Enter, Esc or Ctrl-C.
#pragma once

#include <cstdint>

// The character classes a field accepts, its case folding and its starting mode.
using FieldFlags = uint8_t;
constexpr FieldFlags ALLOW_LETTERS = 0x01;  // A to Z, a to z
constexpr FieldFlags ALLOW_DIGITS = 0x02;   // 0 to 9
constexpr FieldFlags ALLOW_SPACE = 0x04;    // the blank
constexpr FieldFlags ALLOW_OTHER = 0x10;    // any other character from 0x20 up
constexpr FieldFlags FOLD_UPPER = 0x20;     // a typed a to z becomes A to Z before the test
constexpr FieldFlags INSERT_MODE = 0x80;    // start in insert mode instead of overtype

// Edits the NUL-terminated text in buffer (width + 1 bytes) in a field of
// `width` cells at the cursor, in the current attribute; a longer text is cut
// to the width first. Returns the ending key's character code, 13 (Enter), 27
// (Esc) or 3 (Ctrl-C), with the edited text kept and the cursor on the first cell.
int edit_field(char* buffer, int width, FieldFlags flags);
