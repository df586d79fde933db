// The console in tests: the memory screen as the backend, keys queued in
// advance, and the screen read back as text rows and attribute maps.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/signals.h"

// A clean console: memory backend in `mode` with `page`, start screen state,
// no keys queued, no signal pending.
void test_console_reset(uint8_t mode = 3, uint8_t page = 0);
// Makes `kind` pending as a real signal does: the handlers are installed, the
// signal raised, and the default handling put back (the note stays).
void deliver_signal(PendingSignal kind);
// Queues keys; once they are used up every key read gets Esc.
void push_keys(std::initializer_list<uint16_t> keys);
// Queues one key per byte of text, as typed (CR and LF are Enter).
void push_typed(const char* text);
// The row's glyphs in UTF-8, trailing blanks trimmed.
std::string screen_row(int row);
// The whole screen as the headless transcript shows it.
std::string screen_snapshot();
// One letter per cell of the row: '.' ATTR_NORMAL, 'F' ATTR_FIELD, 'P'
// ATTR_PAUSE, '?' anything else.
std::string screen_attributes(int row);
