// Headless runs (standard input or output not a terminal): keys are the bytes
// of an input, and each screen is appended as text to an output.
#pragma once

#include <cstdint>

// Makes the memory grid with keys from `input` and the transcript on `output`
// the backend. A terminal input is put in non-canonical, no-echo mode; an exit
// hook restores it and appends the last screen.
void headless_video_start(int input, int output);
// Reads one key: CR, LF and CR LF are Enter, 27 Esc (or, from a terminal, the
// start of a key's escape sequence), 3 Ctrl-C, 8 and 127 Backspace; the end of
// the input is Esc. VIDEO_NO_KEY when a signal interrupted the read.
uint16_t headless_video_read_key();
// Appends the screen's text to the output unless the screen is blank.
void headless_video_append_screen();
