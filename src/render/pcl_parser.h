// The PCL 5 escape-sequence syntax, read one byte at a time, so that a job can
// arrive in pieces of any size: data bytes, two-character commands (Esc E) and
// parameterized commands (Esc *p100x200Y gives two parameters), with the
// binary data that some commands carry counted and skipped.
#pragma once

#include <cstdint>

enum class PclEventKind : uint8_t {
  NONE,       // nothing complete yet, or a byte of skipped data
  BYTE,       // a data byte: text or a control code
  COMMAND,    // a two-character command: Esc and `letter`
  PARAMETER,  // one parameter of a parameterized command
};

struct PclEvent {
  PclEventKind kind = PclEventKind::NONE;
  uint8_t byte = 0;  // BYTE: the byte
  char family = 0;   // PARAMETER: the parameterized character, '!' to '/' ('*', '&', '(' ...)
  char group = 0;    // PARAMETER: the group character ('p' in Esc *p#X), or 0 when there is none
  char letter = 0;   // COMMAND: the character after Esc; PARAMETER: its letter in upper case
  double value = 0;  // PARAMETER: the value field, 0 when it is empty
  bool relative = false;  // PARAMETER: the value was written with a sign (+ or -)
};

enum class PclParserMode : uint8_t { DATA, ESCAPE, GROUP, VALUE, SKIP };

// Where the parser stands inside a sequence.
struct PclParser {
  PclParserMode mode = PclParserMode::DATA;
  char family = 0;
  char group = 0;
  bool continues = false;  // SKIP: the parameter was in lower case, so the sequence goes on
  int sign = 0;            // VALUE: -1 or +1 once a sign was read
  bool has_digits = false;
  bool has_point = false;
  int fraction_digits = 0;
  double value = 0;
  int32_t skip = 0;  // SKIP: data bytes still to pass over
};

// The largest magnitude of a value field; larger ones are held at it, as a printer does.
constexpr double PCL_VALUE_MAX = 32767.9999;

// Reads one byte; gives the event it completes. A byte that cannot continue
// the sequence under way ends that sequence unread and is read afresh.
PclEvent pcl_parser_feed(PclParser& parser, uint8_t byte);
