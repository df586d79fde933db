// A child process with its standard descriptors on scratch files.
#include "testing/program_run.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "testing/print_isolation.h"

#include "testing/scratch_file.h"

namespace {

// Everything a scratch file holds; the file is closed.
std::string scratch_file_take(int fd) {
  std::string bytes = scratch_file_bytes(fd);
  close(fd);
  return bytes;
}

}  // namespace

// The scratch files and the argument list are made before the fork, so the child only has to
// rearrange descriptors and settings.
RunningProgram program_start(const std::string& program, const std::vector<std::string>& words,
                             const ProgramOptions& options) {
  int input = scratch_file(options.input);
  int output = scratch_file();
  int error = scratch_file();
  std::vector<std::string> args = {program};
  args.insert(args.end(), words.begin(), words.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of args, so args must not change or go away before execv
  // has used them.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    dup2(input, 0);
    dup2(output, 1);
    dup2(error, 2);
    // dup2 onto itself would leave close-on-exec set.
    if (options.descriptor3 == 3)
      fcntl(3, F_SETFD, 0);
    else if (options.descriptor3 >= 0)
      dup2(options.descriptor3, 3);
    // Closing has to follow the dup2 calls, which would open the descriptor again.
    if (options.close_input) close(0);
    if (options.close_output) close(1);
    // Set in the child, so the test process keeps its own limit.
    if (options.file_size_limit > 0) {
      struct rlimit limit = {static_cast<rlim_t>(options.file_size_limit),
                             static_cast<rlim_t>(options.file_size_limit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    // putenv keeps the pointer it is given, hence the strdup copies. The isolation settings go in
    // first so that the test's own can replace or remove them.
    for (const std::string& setting : print_isolation()) putenv(strdup(setting.c_str()));
    for (const std::string& setting : options.environment) {
      if (setting.find('=') == std::string::npos)
        unsetenv(setting.c_str());
      else
        putenv(strdup(setting.c_str()));
    }
    // execv returns only when it fails. 127 is then the status a shell gives for a command it
    // cannot find, and _exit skips the exit handlers and stream buffers copied from the test
    // process.
    execv(argv[0], argv.data());
    _exit(127);
  }
  // Only the child reads the input; the other two stay open for program_wait to collect.
  close(input);
  return {child, output, error};
}

void program_interrupt(const RunningProgram& running) {
  kill(running.pid, SIGINT);
}

void program_signal(const RunningProgram& running, PendingSignal kind) {
  kill(running.pid, kind == PendingSignal::INTERRUPT   ? SIGINT
                    : kind == PendingSignal::TERMINATE ? SIGTERM
                                                       : SIGHUP);
}

bool program_signal_sendable(PendingSignal) {
  return true;
}

ProgramResult program_wait(const RunningProgram& running) {
  int status = 0;
  // A signal that interrupts the wait only starts it again.
  while (waitpid(running.pid, &status, 0) < 0 && errno == EINTR) {
  }
  ProgramResult result;
  // A program ended by SIGKILL (9) gives 128 + 9 = 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Taking the bytes closes both files, so a program can be waited for only once.
  result.output = scratch_file_take(running.output);
  result.error = scratch_file_take(running.error);
  return result;
}

bool program_wait_bounded(const RunningProgram& running, ProgramResult* result) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  siginfo_t info = {};
  // While the program still runs, waitid returns 0 and leaves si_pid at 0. WNOWAIT keeps an ended
  // child waitable, so that program_wait can still collect its status.
  while (waitid(P_PID, running.pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(running.pid, SIGKILL);
      // Reaps the killed child and closes its files; *result stays as it was.
      program_wait(running);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  *result = program_wait(running);
  return true;
}

ProgramResult run_program(const std::string& program, const std::vector<std::string>& words,
                          const ProgramOptions& options) {
  return program_wait(program_start(program, words, options));
}
