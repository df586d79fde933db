// The program end to end while the scheduler works on its year file: a child
// process rewrites and appends records under write locks, round after round,
// while reports run; each report ends in one of its defined outcomes, and no
// data file changes but by the writer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "calendar/day_number.h"
#include "datafiles/record_layout.h"
#include "testing/data_dir.h"
#include "testing/program_run.h"

namespace {

const std::string kProgram = ZYL_BINARY_DIR "/zylreport";

constexpr int DAYS = 7;  // 3/1/1990 to 3/7/1990

// Each day: three appointments, one with notes; and presets on every day and on Mondays.
std::string week_description() {
  std::string text = "preset 12:00 13:00 Lunch\npreset weekday=2 9:00 9:30 Staff meeting\n";
  for (int d = 1; d <= DAYS; d++) {
    std::string date = "3/" + std::to_string(d) + "/1990 ";
    text += "appt " + date + "9:00 10:00 Morning " + std::to_string(d) + "\n";
    text += "  note Notes of day " + std::to_string(d) + "\n  note and a second line\n";
    text += "appt " + date + "11:00 11:30 Call\n";
    text += "appt " + date + "15:00 16:30 Review\n";
  }
  return text;
}

// What the writer needs to know of one day: its records as the file first held
// them (the day record, then its three appointments).
struct WriterDay {
  uint16_t day_record;
  uint16_t first_appt;
  uint8_t day_bytes[RECORD_SIZE];
  uint8_t first_bytes[RECORD_SIZE];
};

// The scheduler's side, in a child process: rounds of changes to the year
// file, each record written under an OFD write lock on it (a day's whole
// chain locked while its first appointment is rewritten), and every write
// made to a mirror file as well, which holds at the end what the year file must.
class SchedulerWriter {
 public:
  SchedulerWriter(const std::string& path, const std::string& mirror,
                  const std::vector<WriterDay>& days, uint16_t record_count) {
    int ready[2], stop[2];
    if (pipe(ready) != 0 || pipe(stop) != 0) throw std::runtime_error("pipe failed");
    child_ = fork();
    if (child_ < 0) throw std::runtime_error("fork failed");
    if (child_ == 0) {
      close(ready[0]);
      close(stop[1]);
      write_rounds(path, mirror, days, record_count, ready[1], stop[0]);
    }
    close(ready[1]);
    close(stop[0]);
    stop_fd_ = stop[1];
    char byte = 0;
    bool started = read(ready[0], &byte, 1) == 1 && byte == 'R';
    close(ready[0]);
    if (!started) {
      finish();
      throw std::runtime_error("the writer could not start");
    }
  }
  ~SchedulerWriter() { finish(); }

  // Tells the writer to end after its round and waits; true when it ended well.
  bool finish() {
    if (stop_fd_ >= 0) close(stop_fd_);
    stop_fd_ = -1;
    int status = -1;
    if (child_ > 0) waitpid(child_, &status, 0);
    child_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  // Writes record n of both files, the year file's under a lock on `locked`
  // records from record `first_locked`.
  static bool write_record(int fd, int mirror, uint16_t n, const uint8_t* bytes,
                           uint16_t first_locked, int locked) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = year_record_offset(first_locked);
    lock.l_len = locked * RECORD_SIZE;
    if (fcntl(fd, F_OFD_SETLKW, &lock) != 0) return false;
    bool written = pwrite(fd, bytes, RECORD_SIZE, year_record_offset(n)) == RECORD_SIZE;
    lock.l_type = F_UNLCK;
    bool unlocked = fcntl(fd, F_OFD_SETLK, &lock) == 0;
    return written && unlocked &&
           pwrite(mirror, bytes, RECORD_SIZE, year_record_offset(n)) == RECORD_SIZE;
  }

  // The child's life: rounds until the stop pipe closes. Round r takes day
  // r % DAYS: it writes a new first appointment into one of the day's two
  // records past the file's first end (appending it the first time) that
  // leads on to the day's own chain, links it from the day record, and
  // rewrites the text of the day's old first appointment.
  [[noreturn]] static void write_rounds(const std::string& path, const std::string& mirror_path,
                                        const std::vector<WriterDay>& days, uint16_t record_count,
                                        int ready, int stop) {
    int fd = open(path.c_str(), O_RDWR);
    int mirror = open(mirror_path.c_str(), O_RDWR);
    if (fd < 0 || mirror < 0) _exit(1);
    for (unsigned r = 0;; r++) {
      const WriterDay& day = days[r % DAYS];
      unsigned turn = r / DAYS;
      auto slot = static_cast<uint16_t>(record_count + 1 + 2 * (r % DAYS) + turn % 2);
      uint8_t added[RECORD_SIZE] = {};
      write_u16le(added, RECORD_MAGIC_AT, APPT_RECORD_MAGIC);
      write_u16le(added, APPT_NEXT_AT, day.first_appt);
      write_u16le(added, RECORD_DAY_AT, read_u16le(day.day_bytes, RECORD_DAY_AT));
      added[APPT_START_HOUR_AT] = 7;
      added[APPT_END_HOUR_AT] = 8;
      snprintf(reinterpret_cast<char*>(added + APPT_TEXT_AT), ENTRY_TEXT_SIZE, "Added %u", r);
      uint8_t linked[RECORD_SIZE];
      memcpy(linked, day.day_bytes, RECORD_SIZE);
      write_u16le(linked, DAY_RECORD_FIRST_APPT_AT, slot);
      uint8_t rewritten[RECORD_SIZE];
      memcpy(rewritten, day.first_bytes, RECORD_SIZE);
      memset(rewritten + APPT_TEXT_AT, 0, ENTRY_TEXT_SIZE);
      snprintf(reinterpret_cast<char*>(rewritten + APPT_TEXT_AT), ENTRY_TEXT_SIZE, "Rewritten %u",
               r);
      if (!write_record(fd, mirror, slot, added, slot, 1) ||
          !write_record(fd, mirror, day.day_record, linked, day.day_record, 1) ||
          !write_record(fd, mirror, day.first_appt, rewritten, day.day_record, 4))
        _exit(1);
      if (r == 0 && write(ready, "R", 1) != 1) _exit(1);
      pollfd stopped = {stop, POLLIN, 0};
      if (poll(&stopped, 1, 0) != 0) _exit(0);
    }
  }

  pid_t child_ = -1;
  int stop_fd_ = -1;
};

// The last non-empty line of a transcript.
std::string last_line(const std::string& text) {
  size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return "";
  size_t start = text.rfind('\n', end);
  start = start == std::string::npos ? 0 : start + 1;
  return text.substr(start, end - start + 1);
}

// How often `part` occurs in `text`.
size_t count_of(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) count++;
  return count;
}

// True for the messages that a damaged or changing chain ends a report with.
bool is_defined_error(const std::string& line) {
  if (line == "ERROR: invalid day record") return true;
  const struct {
    const char* before;
    const char* after;  // a record number between them
  } kChainErrors[] = {{"ERROR: Cannot read appt. record ", ""},
                      {"ERROR: Invalid appt. record ", ""},
                      {"ERROR: Appt. record ", " has an invalid date"},
                      {"ERROR: Appt. record ", " is linked in a loop"}};
  for (const auto& error : kChainErrors) {
    std::string before = error.before, after = error.after;
    if (line.size() <= before.size() + after.size() || line.rfind(before, 0) != 0 ||
        line.compare(line.size() - after.size(), after.size(), after) != 0)
      continue;
    std::string number = line.substr(before.size(), line.size() - before.size() - after.size());
    if (number.find_first_not_of("0123456789") == std::string::npos) return true;
  }
  return false;
}

// A report and the pages it prints when it runs to its end.
struct Report {
  std::vector<std::string> words;
  size_t pages;
};

const Report kReports[] = {
    {{"1", "out.prn", "1", "7", "18", "3/1/1990", "7", "Y"}, 7},
    {{"2", "out.prn", "1", "7", "18", "3/1/1990", "1", "Y"}, 1},
    {{"3", "out.prn", "1", "3", "1990", "1", "Y"}, 1},
};

constexpr int ROUNDS = 20;  // each report this many times

TEST(ConcurrentWriter, EveryReportEndsInADefinedOutcomeAndOnlyTheWriterChangesTheFiles) {
  DataDir dir(week_description());
  std::string year = dir.read("1990.AP");
  std::string notes = dir.read("1990.APN");
  std::string presets = dir.read("PRESET.AP");
  std::ofstream("mirror", std::ios::binary) << year;
  struct stat notes_before, presets_before;
  ASSERT_EQ(stat("1990.APN", &notes_before), 0);
  ASSERT_EQ(stat("PRESET.AP", &presets_before), 0);

  const auto* bytes = reinterpret_cast<const uint8_t*>(year.data());
  std::vector<WriterDay> days;
  for (int d = 1; d <= DAYS; d++) {
    WriterDay day;
    unsigned position = date_to_day(3, d, 1990) - date_to_day(1, 1, 1990);
    day.day_record = read_u16le(bytes, YEAR_HEADER_DAY_INDEX_AT + 2 * static_cast<int>(position));
    std::memcpy(day.day_bytes, bytes + year_record_offset(day.day_record), RECORD_SIZE);
    day.first_appt = read_u16le(day.day_bytes, DAY_RECORD_FIRST_APPT_AT);
    std::memcpy(day.first_bytes, bytes + year_record_offset(day.first_appt), RECORD_SIZE);
    days.push_back(day);
  }
  auto record_count = static_cast<uint16_t>((year.size() - YEAR_HEADER_SIZE) / RECORD_SIZE);

  {
    SchedulerWriter writer("1990.AP", "mirror", days, record_count);
    for (int round = 0; round < ROUNDS; round++) {
      for (const Report& report : kReports) {
        SCOPED_TRACE(report.words[0] + " in round " + std::to_string(round));
        ProgramResult run = run_program(kProgram, report.words);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.error, "");
        std::string ending = last_line(run.output);
        if (ending == "Program terminated by user") {
          std::string job = dir.read("out.prn");
          EXPECT_EQ(static_cast<size_t>(std::count(job.begin(), job.end(), '\f')), report.pages);
        } else {
          EXPECT_TRUE(is_defined_error(ending)) << ending;
        }
      }
    }
    EXPECT_TRUE(writer.finish());
  }
  // At rest, the file as the writer left it: its last changes of every day are read.
  ProgramResult run = run_program(kProgram, kReports[0].words);
  EXPECT_EQ(last_line(run.output), "Program terminated by user");
  std::string job = dir.read("out.prn");
  EXPECT_EQ(std::count(job.begin(), job.end(), '\f'), DAYS);
  EXPECT_GE(count_of(job, "Added "), static_cast<size_t>(DAYS));
  EXPECT_GE(count_of(job, "Rewritten "), static_cast<size_t>(DAYS));

  EXPECT_EQ(dir.read("1990.AP"), dir.read("mirror"));
  EXPECT_GT(dir.read("1990.AP").size(), year.size());  // the writer appended records
  EXPECT_EQ(dir.read("1990.APN"), notes);
  EXPECT_EQ(dir.read("PRESET.AP"), presets);
  struct stat notes_after, presets_after;
  ASSERT_EQ(stat("1990.APN", &notes_after), 0);
  ASSERT_EQ(stat("PRESET.AP", &presets_after), 0);
  EXPECT_EQ(notes_after.st_mtim.tv_nsec, notes_before.st_mtim.tv_nsec);
  EXPECT_EQ(notes_after.st_mtim.tv_sec, notes_before.st_mtim.tv_sec);
  EXPECT_EQ(presets_after.st_mtim.tv_sec, presets_before.st_mtim.tv_sec);
  EXPECT_EQ(presets_after.st_mtim.tv_nsec, presets_before.st_mtim.tv_nsec);
}

}  // namespace
