// Escapes and unescapes the texts of the description format.
#include "zyldata/text_escape.h"

namespace {

// The value of a hexadecimal digit, or -1.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool text_unescape(std::string_view in, std::string& out, std::string& error) {
  out.clear();
  for (size_t i = 0; i < in.size(); i++) {
    if (in[i] != '\\') {
      out += in[i];
      continue;
    }
    if (i + 1 >= in.size()) {
      error = "a backslash ends the text";
      return false;
    }
    // Steps onto the character after the backslash, so the loop's own i++ then moves past it.
    char c = in[++i];
    if (c == '\\' || c == '"') {
      out += c;
    } else if (c == '0') {
      // Takes the single digit only: \012 gives a NUL followed by the text "12".
      out += '\0';
    } else if (c == 'x' && i + 2 < in.size() && hex_digit(in[i + 1]) >= 0 &&
               hex_digit(in[i + 2]) >= 0) {
      // For \x23 this is 2 * 16 + 3 = 35, a '#'. Skipping two digits leaves i on the last one.
      out += static_cast<char>(hex_digit(in[i + 1]) * 16 + hex_digit(in[i + 2]));
      i += 2;
    } else {
      error = std::string("unknown escape \\") + c;
      return false;
    }
  }
  return true;
}

std::string text_escape(std::string_view bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); i++) {
    // Unsigned, so that a byte such as 0x82 stays above 0x7F and its c >> 4 is a valid index (8)
    // into the digits below.
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    // A text of one blank is at both ends at once and becomes \x20.
    bool at_end = i == 0 || i + 1 == bytes.size();
    bool plain = c > 0x20 && c < 0x7F && c != '#' && c != '\\';
    if (c == ' ' && !at_end) plain = true;
    if (plain) {
      out += static_cast<char>(c);
    } else if (c == '\\') {
      // Must come before the hexadecimal branch, which would otherwise write the backslash as
      // \x5C.
      out += "\\\\";
    } else {
      out += "\\x";
      out += "0123456789ABCDEF"[c >> 4];
      out += "0123456789ABCDEF"[c & 15];
    }
  }
  return out;
}
