// The printer's symbol sets: which character each byte prints. Roman-8 is the
// factory default; PC-8 holds the PC's line-drawing and accented characters.
#pragma once

#include <cstdint>

enum class SymbolSet : uint8_t { ROMAN_8, PC_8 };

// The PCL identifiers of the two sets (8U and 10U): the value times 32 plus
// the letter's code minus 64.
constexpr int SYMBOL_SET_ROMAN_8_ID = 8 * 32 + 'U' - 64;
constexpr int SYMBOL_SET_PC_8_ID = 10 * 32 + 'U' - 64;

// The character the byte prints in the set, as Unicode, or 0 when it prints
// nothing (the control codes, DEL, and the codes a set leaves empty).
char32_t symbol_set_character(SymbolSet set, uint8_t byte);
