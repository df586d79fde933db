// The benchmark's floor: the opens and record reads that a Daily, Weekly or
// Monthly job must make, one pread per record as the file format lays them
// out, and nothing else (no page, no screen, no output). A job's time over
// this program's time says what the rest of the work costs.
//
//   bench_floor daily M/D/YYYY DAYS FIRST_HOUR LAST_HOUR
//   bench_floor weekly M/D/YYYY WEEKS
//   bench_floor monthly M YYYY MONTHS
//   bench_floor                      (start-up alone)
// A last word COPIES repeats the job, as the collated copies of a report do.
//
// The Daily page reads the notes of the entries it prints, and which those
// are depends on the day's sorted list and its rows; so for Daily the floor
// keeps the list and counts rows as the page does. Weekly and Monthly read the
// same records whatever the list holds, and keep nothing.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum {
  RECORD_SIZE = 64,
  YEAR_HEADER_SIZE = 1024,
  INDEX_ENTRIES = (YEAR_HEADER_SIZE - 14) / 2,
  PRESET_HEADER_READ = 6,
  NOTES_BLOCK_SIZE = 512,
  NOTES_TEXT_AT = 6,
  NOTES_LINE_MAX = 40,
  NOTES_END = 0x1A,
  TEXT_AT = 14,
  TEXT_SIZE = 50,
  LIST_CAPACITY = 200,
  LAST_PRINTED_ROW = 78,
  LAST_YEAR = 2100,
};

struct entry {
  int hour, minute;
  unsigned notes_block;
  unsigned char text[TEXT_SIZE];
};

static struct entry list[LIST_CAPACITY];
static unsigned char order[LIST_CAPACITY];  // the list in time order, sorted as indexes
static int list_count;
static int keep_list;  // only the Daily job needs the day's entries

static int year_fd = -1;
static unsigned char year_header[YEAR_HEADER_SIZE];
static int preset_fd = -1;
static unsigned preset_count;

// The little-endian u16 at b[at].
static unsigned u16(const unsigned char* b, int at) {
  return (unsigned)(b[at] | b[at + 1] << 8);
}

static int is_leap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

static int month_days(int month, int year) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

// Days since 1 January 1922.
static unsigned day_number(int month, int day, int year) {
  unsigned n = 0;
  for (int y = 1922; y < year; y++) n += is_leap(y) ? 366 : 365;
  for (int m = 1; m < month; m++) n += (unsigned)month_days(m, year);
  return n + (unsigned)day - 1;
}

static void day_date(unsigned n, int* month, int* day, int* year) {
  int y = 1922;
  while (n >= (unsigned)(is_leap(y) ? 366 : 365)) n -= is_leap(y++) ? 366 : 365;
  int m = 1;
  while (n >= (unsigned)month_days(m, y)) n -= (unsigned)month_days(m++, y);
  *month = m;
  *day = (int)n + 1;
  *year = y;
}

static void year_open(int year) {
  char name[16];
  snprintf(name, sizeof name, "%04d.AP", year);
  year_fd = open(name, O_RDONLY | O_CLOEXEC);
  if (year_fd >= 0 && pread(year_fd, year_header, YEAR_HEADER_SIZE, 0) != YEAR_HEADER_SIZE) {
    close(year_fd);
    year_fd = -1;
  }
}

static void year_close(void) {
  if (year_fd >= 0) close(year_fd);
  year_fd = -1;
}

static void list_add(const unsigned char* record, unsigned notes_block) {
  if (!keep_list || list_count >= LIST_CAPACITY) return;
  struct entry* e = &list[list_count++];
  e->hour = record[11];
  e->minute = record[10];
  e->notes_block = notes_block;
  memcpy(e->text, record + TEXT_AT, TEXT_SIZE);
}

// The day record at the day's index entry, then its chain, a record a read.
static void load_day(unsigned day) {
  if (year_fd < 0) return;
  unsigned position = day - u16(year_header, 12);
  unsigned r = position < INDEX_ENTRIES ? u16(year_header, 14 + 2 * (int)position) : 0;
  if (r == 0) return;
  unsigned char record[RECORD_SIZE];
  off_t at = YEAR_HEADER_SIZE + (off_t)(r - 1) * RECORD_SIZE;
  if (pread(year_fd, record, RECORD_SIZE, at) != RECORD_SIZE) return;
  for (r = u16(record, 4); r != 0; r = u16(record, 4)) {
    at = YEAR_HEADER_SIZE + (off_t)(r - 1) * RECORD_SIZE;
    if (pread(year_fd, record, RECORD_SIZE, at) != RECORD_SIZE) exit(1);
    if (record[TEXT_AT] != 0) list_add(record, u16(record, 8));
  }
}

static void preset_open(void) {
  preset_fd = open("PRESET.AP", O_RDONLY | O_CLOEXEC);
  unsigned char header[PRESET_HEADER_READ];
  preset_count = 0;
  if (preset_fd >= 0 && pread(preset_fd, header, PRESET_HEADER_READ, 0) == PRESET_HEADER_READ)
    preset_count = u16(header, 4);
}

static void preset_close(void) {
  if (preset_fd >= 0) close(preset_fd);
  preset_fd = -1;
}

// The recurrence rule of a preset record against day n (its date m/d/y).
static int rule_matches(const unsigned char* record, unsigned n, int m, int d, int y) {
  int rule_year = (int)u16(record, 4);
  int month = (signed char)record[6], day = (signed char)record[7];
  int week = (signed char)record[8], weekday = (signed char)record[9];
  int after = month_days(m, y) - d;
  if (rule_year != 0 && rule_year != y) return 0;
  if (month != 0 && month != m) return 0;
  if (day > 0 && day != d) return 0;
  if (day < 0 && day != -(after + 1)) return 0;
  if (week == -128 && (n / 7) % 2 != 0) return 0;
  if (week == -127 && (n / 7) % 2 != 1) return 0;
  if (week > 0 && week != (d - 1) / 7 + 1) return 0;
  if (week < 0 && week > -127 && week != -(after / 7 + 1)) return 0;
  return weekday == 0 || weekday == (int)(n % 7) + 1;
}

// Every preset record, read afresh for the day (m/d/y, which only Daily needs).
static void add_presets(unsigned day, int m, int d, int y) {
  for (unsigned i = 0; i < preset_count; i++) {
    unsigned char record[RECORD_SIZE];
    if (pread(preset_fd, record, RECORD_SIZE, 16 + (off_t)i * RECORD_SIZE) != RECORD_SIZE) exit(1);
    if (keep_list && record[TEXT_AT] != 0 && rule_matches(record, day, m, d, y))
      list_add(record, 0);
  }
}

static int entry_before(const struct entry* a, const struct entry* b) {
  if (a->hour != b->hour) return a->hour < b->hour;
  if (a->minute != b->minute) return a->minute < b->minute;
  return strncmp((const char*)a->text, (const char*)b->text, TEXT_SIZE) < 0;
}

// The hour markers of the range, then the list in time order.
static void finish_day(int first_hour, int last_hour) {
  for (int h = first_hour; h <= last_hour && list_count < LIST_CAPACITY; h++) {
    int taken = 0;
    for (int i = 0; i < list_count; i++) taken |= list[i].hour == h && list[i].minute == 0;
    if (taken) continue;
    struct entry* e = &list[list_count++];
    e->hour = h;
    e->minute = 0;
    e->notes_block = 0;
    e->text[0] = 0;
  }
  for (int i = 0; i < list_count; i++) {
    int j = i;
    for (; j > 0 && entry_before(&list[i], &list[order[j - 1]]); j--) order[j] = order[j - 1];
    order[j] = (unsigned char)i;
  }
}

// Opens the notes file, reads its header and the block, closes it; gives the
// number of non-empty lines the block's text holds.
static unsigned notes_lines(unsigned block, int year) {
  static unsigned char header[NOTES_BLOCK_SIZE], text[NOTES_BLOCK_SIZE];
  static char name[16];
  static int named_year = -1;
  if (year != named_year) snprintf(name, sizeof name, "%04d.APN", named_year = year);
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  int end = 0;
  if (pread(fd, header, NOTES_BLOCK_SIZE, 0) == NOTES_BLOCK_SIZE) {
    ssize_t got = pread(fd, text, NOTES_BLOCK_SIZE, (off_t)block * NOTES_BLOCK_SIZE);
    end = got > 0 ? (int)got : 0;
  }
  close(fd);
  unsigned lines = 0;
  for (int at = NOTES_TEXT_AT; at < end && text[at] != NOTES_END;) {
    if (text[at] == 0) {
      at++;
      continue;
    }
    int room = end - at < NOTES_LINE_MAX ? end - at : NOTES_LINE_MAX;
    const unsigned char* nul = memchr(text + at, 0, (size_t)room);
    at += nul ? (int)(nul - (text + at)) + 1 : room;  // past the NUL, or after 40 (or the end)
    lines++;
  }
  return lines;
}

// The Daily page's rows, reading the notes of each entry it prints.
static void daily_table(int year) {
  unsigned row = 0, group_rows = 2;
  int last_hour = 99, last_minute = 0;
  for (int i = 0; i <= list_count; i++) {
    const struct entry* e = i < list_count ? &list[order[i]] : NULL;
    if (i == 0 || !e || e->hour != last_hour || e->minute != last_minute) {
      if (group_rows < 2) row += 2 - group_rows;
      group_rows = 0;
    }
    if (!e || row >= LAST_PRINTED_ROW) continue;
    unsigned used = e->notes_block ? notes_lines(e->notes_block, year) : 0;
    if (used == 0) used = 1;
    row += used;
    group_rows += used;
    last_hour = e->hour;
    last_minute = e->minute;
  }
}

static void daily(unsigned first, int days, int first_hour, int last_hour) {
  int m, d, y;
  day_date(first, &m, &d, &y);
  keep_list = 1;
  for (unsigned day = first; day < first + (unsigned)days; day++) {
    list_count = 0;
    year_open(y);
    load_day(day);
    year_close();
    preset_open();
    add_presets(day, m, d, y);
    preset_close();
    finish_day(first_hour, last_hour);
    daily_table(y);
    if (++d > month_days(m, y)) {  // the next day's date
      d = 1;
      if (++m > 12) m = 1, y++;
    }
  }
}

static void weekly(unsigned first, int weeks) {
  for (int k = 0; k < weeks; k++) {
    unsigned sunday = first / 7 * 7 + 7 * (unsigned)k;
    int m, d, open_year;
    day_date(sunday, &m, &d, &open_year);
    year_open(open_year);
    preset_open();
    for (unsigned day = sunday; day < sunday + 7; day++) {
      int year;
      day_date(day, &m, &d, &year);
      if (year != open_year) {  // the new year's days come from its own file
        year_close();
        if (year <= LAST_YEAR) year_open(year);
        open_year = year;
      }
      load_day(day);
      add_presets(day, 0, 0, 0);
    }
    preset_close();
    year_close();
  }
}

static void monthly(int month, int year, int months) {
  for (int k = 0; k < months; k++) {
    int m = (year * 12 + month - 1 + k) % 12 + 1, y = (year * 12 + month - 1 + k) / 12;
    unsigned first = day_number(m, 1, y);
    year_open(y);
    preset_open();
    for (unsigned day = first; day < first + (unsigned)month_days(m, y); day++) {
      load_day(day);
      add_presets(day, 0, 0, 0);
    }
    preset_close();
    year_close();
  }
}

int main(int argc, char** argv) {
  if (argc == 1) return 0;
  const char* kind = argv[1];
  int words = strcmp(kind, "daily") == 0     ? 6
              : strcmp(kind, "weekly") == 0  ? 4
              : strcmp(kind, "monthly") == 0 ? 5
                                             : 0;
  int m = 0, d = 0, y = 0;
  if (words == 0 || (argc != words && argc != words + 1) ||
      (words != 5 && sscanf(argv[2], "%d/%d/%d", &m, &d, &y) != 3)) {
    fputs(
        "usage: bench_floor [daily M/D/YYYY DAYS H1 H2 | weekly M/D/YYYY WEEKS |"
        " monthly M YYYY MONTHS] [COPIES]\n",
        stderr);
    return 2;
  }
  int copies = argc > words ? atoi(argv[words]) : 1;
  for (int copy = 0; copy < copies; copy++) {
    if (words == 6)
      daily(day_number(m, d, y), atoi(argv[3]), atoi(argv[4]), atoi(argv[5]));
    else if (words == 4)
      weekly(day_number(m, d, y), atoi(argv[3]));
    else
      monthly(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]));
  }
  return 0;
}
