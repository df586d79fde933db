// The dumper: decodes the three file kinds with the shared record layout and
// writes them back as description statements.
#include "zyldata/dump.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "calendar/day_number.h"
#include "datafiles/notes_file.h"
#include "datafiles/record_layout.h"
#include "zyldata/file_kind.h"
#include "zyldata/text_escape.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads a whole file; false when it cannot be opened.
bool read_file(const std::string& path, Bytes& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// printf into a std::string.
template <typename... Args>
std::string format(const char* fmt, Args... args) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, fmt, args...);
  return buffer;
}

// A text field up to its NUL or its 50 bytes, escaped.
std::string record_text(const uint8_t* record) {
  const char* text = reinterpret_cast<const char*>(record + APPT_TEXT_AT);
  size_t length = 0;
  while (length < ENTRY_TEXT_SIZE && text[length] != '\0') length++;
  return text_escape(std::string_view(text, length));
}

// "H:MM H:MM text" of an appointment or preset record, without a trailing blank.
std::string times_and_text(const uint8_t* record) {
  std::string line =
      format("%u:%02u %u:%02u", record[APPT_START_HOUR_AT], record[APPT_START_MINUTE_AT],
             record[APPT_END_HOUR_AT], record[APPT_END_MINUTE_AT]);
  std::string text = record_text(record);
  return text.empty() ? line : line + " " + text;
}

// Loads block n of a notes file into the notes block buffer as the reader would.
void load_notes_block(const Bytes& notes, uint16_t n) {
  notes_file_reset();
  if (notes.size() < NOTES_HEADER_SIZE) return;
  uint32_t at = notes_block_offset(n);
  size_t count = at < notes.size() ? std::min<size_t>(NOTES_BLOCK_SIZE, notes.size() - at) : 0;
  std::copy_n(notes.begin() + static_cast<long>(std::min<size_t>(at, notes.size())), count,
              notes_block_buffer);
  notes_block_length = static_cast<int>(count);
}

// The "note" lines of the block in the notes block buffer.
std::string note_lines() {
  std::string out;
  NotesWalk walk = notes_walk_start();
  const char* line;
  int length;
  while (notes_walk_next(&walk, &line, &length))
    out += "  note " + text_escape(std::string_view(line, static_cast<size_t>(length))) + "\n";
  return out;
}

// The name of the notes file beside a year file: the same name with N (or n) added.
std::string notes_path_of(const std::string& path) {
  return path + (path.back() == 'p' ? "n" : "N");
}

// Appointments in date and chain order, each with the notes of its block.
void dump_year_file(const std::string& path, const Bytes& file, std::string& out) {
  if (file.size() < YEAR_HEADER_SIZE) {
    out += format("# only %zu of the 1024 header bytes\n", file.size());
    return;
  }
  const uint8_t* header = file.data();
  uint16_t magic = read_u16le(header, YEAR_HEADER_MAGIC_AT);
  int year = read_u16le(header, YEAR_HEADER_YEAR_AT);
  DayNumber first_day = read_u16le(header, YEAR_HEADER_FIRST_DAY_AT);
  if (magic != YEAR_FILE_MAGIC) out += format("# header magic 0x%04X, not 0x9119\n", magic);
  if (year < CALENDAR_FIRST_YEAR || year > CALENDAR_LAST_YEAR) {
    out += format("# header year %d lies outside 1922 to 2100\n", year);
    return;
  }
  if (first_day != date_to_day(1, 1, year)) {
    out += format("# header first_day %u is not 1 January %d\n", first_day, year);
    return;
  }
  Bytes notes;
  read_file(notes_path_of(path), notes);

  // A record's bytes, or nullptr when the file does not hold all of it.
  auto record_at = [&file](uint16_t n) -> const uint8_t* {
    uint32_t at = year_record_offset(n);
    return at + RECORD_SIZE <= file.size() ? file.data() + at : nullptr;
  };
  bool any = false;
  int days = date_to_day(12, 31, year) - first_day + 1;
  for (int p = 0; p < days; p++) {
    uint16_t r = read_u16le(header, YEAR_HEADER_DAY_INDEX_AT + 2 * p);
    if (r == 0) continue;
    DayNumber day = static_cast<DayNumber>(first_day + p);
    int month, day_of_month, date_year;
    day_to_date(month, day_of_month, date_year, day);
    std::string date = format("%d/%d/%d", month, day_of_month, date_year);
    const uint8_t* day_record = record_at(r);
    if (!day_record || read_u16le(day_record, RECORD_MAGIC_AT) != DAY_RECORD_MAGIC ||
        read_u16le(day_record, RECORD_DAY_AT) != day) {
      out += format("# %s: record %u is not its day record\n", date.c_str(), r);
      continue;
    }
    std::set<uint16_t> walked;
    for (uint16_t a = read_u16le(day_record, DAY_RECORD_FIRST_APPT_AT); a != 0;) {
      const uint8_t* appt = record_at(a);
      if (!appt || !walked.insert(a).second ||
          read_u16le(appt, RECORD_MAGIC_AT) != APPT_RECORD_MAGIC ||
          read_u16le(appt, RECORD_DAY_AT) != day) {
        out += format("# %s: record %u is not an appointment of the day\n", date.c_str(), a);
        break;
      }
      out += "appt " + date + " " + times_and_text(appt) + "\n";
      any = true;
      if (uint16_t block = read_u16le(appt, APPT_NOTES_BLOCK_AT); block != 0) {
        load_notes_block(notes, block);
        out += note_lines();
      }
      a = read_u16le(appt, APPT_NEXT_AT);
    }
  }
  if (!any) out += format("year %d\n", year);
}

// Every block that holds a line, under a "# block N" comment.
void dump_notes_file(const Bytes& file, std::string& out) {
  if (file.size() < NOTES_HEADER_SIZE) {
    out += format("# only %zu of the 512 header bytes\n", file.size());
    return;
  }
  for (uint32_t n = 1; notes_block_offset(static_cast<uint16_t>(n)) < file.size() && n <= 65535;
       n++) {
    load_notes_block(file, static_cast<uint16_t>(n));
    std::string lines = note_lines();
    if (!lines.empty()) out += format("# block %u\n", n) + lines;
  }
}

// A rule field "name=value" when the value is not 0.
std::string rule_field(const char* name, int value) {
  return value == 0 ? "" : format(" %s=%d", name, value);
}

// The presets in file order, or "presets" for a file without any.
void dump_preset_file(const Bytes& file, std::string& out) {
  if (file.size() < PRESET_HEADER_READ_SIZE) {
    out += format("# only %zu of the 6 header bytes\n", file.size());
    return;
  }
  uint16_t magic = read_u16le(file.data(), PRESET_HEADER_MAGIC_AT);
  if (magic != PRESET_FILE_MAGIC) out += format("# header magic 0x%04X, not 0x9519\n", magic);
  unsigned count = read_u16le(file.data(), PRESET_HEADER_COUNT_AT);
  unsigned held = file.size() < PRESET_HEADER_SIZE
                      ? 0
                      : static_cast<unsigned>((file.size() - PRESET_HEADER_SIZE) / RECORD_SIZE);
  if (count > held)
    out += format("# record_count %u, but the file holds %u records\n", count, held);
  if (count == 0) out += "presets\n";
  for (unsigned i = 0; i < count && i < held; i++) {
    const uint8_t* record = file.data() + preset_record_offset(static_cast<uint16_t>(i));
    auto byte = [record](int at) { return static_cast<int>(static_cast<int8_t>(record[at])); };
    std::string line = "preset" + rule_field("year", read_u16le(record, PRESET_RULE_YEAR_AT)) +
                       rule_field("month", byte(PRESET_RULE_MONTH_AT)) +
                       rule_field("day", byte(PRESET_RULE_DAY_AT));
    int week = byte(PRESET_RULE_WEEK_AT);
    line += week == PRESET_WEEK_EVEN  ? " week=even"
            : week == PRESET_WEEK_ODD ? " week=odd"
                                      : rule_field("week", week);
    line += rule_field("weekday", byte(PRESET_RULE_WEEKDAY_AT));
    out += line + " " + times_and_text(record) + "\n";
  }
}

}  // namespace

std::string zyldata_dump(const std::string& path, std::string& out) {
  Bytes file;
  if (!read_file(path, file)) return "cannot read " + path;
  switch (file_kind(path)) {
    case FileKind::kPreset:
      dump_preset_file(file, out);
      return "";
    case FileKind::kNotes:
      dump_notes_file(file, out);
      return "";
    case FileKind::kYear:
      dump_year_file(path, file, out);
      return "";
    case FileKind::kOther:
      break;
  }
  return path + " is not a NNNN.AP, NNNN.APN or PRESET.AP file";
}
