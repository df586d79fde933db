// A child process on Windows with its standard handles on scratch files.
// Each child has a console of its own, which it does not show its output on,
// so that a Ctrl-C can be sent to it alone.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <stdexcept>
#include <string>

#include "testing/print_isolation.h"
#include "testing/program_run.h"
#include "testing/scratch_file.h"

namespace {

// The system handle under a descriptor.
HANDLE handle_of(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// Wide text from UTF-8, as the tests spell words and settings.
std::wstring wide_from_utf8(const std::string& text) {
  if (text.empty()) return std::wstring();
  int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// Everything a scratch file holds; the file is closed.
std::string scratch_file_take(int fd) {
  std::string bytes = scratch_file_bytes(fd);
  _close(fd);
  return bytes;
}

// A word quoted for the command line so that CommandLineToArgvW gives it back.
std::wstring quoted(const std::wstring& word) {
  if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) return word;
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t ch : word) {
    if (ch == L'\\') {
      backslashes++;
      continue;
    }
    out.append(ch == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += ch;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

// The test's environment with the print isolation's settings and then the
// test's own: a setting replaces one of its name, and a NAME alone removes it.
std::wstring environment_block(const std::vector<std::string>& settings) {
  std::vector<std::wstring> entries;
  wchar_t* inherited = GetEnvironmentStringsW();
  for (const wchar_t* entry = inherited; *entry != L'\0'; entry += wcslen(entry) + 1)
    entries.emplace_back(entry);
  FreeEnvironmentStringsW(inherited);
  std::vector<std::string> all = print_isolation();
  all.insert(all.end(), settings.begin(), settings.end());
  for (const std::string& setting : all) {
    std::wstring wide = wide_from_utf8(setting);
    size_t equals = wide.find(L'=');
    std::wstring name = wide.substr(0, equals) + L'=';
    std::erase_if(entries, [&](const std::wstring& entry) {
      return _wcsnicmp(entry.c_str(), name.c_str(), name.size()) == 0;
    });
    if (equals != std::wstring::npos) entries.push_back(wide);
  }
  std::wstring block;
  for (const std::wstring& entry : entries) block += entry + L'\0';
  return block + L'\0';
}

}  // namespace

RunningProgram program_start(const std::string& program, const std::vector<std::string>& words,
                             const ProgramOptions& options) {
  if (options.descriptor3 >= 0) throw std::runtime_error("no descriptor 3 on Windows");
  std::wstring path = wide_from_utf8(program);
  if (path.find(L'.', path.find_last_of(L"/\\") + 1) == std::wstring::npos) path += L".exe";
  std::wstring command_line = quoted(path);
  for (const std::string& word : words) command_line += L" " + quoted(wide_from_utf8(word));
  std::wstring environment = environment_block(options.environment);

  int input = scratch_file(options.input);
  int output = scratch_file();
  int error = scratch_file();
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = options.close_input ? nullptr : handle_of(input);
  startup.hStdOutput = options.close_output ? nullptr : handle_of(output);
  startup.hStdError = handle_of(error);
  PROCESS_INFORMATION started;
  BOOL created = CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                                CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_CONSOLE, environment.data(),
                                nullptr, &startup, &started);
  _close(input);
  if (!created) {
    _close(output);
    _close(error);
    throw std::runtime_error("cannot start " + program);
  }
  CloseHandle(started.hThread);
  return {static_cast<int>(HandleToLong(started.hProcess)), output, error};
}

void program_interrupt(const RunningProgram& running) {
  // Ctrl-C reaches every process of a console: this one joins the child's for
  // the moment, ignoring it itself.
  FreeConsole();
  if (!AttachConsole(GetProcessId(LongToHandle(running.pid)))) return;
  SetConsoleCtrlHandler(nullptr, TRUE);
  GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  FreeConsole();
  SetConsoleCtrlHandler(nullptr, FALSE);
}

void program_signal(const RunningProgram& running, PendingSignal kind) {
  if (!program_signal_sendable(kind)) throw std::runtime_error("only Ctrl-C can be sent");
  program_interrupt(running);
}

bool program_signal_sendable(PendingSignal kind) {
  return kind == PendingSignal::INTERRUPT;
}

ProgramResult program_wait(const RunningProgram& running) {
  HANDLE process = LongToHandle(running.pid);
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  ProgramResult result;
  result.status = static_cast<int>(code);
  result.output = scratch_file_take(running.output);
  result.error = scratch_file_take(running.error);
  return result;
}

bool program_wait_bounded(const RunningProgram& running, ProgramResult* result) {
  if (WaitForSingleObject(LongToHandle(running.pid), 30000) != WAIT_OBJECT_0) {
    TerminateProcess(LongToHandle(running.pid), 137);
    program_wait(running);
    return false;
  }
  *result = program_wait(running);
  return true;
}

ProgramResult run_program(const std::string& program, const std::vector<std::string>& words,
                          const ProgramOptions& options) {
  return program_wait(program_start(program, words, options));
}
