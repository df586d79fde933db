// Device answers on Linux, where file names are bytes and case matters: a
// device word is the path as written, byte for byte, and a symbolic link that
// leads to a scheduler file's name is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "driver/print_job.h"
#include "reports/printer_stream.h"
#include "testing/data_dir.h"
#include "testing/dialog_fixture.h"
#include "testing/job_pages.h"
#include "testing/program_run.h"
#include "testing/script_words.h"

namespace {

using PrintJobTest = DialogTest;

// A command-line word is a path as written: it never takes a file of another case.
TEST_F(PrintJobTest, DeviceWordIsAPathAsWritten) {
  DataDir dir;
  FILE* file = fopen("Notes.txt", "w");
  ASSERT_NE(file, nullptr);
  fputs("mine", file);
  fclose(file);
  script_words({"notes.txt"});
  ask_device();
  open_printer();
  printer_close();
  EXPECT_EQ(dir.read("notes.txt"), "\033E");
  EXPECT_EQ(dir.read("Notes.txt"), "mine");
}

const std::string kProgram = ZYL_BINARY_DIR "/zylreport";

constexpr char kOffice[] = "appt 11/8/1990 9:30 10:00 Dentist\n";

// A command-line device word is a path as written: a file that differs only in
// case is another file and stays as it was.
TEST(EndToEndPosix, DeviceWordNeverEmptiesAFileOfAnotherCase) {
  DataDir dir(kOffice);
  for (const char* name : {"Notes.txt", "WEEK.PRN"}) {
    FILE* file = fopen(name, "w");
    ASSERT_NE(file, nullptr);
    fputs("my own text\n", file);
    fclose(file);
  }
  for (const char* word : {"notes.txt", "week.prn"}) {
    ProgramResult run = run_program(kProgram, {"3", word, "1", "11", "1990", "1", "Y"});
    EXPECT_EQ(run.status, 1) << word;
    EXPECT_EQ(job_pages(dir.read(word)).size(), 1u) << word << run.output;
  }
  EXPECT_EQ(dir.read("Notes.txt"), "my own text\n");
  EXPECT_EQ(dir.read("WEEK.PRN"), "my own text\n");
}

// Bytes that are no UTF-8 name the file they are.
TEST(EndToEndPosix, DeviceWordOfBytesThatAreNoUtf8NamesItsFile) {
  DataDir dir(kOffice);
  ProgramResult run = run_program(kProgram, {"3", "\xFF\xFE.prn", "1", "11", "1990", "1", "Y"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(job_pages(dir.read("\xFF\xFE.prn")).size(), 1u) << run.output;
}

// A scheduler file's name in another case is refused, and makes no file beside it.
TEST(EndToEndPosix, DeviceWordOfASchedulerNameInAnotherCaseMakesNoFile) {
  DataDir dir(kOffice);
  ProgramResult run = run_program(kProgram, {"3", "preset.ap", "1", "11", "1990", "1", "Y"});
  EXPECT_EQ(last_line(run.output), "Error writing to device");
  EXPECT_FALSE(std::filesystem::exists("preset.ap"));
}

// A link, however indirect, that leads to a scheduler file's name is refused
// as a device, and nothing is made through it.
TEST(EndToEndPosix, DeviceWordThatLinksToASchedulerNameIsRefused) {
  DataDir dir(kOffice);
  ASSERT_EQ(symlink("other", "new.prn"), 0);
  ASSERT_EQ(symlink("1999.AP", "other"), 0);
  ProgramResult run = run_program(kProgram, {"3", "new.prn", "1", "11", "1990", "1", "Y"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(last_line(run.output), "Error writing to device");
  EXPECT_FALSE(std::filesystem::exists("1999.AP"));
}

}  // namespace
