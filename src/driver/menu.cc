// The report menu: drawn over the version screen, answered like every question.
#include "driver/menu.h"

#include "console/format.h"
#include "console/frames.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "driver/answers.h"
#include "driver/daily_report.h"
#include "driver/monthly_report.h"
#include "driver/screens.h"
#include "driver/weekly_report.h"

void menu_show() {
  show_version_screen();
  // The arguments are top row, height, left column and width, so the frame fills rows 15 to 21 and
  // columns 8 to 71.
  set_window(15, 7, 8, 64);
  draw_single_frame();
  // Lies inside the frame on rows 16 to 20; the four text lines leave its fifth row for the
  // question.
  set_window(16, 5, 12, 56);
  clear_window();
  con_printf(
      "Select desired report:\n        (1) Daily calendar\n        (2) Weekly calendar\n"
      "        (3) Monthly calendar\n");
}

int menu_choice() {
  char buffer[2];
  for (;;) {
    con_printf("Selection: ");
    // Put back on each try, since a refused 4 would otherwise stay in the buffer as the offered
    // answer.
    buf_printf(buffer, "1");
    if (!prompt_answer(buffer, 1, ALLOW_DIGITS)) continue;
    if (buffer[0] >= '1' && buffer[0] <= '3') return buffer[0] - '0';
  }
}

void menu_pass() {
  menu_show();
  switch (menu_choice()) {
    case 1:
      daily_report();
      break;
    case 2:
      weekly_report();
      break;
    default:
      monthly_report();
      break;
  }
}

void menu_loop() {
  for (;;) menu_pass();
}
