// A small PCL reader for tests: turns printer bytes into commands, positioned
// text and rules, so that a test can say "text Dentist at x=180, y=360".
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class PclKind { COMMAND, TEXT, RULE, FORM_FEED };

struct PclItem {
  PclKind kind;
  int page;           // 0 for the first page; each form feed starts the next
  int x, y;           // TEXT: where the text starts (its baseline); RULE: top-left corner
  int width, height;  // RULE
  std::string text;   // COMMAND: the escape sequence without Esc ("*p20X"); TEXT: the bytes
};

// The items of a printer job in the order the bytes gave them.
struct PclDocument {
  std::vector<PclItem> items;

  // The text items, in order.
  std::vector<PclItem> texts() const;
  // The text written at exactly (x, y), or "" when there is none.
  std::string text_at(int x, int y) const;
  // The first text item equal to `text`, or nullptr.
  const PclItem* find_text(std::string_view text) const;
  // The rules 3 dots high (hrules) or 3 dots wide (vrules), in order.
  std::vector<PclItem> hrules() const;
  std::vector<PclItem> vrules() const;
  // The escape sequences, without Esc, in order.
  std::vector<std::string> commands() const;
  // One line per item: "esc (s8V", "text 20,288 \" 9:00\"", "rule 0,261 2400x3",
  // "form feed". Cursor moves and rule sizes show only through the items they place.
  std::string render() const;
};

// Reads the bytes. The cursor starts at (0, 0) after a reset or form feed;
// Esc &a#C uses the column width of the last pitch (Esc (s#H, 10 after a
// reset), CR returns to x = 0 and LF moves down by the line height of the
// last Esc &l#D or Esc &l#C (50 dots after a reset). Text moves the cursor
// right by the column width per byte.
PclDocument pcl_read(std::string_view bytes);
