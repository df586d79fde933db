// The terminal backend over ncursesw. The memory grid stays the screen; the
// terminal shows it when a key is awaited, when asked, and at the end.
#include "platform/terminal_video.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/memory_video.h"
#include "platform/pc_keys.h"
#include "platform/process_end.h"
#include "platform/signals.h"
#include "platform/video.h"

namespace {

constexpr int MIN_COLUMNS = 80;
constexpr int MIN_ROWS = 24;  // the grid's row 24, which no screen writes, may be missing
constexpr int DEFAULT_ESC_DELAY_MS = 150;
constexpr int FUNCTION_KEYS = 10;

// The curses colour of each PC colour (black, blue, green, cyan, red, magenta, brown, grey).
constexpr short CURSES_COLOUR[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

SCREEN* terminal = nullptr;
bool colours = false;
bool sixteen_colours = false;  // bright foregrounds as colours 8 to 15, not bold
short colour_pair[256];        // by foreground | background << 4, 0 = not yet made
short next_colour_pair = 1;
int saved_input_flags = -1;  // the file status flags of standard input and output at the start
int saved_output_flags = -1;
bool redraw_all = false;  // the terminal's screen is not what curses last sent (a resize)
VideoCell sent[VIDEO_ROWS][VIDEO_COLUMNS];  // the grid as curses was last given it
bool sent_valid = false;                    // false: curses holds something else (the notice)

// The line shown instead of the grid while the terminal is too small.
constexpr char ENLARGE_NOTICE[] = "Please enlarge the terminal to at least 80 x 24 (now %d x %d).";

// Writes text to a descriptor, ignoring failures (nothing is left to report them to).
void write_all(int descriptor, const char* text, size_t length) {
  while (length > 0) {
    ssize_t count = write(descriptor, text, length);
    if (count <= 0) return;
    text += count;
    length -= static_cast<size_t>(count);
  }
}

// The colour pair for a PC attribute's colours, made on first use; 0 (the
// terminal's default colours) when the terminal has no pair left.
short pair_for(int foreground, int background) {
  int key = foreground | background << 4;
  if (colour_pair[key] == 0 && next_colour_pair < COLOR_PAIRS) {
    short curses_foreground = CURSES_COLOUR[foreground & 7];
    if (sixteen_colours && (foreground & 8))
      curses_foreground = static_cast<short>(curses_foreground + 8);
    init_pair(next_colour_pair, curses_foreground, CURSES_COLOUR[background]);
    colour_pair[key] = next_colour_pair++;
  }
  return colour_pair[key];
}

// The curses rendition of a PC attribute: background in the high nibble (its
// blink bit ignored), foreground in the low one.
void rendition_for(uint8_t attribute, attr_t* rendition, short* pair) {
  int foreground = attribute & 0x0F;
  int background = (attribute >> 4) & 0x07;
  *rendition = A_NORMAL;
  *pair = 0;
  if (!colours) {
    if (background != 0) *rendition |= A_REVERSE;
    if (foreground & 8) *rendition |= A_BOLD;
    return;
  }
  if (!sixteen_colours) {
    if (foreground & 8) *rendition |= A_BOLD;
    foreground &= 7;
  }
  *pair = pair_for(foreground, background);
}

// The PC key for a key that curses decoded, or VIDEO_NO_KEY for one it has no place for.
uint16_t key_from_curses(wint_t code) {
  switch (code) {
    case KEY_LEFT:
      return PC_KEY_LEFT;
    case KEY_RIGHT:
      return PC_KEY_RIGHT;
    case KEY_UP:
      return PC_KEY_UP;
    case KEY_DOWN:
      return PC_KEY_DOWN;
    case KEY_HOME:
      return PC_KEY_HOME;
    case KEY_END:
      return PC_KEY_END;
    case KEY_IC:
      return PC_KEY_INSERT;
    case KEY_DC:
      return PC_KEY_DELETE;
    case KEY_BACKSPACE:
      return PC_KEY_BACKSPACE;
    case KEY_ENTER:
      return PC_KEY_ENTER;
    default:
      break;
  }
  for (int number = 1; number <= FUNCTION_KEYS; number++)
    if (code == static_cast<wint_t>(KEY_F(number)))
      return static_cast<uint16_t>(PC_KEY_F1 + ((number - 1) << 8));
  return VIDEO_NO_KEY;
}

// The PC key for a typed character: ASCII through the byte rules, others as
// their code page 437 byte, or none.
uint16_t key_from_character(wint_t character) {
  if (character < 0x80) return pc_key_from_byte(static_cast<uint8_t>(character));
  int byte = cp437_from_unicode(static_cast<char32_t>(character));
  return byte < 0 ? VIDEO_NO_KEY : static_cast<uint16_t>(byte);
}

// Reads the next input character within `delay` ms (-1 waits); the kind
// get_wch gives, ERR when nothing came.
int read_within(int delay, wint_t* code) {
  timeout(delay);
  int kind = get_wch(code);
  timeout(-1);
  return kind;
}

// Gives an input read too far back to curses, for the next key.
void unread(int kind, wint_t code) {
  if (kind == KEY_CODE_YES)
    ungetch(static_cast<int>(code));
  else if (kind == OK)
    unget_wch(static_cast<wchar_t>(code));
}

// Reads the rest of an escape sequence that curses did not know, to its final
// byte, and drops it: "Esc O" and one byte, the Linux console's "Esc [ [" and
// one byte, otherwise "Esc [", parameter and intermediate bytes and a final one.
void skip_sequence(wint_t introducer) {
  wint_t code;
  int kind = read_within(get_escdelay(), &code);
  if (introducer == 'O') {
    if (kind == OK && code >= 0x40 && code <= 0x7E) return;
    return unread(kind, code);
  }
  if (kind != OK) return unread(kind, code);
  if (code == '[') {
    kind = read_within(get_escdelay(), &code);
    if (kind == OK && code >= 0x40 && code <= 0x7E) return;
    return unread(kind, code);
  }
  for (;;) {
    if (kind != OK || code < 0x20 || code > 0x7E) return unread(kind, code);
    if (code >= 0x40) return;  // the final byte
    kind = read_within(get_escdelay(), &code);
  }
}

// The key of an Esc that curses did not take as the start of a key it knows.
// Curses waited the Esc delay for more already, so what came with the Esc is
// in its queue: a printable character is Alt with that key, "Esc [" or
// "Esc O" begins a sequence curses does not know (read whole, no key), and
// nothing is Esc alone.
uint16_t key_after_esc() {
  wint_t code;
  int kind = read_within(0, &code);
  if (kind == OK && (code == '[' || code == 'O')) {
    skip_sequence(code);
    return VIDEO_NO_KEY;
  }
  if (kind == OK && code >= 0x20 && code < 0x7F) return pc_key_alt(static_cast<uint8_t>(code));
  unread(kind, code);
  return PC_KEY_ESC;
}

// Makes the descriptor blocking for the run and returns its flags: a terminal
// left non-blocking by an earlier program would fail every key read at once,
// which curses reports as it reports the terminal's end.
int make_blocking(int descriptor) {
  int flags = fcntl(descriptor, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK)) fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  return flags;
}

// Gives a descriptor made blocking its flags back.
void restore_flags(int descriptor, int flags) {
  if (flags >= 0 && (flags & O_NONBLOCK)) fcntl(descriptor, F_SETFL, flags);
}

// Exit hook: shows the last screen, gives the terminal back and prints the
// last screen's first line again on the normal screen.
void terminal_video_end() {
  if (terminal == nullptr || video_backend() != VideoBackend::TERMINAL) return;
  terminal_video_present();
  endwin();
  delscreen(terminal);
  terminal = nullptr;
  char line[VIDEO_COLUMNS * 3 + 2];
  size_t length = memory_video_row_text(0, line);
  if (length > 0) {
    line[length++] = '\n';
    write_all(STDOUT_FILENO, line, length);
  }
  restore_flags(STDOUT_FILENO, saved_output_flags);
  restore_flags(STDIN_FILENO, saved_input_flags);
}

// True while the terminal is smaller than the grid needs.
bool terminal_too_small() {
  return COLS < MIN_COLUMNS || LINES < MIN_ROWS;
}

// Draws the notice to enlarge the terminal, alone on its first line.
void notice_draw() {
  char notice[sizeof ENLARGE_NOTICE + 16];
  snprintf(notice, sizeof notice, ENLARGE_NOTICE, COLS, LINES);
  erase();
  mvaddnstr(0, 0, notice, COLS);
  sent_valid = false;
}

// Draws the grid into curses, with the cursor where the grid has it: only the
// cells that changed since curses was last given the grid, unless it holds
// something else.
void grid_draw() {
  int rows = LINES < VIDEO_ROWS ? LINES : VIDEO_ROWS;
  for (int row = 0; row < rows; row++) {
    for (int column = 0; column < VIDEO_COLUMNS; column++) {
      VideoCell cell = memory_video_cell(row, column);
      VideoCell& last = sent[row][column];
      if (sent_valid && cell.byte == last.byte && cell.attribute == last.attribute) continue;
      last = cell;
      wchar_t glyph[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.byte)), L'\0'};
      attr_t rendition;
      short pair;
      rendition_for(cell.attribute, &rendition, &pair);
      cchar_t shown;
      setcchar(&shown, glyph, rendition, pair, nullptr);
      mvadd_wch(row, column, &shown);
    }
  }
  int cursor_row = memory_video_cursor_row();
  int cursor_column = memory_video_cursor_column();
  if (cursor_row < rows && cursor_column < VIDEO_COLUMNS) move(cursor_row, cursor_column);
  sent_valid = true;
}

// Ends the program before the terminal was taken over.
[[noreturn]] void refuse_terminal(const char* message) {
  write_all(STDERR_FILENO, message, strlen(message));
  process_end(1);
}

}  // namespace

bool terminal_video_possible() {
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

void terminal_video_start() {
  // The glyphs go out as UTF-8; a locale without it falls back to C.UTF-8.
  setlocale(LC_CTYPE, "");
  if (strcmp(nl_langinfo(CODESET), "UTF-8") != 0) setlocale(LC_CTYPE, "C.UTF-8");

  terminal = newterm(nullptr, stdout, stdin);
  if (terminal == nullptr) refuse_terminal("This terminal type cannot be used (see TERM).\n");
  char message[200];
  message[0] = '\0';
  const char* cursor_address = tigetstr("cup");
  if (cursor_address == nullptr || cursor_address == reinterpret_cast<char*>(-1)) {
    const char* type = getenv("TERM");
    snprintf(message, sizeof message,
             "This terminal type cannot position the cursor (TERM=%.40s).\n", type ? type : "");
  } else if (terminal_too_small()) {
    snprintf(message, sizeof message,
             "A terminal of at least %d columns and %d rows is needed; this one has %d x %d.\n",
             MIN_COLUMNS, MIN_ROWS, COLS, LINES);
  }
  if (message[0] != '\0') {
    endwin();
    delscreen(terminal);
    terminal = nullptr;
    refuse_terminal(message);
  }
  if (getenv("ESCDELAY") == nullptr) set_escdelay(DEFAULT_ESC_DELAY_MS);
  redraw_all = false;
  sent_valid = false;
  colours = has_colors() && start_color() == OK;
  sixteen_colours = colours && COLORS >= 16;
  memset(colour_pair, 0, sizeof colour_pair);
  next_colour_pair = 1;
  saved_input_flags = make_blocking(STDIN_FILENO);
  saved_output_flags = make_blocking(STDOUT_FILENO);
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  video_backend_set(VideoBackend::TERMINAL);
  exit_hook_register(terminal_video_end);
}

void terminal_video_present() {
  for (;;) {
    int columns = COLS;
    int lines = LINES;
    if (terminal_too_small()) {
      notice_draw();
    } else {
      if (redraw_all) {
        clearok(curscr, TRUE);
        sent_valid = false;
        redraw_all = false;
      }
      grid_draw();
    }
    refresh();
    // A resize that curses took in while sending: draw again for the new size.
    if (columns == COLS && lines == LINES) return;
    redraw_all = true;
  }
}

void terminal_video_bell() {
  beep();
}

uint16_t terminal_video_wait_key() {
  terminal_video_present();
  raw();  // no ISIG: Ctrl-C arrives as key 3
  wint_t code;
  int kind = get_wch(&code);
  uint16_t key = VIDEO_NO_KEY;
  if (kind == OK) key = code == 27 ? key_after_esc() : key_from_character(code);
  noraw();
  cbreak();
  if (kind == KEY_CODE_YES) {
    if (code == KEY_RESIZE) redraw_all = true;
    key = key_from_curses(code);
  }
  // An interrupted read; without a signal the terminal is gone, which ends input as Esc does.
  if (kind == ERR) return signal_pending() != PendingSignal::NONE ? VIDEO_NO_KEY : PC_KEY_ESC;
  // While the notice shows, only Esc and Ctrl-C are taken.
  if (terminal_too_small() && key != PC_KEY_ESC && key != PC_KEY_CTRL_C) return VIDEO_NO_KEY;
  return key;
}
