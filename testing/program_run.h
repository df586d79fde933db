// Runs a built program as a user would from a shell, headless: in the current
// folder, with its words, standard input from a text and its output captured.
#pragma once

#include <string>
#include <vector>

#include "platform/signals.h"

struct ProgramOptions {
  std::string input;                     // the bytes of standard input
  std::vector<std::string> environment;  // NAME=VALUE settings added to the test's own (and
                                         // to print_isolation()); a NAME alone removes it
  bool close_input = false;              // start with descriptor 0 closed
  bool close_output = false;             // start with descriptor 1 closed
  int descriptor3 = -1;                  // given to the program as its descriptor 3
  long file_size_limit = 0;  // bytes any file may grow to (RLIMIT_FSIZE), 0 for no limit
};

struct ProgramResult {
  int status;          // the exit status, or 128 + the signal that ended it
  std::string output;  // standard output
  std::string error;   // standard error
};

// A program started and not yet waited for.
struct RunningProgram {
  int pid;     // on Windows, a handle of the process
  int output;  // memory files that receive standard output and error
  int error;
};

// Starts `program` with `words`.
RunningProgram program_start(const std::string& program, const std::vector<std::string>& words,
                             const ProgramOptions& options = {});
// Sends SIGINT, as Ctrl-C on its terminal would (on Windows, Ctrl-C on its console).
void program_interrupt(const RunningProgram& running);
// Sends the signal that `kind` notes: SIGINT, SIGTERM or SIGHUP.
void program_signal(const RunningProgram& running, PendingSignal kind);
// True when program_signal can send `kind`: every kind on Linux; on Windows
// only Ctrl-C, as no program can send another the events of a closed console
// or a shut-down.
bool program_signal_sendable(PendingSignal kind);
// Waits for the program to end and collects what it wrote.
ProgramResult program_wait(const RunningProgram& running);
// Waits as program_wait does, but kills the program when it has not ended
// within the deadline (30 s, generous for loaded sanitizer runs); false then.
bool program_wait_bounded(const RunningProgram& running, ProgramResult* result);
// Runs `program` with `words` and waits for it to end.
ProgramResult run_program(const std::string& program, const std::vector<std::string>& words,
                          const ProgramOptions& options = {});
