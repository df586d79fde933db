// The program end to end on Windows: zylreport.exe headless under the tests'
// program runs, with Windows's own names (case-blind, trailing dots dropped,
// file streams), the spooler's printer names, and a lock held by another
// program on the day it prints.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "datafiles/record_layout.h"
#include "testing/data_dir.h"
#include "testing/dialog_fixture.h"
#include "testing/job_pages.h"
#include "testing/program_run.h"
#include "testing/test_printer_windows.h"

namespace {

const std::string kProgram = ZYL_BINARY_DIR "/zylreport";
const std::string kLockHolder = ZYL_BINARY_DIR "/lock_holder";

constexpr char kOffice[] =
    "appt 3/1/1990 9:30 10:00 Dentist\n"
    "  note Bring the insurance card\n"
    "appt 3/1/1990 14:00 15:00 Budget review\n"
    "preset weekday=2 9:00 9:30 Staff meeting\n";

constexpr DayNumber kMarch1 = 24896;

const std::vector<std::string> kDailyMarch1 = {"1",  "out.prn",  "1", "8",
                                               "18", "3/1/1990", "1", "Y"};

// Writes a file of the current folder.
void write_file(const char* name, const char* text) {
  FILE* file = std::fopen(name, "wb");
  ASSERT_NE(file, nullptr) << name;
  std::fputs(text, file);
  std::fclose(file);
}

// A lock that lock_holder.exe takes on part of a file and holds while the helper lives.
class HeldLock {
 public:
  HeldLock(const std::string& path, uint32_t offset, uint32_t length)
      : name_("zyl-lock-" + std::to_string(GetCurrentProcessId())),
        release_(CreateEventA(nullptr, TRUE, FALSE, name_.c_str())),
        ready_(CreateEventA(nullptr, TRUE, FALSE, (name_ + "_ready").c_str())),
        holder_(program_start(
            kLockHolder, {"hold", path, std::to_string(offset), std::to_string(length), name_})) {
    HANDLE waits[2] = {ready_, LongToHandle(holder_.pid)};
    held_ = WaitForMultipleObjects(2, waits, FALSE, 30000) == WAIT_OBJECT_0;
  }
  ~HeldLock() {
    SetEvent(release_);
    program_wait(holder_);
    CloseHandle(release_);
    CloseHandle(ready_);
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  // True once the holder has the lock.
  bool held() const { return held_; }

 private:
  std::string name_;
  HANDLE release_;
  HANDLE ready_;
  RunningProgram holder_;
  bool held_ = false;
};

// Windows keeps a lock that another program holds on the day's records, and
// Wine does not refuse a read of a locked region: there the day prints as
// without the lock, and on Windows it is a day being changed.
TEST(EndToEndWindows, ALockAnotherProgramHoldsOnTheDayIsKept) {
  DataDir dir(kOffice);
  uint32_t records = static_cast<uint32_t>(dir.read("1990.AP").size()) - YEAR_HEADER_SIZE;
  HeldLock lock("1990.AP", YEAR_HEADER_SIZE, records);
  ASSERT_TRUE(lock.held());
  ProgramResult probe = run_program(
      kLockHolder, {"probe", "1990.AP", std::to_string(YEAR_HEADER_SIZE), std::to_string(records)});
  EXPECT_EQ(probe.status, 3);  // held by another

  ProgramResult run = run_program(kProgram, kDailyMarch1);
  EXPECT_EQ(run.status, 1);
  std::vector<std::string> pages = job_pages(dir.read("out.prn"));
  ASSERT_EQ(pages.size(), 1u) << run.output;
  if (running_under_wine()) {
    EXPECT_EQ(pages[0], masked(day_page_bytes(kMarch1, 8, 18)));
    EXPECT_EQ(run.output.find("Warning: day record not found"), std::string::npos);
  } else {
    EXPECT_NE(pages[0].find("DAY BEING CHANGED"), std::string::npos);
    EXPECT_NE(run.output.find("Warning: day record not found"), std::string::npos);
  }
}

// Names are the file system's own: a command-line word in another case is the
// same file.
TEST(EndToEndWindows, DeviceWordInAnotherCaseIsTheSameFile) {
  DataDir dir(kOffice);
  write_file("Notes.txt", "my own text\n");
  ProgramResult run =
      run_program(kProgram, {"1", "notes.txt", "1", "8", "18", "3/1/1990", "1", "Y"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(job_pages(dir.read("Notes.txt")).size(), 1u) << run.output;
}

// The names under which Windows opens a scheduler file are refused before
// anything is opened for writing: another case, a trailing dot or blank, a
// stream of the file, a longer path, and a hard link under another name.
TEST(EndToEndWindows, SchedulerFilesUnderTheirWindowsNamesAreRefused) {
  DataDir dir(kOffice);
  std::string year = dir.read("1990.AP");
  std::wstring link = std::filesystem::current_path().wstring() + L"\\copy.prn";
  ASSERT_TRUE(CreateHardLinkW(link.c_str(), L"1990.AP", nullptr));
  for (const char* word :
       {"1990.ap", "1990.AP.", "1990.AP ", "1990.AP:notes", ".\\1990.AP", "copy.prn"}) {
    ProgramResult run = run_program(kProgram, {"1", word, "1", "8", "18", "3/1/1990", "1", "Y"});
    EXPECT_EQ(run.status, 1) << word;
    EXPECT_EQ(last_line(run.output), "Error writing to device") << word;
  }
  EXPECT_EQ(dir.read("1990.AP"), year);
}

// The helper programs are Linux's: a .PDF answer is an ordinary file that
// receives the PCL.
TEST(EndToEndWindows, APdfAnswerIsAFileOfPcl) {
  DataDir dir(kOffice);
  ProgramResult run = run_program(kProgram, {"1", "out.pdf", "1", "8", "18", "3/1/1990", "1", "Y"});
  EXPECT_EQ(run.status, 1);
  std::vector<std::string> pages = job_pages(dir.read("out.pdf"));
  ASSERT_EQ(pages.size(), 1u) << run.output;
  EXPECT_EQ(pages[0], masked(day_page_bytes(kMarch1, 8, 18)));
}

// A printer the spooler does not know is a device that cannot be opened.
TEST(EndToEndWindows, AnUnknownPrinterIsADeviceError) {
  DataDir dir(kOffice);
  ProgramResult run =
      run_program(kProgram, {"1", "printer:No such printer", "1", "8", "18", "3/1/1990", "1", "Y"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(last_line(run.output), "Error writing to device");
}

// --help names the devices of Windows, and says which are Linux's.
TEST(EndToEndWindows, HelpSaysWhichDevicesAreLinuxFeatures) {
  ProgramResult help = run_program(kProgram, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("printer:NAME for a Windows"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("print\nservers are Linux features"), std::string::npos)
      << help.output;
  EXPECT_EQ(help.output.find("/dev/"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("  --version  show the version and exit\n"), std::string::npos);
}

}  // namespace
