// A printer of the test's own in Wine's spooler, whose port writes each job
// it prints into a file, so that a test reads what the spooler printed. Only
// under Wine, in the tests' own prefix: on Windows it would be a printer of
// the machine's.
#pragma once

#include <string>

class TestPrinter {
 public:
  // Adds a printer named `name` and this process's id (the Wine PostScript
  // Driver, RAW data) on a port of its own whose jobs go to `output` (a path
  // of the test's), so that tests running at once share nothing; made the
  // default printer when `make_default` holds. available() tells whether it
  // could be made.
  TestPrinter(const std::string& name, const std::string& output, bool make_default = false);
  // Deletes the printer and its port's mapping.
  ~TestPrinter();
  TestPrinter(const TestPrinter&) = delete;
  TestPrinter& operator=(const TestPrinter&) = delete;

  // True when the printer exists (under Wine, once made).
  bool available() const { return available_; }
  // The printer's name, as a printer:NAME answer gives it.
  const std::string& name() const { return name_; }
  // What the printer has printed so far ("" when it printed nothing).
  std::string printed() const;

 private:
  std::string name_;
  std::wstring port_;
  std::string output_;
  bool available_ = false;
};

// True under Wine, whose ntdll has its own version call.
bool running_under_wine();
