#include "platform/output_device.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/device_write.h"
#include "platform/fault_injection.h"
#include "testing/data_dir.h"
#include "testing/open_descriptors.h"
#include "testing/program_run.h"

namespace {

// Writes text through the descriptor and closes it; false when the open had failed.
bool write_and_close(int fd, const std::string& text) {
  if (fd < 0) return false;
  bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return written;
}

bool exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

// True when the descriptor is open on the same file as path.
bool same_file(int fd, const char* path) {
  struct stat a, b;
  return fstat(fd, &a) == 0 && stat(path, &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino && a.st_rdev == b.st_rdev;
}

TEST(OutputDevice, NulInAnyCaseWithOptionalColonDiscards) {
  for (const char* answer : {"NUL", "nul", "Nul:", "NUL:"}) {
    int fd = output_device_open(answer, false);
    ASSERT_GE(fd, 3) << answer;
    EXPECT_TRUE(same_file(fd, "/dev/null")) << answer;
    close(fd);
  }
}

TEST(OutputDevice, PrinterPortsFollowTheirVariables) {
  DataDir dir;
  setenv("ZYLREPORT_LPT1", "first.prn", 1);
  setenv("ZYLREPORT_LPT2", "second.prn", 1);
  setenv("ZYLREPORT_LPT3", "third.prn", 1);
  EXPECT_TRUE(write_and_close(output_device_open("LPT1", true), "one"));
  EXPECT_TRUE(write_and_close(output_device_open("lpt2:", false), "two"));
  EXPECT_TRUE(write_and_close(output_device_open("Lpt3", false), "three"));
  EXPECT_EQ(dir.read("first.prn"), "one");
  EXPECT_EQ(dir.read("second.prn"), "two");
  EXPECT_EQ(dir.read("third.prn"), "three");
  // PRN is LPT1; a new job empties the file.
  EXPECT_TRUE(write_and_close(output_device_open("prn", false), "1"));
  EXPECT_EQ(dir.read("first.prn"), "1");
  // The variable's path is used as written, even for a typed LPT1: a file that
  // differs in case is another file.
  ASSERT_TRUE(write_and_close(open("Notes.txt", O_WRONLY | O_CREAT, 0666), "mine"));
  setenv("ZYLREPORT_LPT1", "notes.txt", 1);
  EXPECT_TRUE(write_and_close(output_device_open("LPT1", true), "job"));
  EXPECT_EQ(dir.read("notes.txt"), "job");
  EXPECT_EQ(dir.read("Notes.txt"), "mine");
  // It is no scheduler file either.
  dir.add("appt 3/1/1990 9:00 10:00 Dentist\n");
  std::string before = dir.read("1990.AP");
  setenv("ZYLREPORT_LPT1", "1990.AP", 1);
  EXPECT_EQ(output_device_open("LPT1", true), -1);
  EXPECT_EQ(dir.read("1990.AP"), before);
  setenv("ZYLREPORT_LPT1", "2030.apn", 1);
  EXPECT_EQ(output_device_open("LPT1", true), -1);
  EXPECT_FALSE(exists("2030.apn"));
  unsetenv("ZYLREPORT_LPT1");
  unsetenv("ZYLREPORT_LPT2");
  unsetenv("ZYLREPORT_LPT3");
}

TEST(OutputDevice, MissingPortsFail) {
  unsetenv("ZYLREPORT_LPT3");
  if (exists("/dev/lp2") || exists("/dev/usb/lp2") || exists("/dev/ttyS3"))
    GTEST_SKIP() << "this machine has the ports";
  EXPECT_EQ(output_device_open("LPT3", true), -1);
  EXPECT_EQ(output_device_open("COM4", true), -1);
}

TEST(OutputDevice, SerialPortsAreRawAndBlocking) {
  int probe = open("/dev/ttyS0", O_WRONLY | O_NOCTTY | O_NONBLOCK);
  if (probe < 0) GTEST_SKIP() << "no /dev/ttyS0 to open";
  close(probe);
  for (const char* answer : {"COM1", "com1:", "AUX"}) {
    int fd = output_device_open(answer, false);
    ASSERT_GE(fd, 0) << answer;
    struct termios line;
    ASSERT_EQ(tcgetattr(fd, &line), 0);
    EXPECT_TRUE(line.c_cflag & CLOCAL) << answer;
    EXPECT_FALSE(line.c_lflag & (ICANON | ECHO)) << answer;
    EXPECT_FALSE(line.c_oflag & OPOST) << answer;
    EXPECT_FALSE(fcntl(fd, F_GETFL) & O_NONBLOCK) << answer;
    EXPECT_TRUE(same_file(fd, "/dev/ttyS0")) << answer;
    close(fd);
  }
}

// A serial line that cannot be set to raw mode is no device: the open fails
// and leaves no descriptor behind.
TEST(OutputDevice, SerialPortThatCannotBeSetUpFails) {
  int probe = open("/dev/ttyS0", O_WRONLY | O_NOCTTY | O_NONBLOCK);
  if (probe < 0) GTEST_SKIP() << "no /dev/ttyS0 to open";
  close(probe);
  int before = open_descriptor_count();
  fault_arm_error(FaultCall::TERMINAL_SETUP, EIO);
  int fd = output_device_open("COM1", false);
  fault_reset();
  EXPECT_EQ(fd, -1);
  EXPECT_EQ(open_descriptor_count(), before);
}

TEST(OutputDevice, FileNameIsCreatedAsWrittenAndEmptiedWhenItExists) {
  DataDir dir;
  EXPECT_TRUE(write_and_close(output_device_open("OUT.PRN", true), "old job, longer"));
  EXPECT_EQ(dir.read("OUT.PRN"), "old job, longer");
  EXPECT_TRUE(write_and_close(output_device_open("OUT.PRN", true), "new"));
  EXPECT_EQ(dir.read("OUT.PRN"), "new");
  // The command line keeps its case: a new name is created as written.
  EXPECT_TRUE(write_and_close(output_device_open("march.prn", false), "m"));
  EXPECT_EQ(dir.read("march.prn"), "m");
}

TEST(OutputDevice, CommandLinePathIsUsedExactlyAsWritten) {
  DataDir dir;
  ASSERT_TRUE(write_and_close(open("Notes.txt", O_WRONLY | O_CREAT, 0666), "my notes"));
  ASSERT_TRUE(write_and_close(open("WEEK.PRN", O_WRONLY | O_CREAT, 0666), "last week"));
  ASSERT_EQ(mkdir("Jobs", 0777), 0);
  EXPECT_TRUE(write_and_close(output_device_open("notes.txt", false), "job one"));
  EXPECT_TRUE(write_and_close(output_device_open("week.prn", false), "job two"));
  EXPECT_EQ(dir.read("notes.txt"), "job one");
  EXPECT_EQ(dir.read("week.prn"), "job two");
  EXPECT_EQ(dir.read("Notes.txt"), "my notes");
  EXPECT_EQ(dir.read("WEEK.PRN"), "last week");
  // A folder is not matched in another case either.
  EXPECT_EQ(output_device_open("jobs/out.prn", false), -1);
  // Typed, the same name is the file DOS would find.
  EXPECT_TRUE(write_and_close(output_device_open("NOTES.TXT", true), "typed"));
  EXPECT_EQ(dir.read("Notes.txt"), "typed");
  EXPECT_FALSE(exists("NOTES.TXT"));
}

TEST(OutputDevice, TypedAbsolutePathReachesItsLowerCaseFolders) {
  DataDir dir;
  ASSERT_EQ(mkdir("x", 0777), 0);
  std::string typed = dir.path() + "/X/OUT.PRN";
  for (char& ch : typed) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
  EXPECT_TRUE(write_and_close(output_device_open(typed.c_str(), true), "typed"));
  EXPECT_EQ(dir.read("x/OUT.PRN"), "typed");
}

TEST(OutputDevice, ExistingComponentsMatchWithoutRegardToCase) {
  DataDir dir;
  ASSERT_EQ(mkdir("Jobs", 0777), 0);
  ASSERT_EQ(mkdir("Jobs/March", 0777), 0);
  ASSERT_TRUE(write_and_close(open("Jobs/March/week.prn", O_WRONLY | O_CREAT, 0666), "x"));
  // A typed answer arrives in upper case.
  EXPECT_TRUE(write_and_close(output_device_open("JOBS/MARCH/WEEK.PRN", true), "typed"));
  EXPECT_EQ(dir.read("Jobs/March/week.prn"), "typed");
  EXPECT_FALSE(exists("Jobs/March/WEEK.PRN"));
  // A new last component is created as written inside the matched folders.
  EXPECT_TRUE(write_and_close(output_device_open("./JOBS//MARCH/NEW.PRN", true), "new"));
  EXPECT_EQ(dir.read("Jobs/March/NEW.PRN"), "new");
  // An absolute path is matched the same way.
  std::string absolute = dir.path() + "/JOBS/MARCH/WEEK.PRN";
  EXPECT_TRUE(write_and_close(output_device_open(absolute.c_str(), true), "absolute"));
  EXPECT_EQ(dir.read("Jobs/March/week.prn"), "absolute");
  // A folder that does not exist in any case fails.
  EXPECT_EQ(output_device_open("NOWHERE/OUT.PRN", true), -1);
}

// A typed path that ends in a slash names a folder, matched or not: it is never
// a new file of that name.
TEST(OutputDevice, TypedPathWithATrailingSlashIsAFolder) {
  DataDir dir;
  ASSERT_EQ(mkdir("Jobs", 0777), 0);
  EXPECT_EQ(output_device_open("OUT/", true), -1);
  EXPECT_FALSE(exists("OUT"));
  EXPECT_EQ(output_device_open("JOBS/", true), -1);
  EXPECT_EQ(output_device_open("JOBS/NEW/", true), -1);
  EXPECT_FALSE(exists("Jobs/NEW"));
}

TEST(OutputDevice, TypedCodePage437BytesBecomeUtf8) {
  DataDir dir;
  // 0x82 is e acute and 0x84 a diaeresis in code page 437.
  EXPECT_TRUE(write_and_close(output_device_open("CAF\x82-\x84.PRN", true), "x"));
  EXPECT_EQ(dir.read("CAF\xC3\xA9-\xC3\xA4.PRN"), "x");
}

TEST(OutputDevice, CommandLineBytesStayAsTheyAre) {
  DataDir dir;
  for (const char* word :
       {"caf\xC3\xA9.prn", "\xE6\x97\xA5\xE6\x9C\xAC.prn", "\xFF\xFE.prn", "\x82.prn"}) {
    EXPECT_TRUE(write_and_close(output_device_open(word, false), word)) << word;
    EXPECT_EQ(dir.read(word), word) << word;
  }
}

TEST(OutputDevice, SchedulerFilesAreNeverOpened) {
  DataDir dir(
      "appt 3/1/1990 9:00 10:00 Dentist\n"
      "  note Bring the card\n"
      "preset weekday=2 9:00 9:30 Staff meeting\n");
  ASSERT_EQ(mkdir("old", 0777), 0);
  dir.add("appt 1/2/1989 9:00 10:00 Old\n");
  ASSERT_EQ(rename("1989.AP", "old/1989.ap"), 0);
  ASSERT_EQ(symlink("1990.AP", "link.prn"), 0);
  ASSERT_EQ(link("1990.APN", "hard.prn"), 0);
  ASSERT_EQ(symlink("old/1989.ap", "old.prn"), 0);
  ASSERT_EQ(symlink("../1990.AP", "old/up.prn"), 0);
  std::string year = dir.read("1990.AP");
  std::string notes = dir.read("1990.APN");
  std::string presets = dir.read("PRESET.AP");
  std::string old = dir.read("old/1989.ap");
  ASSERT_FALSE(year.empty());
  ASSERT_FALSE(notes.empty());
  ASSERT_FALSE(presets.empty());
  const struct {
    const char* answer;
    bool typed;
  } cases[] = {
      {"1990.AP", true},   {"1990.AP", false},    {"1990.ap", false},  {"1990.APN", true},
      {"PRESET.AP", true}, {"preset.ap", false},  {"./1990.AP", true}, {"OLD/1989.AP", true},
      {"LINK.PRN", true},  {"link.prn", false},   {"hard.prn", false}, {"HARD.PRN", true},
      {"old.prn", false},  {"old/up.prn", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(output_device_open(c.answer, c.typed), -1) << c.answer << " typed " << c.typed;
  EXPECT_EQ(dir.read("1990.AP"), year);
  EXPECT_EQ(dir.read("1990.APN"), notes);
  EXPECT_EQ(dir.read("PRESET.AP"), presets);
  EXPECT_EQ(dir.read("old/1989.ap"), old);
}

// The scheduler would take a job in a file of its names for a damaged data
// file, so such a name is refused before it exists, also at the end of a
// chain of links that leads nowhere yet.
TEST(OutputDevice, SchedulerNamesAreRefusedBeforeTheyExist) {
  DataDir dir;
  ASSERT_EQ(mkdir("sub", 0777), 0);
  ASSERT_EQ(symlink("other", "new.prn"), 0);
  ASSERT_EQ(symlink("1999.AP", "other"), 0);
  ASSERT_EQ(symlink("sub/next", "far.prn"), 0);
  ASSERT_EQ(symlink("../Preset.Ap", "sub/next"), 0);
  ASSERT_EQ(symlink("/nowhere/2001.apn", "abs.prn"), 0);
  ASSERT_EQ(symlink("loop.prn", "loop.prn"), 0);
  const struct {
    const char* answer;
    bool typed;
  } cases[] = {
      {"2030.AP", true},  {"2030.AP", false},    {"2030.apn", false}, {"preset.ap", false},
      {"0000.Ap", false}, {"sub/1991.AP", true}, {"new.prn", false},  {"NEW.PRN", true},
      {"far.prn", false}, {"abs.prn", false},    {"loop.prn", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(output_device_open(c.answer, c.typed), -1) << c.answer << " typed " << c.typed;
  for (const char* name :
       {"2030.AP", "2030.apn", "preset.ap", "0000.Ap", "sub/1991.AP", "1999.AP", "Preset.Ap"})
    EXPECT_FALSE(exists(name)) << name;
  // Names that only resemble them are ordinary files.
  for (const char* name : {"203.AP", "20301.AP", "2030.APX", "2030.A", "PRESETS.AP", "x2030.AP"}) {
    EXPECT_TRUE(write_and_close(output_device_open(name, false), "x")) << name;
    EXPECT_EQ(dir.read(name), "x") << name;
  }
}

// Prints a one-page job through a virtual printer's descriptor and closes it
// as a print job does; true when it was the helper's pipe and took the job.
bool virtual_print(int fd) {
  struct stat device;
  if (fd < 0 || fstat(fd, &device) != 0 || !S_ISFIFO(device.st_mode)) return false;
  const std::string job =
      "\x1b"
      "E\x1b"
      "EOne page\f";
  if (write(fd, job.data(), job.size()) != static_cast<ssize_t>(job.size())) return false;
  return device_finish(fd) == DEVICE_WRITE_DONE;
}

TEST(OutputDevice, VirtualPrinterNamesGoToZylpreview) {
  DataDir dir("appt 3/1/1990 9:00 10:00 Dentist\n");
  ASSERT_EQ(mkdir("Jobs", 0777), 0);
  EXPECT_TRUE(virtual_print(output_device_open("out.pdf", false)));
  EXPECT_TRUE(virtual_print(output_device_open("JOBS/DAY.PNG", true)));
  EXPECT_TRUE(virtual_print(output_device_open("Jobs/Report.Pdf", false)));
  setenv("ZYLREPORT_LPT2", "printer.svg", 1);
  EXPECT_TRUE(virtual_print(output_device_open("LPT2", true)));
  unsetenv("ZYLREPORT_LPT2");
  ProgramResult info = run_program("/usr/bin/pdfinfo", {"out.pdf"});
  EXPECT_NE(info.output.find("Pages:           1\n"), std::string::npos) << info.output;
  EXPECT_EQ(dir.read("Jobs/DAY.PNG").substr(1, 3), "PNG");
  EXPECT_EQ(dir.read("Jobs/Report.Pdf").substr(0, 5), "%PDF-");
  EXPECT_NE(dir.read("printer.svg").find("<svg"), std::string::npos);

  // The safety rules of every device come first: nothing is started for these.
  ASSERT_EQ(symlink("1990.AP", "year.pdf"), 0);
  std::string year = dir.read("1990.AP");
  EXPECT_EQ(output_device_open("year.pdf", false), -1);
  EXPECT_EQ(output_device_open("YEAR.PDF", true), -1);
  EXPECT_EQ(dir.read("1990.AP"), year);
  // A file zylpreview cannot make fails at the open, before any page.
  EXPECT_EQ(output_device_open("no/such/folder/out.pdf", false), -1);
}

TEST(OutputDevice, EmptyAndOverlongAnswersFail) {
  DataDir dir;
  EXPECT_EQ(output_device_open("", false), -1);
  std::string overlong(OUTPUT_DEVICE_NAME_MAX + 1, 'a');
  EXPECT_EQ(output_device_open(overlong.c_str(), false), -1);
  // Long but within the limit: a deep path of short folders.
  std::string path;
  while (path.size() < 1500) {
    path += "folder/";
    ASSERT_EQ(mkdir(path.c_str(), 0777), 0);
  }
  std::string upper = path;
  for (char& ch : upper) ch = static_cast<char>(toupper(ch));
  EXPECT_TRUE(write_and_close(output_device_open((upper + "OUT.PRN").c_str(), true), "deep"));
  EXPECT_EQ(dir.read(path + "OUT.PRN"), "deep");
}

}  // namespace
