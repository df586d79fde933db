// Where every field of the scheduler's three file kinds lies, defined once for
// the readers of datafiles/ and the sample-data writer alike. All integers are little-endian.
#pragma once

#include <cstdint>

// Year file NNNN.AP: a 1024-byte header with the day index, then 64-byte records from 1.
constexpr int YEAR_HEADER_SIZE = 1024;
constexpr int RECORD_SIZE = 64;
constexpr uint16_t YEAR_FILE_MAGIC = 0x9119;
constexpr int YEAR_HEADER_MAGIC_AT = 0;
constexpr int YEAR_HEADER_YEAR_AT = 10;
constexpr int YEAR_HEADER_FIRST_DAY_AT = 12;
constexpr int YEAR_HEADER_DAY_INDEX_AT = 14;  // one u16 per day from first_day

// Fields that both record kinds share.
constexpr int RECORD_MAGIC_AT = 0;
constexpr int RECORD_DAY_AT = 6;

// DayRecord.
constexpr uint16_t DAY_RECORD_MAGIC = 0x9219;
constexpr int DAY_RECORD_FIRST_APPT_AT = 4;

// ApptRecord; a DayEntry and a PresetRecord share its times and text.
constexpr uint16_t APPT_RECORD_MAGIC = 0x9319;
constexpr int APPT_RESERVED_AT = 2;
constexpr int APPT_NEXT_AT = 4;
constexpr int APPT_NOTES_BLOCK_AT = 8;
constexpr int APPT_START_MINUTE_AT = 10;
constexpr int APPT_START_HOUR_AT = 11;
constexpr int APPT_END_MINUTE_AT = 12;
constexpr int APPT_END_HOUR_AT = 13;
constexpr int APPT_TEXT_AT = 14;
constexpr int ENTRY_TEXT_SIZE = 50;

// Preset file PRESET.AP: a 16-byte header, then 64-byte records from 0.
constexpr uint16_t PRESET_FILE_MAGIC = 0x9519;
constexpr int PRESET_HEADER_SIZE = 16;
constexpr int PRESET_HEADER_READ_SIZE = 6;  // the reader looks at magic and record_count only
constexpr int PRESET_HEADER_MAGIC_AT = 0;
constexpr int PRESET_HEADER_COUNT_AT = 4;
constexpr int PRESET_RULE_YEAR_AT = 4;
constexpr int PRESET_RULE_MONTH_AT = 6;
constexpr int PRESET_RULE_DAY_AT = 7;
constexpr int PRESET_RULE_WEEK_AT = 8;
constexpr int PRESET_RULE_WEEKDAY_AT = 9;
constexpr int8_t PRESET_WEEK_EVEN = -128;
constexpr int8_t PRESET_WEEK_ODD = -127;

// Notes file NNNN.APN: a 512-byte header, then 512-byte blocks from 1.
constexpr int NOTES_HEADER_SIZE = 512;
constexpr int NOTES_BLOCK_SIZE = 512;
constexpr int NOTES_TEXT_OFFSET = 6;
constexpr int NOTES_LINE_MAX = 40;
constexpr uint8_t NOTES_END_MARK = 0x1A;

// File offset of year-file record n (n >= 1), in 32 bits.
constexpr uint32_t year_record_offset(uint16_t n) {
  return YEAR_HEADER_SIZE + (static_cast<uint32_t>(n) - 1) * RECORD_SIZE;
}
// File offset of preset record i (from 0).
constexpr uint32_t preset_record_offset(uint16_t i) {
  return PRESET_HEADER_SIZE + static_cast<uint32_t>(i) * RECORD_SIZE;
}
// File offset of notes block n (n >= 1).
constexpr uint32_t notes_block_offset(uint16_t n) {
  return static_cast<uint32_t>(n) * NOTES_BLOCK_SIZE;
}

// The little-endian u16 at bytes[at].
inline uint16_t read_u16le(const uint8_t* bytes, int at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
// Stores value as a little-endian u16 at bytes[at].
inline void write_u16le(uint8_t* bytes, int at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}
