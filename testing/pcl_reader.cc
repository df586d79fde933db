// The PCL reader: a parser for the escape sequences the pages use, with the
// cursor, fonts and rule sizes tracked as a printer tracks them.
#include "testing/pcl_reader.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

// Turns printer bytes into a list of items and answers questions about that list. pcl_read walks
// the bytes once, while a ReaderState carries page, cursor, pitch, line spacing and rule size
// along. read_escape splits a sequence into parameters, and apply_parameter puts each into the
// state or adds a rule. The PclDocument methods then filter or print the finished items. Positions
// are dots at 300 per inch, kept as doubles and cut to whole dots when an item is made.
constexpr char ESC = 0x1b;

// page must stay the first member: a reset rebuilds the state as ReaderState{page}, which keeps
// the page number and returns the rest to these defaults.
struct ReaderState {
  int page = 0;
  double x = 0, y = 0;
  double column_width = 30;  // 10 characters per inch
  double line_height = 50;   // 6 lines per inch
  int rule_width = 0, rule_height = 0;
};

// Applies one parameter of an escape sequence, such as '*','p','X' with 20.
void apply_parameter(PclDocument& doc, ReaderState& state, char family, char group, char letter,
                     double value) {
  if (family == '*' && group == 'p' && letter == 'X') state.x = value;
  if (family == '*' && group == 'p' && letter == 'Y') state.y = value;
  if (family == '*' && group == 'c' && letter == 'A') state.rule_width = static_cast<int>(value);
  if (family == '*' && group == 'c' && letter == 'B') state.rule_height = static_cast<int>(value);
  // The sizes stay set after a fill, so another fill without new sizes repeats the rule at the
  // cursor.
  if (family == '*' && group == 'c' && letter == 'P' && value == 0)
    doc.items.push_back({PclKind::RULE, state.page, static_cast<int>(state.x),
                         static_cast<int>(state.y), state.rule_width, state.rule_height, ""});
  if (family == '&' && group == 'a' && letter == 'C') state.x = value * state.column_width;
  // The test for a positive value keeps a zero pitch from dividing by zero; 15 per inch gives 300
  // / 15 = 20 dots.
  if (family == '(' && group == 's' && letter == 'H' && value > 0) state.column_width = 300 / value;
  if (family == '&' && group == 'l' && letter == 'D' && value > 0) state.line_height = 300 / value;
  // The value counts 48ths of an inch: 5.76 gives 5.76 * 300 / 48 = 36 dots.
  if (family == '&' && group == 'l' && letter == 'C') state.line_height = value * 300 / 48;
}

// Reads one escape sequence starting after its Esc at bytes[i]; gives the
// position after it.
size_t read_escape(PclDocument& doc, ReaderState& state, std::string_view bytes, size_t i) {
  size_t start = i;
  if (i >= bytes.size()) return i;
  char family = bytes[i++];
  if (family < '!' || family > '/') {
    // A two-character sequence such as Esc E.
    if (family == 'E') state = ReaderState{state.page};
    doc.items.push_back({PclKind::COMMAND, state.page, 0, 0, 0, 0, std::string(1, family)});
    return i;
  }
  // The group is optional: in "(8U" a digit follows the family, so group stays 0 and no parameter
  // matches, yet the command is still recorded.
  char group = 0;
  if (i < bytes.size() && bytes[i] >= '`' && bytes[i] <= '~') group = bytes[i++];
  // Each pass takes one number and its letter: "(s1p6v0s0b52T" gives p 1, v 6, s 0, b 0 and T 52,
  // where the capital ends the sequence.
  while (i < bytes.size()) {
    size_t number_start = i;
    while (i < bytes.size() && (isdigit(static_cast<unsigned char>(bytes[i])) || bytes[i] == '.' ||
                                bytes[i] == '+' || bytes[i] == '-'))
      i++;
    double value = atof(std::string(bytes.substr(number_start, i - number_start)).c_str());
    // Bytes that end before the letter leave the number unapplied; what was read is still recorded
    // as a command.
    if (i >= bytes.size()) break;
    char letter = bytes[i++];
    bool last = letter >= '@' && letter <= '^';
    apply_parameter(doc, state, family, group,
                    static_cast<char>(toupper(static_cast<unsigned char>(letter))), value);
    if (last) break;
  }
  // Added after its parameters have acted, so a rule stands in the list before the command that
  // drew it.
  doc.items.push_back(
      {PclKind::COMMAND, state.page, 0, 0, 0, 0, std::string(bytes.substr(start, i - start))});
  return i;
}

// The text with quotes, backslashes and unprintable bytes escaped.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  // Unsigned, so that bytes from 128 up do not turn negative and print as more than two hex
  // digits.
  for (unsigned char ch : text) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (ch < 32 || ch >= 127) {
      char hex[8];
      snprintf(hex, sizeof hex, "\\x%02x", ch);
      out += hex;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out + "\"";
}

// True for the commands that render() shows only through what they place.
bool placement_command(const std::string& command) {
  return command.size() > 2 && command[0] == '*' && (command[1] == 'p' || command[1] == 'c');
}

}  // namespace

PclDocument pcl_read(std::string_view bytes) {
  PclDocument doc;
  ReaderState state;
  constexpr size_t NO_TEXT = static_cast<size_t>(-1);
  // An index and not a pointer, since push_back may move the items.
  size_t text = NO_TEXT;  // the item of the text run being read, if any
  size_t i = 0;
  while (i < bytes.size()) {
    char ch = bytes[i++];
    if (ch == ESC) {
      text = NO_TEXT;
      i = read_escape(doc, state, bytes, i);
    } else if (ch == '\r') {
      text = NO_TEXT;
      state.x = 0;
    } else if (ch == '\n') {
      text = NO_TEXT;
      state.y += state.line_height;
    } else if (ch == '\f') {
      text = NO_TEXT;
      doc.items.push_back({PclKind::FORM_FEED, state.page, 0, 0, 0, 0, ""});
      state.page++;
      // Only the cursor goes back; pitch, line spacing and rule size carry over to the next page.
      state.x = state.y = 0;
    } else {
      if (text == NO_TEXT) {
        text = doc.items.size();
        doc.items.push_back({PclKind::TEXT, state.page, static_cast<int>(state.x),
                             static_cast<int>(state.y), 0, 0, ""});
      }
      // Control bytes not handled above land here too and move the cursor like letters.
      doc.items[text].text += ch;
      state.x += state.column_width;
    }
  }
  return doc;
}

std::vector<PclItem> PclDocument::texts() const {
  std::vector<PclItem> found;
  for (const PclItem& item : items)
    if (item.kind == PclKind::TEXT) found.push_back(item);
  return found;
}

// Compares with positions already cut to whole dots; the first of several texts at one point wins.
std::string PclDocument::text_at(int x, int y) const {
  for (const PclItem& item : items)
    if (item.kind == PclKind::TEXT && item.x == x && item.y == y) return item.text;
  return "";
}

// The pointer leads into items, so it holds only while the document lives and its list is
// unchanged.
const PclItem* PclDocument::find_text(std::string_view wanted) const {
  for (const PclItem& item : items)
    if (item.kind == PclKind::TEXT && item.text == wanted) return &item;
  return nullptr;
}

std::vector<PclItem> PclDocument::hrules() const {
  std::vector<PclItem> found;
  for (const PclItem& item : items)
    if (item.kind == PclKind::RULE && item.height == 3) found.push_back(item);
  return found;
}

std::vector<PclItem> PclDocument::vrules() const {
  std::vector<PclItem> found;
  // A rule of 3 by 3 dots counts as horizontal alone, so no rule is in both lists.
  for (const PclItem& item : items)
    if (item.kind == PclKind::RULE && item.width == 3 && item.height != 3) found.push_back(item);
  return found;
}

std::vector<std::string> PclDocument::commands() const {
  std::vector<std::string> found;
  for (const PclItem& item : items)
    if (item.kind == PclKind::COMMAND) found.push_back(item.text);
  return found;
}

std::string PclDocument::render() const {
  std::string out;
  for (const PclItem& item : items) {
    // Holds just the numbers: four ints of up to 11 characters make a rule line of at most 53.
    // Text of unknown length goes straight to out.
    char line[64];
    switch (item.kind) {
      case PclKind::COMMAND:
        if (!placement_command(item.text)) out += "esc " + item.text + "\n";
        break;
      case PclKind::TEXT:
        snprintf(line, sizeof line, "text %d,%d ", item.x, item.y);
        out += line + quoted(item.text) + "\n";
        break;
      case PclKind::RULE:
        snprintf(line, sizeof line, "rule %d,%d %dx%d\n", item.x, item.y, item.width, item.height);
        out += line;
        break;
      case PclKind::FORM_FEED:
        out += "form feed\n";
        break;
    }
  }
  return out;
}
