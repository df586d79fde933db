// The seven-column grid of the landscape pages (Weekly and Monthly): where its
// columns, headings and text stand, the page opening and the rules, in dots.
#pragma once

#include <cstddef>

// The width of a day column; column c starts at GRID_COLUMN_WIDTH * c.
constexpr int GRID_COLUMN_WIDTH = 449;
// The baseline of the weekday headings, just above the grid's top rule.
constexpr int GRID_HEADING_Y = 245;
// The grid's top rule.
constexpr int GRID_TOP = 250;
// The first text line under the top rule.
constexpr int GRID_TEXT_TOP = 277;
// The most of an entry's text that a line of the grid shows.
constexpr size_t GRID_TEXT_SHOWN = 21;

// Where text in a column starts: 3 dots right of the column's rule.
inline int grid_text_x(int column) {
  return GRID_COLUMN_WIDTH * column + 3;
}

// Reset, landscape, the print stamp, then the title centred on the stamp's
// line in the 12-point set-up.
void landscape_page_begin(const char* title);
// The eight column rules, from the grid's top down `height` dots.
void grid_column_rules(int height);
// A rule across the whole grid at y.
void grid_row_rule(int y);
