// What poppler's pdfinfo reports of a PDF file, for tests of rendered jobs.
#pragma once

#include <string>

// One line of pdfinfo's report, such as "Pages:           12"; "" when the
// report has no such line, and pdfinfo's own error when it cannot read the file.
std::string pdfinfo_line(const std::string& file, const std::string& key);
