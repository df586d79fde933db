/*
 * Checks how questions get their answers, from command-line words while any are left and from
 * queued keys after that, and how answer texts become numbers and day numbers. The prompt tests
 * load the global answer_script through script_words or queue keys, ask their questions, then
 * compare the buffer, the result and the screen. Words and keys must be in place before the
 * question is asked. The two conversions use no console, so their tables run without the fixture.
 */
#include "driver/answers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "console/format.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "testing/ending_catcher.h"
#include "testing/script_words.h"
#include "testing/test_console.h"

namespace {

// The script and the screen are global state, so each test starts from a fresh console and no
// words. The script is cleared again afterwards because a leftover word would answer the next
// question asked.
class AnswersTest : public testing::Test {
 protected:
  void SetUp() override {
    test_console_reset();
    answer_script_reset();
  }
  void TearDown() override { answer_script_reset(); }
};

struct NumberCase {
  const char* text;
  int32_t expected;
};
// Conversion stops at the first non-digit, so "7x" is 7 and "x7" is 0, and a leading zero does not
// mean octal. Eleven nines pass INT32_MAX at the tenth digit; the value is pinned to 2147483648
// there and again at the eleventh, then clamped. Negated, the pinned value is exactly INT32_MIN.
constexpr NumberCase kNumbers[] = {
    {"7", 7},
    {"7x", 7},
    {"", 0},
    {"x7", 0},
    {"-1", -1},
    {" +5", 5},
    {"\t 12", 12},
    {"065543", 65543},
    {"99999999999", INT32_MAX},
    {"-99999999999", INT32_MIN},
};

TEST(AnswerNumber, WideConversionNeverWraps) {
  for (const auto& c : kNumbers) EXPECT_EQ(answer_number(c.text), c.expected) << c.text;
}

struct DateCase {
  const char* text;
  DayNumber expected;
};
// Day 0 is 1/1/1922 and the last day is 65378. The next number is found by searching for a digit,
// so the dash in "12-25-1990" is not read as a minus sign. "1/1/90" means the year 90, not 1990,
// and is refused.
constexpr DateCase kDates[] = {
    {"3/1/1990", 24896},
    {"12/25/1990", 25195},
    {"12-25-1990", 25195},
    {"12.25.1990", 25195},
    {"12/25/1990 and more", 25195},
    {"1/1/1922", 0},
    {"12/31/2100", 65378},
    {"2/29/1992", 25626},
    {"12/25", DAY_INVALID},
    {"12", DAY_INVALID},
    {"", DAY_INVALID},
    {"2/30/1990", DAY_INVALID},
    {"2/29/1990", DAY_INVALID},
    {"1/1/90", DAY_INVALID},
    {"13/1/1990", DAY_INVALID},
    {"0/1/1990", DAY_INVALID},
    {"1/0/1990", DAY_INVALID},
    {"1/1/2101", DAY_INVALID},
    {"1/1/1921", DAY_INVALID},
    // Components outside 16 bits are refused, not wrapped (67458 - 65536 = 1922).
    {"1/1/67458", DAY_INVALID},
    {"65537/1/1990", DAY_INVALID},
    {"1/65537/1990", DAY_INVALID},
    // A leading non-digit: the month converts to 0 and the search for the day starts at once.
    {"x3/1/1990", DAY_INVALID},
};

TEST(ParseDate, Table) {
  for (const auto& c : kDates) EXPECT_EQ(parse_date(c.text), c.expected) << c.text;
}

// The flags apply only to typing, so the x survives ALLOW_DIGITS. The echo ends its line, hence
// row 1, column 0, and next_word moves from 1 to 2 because word 0 is the program name.
TEST_F(AnswersTest, CommandLineWordIsEchoedInItsFieldWidth) {
  script_words({"7x", "next"});
  con_printf("Copies: ");
  char buffer[11] = "1";
  EXPECT_TRUE(prompt_answer(buffer, 3, ALLOW_DIGITS));
  EXPECT_STREQ(buffer, "7x");
  EXPECT_EQ(screen_row(0), "Copies: 7x");
  EXPECT_EQ(screen_attributes(0).substr(0, 12), "............");
  EXPECT_EQ(screen_state.cursor_row, 1);
  EXPECT_EQ(screen_state.cursor_column, 0);
  EXPECT_EQ(answer_script.next_word, 2);
  EXPECT_EQ(answer_script.words_left, 1);
}

// Only the first byte of the word matters. The word is used up although nothing is shown, and the
// cursor stays at column 8, right behind the prompt.
TEST_F(AnswersTest, SemicolonKeepsTheDefaultWithoutEcho) {
  script_words({";anything"});
  con_printf("Device: ");
  char buffer[24] = "LPT1";
  EXPECT_TRUE(prompt_answer(buffer, 23, ALLOW_LETTERS));
  EXPECT_STREQ(buffer, "LPT1");
  EXPECT_EQ(screen_row(0), "Device:");
  EXPECT_EQ(screen_state.cursor_column, 8);
  EXPECT_EQ(answer_script.words_left, 0);
}

TEST_F(AnswersTest, CommandLineWordIsNotFoldedOrFiltered) {
  script_words({"lpt2 x"});
  char buffer[24] = "LPT1";
  EXPECT_TRUE(prompt_answer(buffer, 23, ALLOW_LETTERS | ALLOW_DIGITS | FOLD_UPPER));
  EXPECT_STREQ(buffer, "lpt2 x");
}

// The buffer's "65" looks like an ordinary answer; only the false result tells the caller that the
// word was cut.
TEST_F(AnswersTest, TooLongWordIsEchoedWholeAndLeftCutToTheWidth) {
  script_words({"65543"});
  con_printf("Hour: ");
  char buffer[11] = "7";
  EXPECT_FALSE(prompt_answer(buffer, 2, ALLOW_DIGITS));
  EXPECT_STREQ(buffer, "65");
  EXPECT_EQ(screen_row(0), "Hour: 65543");
  EXPECT_EQ(screen_state.cursor_row, 1);
}

TEST_F(AnswersTest, PathAnswerTakesALongWordWhole) {
  std::string path(300, 'p');
  // The first word fills the room of 300 exactly and the second exceeds it by one byte. The second
  // is then cut to the field's 23, not to the room.
  script_words({path, std::string(301, 'q')});
  static char buffer[301];
  strcpy(buffer, "LPT1");
  EXPECT_EQ(prompt_answer_path(buffer, 300, 23, ALLOW_OTHER), PathAnswer::WORD);
  EXPECT_EQ(std::string(buffer), path);
  EXPECT_EQ(prompt_answer_path(buffer, 300, 23, ALLOW_OTHER), PathAnswer::TOO_LONG);
  EXPECT_EQ(std::string(buffer), std::string(23, 'q'));
}

// A word of ";" counts as TYPED because the default is kept. It also uses up the script, so the
// second question reads the keys, where typing overwrites LPT1 cell by cell and folds to upper
// case.
TEST_F(AnswersTest, PathAnswerSaysHowItWasGiven) {
  char buffer[24] = "LPT1";
  script_words({";"});
  EXPECT_EQ(prompt_answer_path(buffer, 23, 23, ALLOW_LETTERS | ALLOW_DIGITS | FOLD_UPPER),
            PathAnswer::TYPED);
  EXPECT_STREQ(buffer, "LPT1");
  push_typed("com2\r");
  EXPECT_EQ(prompt_answer_path(buffer, 23, 23, ALLOW_LETTERS | ALLOW_DIGITS | FOLD_UPPER),
            PathAnswer::TYPED);
  EXPECT_STREQ(buffer, "COM2");
}

// Words arrive as UTF-8 and the screen shows code page 437: a path keeps the
// word's own bytes for the file system, every other answer gets the program's text.
TEST_F(AnswersTest, WordsBecomeCodePage437ButAPathKeepsItsBytes) {
  // The accented letter is two bytes in UTF-8 and the single byte 0x82 in code page 437. The last
  // word's character has no place in code page 437, so its bytes survive only because the path is
  // copied before the echo rewrites the word.
  script_words({"caf\xC3\xA9", "caf\xC3\xA9.prn", "\xE6\x97\xA5.prn"});
  char buffer[24] = "";
  EXPECT_TRUE(prompt_answer(buffer, 23, ALLOW_OTHER));
  EXPECT_STREQ(buffer, "caf\x82");
  EXPECT_EQ(screen_row(0), "caf\xC3\xA9");
  EXPECT_EQ(prompt_answer_path(buffer, 23, 23, ALLOW_OTHER), PathAnswer::WORD);
  EXPECT_STREQ(buffer, "caf\xC3\xA9.prn");
  EXPECT_EQ(screen_row(1), "caf\xC3\xA9.prn");
  EXPECT_EQ(prompt_answer_path(buffer, 23, 23, ALLOW_OTHER), PathAnswer::WORD);
  EXPECT_STREQ(buffer, "\xE6\x97\xA5.prn");
}

TEST_F(AnswersTest, TypedAnswerIsEchoedInNormalColours) {
  push_typed("5\r");
  con_printf("Copies: ");
  char buffer[11] = "1";
  EXPECT_TRUE(prompt_answer(buffer, 3, ALLOW_DIGITS));
  EXPECT_STREQ(buffer, "5");
  EXPECT_EQ(screen_row(0), "Copies: 5");
  // Twelve cells cover the prompt's 8, the field's 3 and one beyond, so a field colour left behind
  // by the editor would show.
  EXPECT_EQ(screen_attributes(0).substr(0, 12), "............");
  EXPECT_EQ(screen_state.attribute, ATTR_NORMAL);
  EXPECT_EQ(screen_state.cursor_row, 1);
}

// An empty answer is accepted. Its echo is padded to the width, which wipes the old 20 off the
// screen.
TEST_F(AnswersTest, TypedAnswerWithEverythingDeletedEchoesBlanks) {
  push_keys({KEY_DELETE, KEY_DELETE, KEY_ENTER});
  con_printf("Hour: ");
  char buffer[11] = "20";
  EXPECT_TRUE(prompt_answer(buffer, 2, ALLOW_DIGITS));
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(screen_row(0), "Hour:");
  EXPECT_EQ(screen_state.cursor_row, 1);
}

TEST_F(AnswersTest, EscAndCtrlCInAFieldEndTheProgram) {
  for (uint16_t key : {KEY_ESC, KEY_CTRL_C}) {
    test_console_reset();
    push_keys({'5', key});
    char buffer[11] = "1";
    Ending ending = run_until_ending([&] { prompt_answer(buffer, 3, ALLOW_DIGITS); });
    EXPECT_TRUE(ending.ended) << key;
    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(ending.message, "Program terminated by user");
    // The edited text is already in the buffer, since the program ends only after the result is
    // echoed.
    EXPECT_STREQ(buffer, "5");
  }
}

TEST_F(AnswersTest, CommandLineWordsRunOutIntoTyping) {
  script_words({"3"});
  push_typed("4\r");
  char first[2] = "1";
  char second[2] = "1";
  EXPECT_TRUE(prompt_answer(first, 1, ALLOW_DIGITS));
  EXPECT_TRUE(prompt_answer(second, 1, ALLOW_DIGITS));
  EXPECT_STREQ(first, "3");
  EXPECT_STREQ(second, "4");
}

// Enter alone changes nothing, so the cut from 12345 to 123 comes from the step before the editor.
TEST_F(AnswersTest, DefaultLongerThanTheFieldIsCutBeforeEditing) {
  push_keys({KEY_ENTER});
  char buffer[11] = "12345";
  EXPECT_TRUE(prompt_answer(buffer, 3, ALLOW_DIGITS));
  EXPECT_STREQ(buffer, "123");
}

TEST_F(AnswersTest, ConfirmPrint) {
  struct Case {
    std::vector<std::string> words;
    const char* typed;
    bool expected;
  };
  // FOLD_UPPER reaches typed keys only: a typed y confirms, the word "y" does not. "YES" leaves
  // "Y" in the buffer but is refused because it did not fit, while ";" keeps the default Y.
  const Case cases[] = {
      {{}, "\r", true},   {{}, "n\r", false}, {{}, "y\r", true},    {{"Y"}, "", true},
      {{"y"}, "", false}, {{"N"}, "", false}, {{"YES"}, "", false}, {{";"}, "", true},
  };
  for (const auto& c : cases) {
    test_console_reset();
    script_words(c.words);
    push_typed(c.typed);
    std::string label = (c.words.empty() ? std::string("typed ") + c.typed : c.words[0]);
    EXPECT_EQ(confirm_print(), c.expected) << label;
    // The prompt, the echo and one empty line after it.
    if (c.words.empty() || c.words[0] != ";") {
      EXPECT_EQ(screen_state.cursor_row, 2) << label;
    }
  }
  test_console_reset();
  push_typed("n\r");
  confirm_print();
  EXPECT_EQ(screen_row(0), "Enter Y to print, any other letter to abandon report: N");
}

}  // namespace
