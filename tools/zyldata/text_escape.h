// Texts of the description format: bytes that a line cannot show plainly are
// written as \xHH, a backslash as \\ (and, inside quotes, \" and \0).
#pragma once

#include <string>
#include <string_view>

// Decodes the escapes of `in` into `out`; false with a reason in `error`.
bool text_unescape(std::string_view in, std::string& out, std::string& error);

// Writes bytes so that text_unescape gives them back and the line reads plainly:
// a '#', a backslash, a control or non-ASCII byte and a blank at either end are escaped.
std::string text_escape(std::string_view bytes);
