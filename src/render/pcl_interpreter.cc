// The commands of the virtual LaserJet, applied to its state and its page.
#include "render/pcl_interpreter.h"

namespace {

constexpr uint8_t BACKSPACE = 8;
constexpr uint8_t LINE_FEED = 10;
constexpr uint8_t FORM_FEED = 12;
constexpr uint8_t CARRIAGE_RETURN = 13;

// Gives the page to the sink and begins the next sheet in the same orientation.
void page_finish(PclInterpreter& interpreter) {
  if (!interpreter.failed) {
    if (interpreter.sink(interpreter.sink_context, interpreter.page))
      interpreter.pages++;
    else
      interpreter.failed = true;
  }
  page_clear(interpreter.page, interpreter.page.landscape);
}

// Esc E: a page with marks is finished, and the printer returns to its factory settings.
void printer_reset(PclInterpreter& interpreter) {
  if (page_is_marked(interpreter.page)) page_finish(interpreter);
  interpreter.state = printer_state_reset();
  page_clear(interpreter.page, false);
}

// Esc &l#O: a new orientation finishes a page with marks and starts the next
// sheet at its first line; the orientation it already has changes nothing.
void orientation_set(PclInterpreter& interpreter, double value) {
  if (value != 0 && value != 1) return;
  bool landscape = value == 1;
  PrinterState& state = interpreter.state;
  if (landscape == state.landscape) return;
  if (page_is_marked(interpreter.page)) page_finish(interpreter);
  page_clear(interpreter.page, landscape);
  state.landscape = landscape;
  state.x = 0;
  state.first_line = true;
  printer_page_top(state);
}

// Prints one byte of text: its character at the cursor, which moves on by the
// column step (fixed pitch, and a space) or by the character's own width.
void text_print(PclInterpreter& interpreter, uint8_t byte) {
  PrinterState& state = interpreter.state;
  char32_t character = symbol_set_character(state.font.symbol_set, byte);
  if (character == 0) return;
  state.first_line = false;
  double advance = state.hmi;
  if (state.font.proportional && byte != ' ')
    advance = advance_width_proportional(*interpreter.widths, state.font.symbol_set, byte,
                                         state.font.height);
  if (byte != ' ' && state.x < printer_logical_width(state)) {
    PageFace face = state.font.proportional ? PageFace::SANS : PageFace::MONO;
    page_add_glyph(interpreter.page, face, printer_font_size(state), character,
                   printer_paper_x(state), printer_paper_y(state));
  }
  printer_move_x(state, state.x + advance);
}

// A data byte: a control code or text.
void byte_apply(PclInterpreter& interpreter, uint8_t byte) {
  PrinterState& state = interpreter.state;
  switch (byte) {
    case CARRIAGE_RETURN:
      state.x = 0;
      return;
    case LINE_FEED:
      printer_move_y(state, state.y + state.vmi);
      state.first_line = false;
      return;
    case FORM_FEED:
      page_finish(interpreter);
      printer_page_top(state);
      state.first_line = false;
      return;
    case BACKSPACE:
      printer_move_x(state, state.x - state.hmi);
      return;
    default:
      text_print(interpreter, byte);
  }
}

// Esc (s#P, #V, #H, #S, #B, #T and Esc (#U: the primary font's characteristics.
void font_parameter_apply(PrinterState& state, const PclEvent& event) {
  PrinterFont& font = state.font;
  double value = event.value;
  if (event.group == 0) {
    // A symbol set: the value and the letter make its identifier; the printer
    // has Roman-8 and PC-8, and any other set falls back to Roman-8.
    if (event.letter == 'X' || event.letter == '@') return;
    int id = static_cast<int>(value) * 32 + event.letter - 64;
    font.symbol_set = id == SYMBOL_SET_PC_8_ID ? SymbolSet::PC_8 : SymbolSet::ROMAN_8;
  } else if (event.group == 's') {
    switch (event.letter) {
      case 'P':
        if (value != 0 && value != 1) return;
        font.proportional = value == 1;
        break;
      case 'H':
        if (value <= 0) return;
        font.pitch = value < 0.1 ? 0.1 : value;
        break;
      case 'V':
        if (value <= 0) return;
        font.height = value < 0.25 ? 0.25 : value > 999.75 ? 999.75 : value;
        break;
      case 'S':
        font.style = value;
        break;
      case 'B':
        font.weight = value;
        break;
      case 'T':
        font.typeface = value;
        break;
      default:
        return;
    }
  } else {
    return;
  }
  printer_select_font(state);
}

// One parameter of a parameterized command.
void parameter_apply(PclInterpreter& interpreter, const PclEvent& event) {
  PrinterState& state = interpreter.state;
  double value = event.value;
  switch (event.family) {
    case '*':
      if (event.group == 'p' && event.letter == 'X') {
        printer_move_x(state, event.relative ? state.x + value : value);
      } else if (event.group == 'p' && event.letter == 'Y') {
        printer_move_y(state, event.relative ? state.y + value : value);
        state.first_line = false;
      } else if (event.group == 'c' && event.letter == 'A' && value >= 0) {
        state.rectangle_width = static_cast<int32_t>(value + 0.5);
      } else if (event.group == 'c' && event.letter == 'B' && value >= 0) {
        state.rectangle_height = static_cast<int32_t>(value + 0.5);
      } else if (event.group == 'c' && event.letter == 'P' && value == 0) {
        page_add_rectangle(interpreter.page, printer_paper_x(state), printer_paper_y(state),
                           state.rectangle_width, state.rectangle_height);
      }
      return;
    case '&':
      if (event.group == 'l' && event.letter == 'O') {
        orientation_set(interpreter, value);
      } else if (event.group == 'l' && event.letter == 'C' && value >= 0 && value <= 336) {
        printer_set_vmi(state, value * PAGE_DPI / 48);
      } else if (event.group == 'l' && event.letter == 'D' && value > 0 && value <= 48) {
        printer_set_vmi(state, PAGE_DPI / value);
      } else if (event.group == 'a' && event.letter == 'C') {
        double x = value * state.hmi;
        printer_move_x(state, event.relative ? state.x + x : x);
      }
      return;
    case '(':
      font_parameter_apply(state, event);
      return;
    default:
      return;
  }
}

}  // namespace

void pcl_interpreter_start(PclInterpreter& interpreter, const FaceWidths* widths, PageSink sink,
                           void* sink_context) {
  interpreter.parser = PclParser{};
  interpreter.state = printer_state_reset();
  page_clear(interpreter.page, false);
  interpreter.widths = widths;
  interpreter.sink = sink;
  interpreter.sink_context = sink_context;
  interpreter.pages = 0;
  interpreter.failed = false;
}

bool pcl_interpreter_feed(PclInterpreter& interpreter, const uint8_t* bytes, size_t length) {
  for (size_t i = 0; i < length && !interpreter.failed; i++) {
    PclEvent event = pcl_parser_feed(interpreter.parser, bytes[i]);
    switch (event.kind) {
      case PclEventKind::NONE:
        break;
      case PclEventKind::BYTE:
        byte_apply(interpreter, event.byte);
        break;
      case PclEventKind::COMMAND:
        if (event.letter == 'E') printer_reset(interpreter);
        break;
      case PclEventKind::PARAMETER:
        parameter_apply(interpreter, event);
        break;
    }
  }
  return !interpreter.failed;
}

bool pcl_interpreter_finish(PclInterpreter& interpreter) {
  if (page_is_marked(interpreter.page)) page_finish(interpreter);
  return !interpreter.failed;
}
