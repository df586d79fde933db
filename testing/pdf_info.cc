// pdfinfo run on a file and one line taken from its report.
#include "testing/pdf_info.h"

#include "testing/program_run.h"

std::string pdfinfo_line(const std::string& file, const std::string& key) {
  ProgramResult info = run_program("/usr/bin/pdfinfo", {file});
  if (info.status != 0) return "pdfinfo failed: " + info.error;
  size_t at = info.output.find(key);
  if (at == std::string::npos) return "";
  return info.output.substr(at, info.output.find('\n', at) - at);
}
