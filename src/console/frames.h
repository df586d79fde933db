// The two frame styles of the fixed screens and the centred line, drawn in the current window.
#pragma once

// Draws a single-line box along the window's outermost rows and columns.
void draw_single_frame();
// Draws a double-line box along the window's outermost rows and columns.
void draw_double_frame();
// Writes text on window row `row`, starting at column (window width - length) / 2.
void put_centred(int row, const char* text);
