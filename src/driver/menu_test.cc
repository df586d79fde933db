/*
 * Checks the report menu from both sides: the screen rows it draws and the choice it hands back.
 * Answers are queued before the call, as command-line words or as keystrokes, and the keys serve
 * once the words have run out. The question is asked in the window that menu_show leaves set, so
 * the tests that call menu_choice directly draw the menu first. Where the program may end, the
 * call runs inside run_until_ending, which reports the ending to the test.
 */
#include "driver/menu.h"

#include <gtest/gtest.h>

#include <string>

#include "console/keyboard.h"
#include "console/screen.h"
#include "driver/answers.h"
#include "testing/dialog_fixture.h"
#include "testing/ending_catcher.h"
#include "testing/script_words.h"
#include "testing/test_console.h"

namespace {

using MenuTest = DialogTest;

// Screen rows 15 to 21: the menu box inside the version screen's frame.
const char* const kMenuBox[7] = {
    "║       ┌──────────────────────────────────────────────────────────────┐       ║",
    "║       │   Select desired report:                                     │       ║",
    "║       │           (1) Daily calendar                                 │       ║",
    "║       │           (2) Weekly calendar                                │       ║",
    "║       │           (3) Monthly calendar                               │       ║",
    "║       │                                                              │       ║",
    "║       └──────────────────────────────────────────────────────────────┘       ║",
};

// After the answer 4, refused, and then 2.
const char* const kMenuBoxAfterRefusal[7] = {
    "║       ┌──────────────────────────────────────────────────────────────┐       ║",
    "║       │           (2) Weekly calendar                                │       ║",
    "║       │           (3) Monthly calendar                               │       ║",
    "║       │   Selection: 4                                               │       ║",
    "║       │   Selection: 2                                               │       ║",
    "║       │                                                              │       ║",
    "║       └──────────────────────────────────────────────────────────────┘       ║",
};

TEST_F(MenuTest, MenuBoxOverTheVersionScreen) {
  menu_show();
  for (int row = 0; row < 7; row++) EXPECT_EQ(screen_row(15 + row), kMenuBox[row]) << row;
  // Rows 13 and 22 belong to the version screen, above and below the box, and must survive its
  // drawing.
  EXPECT_EQ(screen_row(13),
            "║              An HP LaserJet or compatible printer is required.               ║");
  EXPECT_EQ(screen_row(22),
            "║           Copyright (C) 1991 Quorvantex Inc.  All rights reserved.           ║");
  for (int row = 0; row < 25; row++) EXPECT_EQ(screen_attributes(row), std::string(80, '.')) << row;
  // The cursor waits on the menu window's last row.
  EXPECT_EQ(screen_state.window_top, 16);
  // Counted from the window's top: row 4 of a window at 16 is screen row 20, the blank line under
  // the four menu lines.
  EXPECT_EQ(screen_state.cursor_row, 4);
  EXPECT_EQ(screen_state.cursor_column, 0);
}

// Each answered question scrolls the text window by one line. After 4 and 2 the heading and the
// Daily line have gone off the top, while the frame, which lies outside that window, stays whole.
TEST_F(MenuTest, RefusedAnswerIsAskedAgainOnTheLastRow) {
  script_words({"4", "2"});
  menu_show();
  EXPECT_EQ(menu_choice(), 2);
  for (int row = 0; row < 7; row++)
    EXPECT_EQ(screen_row(15 + row), kMenuBoxAfterRefusal[row]) << row;
  // The answer field must leave no highlight behind once its answer is taken.
  for (int row = 0; row < 25; row++) EXPECT_EQ(screen_attributes(row), std::string(80, '.')) << row;
}

TEST_F(MenuTest, ChoiceFromWordsAndKeys) {
  struct Case {
    std::vector<std::string> words;
    const char* typed;
    int expected;
  };
  // The word ; accepts the offered 1, while an empty word is refused and the next word is used.
  // After 3x the default is offered afresh, so Enter alone gives 1.
  const Case cases[] = {
      {{"3"}, "", 3},      {{"1"}, "", 1},     {{}, "\r", 1},        {{}, "2\r", 2},
      {{"0", "3"}, "", 3}, {{"", "2"}, "", 2}, {{"12", "3"}, "", 3},  // too long: asked again
      {{";"}, "", 1},      {{"9"}, "3\r", 3},  {{"3x"}, "\r", 1},     // 3x is too long
  };
  for (const auto& c : cases) {
    test_console_reset();
    script_words(c.words);
    push_typed(c.typed);
    menu_show();
    std::string label = c.words.empty() ? std::string("typed ") + c.typed : c.words[0];
    // No case expects 0, so a choice that was never assigned shows up as a failure.
    int choice = 0;
    Ending ending = run_until_ending([&] { choice = menu_choice(); });
    EXPECT_FALSE(ending.ended) << label;
    EXPECT_EQ(choice, c.expected) << label;
  }
}

TEST_F(MenuTest, EscInTheMenuEndsTheProgram) {
  // Drawing the screen takes no key, so this one waits for the Selection question.
  push_keys({KEY_ESC});
  Ending ending = run_until_ending([] { menu_pass(); });
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(ending.message, "Program terminated by user");
}

TEST_F(MenuTest, WordsLeftOverAnswerTheNextPass) {
  // An abandoned Daily report, then the Monthly choice from the same command line.
  script_words({"1", "NUL", "1", "7", "20", "3/1/1990", "1", "N", "3"});
  menu_pass();
  // Of the nine words the first picks Daily and the next seven answer its dialog, ending in N,
  // which leaves the last 3 for the menu.
  EXPECT_EQ(answer_script.words_left, 1);
  menu_show();
  EXPECT_EQ(screen_row(16), kMenuBox[1]);
  EXPECT_EQ(menu_choice(), 3);
  // With the words used up the default 1 is offered again.
  push_keys({KEY_ENTER});
  menu_show();
  EXPECT_EQ(menu_choice(), 1);
}

}  // namespace
