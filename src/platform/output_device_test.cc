#include "platform/output_device.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "testing/data_dir.h"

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
    int fd = output_device_open(answer);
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
  EXPECT_TRUE(write_and_close(output_device_open("LPT1"), "one"));
  EXPECT_TRUE(write_and_close(output_device_open("lpt2:"), "two"));
  EXPECT_TRUE(write_and_close(output_device_open("Lpt3"), "three"));
  EXPECT_EQ(dir.read("first.prn"), "one");
  EXPECT_EQ(dir.read("second.prn"), "two");
  EXPECT_EQ(dir.read("third.prn"), "three");
  // PRN is LPT1; a new job empties the file.
  EXPECT_TRUE(write_and_close(output_device_open("prn"), "1"));
  EXPECT_EQ(dir.read("first.prn"), "1");
  // The variable's path is used as written and is no scheduler file either.
  dir.add("appt 3/1/1990 9:00 10:00 Dentist\n");
  std::string before = dir.read("1990.AP");
  setenv("ZYLREPORT_LPT1", "1990.AP", 1);
  EXPECT_EQ(output_device_open("LPT1"), -1);
  EXPECT_EQ(dir.read("1990.AP"), before);
  unsetenv("ZYLREPORT_LPT1");
  unsetenv("ZYLREPORT_LPT2");
  unsetenv("ZYLREPORT_LPT3");
}

TEST(OutputDevice, MissingPortsFail) {
  unsetenv("ZYLREPORT_LPT3");
  if (exists("/dev/lp2") || exists("/dev/usb/lp2") || exists("/dev/ttyS3"))
    GTEST_SKIP() << "this machine has the ports";
  EXPECT_EQ(output_device_open("LPT3"), -1);
  EXPECT_EQ(output_device_open("COM4"), -1);
}

TEST(OutputDevice, SerialPortsAreRawAndBlocking) {
  int probe = open("/dev/ttyS0", O_WRONLY | O_NOCTTY | O_NONBLOCK);
  if (probe < 0) GTEST_SKIP() << "no /dev/ttyS0 to open";
  close(probe);
  for (const char* answer : {"COM1", "com1:", "AUX"}) {
    int fd = output_device_open(answer);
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

TEST(OutputDevice, FileNameIsCreatedAsWrittenAndEmptiedWhenItExists) {
  DataDir dir;
  EXPECT_TRUE(write_and_close(output_device_open("OUT.PRN"), "old job, longer"));
  EXPECT_EQ(dir.read("OUT.PRN"), "old job, longer");
  EXPECT_TRUE(write_and_close(output_device_open("OUT.PRN"), "new"));
  EXPECT_EQ(dir.read("OUT.PRN"), "new");
  // The command line keeps its case: a new name is created as written.
  EXPECT_TRUE(write_and_close(output_device_open("march.prn"), "m"));
  EXPECT_EQ(dir.read("march.prn"), "m");
}

TEST(OutputDevice, ExistingComponentsMatchWithoutRegardToCase) {
  DataDir dir;
  ASSERT_EQ(mkdir("Jobs", 0777), 0);
  ASSERT_EQ(mkdir("Jobs/March", 0777), 0);
  ASSERT_TRUE(write_and_close(open("Jobs/March/week.prn", O_WRONLY | O_CREAT, 0666), "x"));
  // A typed answer arrives in upper case.
  EXPECT_TRUE(write_and_close(output_device_open("JOBS/MARCH/WEEK.PRN"), "typed"));
  EXPECT_EQ(dir.read("Jobs/March/week.prn"), "typed");
  EXPECT_FALSE(exists("Jobs/March/WEEK.PRN"));
  // A new last component is created as written inside the matched folders.
  EXPECT_TRUE(write_and_close(output_device_open("./JOBS//MARCH/NEW.PRN"), "new"));
  EXPECT_EQ(dir.read("Jobs/March/NEW.PRN"), "new");
  // An absolute path is matched the same way.
  std::string absolute = dir.path() + "/JOBS/MARCH/WEEK.PRN";
  EXPECT_TRUE(write_and_close(output_device_open(absolute.c_str()), "absolute"));
  EXPECT_EQ(dir.read("Jobs/March/week.prn"), "absolute");
  // A folder that does not exist in any case fails.
  EXPECT_EQ(output_device_open("NOWHERE/OUT.PRN"), -1);
}

TEST(OutputDevice, CodePage437BytesBecomeUtf8) {
  DataDir dir;
  // 0x82 is e acute and 0x84 a diaeresis in code page 437.
  EXPECT_TRUE(write_and_close(output_device_open("CAF\x82-\x84.PRN"), "x"));
  EXPECT_EQ(dir.read("CAF\xC3\xA9-\xC3\xA4.PRN"), "x");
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
  std::string year = dir.read("1990.AP");
  std::string notes = dir.read("1990.APN");
  std::string presets = dir.read("PRESET.AP");
  std::string old = dir.read("old/1989.ap");
  ASSERT_FALSE(year.empty());
  ASSERT_FALSE(notes.empty());
  ASSERT_FALSE(presets.empty());
  for (const char* answer :
       {"1990.AP", "1990.ap", "1990.APN", "PRESET.AP", "preset.ap", "./1990.AP", "OLD/1989.AP",
        "link.prn", "LINK.PRN", "hard.prn", "old.prn"})
    EXPECT_EQ(output_device_open(answer), -1) << answer;
  EXPECT_EQ(dir.read("1990.AP"), year);
  EXPECT_EQ(dir.read("1990.APN"), notes);
  EXPECT_EQ(dir.read("PRESET.AP"), presets);
  EXPECT_EQ(dir.read("old/1989.ap"), old);
  // A name of that form that does not exist yet is an ordinary new file.
  EXPECT_TRUE(write_and_close(output_device_open("1991.AP"), "x"));
}

TEST(OutputDevice, EmptyAndOverlongAnswersFail) {
  DataDir dir;
  EXPECT_EQ(output_device_open(""), -1);
  std::string overlong(OUTPUT_DEVICE_NAME_MAX + 1, 'a');
  EXPECT_EQ(output_device_open(overlong.c_str()), -1);
  // Long but within the limit: a deep path of short folders.
  std::string path;
  while (path.size() < 1500) {
    path += "folder/";
    ASSERT_EQ(mkdir(path.c_str(), 0777), 0);
  }
  std::string upper = path;
  for (char& ch : upper) ch = static_cast<char>(toupper(ch));
  EXPECT_TRUE(write_and_close(output_device_open((upper + "OUT.PRN").c_str()), "deep"));
  EXPECT_EQ(dir.read(path + "OUT.PRN"), "deep");
}

}  // namespace
