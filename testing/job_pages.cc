// The pages of a job and the lines of a transcript, for comparing runs.
#include "testing/job_pages.h"

// A page with the date and time of its print stamp ("Printed m/d/yyyy h:mmx") masked.
std::string masked(std::string page) {
  const std::string stamp = "Printed ";
  for (size_t at = page.find(stamp); at != std::string::npos; at = page.find(stamp, at + 1)) {
    size_t end = page.find('\n', at);
    if (end == std::string::npos) end = page.size();
    page.replace(at + stamp.size(), end - at - stamp.size(), "(time)");
  }
  return page;
}

// The pages of a job without its first reset, each without its form feed and
// with its print stamp masked.
std::vector<std::string> job_pages(const std::string& job) {
  std::vector<std::string> pages;
  if (job.rfind("\033E", 0) != 0) return pages;
  std::string rest = job.substr(2);
  for (size_t at; (at = rest.find('\f')) != std::string::npos; rest.erase(0, at + 1))
    pages.push_back(masked(rest.substr(0, at)));
  if (!rest.empty()) pages.push_back("(unfinished) " + rest);
  return pages;
}

// The last non-empty line of a transcript.
std::string last_line(const std::string& text) {
  size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return "";
  size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// How often `part` occurs in the text.
size_t count_of(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) count++;
  return count;
}
