// The test binary's entry. Before any test runs, the process takes the print
// settings of print_isolation() itself, so that no test, run in the process
// or started from it, reaches the machine's print server or printers: LPT1
// with no port goes to the CUPS default destination.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include "testing/print_isolation.h"

int main(int argc, char** argv) {
  for (const std::string& setting : print_isolation()) putenv(strdup(setting.c_str()));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
