// The version screen with its logo, and the title banner of the dialogs.
#include "driver/screens.h"

#include <array>

#include "console/format.h"
#include "console/frames.h"
#include "console/screen.h"

namespace {

constexpr int LOGO_WIDTH = 63;
using LogoRow = std::array<char, LOGO_WIDTH + 1>;

// Turns a logo row written in UTF-8 with single-line box-drawing characters
// and blanks into its code page 437 bytes; a malformed row does not compile.
consteval LogoRow logo_row(const char* utf8) {
  constexpr struct {
    unsigned char last;  // U+2500 + last is the character
    char cp437;
  } BOX[] = {{0x00, '\xC4'}, {0x02, '\xB3'}, {0x0C, '\xDA'}, {0x10, '\xBF'},
             {0x14, '\xC0'}, {0x18, '\xD9'}, {0x1C, '\xC3'}, {0x24, '\xB4'},
             {0x2C, '\xC2'}, {0x34, '\xC1'}, {0x3C, '\xC5'}};
  LogoRow row{};
  int length = 0;
  for (const char* p = utf8; *p != '\0'; length++) {
    if (length == LOGO_WIDTH) throw "logo row too long";
    if (*p == ' ') {
      row[length] = ' ';
      p++;
      continue;
    }
    if (p[0] != '\xE2' || p[1] != '\x94') throw "not a single-line box character";
    char glyph = 0;
    for (const auto& box : BOX)
      if (static_cast<unsigned char>(p[2]) == 0x80 + box.last) glyph = box.cp437;
    if (glyph == 0) throw "not a single-line box character";
    row[length] = glyph;
    p += 3;
  }
  if (length != LOGO_WIDTH) throw "logo row too short";
  return row;
}

// The product name in block letters.
constexpr LogoRow LOGO[3] = {
    logo_row("────┐  │   │  │        ┌───┐  ┌────  ┌───┐  ┌───┐  ┌───┐  ──┬──"),
    logo_row("┌───┘  └─┬─┘  │        ├─┬─┘  ├───   ├───┘  │   │  ├─┬─┘    │  "),
    logo_row("└────    │    └────    │ └──  └────  │      └───┘  │ └──    │  "),
};

}  // namespace

void show_version_screen() {
  screen_reset();
  set_window(0, 24, 0, 80);
  draw_double_frame();
  set_window(1, 22, 1, 78);
  for (int i = 0; i < 3; i++) put_centred(1 + i, LOGO[i].data());
  char line[64];
  buf_printf(line, "Version %s", PROGRAM_VERSION);
  put_centred(5, line);
  put_centred(7, "Appointment Files Report Program");
  put_centred(9, "This program is used to report daily appointments for");
  put_centred(10, "ZYL 4.20 and above.");
  put_centred(12, "An HP LaserJet or compatible printer is required.");
  buf_printf(line, "Copyright (C) 1991 %s  All rights reserved.", MAKER_NAME);
  put_centred(21, line);
}

void show_title_banner() {
  screen_reset();
  con_printf("ZYL Appointment Report 4.90");
  set_cursor(0, 62);
  con_printf("%s", MAKER_NAME);
  set_window(1, 23, 0, 80);
  draw_double_frame();
  set_window(3, 19, 4, 72);
}
