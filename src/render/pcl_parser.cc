// The escape-sequence syntax of PCL 5, as a state machine over single bytes.
#include "render/pcl_parser.h"

namespace {

constexpr uint8_t ESC = 0x1b;

// The parameters that carry binary data, as family, group and letter: the
// value field counts the bytes that follow the letter.
struct DataCommand {
  char family, group, letter;
};
constexpr DataCommand DATA_COMMANDS[] = {
    {'*', 'b', 'W'},  // raster data
    {'*', 'b', 'V'},  // raster data by plane
    {'*', 'c', 'W'},  // user-defined pattern
    {'*', 'g', 'W'},  // raster configuration
    {'*', 'i', 'W'},  // viewing illuminant
    {'*', 'l', 'W'},  // colour lookup tables
    {'*', 'm', 'W'},  // dither matrix
    {'*', 'o', 'W'},  // driver configuration
    {'*', 'v', 'W'},  // image data configuration
    {'(', 's', 'W'},  // character or font header download
    {')', 's', 'W'},  // secondary font header download
    {'(', 'f', 'W'},  // symbol set definition
    {'&', 'n', 'W'},  // alphanumeric identifier
    {'&', 'b', 'W'},  // AppleTalk configuration
    {'&', 'p', 'X'},  // transparent print data
};

bool carries_data(char family, char group, char letter) {
  for (const DataCommand& command : DATA_COMMANDS)
    if (command.family == family && command.group == group && command.letter == letter) return true;
  return false;
}

// Clears the value field for the next parameter of a sequence.
void value_clear(PclParser& parser) {
  parser.sign = 0;
  parser.has_digits = false;
  parser.has_point = false;
  parser.fraction_digits = 0;
  parser.value = 0;
}

// Begins the value field of the first parameter, after the family (and group).
void sequence_begin_values(PclParser& parser) {
  parser.mode = PclParserMode::VALUE;
  value_clear(parser);
}

// Takes one byte of a value field; false when the byte cannot be part of one.
bool value_take(PclParser& parser, uint8_t byte) {
  if ((byte == '+' || byte == '-') && parser.sign == 0 && !parser.has_digits && !parser.has_point) {
    parser.sign = byte == '-' ? -1 : 1;
    return true;
  }
  if (byte == '.' && !parser.has_point) {
    parser.has_point = true;
    return true;
  }
  if (byte >= '0' && byte <= '9') {
    int digit = byte - '0';
    parser.has_digits = true;
    if (!parser.has_point) {
      // Held just above the largest value, so that a long digit string never overflows.
      parser.value = parser.value * 10 + digit;
      if (parser.value > 100000) parser.value = 100000;
    } else if (parser.fraction_digits < 4) {
      parser.fraction_digits++;
      double scale = 1;
      for (int i = 0; i < parser.fraction_digits; i++) scale *= 10;
      parser.value += digit / scale;
    }
    return true;
  }
  return false;
}

// The event for a parameter letter that ends the value field.
PclEvent parameter_event(const PclParser& parser, uint8_t letter) {
  PclEvent event;
  event.kind = PclEventKind::PARAMETER;
  event.family = parser.family;
  event.group = parser.group;
  event.letter = static_cast<char>(letter >= 'a' ? letter - 32 : letter);
  double value = parser.value > PCL_VALUE_MAX ? PCL_VALUE_MAX : parser.value;
  event.value = parser.sign < 0 ? -value : value;
  event.relative = parser.sign != 0;
  return event;
}

// Reads a byte outside any sequence.
PclEvent data_feed(PclParser& parser, uint8_t byte) {
  if (byte == ESC) {
    parser.mode = PclParserMode::ESCAPE;
    return {};
  }
  PclEvent event;
  event.kind = PclEventKind::BYTE;
  event.byte = byte;
  return event;
}

}  // namespace

PclEvent pcl_parser_feed(PclParser& parser, uint8_t byte) {
  switch (parser.mode) {
    case PclParserMode::DATA:
      return data_feed(parser, byte);

    case PclParserMode::ESCAPE:
      if (byte >= '!' && byte <= '/') {
        parser.family = static_cast<char>(byte);
        parser.group = 0;
        parser.mode = PclParserMode::GROUP;
        return {};
      }
      parser.mode = PclParserMode::DATA;
      if (byte >= '0' && byte <= '~') {
        PclEvent event;
        event.kind = PclEventKind::COMMAND;
        event.letter = static_cast<char>(byte);
        return event;
      }
      // Esc before a byte that starts no command is dropped.
      return data_feed(parser, byte);

    case PclParserMode::GROUP:
      sequence_begin_values(parser);
      if (byte >= '`' && byte <= '~') {
        parser.group = static_cast<char>(byte);
        return {};
      }
      return pcl_parser_feed(parser, byte);

    case PclParserMode::VALUE: {
      if (value_take(parser, byte)) return {};
      bool combined = byte >= '`' && byte <= '~';
      bool last = byte >= '@' && byte <= '^';
      if (!combined && !last) {
        // Not a parameter letter: the sequence ends here and the byte is read as data.
        parser.mode = PclParserMode::DATA;
        return data_feed(parser, byte);
      }
      PclEvent event = parameter_event(parser, byte);
      value_clear(parser);
      parser.mode = combined ? PclParserMode::VALUE : PclParserMode::DATA;
      if (carries_data(event.family, event.group, event.letter) && event.value >= 1) {
        parser.skip = static_cast<int32_t>(event.value);
        parser.continues = combined;
        parser.mode = PclParserMode::SKIP;
      }
      return event;
    }

    case PclParserMode::SKIP:
      if (--parser.skip == 0)
        parser.mode = parser.continues ? PclParserMode::VALUE : PclParserMode::DATA;
      return {};
  }
  return {};
}
