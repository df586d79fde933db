// The console on a real terminal: console_demo runs in a detached tmux of a
// given size, keys are typed with send-keys, and capture-pane shows the screen.
// Also the same program headless, with keys from a pipe.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kDemo = std::string(ZYL_BINARY_DIR) + "/console_demo";

// Runs a shell command and returns what it wrote on standard output.
std::string run_output(const std::string& command, int* status = nullptr) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char chunk[4096];
  size_t count;
  while ((count = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, count);
  int result = pclose(pipe);
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

// Quotes a word for the shell.
std::string shell_quoted(const std::string& word) {
  std::string text = "'";
  for (char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return text + "'";
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::string repeat(const char* glyph, int n) {
  std::string text;
  for (int i = 0; i < n; i++) text += glyph;
  return text;
}

// A tmux server of its own with one detached session running console_demo;
// after the program ends the pane prints its exit status and stays open.
class TmuxDemo {
 public:
  TmuxDemo(int columns, int rows) {
    static int sessions = 0;
    socket_ = "/tmp/zyl-console-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
    std::string program = shell_quoted(kDemo) + "; echo \"exit status $?\"; exec cat";
    tmux("start-server \\; set -g escape-time 0 \\; new-session -d -x " + std::to_string(columns) +
         " -y " + std::to_string(rows) + " " + shell_quoted("sh -c " + shell_quoted(program)));
  }
  ~TmuxDemo() {
    tmux("kill-server");
    unlink(socket_.c_str());
  }

  std::string tmux(const std::string& arguments) {
    return run_output("tmux -u -S " + socket_ + " -f /dev/null " + arguments + " 2>/dev/null");
  }
  void send_keys(const std::string& keys) { tmux("send-keys -t 0 " + keys); }
  std::string capture(bool with_colours = false) {
    return tmux(std::string("capture-pane -p -t 0") + (with_colours ? " -e" : ""));
  }
  // Polls the pane until `ready` holds for its text; false after the deadline.
  bool wait_for(const std::function<bool(const std::string&)>& ready, std::string* screen) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    for (;;) {
      *screen = capture();
      if (ready(*screen)) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  bool wait_for_text(const std::string& text, std::string* screen) {
    return wait_for([&](const std::string& s) { return s.find(text) != std::string::npos; },
                    screen);
  }

 private:
  std::string socket_;
};

class ConsoleDemoTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "tmux is not installed";
  }
};

// The colours in effect where `text` starts in a capture with escape sequences.
struct Colours {
  int foreground = 39;  // SGR colour numbers; 39 and 49 are the defaults
  int background = 49;
  bool bold = false;
};

Colours colours_at(const std::string& capture, const std::string& text) {
  Colours colours;
  size_t end = capture.find(text);
  if (end == std::string::npos) return colours;
  for (size_t i = 0; i < end; i++) {
    if (capture[i] == '\n') colours = Colours();
    if (capture[i] != '\x1b' || i + 1 >= end || capture[i + 1] != '[') continue;
    size_t final = capture.find_first_not_of("0123456789;", i + 2);
    if (final == std::string::npos || capture[final] != 'm') continue;
    std::istringstream parameters(capture.substr(i + 2, final - i - 2));
    for (std::string item; std::getline(parameters, item, ';');) {
      int value = item.empty() ? 0 : std::stoi(item);
      if (value == 0) colours = Colours();
      if (value == 1) colours.bold = true;
      if (value == 22) colours.bold = false;
      if ((value >= 30 && value <= 39) || (value >= 90 && value <= 97)) colours.foreground = value;
      if ((value >= 40 && value <= 49) || (value >= 100 && value <= 107))
        colours.background = value;
    }
    i = final;
  }
  return colours;
}

// True when the pane shows the demo's whole double frame over 80 x 25.
bool frame_complete(const std::string& screen) {
  std::vector<std::string> rows = lines_of(screen);
  if (rows.size() < 25) return false;
  if (rows[0] != "╔" + repeat("═", 78) + "╗") return false;  // the top line not scrolled away
  for (int row = 1; row <= 23; row++) {
    if (rows[row].rfind("║", 0) != 0 || rows[row].size() < 6) return false;
    if (rows[row].substr(rows[row].size() - 3) != "║") return false;
  }
  return rows[24] == "╚" + repeat("═", 78) + "╝";  // the screen's last cell, written in place
}

// True when the pane shows the text and the whole frame.
std::function<bool(const std::string&)> frame_with(const std::vector<std::string>& texts) {
  return [texts](const std::string& screen) {
    for (const auto& text : texts)
      if (screen.find(text) == std::string::npos) return false;
    return frame_complete(screen);
  };
}

TEST_F(ConsoleDemoTerminal, FrameFieldColoursAndEditingKeys) {
  TmuxDemo demo(80, 25);
  std::string screen;
  ASSERT_TRUE(demo.wait_for(frame_with({"Answer: LPT1"}), &screen)) << screen;
  EXPECT_EQ(lines_of(screen)[3],
            "║         │                       Console demo                       │         ║");

  Colours field = colours_at(demo.capture(true), "LPT1    ");
  EXPECT_EQ(field.background, 44);                                                // blue
  EXPECT_TRUE(field.foreground == 97 || (field.bold && field.foreground == 37));  // bright white
  Colours prompt = colours_at(demo.capture(true), "Answer:");
  EXPECT_NE(prompt.background, 44);

  // Overtype, arrows, Home, End, Insert, Delete, both Backspaces, Enter.
  demo.send_keys("abc Left Left Home x End IC z Home DC Right BSpace Enter");
  EXPECT_TRUE(demo.wait_for(frame_with({"Answer: C1Z ", "Last answer: [C1Z]"}), &screen)) << screen;
  demo.send_keys("End a Left C-h Enter");
  EXPECT_TRUE(demo.wait_for(frame_with({"Answer: C1A ", "Last answer: [C1A]"}), &screen)) << screen;

  demo.send_keys("Escape");
  ASSERT_TRUE(demo.wait_for_text("exit status", &screen)) << screen;
  // The terminal is back to its normal screen with the final message on it.
  EXPECT_EQ(lines_of(screen)[0], "Program terminated by user") << screen;
  EXPECT_NE(screen.find("exit status 1"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("╔"), std::string::npos) << screen;
}

TEST_F(ConsoleDemoTerminal, CtrlCIsAKeyThatEndsTheProgram) {
  TmuxDemo demo(80, 25);
  std::string screen;
  ASSERT_TRUE(demo.wait_for_text("Answer: LPT1", &screen)) << screen;
  demo.send_keys("q C-c");
  ASSERT_TRUE(demo.wait_for_text("exit status", &screen)) << screen;
  EXPECT_EQ(lines_of(screen)[0], "Program terminated by user") << screen;
  EXPECT_NE(screen.find("exit status 1"), std::string::npos) << screen;
}

TEST_F(ConsoleDemoTerminal, TwentyFourRowsAreEnough) {
  TmuxDemo demo(80, 24);
  std::string screen;
  // The grid's row 24, the frame's bottom line here, is not shown.
  auto shown = [](const std::string& screen) {
    std::vector<std::string> rows = lines_of(screen);
    return rows.size() == 24 && rows[0] == "╔" + repeat("═", 78) + "╗" &&
           rows[23] == "║" + std::string(78, ' ') + "║" &&
           screen.find("Answer: LPT1") != std::string::npos;
  };
  EXPECT_TRUE(demo.wait_for(shown, &screen)) << screen;
  demo.send_keys("Escape");
  ASSERT_TRUE(demo.wait_for_text("exit status 1", &screen)) << screen;
}

TEST_F(ConsoleDemoTerminal, SeventyNineColumnsAreRefused) {
  TmuxDemo demo(79, 25);
  std::string screen;
  ASSERT_TRUE(demo.wait_for_text("exit status", &screen)) << screen;
  EXPECT_EQ(lines_of(screen)[0],
            "A terminal of at least 80 columns and 24 rows is needed; this one has 79 x 25.")
      << screen;
  EXPECT_NE(screen.find("exit status 1"), std::string::npos) << screen;
}

TEST(ConsoleDemoHeadless, KeysFromPipeAndScreensOnStandardOutput) {
  int status = 0;
  std::string transcript = run_output("printf 'abc\\r\\n9' | " + shell_quoted(kDemo), &status);
  EXPECT_EQ(status, 1);
  std::string frame_top = "╔" + repeat("═", 78) + "╗\n";
  // The demo's screen when the end of input ended it, then the final message.
  EXPECT_EQ(transcript.rfind(frame_top, 0), 0u) << transcript;
  EXPECT_NE(transcript.find("║   Answer: 9BC1"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("║   Last answer: [ABC1]"), std::string::npos) << transcript;
  std::string ending = "\n\nProgram terminated by user\n\n";
  ASSERT_GE(transcript.size(), ending.size());
  EXPECT_EQ(transcript.substr(transcript.size() - ending.size()), ending) << transcript;
}

}  // namespace
