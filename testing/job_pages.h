// A printer job and a transcript as end-to-end tests compare them: the pages
// with their print stamps masked, and the transcript's lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A page with the date and time of its print stamp ("Printed m/d/yyyy h:mmx") masked.
std::string masked(std::string page);
// The pages of a job without its first reset, each without its form feed and
// with its print stamp masked; a last page without its form feed is marked
// "(unfinished) ".
std::vector<std::string> job_pages(const std::string& job);
// The last non-empty line of a transcript.
std::string last_line(const std::string& text);
// How often `part` occurs in the text.
size_t count_of(const std::string& text, const std::string& part);
