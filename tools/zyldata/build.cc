// The description parser and the writer of the three file kinds. The record
// numbering and block numbering follow FORMAT.md so that tests can name records.
#include "zyldata/build.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "calendar/day_number.h"
#include "datafiles/record_layout.h"
#include "zyldata/file_kind.h"
#include "zyldata/text_escape.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Every parse or write step reports failure by throwing this, so the helpers return plain values.
// The two public functions at the end of the file catch it and return the message, where "" means
// success.
struct BuildError {
  std::string message;
};

struct Time {
  int hour = 0;
  int minute = 0;
};

// The date has passed parse_day, so it names a real day of the calendar. The line number is kept
// because notes that are too long for their block are only noticed in write_year, long after the
// line was read.
struct Appt {
  int line;
  int month, day, year;
  Time start, end;
  std::string text;
  std::vector<std::string> notes;
};

// A rule field that the statement does not name stays 0. The small fields are signed, so a
// description can store negative rule values.
struct Preset {
  uint16_t year = 0;
  int8_t month = 0, day = 0, week = 0, weekday = 0;
  Time start, end;
  std::string text;
};

// A patch (bytes at an offset) or a truncation of one written file.
struct Edit {
  // Kept for apply_edits: whether the file exists and how long it is can only be checked once the
  // files are built.
  int line;
  std::string file;
  bool truncate = false;
  uint32_t offset = 0;  // the length for a truncation
  std::string bytes;
};

struct Description {
  std::vector<Appt> appts;
  std::vector<std::pair<int, int>> years;  // (line, year) of each `year` statement
  std::vector<Preset> presets;
  // Separate from `presets` being non-empty: a lone `presets` line asks for a PRESET.AP with a
  // header and no records.
  bool preset_file = false;
  std::vector<Edit> edits;
  // DAY_INVALID also stands for "no anchor line yet", which is how a second anchor line and a
  // missing one are told.
  DayNumber anchor = DAY_INVALID;  // the week that --around places, from the `anchor` line
};

// A named field of a header or record: where it lies and how wide it is (0 = a text field).
struct Field {
  const char* name;
  int at;
  int size;
};

constexpr Field YEAR_HEADER_FIELDS[] = {
    {"magic", YEAR_HEADER_MAGIC_AT, 2},
    {"year", YEAR_HEADER_YEAR_AT, 2},
    {"first_day", YEAR_HEADER_FIRST_DAY_AT, 2},
};
constexpr Field PRESET_HEADER_FIELDS[] = {
    {"magic", PRESET_HEADER_MAGIC_AT, 2},
    {"record_count", PRESET_HEADER_COUNT_AT, 2},
};
// Day records and appointment records share this table. A name only picks an offset and a width,
// and the kind of record that the number leads to is not looked at.
constexpr Field RECORD_FIELDS[] = {
    {"magic", RECORD_MAGIC_AT, 2},           {"first_appt", DAY_RECORD_FIRST_APPT_AT, 2},
    {"next_appt", APPT_NEXT_AT, 2},          {"day", RECORD_DAY_AT, 2},
    {"notes_block", APPT_NOTES_BLOCK_AT, 2}, {"start_minute", APPT_START_MINUTE_AT, 1},
    {"start_hour", APPT_START_HOUR_AT, 1},   {"end_minute", APPT_END_MINUTE_AT, 1},
    {"end_hour", APPT_END_HOUR_AT, 1},       {"text", APPT_TEXT_AT, 0},
};

// Stops the build with an error that names the line.
[[noreturn]] void fail(int line, const std::string& what) {
  throw BuildError{"line " + std::to_string(line) + ": " + what};
}

// Removes blanks at both ends.
std::string_view trim(std::string_view s) {
  // The '\r' lets a description with CRLF line ends parse: lines are cut at '\n', so the '\r' is
  // left at the end of the line and goes here.
  size_t begin = s.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  size_t end = s.find_last_not_of(" \t\r");
  return s.substr(begin, end - begin + 1);
}

// Cuts a comment: a '#' at the start of the line or after a blank.
std::string_view strip_comment(std::string_view s) {
  // "a#b" stays whole, while "a #b" is cut after the blank. The cut comes before quotes and
  // escapes are looked at, so a '#' after a blank starts a comment inside a quoted text too.
  for (size_t i = 0; i < s.size(); i++)
    if (s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
  return s;
}

// Takes the next blank-separated word off the front of `rest`.
std::string_view next_word(std::string_view& rest) {
  // An empty word means that nothing is left, which callers use as the end of a list or let the
  // next parser refuse. What remains in `rest` still begins with its blank, so a caller that takes
  // it as text trims it first.
  rest = trim(rest);
  size_t end = rest.find_first_of(" \t");
  std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  return word;
}

// A decimal or 0x-prefixed integer, possibly negative, within [low, high].
long parse_number(int line, std::string_view word, long low, long high, const char* what) {
  bool negative = !word.empty() && word[0] == '-';
  std::string_view digits = negative ? word.substr(1) : word;
  int base = 10;
  // The sign is off already, so -0x10 reads as -16. The prefix has to go because from_chars does
  // not accept it. A bare "0x" is too short for this branch and fails below as a decimal number.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits = digits.substr(2);
  }
  long value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  // The whole word must be used up: "12a" stops at the 'a' and is refused. A value too big for a
  // long sets `ec`, and so is reported here and not as out of range.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
    fail(line, std::string(what) + " is not a number: " + std::string(word));
  if (negative) value = -value;
  if (value < low || value > high)
    fail(line, std::string(what) + " out of range: " + std::string(word));
  return value;
}

// A time H:MM of the 24-hour clock.
Time parse_time(int line, std::string_view word) {
  size_t colon = word.find(':');
  // The colon and exactly two characters must end the word. In "9:30" the size is 4 and the colon
  // is at 1, which gives 3; "9:5" gives 2 and is refused.
  if (colon == std::string_view::npos || word.size() - colon != 3)
    fail(line, "a time is H:MM, not " + std::string(word));
  Time time;
  time.hour = static_cast<int>(parse_number(line, word.substr(0, colon), 0, 23, "the hour"));
  time.minute = static_cast<int>(parse_number(line, word.substr(colon + 1), 0, 59, "the minute"));
  return time;
}

// Unescapes a text and checks its length.
std::string parse_text(int line, std::string_view raw, size_t max_size, const char* what) {
  std::string text, error;
  if (!text_unescape(raw, text, error)) fail(line, error);
  // Measured after unescaping, so the limit counts the bytes that will be stored and not the
  // characters typed.
  if (text.size() > max_size)
    fail(line, std::string(what) + " longer than " + std::to_string(max_size) + " bytes");
  return text;
}

// The contents of a "..." string that makes up all of `rest`.
std::string parse_quoted(int line, std::string_view rest) {
  rest = trim(rest);
  // The size test comes first so that a single '"' is not taken as both the opening and the
  // closing quote.
  if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"')
    fail(line, "expected a quoted text");
  return parse_text(line, rest.substr(1, rest.size() - 2), 65536, "the text");
}

// The day of a date written M/D/YYYY.
DayNumber parse_day(int line, std::string_view date) {
  size_t slash1 = date.find('/'), slash2 = date.rfind('/');
  // "3/1" has the same first and last slash and is refused here. With more than two slashes, as in
  // 3/1/1990/2, the middle part is "1/1990" and fails as a number.
  if (slash1 == std::string_view::npos || slash2 == slash1)
    fail(line, "a date is M/D/YYYY, not " + std::string(date));
  int month = static_cast<int>(parse_number(line, date.substr(0, slash1), 1, 12, "the month"));
  int day = static_cast<int>(
      parse_number(line, date.substr(slash1 + 1, slash2 - slash1 - 1), 1, 31, "the day"));
  int year = static_cast<int>(parse_number(line, date.substr(slash2 + 1), CALENDAR_FIRST_YEAR,
                                           CALENDAR_LAST_YEAR, "the year"));
  DayNumber number = date_to_day(month, day, year);
  // The ranges above let 2/30 through; only the conversion knows the length of each month.
  if (number == DAY_INVALID) fail(line, "no such day: " + std::string(date));
  return number;
}

// appt DATE START END [TEXT]
void parse_appt(int line, std::string_view rest, Description& desc) {
  Appt appt{};
  appt.line = line;
  day_to_date(appt.month, appt.day, appt.year, parse_day(line, next_word(rest)));
  // Each next_word call takes its word off `rest`, so the two times must be read in separate
  // statements, start first. Whatever follows them is the text, which may be empty.
  appt.start = parse_time(line, next_word(rest));
  appt.end = parse_time(line, next_word(rest));
  appt.text = parse_text(line, trim(rest), ENTRY_TEXT_SIZE, "the text");
  desc.appts.push_back(appt);
}

// preset [FIELD=VALUE]... START END [TEXT]
void parse_preset(int line, std::string_view rest, Description& desc) {
  Preset preset;
  std::string_view word = next_word(rest);
  // The loop ends at the first word without '=', and that word is already taken off `rest`: it is
  // the start time. In "weekday=2 9:00 9:30 Staff meeting" the loop handles weekday=2 and leaves
  // 9:00 in `word`. An empty word ends it too, and parse_time then refuses it.
  for (; word.find('=') != std::string_view::npos; word = next_word(rest)) {
    std::string_view name = word.substr(0, word.find('='));
    std::string_view value = word.substr(word.find('=') + 1);
    if (name == "year") {
      preset.year = static_cast<uint16_t>(parse_number(line, value, 0, 65535, "year"));
    } else if (name == "month" || name == "day" || name == "weekday") {
      int8_t v = static_cast<int8_t>(parse_number(line, value, -128, 127, "the rule value"));
      (name == "month" ? preset.month : name == "day" ? preset.day : preset.weekday) = v;
    } else if (name == "week") {
      preset.week = value == "even" ? PRESET_WEEK_EVEN
                    : value == "odd"
                        ? PRESET_WEEK_ODD
                        : static_cast<int8_t>(parse_number(line, value, -128, 127, "week"));
    } else {
      fail(line, "unknown rule field " + std::string(name));
    }
  }
  preset.start = parse_time(line, word);
  preset.end = parse_time(line, next_word(rest));
  preset.text = parse_text(line, trim(rest), ENTRY_TEXT_SIZE, "the text");
  desc.presets.push_back(preset);
  // One preset is enough to have PRESET.AP written, without a `presets` line.
  desc.preset_file = true;
}

// Finds a named field of a table.
template <size_t N>
const Field& find_field(int line, const Field (&table)[N], std::string_view name) {
  for (const Field& field : table)
    if (name == field.name) return field;
  fail(line, "unknown field " + std::string(name));
}

// The bytes a field takes: a number as u16 or byte, or a quoted text for a text field.
std::string field_bytes(int line, const Field& field, std::string_view rest) {
  if (field.size == 0) {
    std::string text = parse_quoted(line, rest);
    if (text.size() > ENTRY_TEXT_SIZE) fail(line, "the text is longer than its field");
    return text;
  }
  std::string_view word = next_word(rest);
  if (!trim(rest).empty()) fail(line, "one value expected");
  // Both the signed and the unsigned spelling of a value are taken: -1 and 65535 give the same two
  // bytes, FF FF.
  long low = field.size == 2 ? -32768 : -128, high = field.size == 2 ? 65535 : 255;
  long value = parse_number(line, word, low, high, "the value");
  // Low byte first, as write_u16le stores numbers: 258 (0x0102) becomes 02 01.
  std::string bytes(1, static_cast<char>(value & 0xFF));
  if (field.size == 2) bytes += static_cast<char>((value >> 8) & 0xFF);
  return bytes;
}

// patch FILE (OFFSET KIND VALUE | header FIELD VALUE | index P VALUE | record N FIELD VALUE)
void parse_patch(int line, std::string_view rest, Description& desc) {
  // This only works out an offset and the bytes to put there. Nothing is compared with the file
  // itself, which is not built yet; apply_edits does that. The kind of file is therefore judged
  // from its name.
  Edit edit{};
  edit.line = line;
  edit.file = std::string(next_word(rest));
  FileKind kind = file_kind(edit.file);
  std::string_view where = next_word(rest);
  if (where == "header") {
    if (kind != FileKind::kYear && kind != FileKind::kPreset)
      fail(line, "only a year or preset file has header fields");
    const Field& field = kind == FileKind::kYear
                             ? find_field(line, YEAR_HEADER_FIELDS, next_word(rest))
                             : find_field(line, PRESET_HEADER_FIELDS, next_word(rest));
    edit.offset = static_cast<uint32_t>(field.at);
    edit.bytes = field_bytes(line, field, rest);
  } else if (where == "index" || where == "record") {
    if (kind != FileKind::kYear) fail(line, "only a year file has an index and records");
    if (where == "index") {
      // Positions count from 0 in two-byte slots, and the upper limit is the last slot that fits
      // in the header. write_year uses the day minus January 1 as the position, so 0 is January 1
      // and 31 is February 1.
      long p = parse_number(line, next_word(rest), 0,
                            (YEAR_HEADER_SIZE - YEAR_HEADER_DAY_INDEX_AT) / 2 - 1, "position");
      edit.offset = static_cast<uint32_t>(YEAR_HEADER_DAY_INDEX_AT + 2 * p);
      // field_bytes reads only the size of a field, so the name and offset of this makeshift one
      // have no effect.
      edit.bytes = field_bytes(line, Field{"index", 0, 2}, rest);
    } else {
      // Records are numbered from 1, as write_year numbers them; 0 is the "none" of the links
      // between records.
      long n = parse_number(line, next_word(rest), 1, 65535, "record number");
      const Field& field = find_field(line, RECORD_FIELDS, next_word(rest));
      edit.offset = year_record_offset(static_cast<uint16_t>(n)) + static_cast<uint32_t>(field.at);
      edit.bytes = field_bytes(line, field, rest);
    }
  } else {
    edit.offset = static_cast<uint32_t>(parse_number(line, where, 0, 0xFFFFFFF, "offset"));
    std::string_view type = next_word(rest);
    if (type == "u16") {
      edit.bytes = field_bytes(line, Field{"u16", 0, 2}, rest);
    } else if (type == "bytes") {
      for (std::string_view hex = next_word(rest); !hex.empty(); hex = next_word(rest)) {
        if (hex.size() != 2) fail(line, "bytes are two hex digits each: " + std::string(hex));
        // The added prefix makes parse_number read the two digits as hexadecimal, so "bytes 0A 10"
        // gives the values 10 and 16.
        edit.bytes +=
            static_cast<char>(parse_number(line, "0x" + std::string(hex), 0, 255, "byte"));
      }
    } else if (type == "text") {
      edit.bytes = parse_quoted(line, rest);
    } else {
      fail(line, "a patch is u16, bytes or text, not " + std::string(type));
    }
  }
  desc.edits.push_back(edit);
}

// Reads the description, statement by statement.
Description parse_description(std::string_view text) {
  Description desc;
  bool notes_allowed = false;
  for (int line = 1; !text.empty(); line++) {
    // A last line without '\n' gives npos, which the minimum turns into the end of the text. The
    // minimum below likewise keeps substr from starting past the end, which would throw.
    size_t end = std::min(text.find('\n'), text.size());
    std::string_view rest = strip_comment(text.substr(0, end));
    text = text.substr(std::min(end + 1, text.size()));
    std::string_view keyword = next_word(rest);
    if (keyword.empty()) continue;
    if (keyword == "note") {
      if (!notes_allowed) fail(line, "a note belongs under an appt line");
      std::string note = parse_text(line, trim(rest), NOTES_LINE_MAX, "a note line");
      if (note.empty()) fail(line, "an empty note line");
      desc.appts.back().notes.push_back(note);
      continue;
    }
    // Any statement other than a note or an appt closes the appointment to further notes. Blank
    // and comment lines do not, since they were skipped above. While this holds, desc.appts has a
    // last element for a note to join.
    notes_allowed = keyword == "appt";
    if (keyword == "appt") {
      parse_appt(line, rest, desc);
    } else if (keyword == "preset") {
      parse_preset(line, rest, desc);
    } else if (keyword == "presets") {
      desc.preset_file = true;
    } else if (keyword == "year") {
      int year = static_cast<int>(
          parse_number(line, next_word(rest), CALENDAR_FIRST_YEAR, CALENDAR_LAST_YEAR, "year"));
      desc.years.push_back({line, year});
    } else if (keyword == "anchor") {
      if (desc.anchor != DAY_INVALID) fail(line, "a second anchor line");
      desc.anchor = parse_day(line, next_word(rest));
    } else if (keyword == "patch") {
      parse_patch(line, rest, desc);
    } else if (keyword == "truncate") {
      Edit edit{};
      edit.line = line;
      edit.truncate = true;
      edit.file = std::string(next_word(rest));
      edit.offset =
          static_cast<uint32_t>(parse_number(line, next_word(rest), 0, 0xFFFFFFF, "length"));
      // Truncations go into the same list as patches, because their order relative to each other
      // matters in apply_edits.
      desc.edits.push_back(edit);
    } else {
      fail(line, "unknown statement " + std::string(keyword));
    }
  }
  return desc;
}

// Moves the description to target_year as --year does: whole years, keeping only that year.
void move_to_year(Description& desc, int target_year) {
  // One past the last year means "no year found". Without an appointment or a `year` line there is
  // nothing to measure the shift from, and the function returns with the description unchanged,
  // presets included.
  int base = CALENDAR_LAST_YEAR + 1;
  for (const Appt& appt : desc.appts) base = std::min(base, appt.year);
  for (auto [line, year] : desc.years) base = std::min(base, year);
  if (base > CALENDAR_LAST_YEAR) return;
  // The earliest year becomes the target. With entries in 1990 and 1991 and a target of 1995 the
  // shift is 5: those of 1990 stay, while those of 1991 land in 1996 and are dropped. Month and
  // day are kept, so a February 29 is dropped when the target year has none.
  int shift = target_year - base;
  std::vector<Appt> kept;
  for (Appt appt : desc.appts) {
    appt.year += shift;
    if (appt.year == target_year && date_to_day(appt.month, appt.day, appt.year) != DAY_INVALID)
      kept.push_back(appt);
  }
  desc.appts = kept;
  std::vector<std::pair<int, int>> years;
  for (auto [line, year] : desc.years)
    if (year + shift == target_year) years.push_back({line, target_year});
  desc.years = years;
  // The edits are not touched and keep their file names, so a patch has to name a file of the
  // target year or apply_edits refuses it.
  desc.presets.clear();
  desc.preset_file = false;
}

// Moves the description as --around does: by whole weeks, so that the week
// (Sunday to Saturday) of its anchor becomes the week of `target` and every
// appointment keeps its weekday; what would leave the calendar is dropped, and
// so are the presets and `year` lines.
void move_around(Description& desc, DayNumber target) {
  if (desc.anchor == DAY_INVALID) throw BuildError{"--around needs an anchor line"};
  // Each bracket is the Sunday of its week, so the shift is a multiple of 7. For an anchor on
  // Thursday 24896 the Sunday is 24892; a target of 24912, a Saturday, has Sunday 24906, and the
  // shift is 14. It is negative when the target week is earlier.
  int shift = (target - day_weekday(target)) - (desc.anchor - day_weekday(desc.anchor));
  std::vector<Appt> kept;
  for (Appt appt : desc.appts) {
    int day = date_to_day(appt.month, appt.day, appt.year) + shift;
    // Tested while the day is still an int, before the cast to DayNumber, because the shift can
    // take it below 0.
    if (day < 0 || day > CALENDAR_LAST_DAY) continue;
    day_to_date(appt.month, appt.day, appt.year, static_cast<DayNumber>(day));
    kept.push_back(appt);
  }
  desc.appts = kept;
  desc.years.clear();
  desc.presets.clear();
  desc.preset_file = false;
}

// Stores the times and text of an appointment or preset into its 64-byte record.
void put_times_and_text(uint8_t* record, Time start, Time end, const std::string& text) {
  record[APPT_START_MINUTE_AT] = static_cast<uint8_t>(start.minute);
  record[APPT_START_HOUR_AT] = static_cast<uint8_t>(start.hour);
  record[APPT_END_MINUTE_AT] = static_cast<uint8_t>(end.minute);
  record[APPT_END_HOUR_AT] = static_cast<uint8_t>(end.hour);
  // No end byte is written. The caller must pass a zeroed record, whose remaining zeros follow a
  // short text, and a text of at most ENTRY_TEXT_SIZE bytes, which the parsers ensure.
  std::copy(text.begin(), text.end(), record + APPT_TEXT_AT);
}

// Writes YYYY.AP (and YYYY.APN when an appointment has notes) for one year.
void write_year(int year, const std::vector<Appt>& all, std::map<std::string, Bytes>& files) {
  // Pointers into `all`, which must not change while they are in use. They also serve as the keys
  // of `blocks`, so an appointment finds its notes again after the sort.
  std::vector<const Appt*> appts;
  for (const Appt& appt : all)
    if (appt.year == year) appts.push_back(&appt);

  // Notes blocks in the order of the description.
  std::map<const Appt*, uint16_t> blocks;
  Bytes notes(NOTES_HEADER_SIZE, 0);
  for (const Appt* appt : appts) {
    if (appt->notes.empty()) continue;
    Bytes block(NOTES_BLOCK_SIZE, 0);
    size_t at = NOTES_TEXT_OFFSET;
    for (const std::string& note : appt->notes) {
      // A note shorter than NOTES_LINE_MAX is followed by one zero byte, already there in the
      // zeroed block; a note of full length has none. Two notes of 10 bytes thus take 22. The
      // extra 1 in the test below keeps room for the end mark.
      size_t stored = note.size() + (note.size() < NOTES_LINE_MAX ? 1 : 0);
      if (at + stored + 1 > NOTES_BLOCK_SIZE)
        fail(appt->line, "the notes do not fit their 512-byte block");
      std::copy(note.begin(), note.end(), block.begin() + static_cast<long>(at));
      at += stored;
    }
    block[at] = NOTES_END_MARK;
    // The number is the block's position in the file, so it must be taken before the block is
    // appended. An appointment without notes stores 0, so this relies on the header filling at
    // least one block.
    blocks[appt] = static_cast<uint16_t>(notes.size() / NOTES_BLOCK_SIZE);
    notes.insert(notes.end(), block.begin(), block.end());
  }

  // The sort compares days only and is stable: appointments of one day stay in the order of the
  // description, whatever their times.
  std::stable_sort(appts.begin(), appts.end(), [](const Appt* a, const Appt* b) {
    return date_to_day(a->month, a->day, a->year) < date_to_day(b->month, b->day, b->year);
  });

  DayNumber first_day = date_to_day(1, 1, year);
  // The zeroed header also fills the day index, where a slot left at 0 marks a day without
  // records. A year with no appointments becomes a file of just this header.
  Bytes file(YEAR_HEADER_SIZE, 0);
  write_u16le(file.data(), YEAR_HEADER_MAGIC_AT, YEAR_FILE_MAGIC);
  write_u16le(file.data(), YEAR_HEADER_YEAR_AT, static_cast<uint16_t>(year));
  write_u16le(file.data(), YEAR_HEADER_FIRST_DAY_AT, first_day);
  // Each pass writes one day: its day record, then its appointments. With two appointments on the
  // first day and one on the next, the day records are 1 and 4 and the appointments 2, 3 and 5.
  // Record 1 points to 2, 2 to 3, and 3 ends the chain with 0.
  for (size_t i = 0; i < appts.size();) {
    DayNumber day = date_to_day(appts[i]->month, appts[i]->day, appts[i]->year);
    size_t day_end = i;
    while (day_end < appts.size() &&
           date_to_day(appts[day_end]->month, appts[day_end]->day, appts[day_end]->year) == day)
      day_end++;
    // Derived from the bytes written so far, so it must be worked out before this day's records
    // are appended.
    size_t record_number = (file.size() - YEAR_HEADER_SIZE) / RECORD_SIZE + 1;
    // The left side is the number of the day's last appointment, the highest one that has to fit
    // in 16 bits.
    if (record_number + (day_end - i) > 65535) fail(appts[i]->line, "more than 65535 records");
    write_u16le(file.data(), YEAR_HEADER_DAY_INDEX_AT + 2 * (day - first_day),
                static_cast<uint16_t>(record_number));
    uint8_t record[RECORD_SIZE] = {};
    write_u16le(record, RECORD_MAGIC_AT, DAY_RECORD_MAGIC);
    write_u16le(record, DAY_RECORD_FIRST_APPT_AT, static_cast<uint16_t>(record_number + 1));
    write_u16le(record, RECORD_DAY_AT, day);
    file.insert(file.end(), record, record + RECORD_SIZE);
    for (size_t k = i; k < day_end; k++) {
      uint8_t appt_record[RECORD_SIZE] = {};
      size_t number = record_number + 1 + (k - i);
      write_u16le(appt_record, RECORD_MAGIC_AT, APPT_RECORD_MAGIC);
      write_u16le(appt_record, APPT_NEXT_AT,
                  static_cast<uint16_t>(k + 1 < day_end ? number + 1 : 0));
      write_u16le(appt_record, RECORD_DAY_AT, day);
      auto block = blocks.find(appts[k]);
      write_u16le(appt_record, APPT_NOTES_BLOCK_AT, block == blocks.end() ? 0 : block->second);
      put_times_and_text(appt_record, appts[k]->start, appts[k]->end, appts[k]->text);
      file.insert(file.end(), appt_record, appt_record + RECORD_SIZE);
    }
    i = day_end;
  }

  char name[16];
  std::snprintf(name, sizeof name, "%04d.AP", year);
  files[name] = file;
  // Written only when a block exists, so a patch of the .APN file of a year without notes is
  // refused as a file not written.
  if (!blocks.empty()) files[std::string(name) + "N"] = notes;
}

// Writes PRESET.AP: the header, then the presets in order.
Bytes preset_file_bytes(const std::vector<Preset>& presets) {
  Bytes file(PRESET_HEADER_SIZE, 0);
  write_u16le(file.data(), PRESET_HEADER_MAGIC_AT, PRESET_FILE_MAGIC);
  write_u16le(file.data(), PRESET_HEADER_COUNT_AT, static_cast<uint16_t>(presets.size()));
  for (const Preset& preset : presets) {
    uint8_t record[RECORD_SIZE] = {};
    write_u16le(record, PRESET_RULE_YEAR_AT, preset.year);
    record[PRESET_RULE_MONTH_AT] = static_cast<uint8_t>(preset.month);
    record[PRESET_RULE_DAY_AT] = static_cast<uint8_t>(preset.day);
    record[PRESET_RULE_WEEK_AT] = static_cast<uint8_t>(preset.week);
    record[PRESET_RULE_WEEKDAY_AT] = static_cast<uint8_t>(preset.weekday);
    put_times_and_text(record, preset.start, preset.end, preset.text);
    file.insert(file.end(), record, record + RECORD_SIZE);
  }
  return file;
}

// Applies the patches and truncations in the order given.
void apply_edits(const std::vector<Edit>& edits, std::map<std::string, Bytes>& files) {
  // Each edit works on what the ones before it left. After a truncation to 100 bytes, a patch that
  // reaches beyond byte 100 fails. No edit makes a file longer.
  for (const Edit& edit : edits) {
    auto file = files.find(edit.file);
    if (file == files.end()) fail(edit.line, edit.file + " is not written by this description");
    Bytes& bytes = file->second;
    if (edit.truncate) {
      if (edit.offset > bytes.size()) fail(edit.line, "truncate beyond the end of " + edit.file);
      bytes.resize(edit.offset);
    } else {
      if (edit.offset + edit.bytes.size() > bytes.size())
        fail(edit.line, "patch beyond the end of " + edit.file);
      std::copy(edit.bytes.begin(), edit.bytes.end(), bytes.begin() + edit.offset);
    }
  }
}

// Writes the files of a description, moved already, into `dir`.
void write_files(const Description& desc, const std::string& dir) {
  // The set merges years that have appointments with those named by `year` lines, so each year is
  // written once.
  std::set<int> years;
  for (const Appt& appt : desc.appts) years.insert(appt.year);
  for (auto [line, year] : desc.years) years.insert(year);
  std::map<std::string, Bytes> files;
  for (int year : years) write_year(year, desc.appts, files);
  if (desc.preset_file) files["PRESET.AP"] = preset_file_bytes(desc.presets);
  // Runs when all the files are built in memory and none is on disk, so a bad edit stops the build
  // before the folder is touched.
  apply_edits(desc.edits, files);

  std::error_code ec;
  // The error code is not looked at: if the folder could not be made, opening the first file fails
  // and that is reported.
  std::filesystem::create_directories(dir, ec);
  for (const auto& [name, bytes] : files) {
    std::filesystem::path path = std::filesystem::path(dir) / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    if (!out) throw BuildError{"cannot write " + path.string()};
  }
}

}  // namespace

std::string zyldata_build(const std::string& description, const std::string& dir, int target_year) {
  try {
    Description desc = parse_description(description);
    // 0 means that the description keeps its own dates. Parsing comes first, so an error in the
    // description is reported before a bad year.
    if (target_year != 0) {
      if (target_year < CALENDAR_FIRST_YEAR || target_year > CALENDAR_LAST_YEAR)
        return "--year must lie in 1922 to 2100";
      move_to_year(desc, target_year);
    }
    write_files(desc, dir);
    return "";
  } catch (const BuildError& error) {
    return error.message;
  }
}

std::string zyldata_build_around(const std::string& description, const std::string& dir,
                                 const std::string& date) {
  try {
    Description desc = parse_description(description);
    DayNumber target = DAY_INVALID;
    if (date == "today") {
      int month, day, year;
      get_today(month, day, year);
      target = date_to_day(month, day, year);
    } else {
      try {
        target = parse_day(0, date);
      } catch (const BuildError&) {
      }
    }
    if (target == DAY_INVALID) return "--around takes a date M/D/YYYY from 1922 to 2100, or today";
    move_around(desc, target);
    write_files(desc, dir);
    return "";
  } catch (const BuildError& error) {
    return error.message;
  }
}
