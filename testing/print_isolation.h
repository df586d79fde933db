// The settings every program a test starts begins with, so that no test
// reaches the machine's own print server or printers: CUPS_SERVER names a
// socket that does not exist, HOME a folder that does not exist (no user
// lpoptions), and LPDEST and PRINTER are empty (no default destination).
// A test that wants its own server gives these again after them.
#pragma once

#include <string>
#include <vector>

// NAME=VALUE settings, applied before a test's own.
const std::vector<std::string>& print_isolation();
