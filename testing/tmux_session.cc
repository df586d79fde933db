// The tmux session of the terminal tests: every tmux command names the
// session's own socket and no configuration file, so that tests running in
// parallel, and the user's own tmux, never meet.
#include "testing/tmux_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "testing/print_isolation.h"

namespace {

// How long a wait polls before it gives up; generous for loaded sanitizer runs.
constexpr auto kDeadline = std::chrono::seconds(30);

// Runs a shell command and returns what it wrote on standard output.
std::string shell_output(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char chunk[4096];
  size_t count;
  while ((count = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, count);
  pclose(pipe);
  return output;
}

// Quotes a word for the shell.
std::string shell_quoted(const std::string& word) {
  std::string text = "'";
  for (char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return text + "'";
}

// `glyph` n times.
std::string repeat(const char* glyph, int n) {
  std::string text;
  for (int i = 0; i < n; i++) text += glyph;
  return text;
}

// The colours in effect at byte `end` of a capture: the SGR sequences before
// it applied in order. A line goes on with the colours the line before ended
// in, as capture-pane writes only the changes from cell to cell.
Colours colours_before(const std::string& capture, size_t end) {
  Colours colours;
  for (size_t i = 0; i < end; i++) {
    if (capture[i] != '\x1b' || i + 1 >= end || capture[i + 1] != '[') continue;
    size_t final = capture.find_first_not_of("0123456789;", i + 2);
    if (final == std::string::npos || capture[final] != 'm') continue;
    std::istringstream parameters(capture.substr(i + 2, final - i - 2));
    for (std::string item; std::getline(parameters, item, ';');) {
      int value = item.empty() ? 0 : std::stoi(item);
      if (value == 0) colours = Colours();
      if (value == 1) colours.bold = true;
      if (value == 22) colours.bold = false;
      if (value == 7) colours.reverse = true;
      if (value == 27) colours.reverse = false;
      if ((value >= 30 && value <= 39) || (value >= 90 && value <= 97)) colours.foreground = value;
      if ((value >= 40 && value <= 49) || (value >= 100 && value <= 107))
        colours.background = value;
    }
    i = final;
  }
  return colours;
}

}  // namespace

TmuxSession::TmuxSession(const std::vector<std::string>& command, const TmuxOptions& options) {
  static int sessions = 0;
  socket_ = "/tmp/zyl-tmux-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
  // Ctrl-C as a signal (while pages are written) is for the program: the shell
  // that shows its exit status lives on, as an interactive shell would.
  std::string program = "trap : INT; ";
  for (const std::string& setting : print_isolation())
    program += "export " + shell_quoted(setting) + "; ";
  for (const std::string& setting : options.environment)
    program += "export " + shell_quoted(setting) + "; ";
  for (const std::string& word : command) program += shell_quoted(word) + " ";
  program += "; echo \"exit status $?\"; exec cat";
  std::string folder = options.folder.empty() ? "" : " -c " + shell_quoted(options.folder);
  tmux("start-server \\; set -g escape-time 0 \\; new-session -d -x " +
       std::to_string(options.columns) + " -y " + std::to_string(options.rows) + folder + " " +
       shell_quoted("sh -c " + shell_quoted(program)));
}

TmuxSession::~TmuxSession() {
  tmux("kill-server");
  unlink(socket_.c_str());
}

bool TmuxSession::available() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

std::string TmuxSession::tmux(const std::string& arguments) {
  return shell_output("tmux -u -S " + shell_quoted(socket_) + " -f /dev/null " + arguments +
                      " 2>/dev/null");
}

void TmuxSession::send_keys(const std::string& keys) {
  tmux("send-keys -t 0 " + keys);
}

void TmuxSession::signal_program(PendingSignal kind) {
  int number = kind == PendingSignal::INTERRUPT   ? SIGINT
               : kind == PendingSignal::TERMINATE ? SIGTERM
                                                  : SIGHUP;
  std::string shell = tmux("display-message -p -t 0 '#{pane_pid}'");
  shell.erase(shell.find_last_not_of('\n') + 1);
  // The processes whose parent is the shell: field 4 of /proc/PID/stat, after the name's ')'.
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    if (!isdigit(static_cast<unsigned char>(entry.path().filename().string()[0]))) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string state, parent;
    if (fields >> state >> parent && parent == shell)
      kill(std::stoi(entry.path().filename()), number);
  }
}

std::string TmuxSession::capture(bool with_colours) {
  return tmux(std::string("capture-pane -p -t 0") + (with_colours ? " -e" : ""));
}

bool TmuxSession::wait_for(const std::function<bool(const std::string&)>& ready,
                           std::string* screen, bool with_colours) {
  auto deadline = std::chrono::steady_clock::now() + kDeadline;
  for (;;) {
    *screen = capture(with_colours);
    if (ready(*screen)) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool TmuxSession::wait_for_text(const std::string& text, std::string* screen) {
  return wait_for([&](const std::string& s) { return s.find(text) != std::string::npos; }, screen);
}

void TmuxSession::resize(int columns, int rows) {
  tmux("resize-window -t 0 -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

bool TmuxSession::wait_for_pane_terminal(const std::function<bool(int)>& ready) {
  std::string tty = tmux("display-message -p -t 0 '#{pane_tty}'");
  tty.erase(tty.find_last_not_of('\n') + 1);
  int fd = open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  auto deadline = std::chrono::steady_clock::now() + kDeadline;
  bool held = false;
  for (;;) {
    if (ready(fd)) {
      held = true;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  close(fd);
  return held;
}

bool TmuxSession::wait_for_terminal(const std::function<bool(const termios&)>& ready) {
  return wait_for_pane_terminal([&](int fd) {
    termios settings;
    return tcgetattr(fd, &settings) == 0 && ready(settings);
  });
}

bool TmuxSession::wait_for_input_taken() {
  return wait_for_pane_terminal([](int fd) {
    int waiting = -1;
    return ioctl(fd, FIONREAD, &waiting) == 0 && waiting == 0;
  });
}

std::vector<std::string> screen_lines(const std::string& screen) {
  std::vector<std::string> lines;
  std::istringstream stream(screen);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

bool double_frame_shown(const std::string& screen, int top, int height) {
  std::vector<std::string> rows = screen_lines(screen);
  int bottom = top + height - 1;
  if (static_cast<int>(rows.size()) <= bottom) return false;
  if (rows[top] != "╔" + repeat("═", 78) + "╗") return false;
  for (int row = top + 1; row < bottom; row++) {
    if (rows[row].rfind("║", 0) != 0 || rows[row].size() < 6) return false;
    if (rows[row].substr(rows[row].size() - 3) != "║") return false;
  }
  return rows[bottom] == "╚" + repeat("═", 78) + "╝";
}

Colours colours_at(const std::string& capture, const std::string& text) {
  size_t start = capture.find(text);
  return start == std::string::npos ? Colours() : colours_before(capture, start);
}

Colours colours_after(const std::string& capture, const std::string& text) {
  size_t end = capture.find(text);
  if (end == std::string::npos) return Colours();
  end += text.size();
  // The sequences between the text and the next character apply to that character.
  while (capture.compare(end, 2, "\x1b[") == 0) {
    size_t final = capture.find_first_not_of("0123456789;", end + 2);
    if (final == std::string::npos || capture[final] != 'm') break;
    end = final + 1;
  }
  return colours_before(capture, end);
}

bool bright_white(const Colours& colours) {
  return colours.foreground == 97 || (colours.bold && colours.foreground == 37);
}
