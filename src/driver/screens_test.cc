/*
 * Draws the two fixed screens on the in-memory display and compares them with pictures written out
 * in full. Each test resets the console, draws, then checks the text and attributes of all 25 rows
 * and finally the window left in screen_state, since whatever is printed next lands in that
 * window. The pictures hold the version numbers and the maker's name as plain text, so a change to
 * those in the drawing code has to be repeated here.
 */
#include "driver/screens.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "platform/memory_video.h"
#include "testing/test_console.h"

namespace {

// The version screen, row by row (trailing blanks trimmed).
const char* const kVersionScreen[25] = {
    "╔══════════════════════════════════════════════════════════════════════════════╗",
    "║                                                                              ║",
    "║       ────┐  │   │  │        ┌───┐  ┌────  ┌───┐  ┌───┐  ┌───┐  ──┬──        ║",
    "║       ┌───┘  └─┬─┘  │        ├─┬─┘  ├───   ├───┘  │   │  ├─┬─┘    │          ║",
    "║       └────    │    └────    │ └──  └────  │      └───┘  │ └──    │          ║",
    "║                                                                              ║",
    "║                                 Version 5.00                                 ║",
    "║                                                                              ║",
    "║                       Appointment Files Report Program                       ║",
    "║                                                                              ║",
    "║            This program is used to report daily appointments for             ║",
    "║                             ZYL 4.20 and above.                              ║",
    "║                                                                              ║",
    "║              An HP LaserJet or compatible printer is required.               ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "║                                                                              ║",
    "║           Copyright (C) 1991 Quorvantex Inc.  All rights reserved.           ║",
    "╚══════════════════════════════════════════════════════════════════════════════╝",
    "",
};

// The third row is the empty inside of the frame and serves for every row from 2 to 22.
const char* const kTitleBanner[3] = {
    "ZYL Appointment Report 4.90                                   Quorvantex Inc.",
    "╔══════════════════════════════════════════════════════════════════════════════╗",
    "║                                                                              ║",
};

TEST(Screens, VersionScreen) {
  test_console_reset();
  show_version_screen();
  // One attribute mark for each of the 80 columns, a dot being the normal attribute.
  const std::string normal(80, '.');
  for (int row = 0; row < 25; row++) {
    EXPECT_EQ(screen_row(row), kVersionScreen[row]) << "row " << row;
    EXPECT_EQ(screen_attributes(row), normal) << "row " << row;
  }
  // The logo's rows are 63 columns of code page 437, centred: screen columns 8 to 70.
  EXPECT_EQ(memory_video_cell(2, 7).byte, ' ');
  // The row text above is compared as UTF-8, so these cells check the stored bytes themselves. The
  // window starts at column 1 and is 78 wide: (78 - 63) / 2 = 7 blanks put the logo at column 8,
  // and the odd blank falls on the right.
  EXPECT_EQ(memory_video_cell(2, 8).byte, 0xC4);
  EXPECT_EQ(memory_video_cell(2, 70).byte, 0xC4);
  EXPECT_EQ(memory_video_cell(2, 71).byte, ' ');
  // Screen row 4 is the third logo row, drawn at window row 3 in a window whose top is 1; it
  // begins with a lower left corner.
  EXPECT_EQ(memory_video_cell(4, 8).byte, 0xC0);
  // The inside of the frame is the window.
  EXPECT_EQ(screen_state.window_top, 1);
  EXPECT_EQ(screen_state.window_height, 22);
  EXPECT_EQ(screen_state.window_left, 1);
  EXPECT_EQ(screen_state.window_width, 78);
}

TEST(Screens, TitleBanner) {
  test_console_reset();
  // Drawn first so that the banner has to clear a full screen and replace a narrower window; text
  // left over from it would show up in the rows compared below.
  show_version_screen();
  show_title_banner();
  for (int row = 0; row < 3; row++) EXPECT_EQ(screen_row(row), kTitleBanner[row]) << row;
  for (int row = 3; row < 23; row++) EXPECT_EQ(screen_row(row), kTitleBanner[2]) << row;
  EXPECT_EQ(screen_row(23),
            "╚══════════════════════════════════════════════════════════════════════════════╝");
  // The frame starts one row lower than on the version screen, under the banner line, and its 23
  // rows end at row 23.
  EXPECT_EQ(screen_row(24), "");
  for (int row = 0; row < 25; row++) EXPECT_EQ(screen_attributes(row), std::string(80, '.')) << row;
  // The dialog window covers rows 3 to 21 and columns 4 to 75, which keeps it clear of the frame
  // and leaves row 22 free below it.
  EXPECT_EQ(screen_state.window_top, 3);
  EXPECT_EQ(screen_state.window_height, 19);
  EXPECT_EQ(screen_state.window_left, 4);
  EXPECT_EQ(screen_state.window_width, 72);
  // The cursor is counted from the window's corner, so 0, 0 here is screen row 3, column 4, where
  // the first question begins.
  EXPECT_EQ(screen_state.cursor_row, 0);
  EXPECT_EQ(screen_state.cursor_column, 0);
}

}  // namespace
