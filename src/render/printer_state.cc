// The printer's state and the geometry of its logical page on US Letter.
#include "render/printer_state.h"

#include <cmath>

namespace {

// Where the logical page's origin stands on the sheet, in dots: a quarter inch
// in from the left in portrait (0.2 inch in landscape), and the top margin
// half an inch down.
constexpr int PORTRAIT_LEFT = 75;
constexpr int LANDSCAPE_LEFT = 60;
constexpr int TOP_MARGIN = 150;

int logical_left(const PrinterState& state) {
  return state.landscape ? LANDSCAPE_LEFT : PORTRAIT_LEFT;
}

double clamp(double value, double low, double high) {
  return value < low ? low : value > high ? high : value;
}

int32_t round_half_up(double value) {
  return static_cast<int32_t>(std::floor(value + 0.5));
}

}  // namespace

PrinterState printer_state_reset() {
  PrinterState state;
  printer_page_top(state);
  return state;
}

void printer_page_top(PrinterState& state) {
  state.y = state.vmi * 3 / 4;
}

void printer_set_vmi(PrinterState& state, double vmi) {
  state.vmi = vmi;
  if (state.first_line) printer_page_top(state);
}

void printer_select_font(PrinterState& state) {
  if (state.font.proportional)
    state.hmi = advance_width_at_6_points(' ') * state.font.height / 6;
  else
    state.hmi = PAGE_DPI / state.font.pitch;
}

void printer_move_x(PrinterState& state, double x) {
  state.x = clamp(x, 0, printer_logical_width(state));
}

void printer_move_y(PrinterState& state, double y) {
  double sheet = state.landscape ? PAPER_SHORT_SIDE : PAPER_LONG_SIDE;
  state.y = clamp(y, -TOP_MARGIN, sheet - TOP_MARGIN);
}

double printer_logical_width(const PrinterState& state) {
  double sheet = state.landscape ? PAPER_LONG_SIDE : PAPER_SHORT_SIDE;
  return sheet - 2 * logical_left(state);
}

int32_t printer_paper_x(const PrinterState& state) {
  return round_half_up(state.x) + logical_left(state);
}

int32_t printer_paper_y(const PrinterState& state) {
  return round_half_up(state.y) + TOP_MARGIN;
}

float printer_font_size(const PrinterState& state) {
  // Courier's characters are 0.6 em wide, so a pitch of p characters per inch is an em of 500 / p
  // dots.
  double points = state.font.proportional ? state.font.height : 120 / state.font.pitch;
  return static_cast<float>(points * PAGE_DPI / 72);
}
