// The answer-field editor driven by key scripts: the text, where the cursor
// stood when the ending key came, the ending key, and the field's cells.
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/format.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/memory_video.h"
#include "testing/test_console.h"

namespace {

constexpr FieldFlags DIGITS = ALLOW_DIGITS;
// Blanks are left out, so a typed space is refused, yet Tab still fills such a field with blanks
// because edit_field enters them without asking filter_character.
constexpr FieldFlags DATE = ALLOW_DIGITS | ALLOW_OTHER;
// Folding and filtering touch typed characters only, not the start text: a typed 'l' becomes 'L'
// and then passes as a letter, while a typed space finds no matching flag and is dropped.
constexpr FieldFlags DEVICE = ALLOW_LETTERS | ALLOW_DIGITS | ALLOW_OTHER | FOLD_UPPER;
constexpr FieldFlags CONFIRM = ALLOW_LETTERS | FOLD_UPPER;

constexpr int FIELD_ROW = 5;
// The column must be above 0 for the cursor checks to mean anything: put_char ignores a backspace
// at window column 0, which would hide one step too many to the left.
constexpr int FIELD_COLUMN = 10;

// A typed character as the keyboard gives it (scan code 0 is enough here).
constexpr uint16_t ch(char c) {
  // The cast to an unsigned byte keeps the high byte zero where char is signed; without it a
  // character from 128 up would be sign-extended and seem to carry scan code 0xFF.
  return static_cast<uint8_t>(c);
}

// One row of the table: what the buffer holds before the call, the keys to play and what must be
// left afterwards. The name is printed with each failed check, because all rows run inside a
// single test.
struct EditCase {
  const char* name;
  const char* start_text;
  int width;
  FieldFlags flags;
  std::vector<uint16_t> keys;  // the script; an empty queue then reads as Esc
  const char* expected_text;
  // It has to be captured at that moment, since edit_field walks back to the first cell before it
  // returns. The largest possible value is width - 1, because an index equal to the width is
  // stepped back before the next key is read.
  int expected_index;  // the cursor index when the ending key was read
  int expected_key;
};

// Two rows traced. Typing 1, 2, 3, 4 in three cells: the third digit takes the index to 3, the
// loop steps it back to 2, and 4 then overwrites 3, giving "124". Tab stops in 23 cells: after '1'
// the index is 1, so Tab enters 10 - 1 = 9 blanks and reaches 10; '2' moves it to 11, and the next
// Tab enters 9 more and reaches 20. In a field of ten cells a Tab from index 0 also reaches 10,
// but that equals the width, so the expected index is 9.
const EditCase kEdits[] = {
    {"width 1: typing replaces the one cell",
     "1",
     1,
     DIGITS,
     {ch('2'), ch('3'), KEY_ENTER},
     "3",
     0,
     13},
    {"enter alone keeps the default", "LPT1", 23, DEVICE, {KEY_ENTER}, "LPT1", 0, 13},
    {"overtype over a default keeps its rest", "20", 2, DIGITS, {ch('9'), KEY_ENTER}, "90", 1, 13},
    {"delete twice then type",
     "20",
     2,
     DIGITS,
     {KEY_DELETE, KEY_DELETE, ch('8'), KEY_ENTER},
     "8",
     1,
     13},
    {"device folds to upper case, refuses space",
     "LPT1",
     23,
     DEVICE,
     {ch('l'), ch('p'), ch('t'), ch('2'), ch(' '), KEY_ENTER},
     "LPT2",
     4,
     13},
    {"insert in a full field is refused",
     "LPT1",
     4,
     DEVICE,
     {KEY_INSERT, ch('X'), KEY_ENTER},
     "LPT1",
     0,
     13},
    {"insert at the start of a wide field",
     "LPT1",
     23,
     DEVICE,
     {KEY_INSERT, ch('X'), KEY_ENTER},
     "XLPT1",
     1,
     13},
    {"insert mode from the flags",
     "LPT1",
     23,
     DEVICE | INSERT_MODE,
     {KEY_RIGHT, ch('x'), KEY_ENTER},
     "LXPT1",
     2,
     13},
    {"insert toggled twice is overtype",
     "LPT1",
     23,
     DEVICE,
     {KEY_INSERT, KEY_INSERT, ch('X'), KEY_ENTER},
     "XPT1",
     1,
     13},
    {"tab at index 0 of an empty field enters ten blanks",
     "",
     10,
     DATE,
     {KEY_TAB, KEY_ENTER},
     "          ",
     9,
     13},
    {"tab at index 3 enters seven blanks",
     "",
     10,
     DATE,
     {ch('1'), ch('2'), ch('3'), KEY_TAB, KEY_ENTER},
     "123       ",
     9,
     13},
    {"tab stops every ten cells",
     "",
     23,
     DATE,
     {ch('1'), KEY_TAB, ch('2'), KEY_TAB, KEY_ENTER},
     "1         2         ",
     20,
     13},
    {"tab ignores the filter but not a full field",
     "12345",
     6,
     DIGITS,
     {KEY_END, KEY_TAB, KEY_ENTER},
     "12345 ",
     5,
     13},
    {"backspace at index 0 changes nothing",
     "1990",
     4,
     DIGITS,
     {KEY_BACKSPACE, KEY_ENTER},
     "1990",
     0,
     13},
    {"backspace at index 2",
     "1990",
     4,
     DIGITS,
     {KEY_RIGHT, KEY_RIGHT, KEY_BACKSPACE, KEY_ENTER},
     "190",
     1,
     13},
    {"ctrl-backspace is backspace",
     "1990",
     4,
     DIGITS,
     {KEY_RIGHT, KEY_RIGHT, KEY_CTRL_BACKSPACE, KEY_ENTER},
     "190",
     1,
     13},
    {"end goes behind the text", "1/1/1990", 10, DATE, {KEY_END, KEY_ENTER}, "1/1/1990", 8, 13},
    {"end in a full field rests on the last cell",
     "1/1/1990",
     8,
     DATE,
     {KEY_END, KEY_ENTER},
     "1/1/1990",
     7,
     13},
    {"home from the end",
     "1/1/1990",
     10,
     DATE,
     {KEY_END, KEY_HOME, ch('2'), KEY_ENTER},
     "2/1/1990",
     1,
     13},
    {"typing the last cell stays on it",
     "",
     3,
     DIGITS,
     {ch('1'), ch('2'), ch('3'), KEY_ENTER},
     "123",
     2,
     13},
    {"typing behind a full field's last cell overwrites it",
     "",
     3,
     DIGITS,
     {ch('1'), ch('2'), ch('3'), ch('4'), KEY_ENTER},
     "124",
     2,
     13},
    {"left at index 0 and right at the end do nothing",
     "12",
     5,
     DIGITS,
     {KEY_LEFT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_ENTER},
     "12",
     2,
     13},
    {"right then left", "12", 5, DIGITS, {KEY_RIGHT, KEY_LEFT, ch('9'), KEY_ENTER}, "92", 1, 13},
    {"delete in the middle", "LPT1", 23, DEVICE, {KEY_RIGHT, KEY_DELETE, KEY_ENTER}, "LT1", 1, 13},
    {"delete behind the text does nothing",
     "LPT1",
     23,
     DEVICE,
     {KEY_END, KEY_DELETE, KEY_ENTER},
     "LPT1",
     4,
     13},
    {"all characters deleted",
     "LPT1",
     23,
     DEVICE,
     {KEY_DELETE, KEY_DELETE, KEY_DELETE, KEY_DELETE, KEY_DELETE, KEY_ENTER},
     "",
     0,
     13},
    {"esc keeps the edited text", "1", 3, DIGITS, {ch('5'), KEY_ESC}, "5", 1, 27},
    {"ctrl-c keeps the edited text", "LPT1", 23, DEVICE, {ch('a'), KEY_CTRL_C}, "APT1", 1, 3},
    {"end of keys reads as esc", "20", 2, DIGITS, {ch('7')}, "70", 1, 27},
    {"digits field refuses letters, signs and blanks",
     "1",
     3,
     DIGITS,
     {ch('a'), ch('/'), ch(' '), ch('-'), KEY_ENTER},
     "1",
     0,
     13},
    {"date field takes other characters",
     "",
     10,
     DATE,
     {ch('1'), ch('/'), ch('2'), ch('.'), KEY_ENTER},
     "1/2.",
     4,
     13},
    {"letters only without folding", "Y", 1, ALLOW_LETTERS, {ch('n'), KEY_ENTER}, "n", 0, 13},
    {"confirmation folds", "Y", 1, CONFIRM, {ch('n'), KEY_ENTER}, "N", 0, 13},
    {"bytes from 128 up are other",
     "",
     5,
     ALLOW_OTHER,
     {0x0082, 0x00E1, ch('a'), KEY_ENTER},
     "\x82\xE1",
     2,
     13},
    {"space allowed by its flag",
     "",
     5,
     ALLOW_SPACE | ALLOW_LETTERS,
     {ch('a'), ch(' '), ch('b'), KEY_ENTER},
     "a b",
     3,
     13},
    {"control keys ignored",
     "12",
     5,
     DIGITS | ALLOW_OTHER,
     {0x1E01, 0x0000, 0x011A, KEY_ENTER},
     "12",
     0,
     13},
    {"keys without a character never end editing",
     "12",
     5,
     DIGITS,
     {KEY_UP, KEY_DOWN, KEY_F1, 0x4400, 0x8500, 0x1C00, 0x0100, ch('7'), KEY_ENTER},
     "72",
     1,
     13},
    {"text longer than the field is cut first",
     "ABCDEFG",
     4,
     DEVICE,
     {KEY_END, KEY_ENTER},
     "ABCD",
     3,
     13},
};

TEST(EditField, KeyScripts) {
  for (const auto& c : kEdits) {
    // Every row starts from a fresh console, so cells, attributes or keys from the row before
    // cannot satisfy or spoil its checks.
    test_console_reset();
    set_cursor(FIELD_ROW, FIELD_COLUMN);
    set_attribute(ATTR_FIELD);
    // The whole script is queued before the call, because edit_field does not return until it
    // reads an ending key. A script without one still finishes, as the exhausted queue reads as
    // Esc.
    for (uint16_t key : c.keys) memory_video_push_key(key);
    // edit_field needs width + 1 bytes for the text and its NUL. The widest field here has 23
    // cells, and the start text that is longer than its field also fits.
    char buffer[64];
    std::strcpy(buffer, c.start_text);

    int key = edit_field(buffer, c.width, c.flags);

    EXPECT_STREQ(buffer, c.expected_text) << c.name;
    EXPECT_EQ(key, c.expected_key) << c.name;
    // The window starts at screen column 0 here, so taking off FIELD_COLUMN turns the screen
    // column into the index within the field.
    EXPECT_EQ(memory_video_key_cursor_column() - FIELD_COLUMN, c.expected_index) << c.name;
    EXPECT_EQ(memory_video_cursor_row(), FIELD_ROW) << c.name;
    EXPECT_EQ(memory_video_cursor_column(), FIELD_COLUMN) << c.name;
    EXPECT_EQ(screen_state.cursor_column, FIELD_COLUMN) << c.name;
    std::string cells;
    for (int i = 0; i < c.width; i++)
      cells += char(memory_video_cell(FIELD_ROW, FIELD_COLUMN + i).byte);
    std::string expected_cells = c.expected_text;
    // Padding the expected text to the full width also checks the cells behind it: after "LPT1" is
    // deleted completely, all 23 cells must be blank, with no leftover letters.
    expected_cells.resize(c.width, ' ');
    EXPECT_EQ(cells, expected_cells) << c.name;
    // This checks that the editor colours its own cells and no others. A width of 23 gives 10
    // dots, 23 times F and 47 dots, which add up to the 80 columns of the row.
    EXPECT_EQ(screen_attributes(FIELD_ROW), std::string(FIELD_COLUMN, '.') +
                                                std::string(c.width, 'F') +
                                                std::string(80 - FIELD_COLUMN - c.width, '.'))
        << c.name;
  }
}

// Here the window does not start at the screen's corner, so window and screen columns differ. The
// prompt takes 33 characters, which puts the field at window column 33 and screen column 4 + 33 =
// 37.
TEST(EditField, FieldBehindPromptInDialogWindow) {
  test_console_reset();
  set_window(3, 19, 4, 72);
  con_printf("Enter number of copies to print: ");
  set_attribute(ATTR_FIELD);
  push_keys({ch('5'), KEY_ENTER});
  char buffer[4] = "1";
  EXPECT_EQ(edit_field(buffer, 3, DIGITS), 13);
  EXPECT_STREQ(buffer, "5");
  EXPECT_EQ(screen_row(3), "    Enter number of copies to print: 5");
  // The slice covers screen columns 36 to 40: the prompt's last blank, the three field cells and
  // the first cell behind them.
  EXPECT_EQ(screen_attributes(3).substr(36, 5), ".FFF.");
  EXPECT_EQ(screen_state.cursor_row, 0);
  EXPECT_EQ(screen_state.cursor_column, 33);
  EXPECT_EQ(memory_video_cursor_column(), 37);
}

}  // namespace
