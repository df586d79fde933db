// The print settings of every program a test starts.
#include "testing/print_isolation.h"

const std::vector<std::string>& print_isolation() {
  static const std::vector<std::string> settings = {
      "CUPS_SERVER=/nonexistent/zylreport-tests/cups.sock",
      "HOME=/nonexistent/zylreport-tests",
      "LPDEST=",
      "PRINTER=",
  };
  return settings;
}
