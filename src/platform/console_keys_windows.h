// A key press of the Windows console as the PC's key: (scan code << 8) and
// the character's code page 437 byte, as the BIOS gives them.
#pragma once

#include <windows.h>

#include <cstdint>

// The PC key of a key press (ReadConsoleInputW's KEY_EVENT, key down); Alt
// with a key gives its Alt code (Alt+X is 0x2D00). VIDEO_NO_KEY for presses
// that are no key here: Shift, Ctrl and the like alone, a character code page
// 437 lacks, Ctrl or Alt with a key that has no character.
uint16_t console_key(const KEY_EVENT_RECORD& event);
