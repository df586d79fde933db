// The virtual printers end to end: zylreport run as a user runs it with a
// .pdf device, zylpreview beside it, and the PDF read back with poppler's tools.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "driver/daily_report.h"
#include "testing/alloc_counter.h"
#include "testing/data_dir.h"
#include "testing/dialog_fixture.h"
#include "testing/job_pages.h"
#include "testing/program_run.h"
#include "testing/script_words.h"
#include "testing/test_console.h"

namespace {

const std::string kProgram = ZYL_BINARY_DIR "/zylreport";

constexpr char kOffice[] =
    "appt 3/1/1990 9:30 10:00 Dentist\n"
    "appt 3/15/1990 14:00 15:00 Budget review\n"
    "preset weekday=2 9:00 9:30 Staff meeting\n";

using VirtualPrinterJob = DialogTest;

// A whole Daily job to a virtual printer: starting zylpreview (found beside the test
// program, as beside zylreport), the pipe and the commit allocate nothing, as
// for any device.
TEST_F(VirtualPrinterJob, WholeDailyJobAllocatesNothing) {
  DataDir dir(kOffice);
  script_words({"out.pdf", "2", "8", "18", "3/1/1990", "5", "Y"});
  push_typed("x");
  AllocScope scope;
  daily_report();
  EXPECT_EQ(scope.count(), 0);
  EXPECT_EQ(dir.read("out.pdf").substr(0, 5), "%PDF-");
  EXPECT_NE(dir.read("out.pdf").find("%%EOF"), std::string::npos);
}

constexpr double POINTS_PER_DOT = 72.0 / 300;
// Where poppler's box of a word begins above its baseline, in ems of the
// face (the faces' ascent as poppler reads it from the PDF).
constexpr double MONO_ASCENT = 0.603;
constexpr double SANS_ASCENT = 0.729;

// What pdfinfo says after "key:", or "" when it reads no PDF.
std::string pdfinfo(const std::string& file, const std::string& key) {
  ProgramResult info = run_program("/usr/bin/pdfinfo", {file});
  size_t at = info.output.find(key + ":");
  if (info.status != 0 || at == std::string::npos) return "";
  size_t value = info.output.find_first_not_of(' ', at + key.size() + 1);
  return info.output.substr(value, info.output.find('\n', value) - value);
}

struct Word {
  int page;
  double x_min, y_min, x_max, y_max;
  std::string text;
};

// The number after `name="` in a tag.
double attribute(const std::string& tag, const std::string& name) {
  size_t at = tag.find(name + "=\"");
  return at == std::string::npos ? -1 : std::stod(tag.substr(at + name.size() + 2));
}

// The words of a PDF with their boxes in points, from pdftotext -bbox.
std::vector<Word> pdf_words(const std::string& file) {
  ProgramResult text = run_program("/usr/bin/pdftotext", {"-bbox", file, "-"});
  EXPECT_EQ(text.status, 0) << text.error;
  std::vector<Word> words;
  int page = 0;
  for (size_t at = text.output.find('<'); at != std::string::npos;
       at = text.output.find('<', at + 1)) {
    if (text.output.compare(at, 6, "<page ") == 0) page++;
    if (text.output.compare(at, 6, "<word ") != 0) continue;
    size_t close = text.output.find('>', at);
    size_t end = text.output.find("</word>", close);
    std::string tag = text.output.substr(at, close - at);
    words.push_back({page, attribute(tag, "xMin"), attribute(tag, "yMin"), attribute(tag, "xMax"),
                     attribute(tag, "yMax"), text.output.substr(close + 1, end - close - 1)});
  }
  return words;
}

// Checks that `text` stands on page 1 with its first character's origin at
// PCL dots (x, y) of the page's orientation, within one point.
void expect_word_at(const std::vector<Word>& words, const std::string& text, bool landscape, int x,
                    int y, double points, double ascent) {
  const Word* found = nullptr;
  for (const Word& word : words)
    if (word.page == 1 && word.text == text) found = &word;
  ASSERT_NE(found, nullptr) << text;
  double paper_x = (x + (landscape ? 60 : 75)) * POINTS_PER_DOT;
  double baseline = (y + 150) * POINTS_PER_DOT;
  EXPECT_NEAR(found->x_min, paper_x, 1.0) << text;
  EXPECT_NEAR(found->y_min + ascent * points, baseline, 1.0) << text;
}

TEST(VirtualPrinter, DailyPageAsPdf) {
  DataDir dir(kOffice);
  ProgramResult run = run_program(kProgram, {"1", "day.pdf", "1", "9", "9", "3/1/1990", "1", "Y"});
  EXPECT_EQ(last_line(run.output), "Program terminated by user");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(pdfinfo("day.pdf", "Pages"), "1");
  EXPECT_EQ(pdfinfo("day.pdf", "Page size"), "612 x 792 pts (letter)");
  ProgramResult fonts = run_program("/usr/bin/pdffonts", {"day.pdf"});
  EXPECT_NE(fonts.output.find("NimbusMonoPS-Regular"), std::string::npos) << fonts.output;
  std::vector<Word> words = pdf_words("day.pdf");
  // The heading two 8-point lines below the stamp, in column 28; the entry in
  // the appointment column at row 2 (the 9:00 marker takes rows 0 and 1).
  expect_word_at(words, "THURSDAY", false, 28 * 30, 99, 12, MONO_ASCENT);
  expect_word_at(words, "Printed", false, 0, 27, 8, MONO_ASCENT);
  expect_word_at(words, "Dentist", false, 180, 360, 8, MONO_ASCENT);
}

TEST(VirtualPrinter, WeeklyAndMonthlyPagesStandUprightInLandscape) {
  DataDir dir(kOffice);
  run_program(kProgram, {"2", "week.pdf", "1", "7", "20", "1/10/1990", "1", "Y"});
  EXPECT_EQ(pdfinfo("week.pdf", "Page size"), "792 x 612 pts (letter)");
  ProgramResult fonts = run_program("/usr/bin/pdffonts", {"week.pdf"});
  EXPECT_NE(fonts.output.find("NimbusSans-Regular"), std::string::npos) << fonts.output;
  EXPECT_NE(fonts.output.find("NimbusMonoPS-Regular"), std::string::npos) << fonts.output;
  // Monday's column begins at 452; the 9:00 group is the third (lines of 25
  // dots from 277); the text follows " 9:00 " in the printer's widths (72 dots).
  expect_word_at(pdf_words("week.pdf"), "Staff", true, 452 + 72, 277 + 6 * 25, 6, SANS_ASCENT);

  run_program(kProgram, {"3", "year.pdf", "1", "1", "1990", "12", "Y"});
  EXPECT_EQ(pdfinfo("year.pdf", "Pages"), "12");
  EXPECT_EQ(pdfinfo("year.pdf", "Page size"), "792 x 612 pts (letter)");
  run_program(kProgram, {"3", "march.pdf", "1", "3", "1990", "1", "Y"});
  // 1 March 1990 is a Thursday: the 15th stands in the third row, fifth column.
  expect_word_at(pdf_words("march.pdf"), "15", true, 4 * 449 + 3, 2 * 340 + 277, 6, SANS_ASCENT);
}

TEST(VirtualPrinter, DataFileErrorMidJobLeavesThePagesSoFar) {
  DataDir dir(std::string(kOffice) + "appt 1/2/1991 9:00 10:00 New year\n" +
              "patch 1991.AP header year 1990\n");
  ProgramResult run = run_program(kProgram, {"3", "months.pdf", "1", "11", "1990", "3", "Y"});
  EXPECT_EQ(last_line(run.output), "ERROR: appointment file has invalid year");
  // November and December whole, and January as far as it came: its title and grid.
  EXPECT_EQ(pdfinfo("months.pdf", "Pages"), "3");
  std::vector<Word> words = pdf_words("months.pdf");
  bool january_title = false;
  for (const Word& word : words) january_title |= word.page == 3 && word.text == "JANUARY";
  EXPECT_TRUE(january_title);
}

TEST(VirtualPrinter, InterruptMidJobLeavesThePagesSoFar) {
  DataDir dir(kOffice);
  // 366 days in 20 copies: far more pages than the pipe and the stream hold.
  RunningProgram running =
      program_start(kProgram, {"1", "long.pdf", "20", "8", "18", "3/1/1990", "366", "Y"});
  // Once zylpreview has written a few pages, zylreport is at most some forty pages ahead of it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  auto size = [] {
    std::error_code error;
    uintmax_t bytes = std::filesystem::file_size("long.pdf", error);
    return error ? 0 : bytes;
  };
  while (size() < 40000 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  program_interrupt(running);
  ProgramResult run = program_wait(running);
  EXPECT_EQ(last_line(run.output), "Program terminated by user");
  // zylreport waited for zylpreview: the PDF is finished when it has ended.
  std::string pages = pdfinfo("long.pdf", "Pages");
  ASSERT_FALSE(pages.empty());
  EXPECT_GE(std::stoi(pages), 1);
  EXPECT_LT(std::stoi(pages), 366 * 20);
}

TEST(VirtualPrinter, FullDiskRemovesTheFileWithTheMessage) {
  DataDir dir(kOffice);
  ProgramOptions options;
  options.file_size_limit = 20000;  // the PDF of the year is larger
  ProgramResult run =
      run_program(kProgram, {"3", "year.pdf", "1", "1", "1990", "12", "Y"}, options);
  EXPECT_EQ(last_line(run.output), "Error writing to device");
  EXPECT_EQ(run.error, "zylpreview: year.pdf: File too large\n");
  EXPECT_FALSE(std::filesystem::exists("year.pdf"));
}

TEST(VirtualPrinter, NoHelperBesideTheProgramIsADeviceError) {
  DataDir dir(kOffice);
  std::filesystem::copy_file(kProgram, "zylreport");
  ProgramResult run =
      run_program(dir.path() + "/zylreport", {"1", "day.pdf", "1", "9", "9", "3/1/1990", "1", "Y"});
  EXPECT_EQ(last_line(run.output), "Error writing to device");
  EXPECT_FALSE(std::filesystem::exists("day.pdf"));
}

// The helpers draw and print; the program itself stays small (DESIGN.md's
// start-up figures): it needs neither cairo, fontconfig nor libcups.
TEST(VirtualPrinter, ProgramLinksNoDrawingOrPrintingLibrary) {
  ProgramResult dynamic = run_program("/usr/bin/readelf", {"-d", kProgram});
  ASSERT_EQ(dynamic.status, 0) << dynamic.error;
  EXPECT_NE(dynamic.output.find("(NEEDED)"), std::string::npos);
  for (const char* library : {"libcairo", "libfontconfig", "libfreetype", "libcups"})
    EXPECT_EQ(dynamic.output.find(library), std::string::npos) << library;
}

}  // namespace
