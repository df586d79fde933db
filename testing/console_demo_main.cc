// A small console program for trying the screen and the answer-field editor by
// hand and for the terminal test: a double frame over the whole screen, a single
// frame inside it, and an answer field edited again and again until Esc or Ctrl-C.
// With the word "keys" it shows instead the code of each key read, in hex, until Esc.
#include <cstring>

#include "console/ending.h"
#include "console/format.h"
#include "console/frames.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/screen.h"

namespace {

// Shows the code of every key after "Keys:" until Esc ends the program.
[[noreturn]] void show_keys() {
  set_window(12, 6, 10, 70);
  con_printf("Keys:");
  for (;;) {
    uint16_t key = read_key();
    if (key == KEY_ESC) abort_by_user();
    con_printf(" %04lx", static_cast<long>(key));
  }
}

}  // namespace

int main(int argc, char** argv) {
  screen_init();
  screen_reset();
  draw_double_frame();  // the whole screen: its last corner is the screen's last cell
  set_window(2, 5, 10, 60);
  draw_single_frame();
  set_window(3, 3, 11, 58);
  put_centred(0, "Console demo");
  put_centred(2, "Esc or Ctrl-C ends");
  if (argc == 2 && strcmp(argv[1], "keys") == 0) show_keys();

  char answer[21] = "LPT1";
  for (;;) {
    set_window(10, 6, 4, 72);
    con_printf("Answer: ");
    set_attribute(ATTR_FIELD);
    int key = edit_field(answer, 20, ALLOW_LETTERS | ALLOW_DIGITS | ALLOW_OTHER | FOLD_UPPER);
    set_attribute(ATTR_NORMAL);
    con_printf("%-*s\n", 20, answer);
    if (key != 13) abort_by_user();
    con_printf("Last answer: [%s]", answer);
    put_repeated(' ', 20 - static_cast<int>(strlen(answer)));  // over a longer earlier answer
  }
}
