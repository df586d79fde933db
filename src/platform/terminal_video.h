// The terminal backend (ncursesw; the console API on Windows): the memory grid
// drawn in the terminal's top-left corner in code page 437 glyphs and the 16
// PC colours, keys read raw.
#pragma once

#include <cstdint>

// True when standard input and standard output are both terminals (on Windows,
// consoles), so that this backend can run.
bool terminal_video_possible();
// Takes over the terminal and makes it the backend. A terminal that cannot be
// used, cannot position the cursor (TERM=dumb) or has fewer than 80 columns or
// 24 rows ends the program with a message on standard error. A terminal left
// non-blocking blocks while the program runs. An exit hook restores the
// terminal (and its non-blocking mode) and prints the last screen's first line
// again on the normal screen.
void terminal_video_start();
// Draws the grid into the terminal, sending only the changed cells; while the
// terminal is smaller than 80 x 24, a one-line notice to enlarge it instead,
// and the whole grid again once it is large enough.
void terminal_video_present();
void terminal_video_bell();
// Presents the screen, then waits for a key with the interrupt key off (Ctrl-C
// is key 3); Esc with a printable character is Alt with that key. While the
// terminal is too small, keys other than Esc and Ctrl-C are dropped.
// VIDEO_NO_KEY when a signal interrupted the wait, the terminal was resized or
// the key is one the program does not know.
uint16_t terminal_video_wait_key();
