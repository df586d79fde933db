// The Windows programs under Wine beside the Linux ones: the same data files
// and the same words give the same printer job (print stamps masked), the same
// screens and the same ending. Run by the Windows build's tests
// (scripts/windows --test), which name its folder in ZYL_WINDOWS_BUILD and
// keep the Wine session.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/data_dir.h"
#include "testing/job_pages.h"
#include "testing/program_run.h"
#include "testing/wine/windows_build.h"

namespace {

const std::string kLinuxProgram = ZYL_BINARY_DIR "/zylreport";

// The demo office's description.
std::string demo_description() {
  std::ifstream in(ZYL_SOURCE_DIR "/examples/demo/office.txt");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

constexpr char kOffice[] =
    "appt 3/1/1990 9:30 10:00 Dentist\n"
    "  note Bring the insurance card\n"
    "  note and the letter of 2/20\n"
    "appt 3/1/1990 14:00 15:00 Budget review\n"
    "appt 3/2/1990 8:00 8:30 Early call\n"
    "  note Call back \xC3\xA9quipe Lyon\n"
    "appt 11/8/1990 9:30 10:00 Dentist again\n"
    "appt 12/31/1990 17:00 18:00 Year-end close\n"
    "appt 1/2/1991 8:00 8:30 Early call\n"
    "preset weekday=2 9:00 9:30 Staff meeting\n";

struct JobCase {
  const char* name;
  std::string description;
  std::vector<std::string> words;
  size_t pages;           // pages of the job (an ending mid-page leaves one unfinished)
  const char* last_line;  // the transcript's last line
};

// One run of a program in the current folder, and the job it printed into job.prn.
struct JobRun {
  ProgramResult result;
  std::string job;
};

JobRun run_job(const std::string& program, const std::vector<std::string>& words) {
  std::filesystem::remove("job.prn");
  JobRun run;
  run.result = run_program(program, words);
  std::ifstream in("job.prn", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  run.job = bytes.str();
  return run;
}

// The words of a run of zylreport.exe under Wine: the program first.
std::vector<std::string> under_wine(const std::vector<std::string>& words) {
  std::vector<std::string> all = {windows_program()};
  all.insert(all.end(), words.begin(), words.end());
  return all;
}

std::vector<JobCase> job_cases() {
  return {
      {"a Daily job with notes, in two copies",
       kOffice,
       {"1", "job.prn", "2", "8", "18", "3/1/1990", "2", "Y"},
       4,
       "Program terminated by user"},
      {"a Weekly week that crosses the year",
       kOffice,
       {"2", "job.prn", "1", "7", "20", "12/31/1990", "1", "Y"},
       1,
       "Program terminated by user"},
      {"a Monthly job",
       kOffice,
       {"3", "job.prn", "1", "11", "1990", "3", "Y"},
       3,
       "Program terminated by user"},
      {"a damaged file",
       std::string(kOffice) + "patch 1990.AP header year 1991\n",
       {"1", "job.prn", "1", "8", "18", "3/1/1990", "1", "Y"},
       1,
       "ERROR: appointment file has invalid year"},
      {"the demo's Daily calendar",
       demo_description(),
       {"1", "job.prn", "1", "7", "19", "1/8/1991", "1", "Y"},
       1,
       "Program terminated by user"},
  };
}

TEST(WineJobs, TheWindowsProgramPrintsWhatTheLinuxOneDoes) {
  ASSERT_FALSE(windows_program().empty()) << "ZYL_WINDOWS_BUILD names no Windows build";
  for (const JobCase& c : job_cases()) {
    SCOPED_TRACE(c.name);
    DataDir dir(c.description);
    JobRun linux_run = run_job(kLinuxProgram, c.words);
    JobRun windows_run = run_job(WINE_RUN, under_wine(c.words));
    EXPECT_EQ(linux_run.result.status, 1);
    EXPECT_EQ(windows_run.result.status, 1);
    EXPECT_EQ(last_line(linux_run.result.output), c.last_line);
    EXPECT_EQ(windows_run.result.output, linux_run.result.output);
    EXPECT_EQ(windows_run.result.error, "");
    std::vector<std::string> pages = job_pages(linux_run.job);
    EXPECT_EQ(pages.size(), c.pages);
    EXPECT_EQ(job_pages(windows_run.job), pages);
  }
}

}  // namespace
