// What the printer keeps between commands: the orientation, the cursor, the
// line and column steps, the primary font and the rectangle size, as a
// LaserJet with its factory settings has them after a reset.
#pragma once

#include <cstdint>

#include "render/advance_widths.h"
#include "render/page.h"
#include "render/symbol_set.h"

// The primary font as the font selection commands describe it. The printer
// has a Courier and a sans: the spacing decides between them, a fixed-pitch
// font takes its size from the pitch, a proportional one from the height.
struct PrinterFont {
  SymbolSet symbol_set = SymbolSet::ROMAN_8;
  bool proportional = false;
  double pitch = 10;       // characters per inch
  double height = 12;      // points
  double style = 0;        // 0 upright
  double weight = 0;       // 0 medium
  double typeface = 4099;  // Courier
};

struct PrinterState {
  bool landscape = false;
  // The cursor in dots from the logical page's origin: x from its left edge,
  // y from the top margin, half an inch below the sheet's top; y is the baseline.
  double x = 0, y = 0;
  // Until the cursor first moves down or a character prints, a change of the
  // line step moves y to 3/4 of the new step below the top margin.
  bool first_line = true;
  double vmi = 50;  // dots a line feed moves down
  double hmi = 30;  // dots a column is wide
  PrinterFont font;
  int32_t rectangle_width = 0, rectangle_height = 0;
};

// The factory settings: portrait, 6 lines and 10 characters per inch, 12-point
// Courier in Roman-8, the cursor on the first line.
PrinterState printer_state_reset();
// Puts the cursor on the first line of a new sheet: y at 3/4 of the line step.
void printer_page_top(PrinterState& state);
// Sets the line step in dots; on the first line y follows it.
void printer_set_vmi(PrinterState& state, double vmi);
// Takes a changed font selection: the column step becomes the font's own
// (300 / pitch, or the width of a space in the proportional font).
void printer_select_font(PrinterState& state);
// Moves the cursor, held inside the logical page as a printer holds it.
void printer_move_x(PrinterState& state, double x);
void printer_move_y(PrinterState& state, double y);
// The width of the logical page in dots; text at or past it is not printed.
double printer_logical_width(const PrinterState& state);
// The cursor's place on the sheet in whole dots, rounded half up.
int32_t printer_paper_x(const PrinterState& state);
int32_t printer_paper_y(const PrinterState& state);
// The em of the selected font in dots.
float printer_font_size(const PrinterState& state);
