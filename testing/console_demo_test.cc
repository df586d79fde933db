// The console on a real terminal: console_demo runs in a detached tmux of a
// given size, keys are typed with send-keys, and capture-pane shows the screen.
// Also the same program headless, with keys on standard input.
#include <termios.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testing/data_dir.h"
#include "testing/program_run.h"
#include "testing/tmux_session.h"

namespace {

const std::string kDemo = std::string(ZYL_BINARY_DIR) + "/console_demo";
const std::string kNonBlockingStdin = std::string(ZYL_BINARY_DIR) + "/nonblocking_stdin";

// `glyph` n times.
std::string repeat(const char* glyph, int n) {
  std::string text;
  for (int i = 0; i < n; i++) text += glyph;
  return text;
}

// console_demo in a detached tmux of the given size.
class TmuxDemo : public TmuxSession {
 public:
  TmuxDemo(int columns, int rows) : TmuxSession({kDemo}, size(columns, rows)) {}

 private:
  static TmuxOptions size(int columns, int rows) {
    TmuxOptions options;
    options.columns = columns;
    options.rows = rows;
    return options;
  }
};

class ConsoleDemoTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }
};

// True when the pane shows the text and the demo's whole double frame over 80 x 25.
std::function<bool(const std::string&)> frame_with(const std::vector<std::string>& texts) {
  return [texts](const std::string& screen) {
    for (const auto& text : texts)
      if (screen.find(text) == std::string::npos) return false;
    return double_frame_shown(screen, 0, 25);
  };
}

TEST_F(ConsoleDemoTerminal, FrameFieldColoursAndEditingKeys) {
  TmuxDemo demo(80, 25);
  std::string screen;
  ASSERT_TRUE(demo.wait_for(frame_with({"Answer: LPT1"}), &screen)) << screen;
  EXPECT_EQ(screen_lines(screen)[3],
            "║         │                       Console demo                       │         ║");

  Colours field = colours_at(demo.capture(true), "LPT1    ");
  EXPECT_EQ(field.background, 44);  // blue
  EXPECT_TRUE(bright_white(field));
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
  EXPECT_EQ(screen_lines(screen)[0], "Program terminated by user") << screen;
  EXPECT_NE(screen.find("exit status 1"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("╔"), std::string::npos) << screen;
}

// Alt with a letter comes as Esc and the letter, and keys the program does not
// know come as escape sequences: none of them ends the program or is typed.
// The keys: Alt+x, Ctrl-Left (which curses knows), Alt+Shift+q, a sequence that
// curses does not know either (Esc [1;9D), then a, Right, Alt+1 and b.
const char kAltAndUnknownKeys[] = "M-x C-Left M-Q";
const char kUnknownSequence[] = "-H 1b 5b 31 3b 39 44";
const char kTypedAfterThem[] = "a Right M-1 b Enter";

TEST_F(ConsoleDemoTerminal, AltKeysAndUnknownSequencesAreIgnored) {
  TmuxDemo demo(80, 25);
  std::string screen;
  ASSERT_TRUE(demo.wait_for(frame_with({"Answer: LPT1"}), &screen)) << screen;
  demo.send_keys(kAltAndUnknownKeys);
  demo.send_keys(kUnknownSequence);
  demo.send_keys(kTypedAfterThem);
  EXPECT_TRUE(demo.wait_for(frame_with({"Answer: APB1 ", "Last answer: [APB1]"}), &screen))
      << screen;
  // Esc alone still ends the program.
  demo.send_keys("Escape");
  ASSERT_TRUE(demo.wait_for_text("exit status", &screen)) << screen;
  EXPECT_EQ(screen_lines(screen)[0], "Program terminated by user") << screen;
}

// The same keys in headless mode with the terminal as standard input and the
// transcript going to a file.
TEST_F(ConsoleDemoTerminal, HeadlessOnATerminalDecodesKeysAsTheTerminalDoes) {
  DataDir dir;
  std::string transcript = dir.path() + "/transcript.txt";
  TmuxSession demo({"sh", "-c", kDemo + " >" + transcript});
  std::string screen;
  // The demo awaits a key with the terminal's interrupt key off.
  ASSERT_TRUE(demo.wait_for_terminal([](const termios& settings) {
    return (settings.c_lflag & (ICANON | ISIG)) == 0;
  })) << demo.capture();
  demo.send_keys(kAltAndUnknownKeys);
  demo.send_keys(kUnknownSequence);
  demo.send_keys(kTypedAfterThem);
  demo.send_keys("Escape");
  ASSERT_TRUE(demo.wait_for_text("exit status", &screen)) << screen;
  EXPECT_NE(screen.find("exit status 1"), std::string::npos) << screen;
  std::string text = dir.read("transcript.txt");
  EXPECT_NE(text.find("║   Last answer: [APB1]"), std::string::npos) << text;
  std::string ending = "\n\nProgram terminated by user\n\n";
  ASSERT_GE(text.size(), ending.size()) << text;
  EXPECT_EQ(text.substr(text.size() - ending.size()), ending) << text;
}

// The keys as the program reads them, on terminal types with and without the
// keypad's Enter: arrows, Enter (the keypad's from curses), F-keys, and typed
// characters beyond ASCII (é and ß have code page 437 bytes, 日 has none and
// is dropped). A keypad Enter the terminal type does not describe is an
// unknown sequence, dropped whole. Headless on a terminal the sequences are
// decoded by the program itself (the keypad's Enter included), and other bytes
// are keys as they come.
TEST_F(ConsoleDemoTerminal, KeysArriveAsThePcKeys) {
  struct {
    const char* term;
    bool headless;
    const char* typed;  // UTF-8, as hex for send-keys
    const char* expected;
  } cases[] = {{"xterm-256color", false, "c3 a9 e6 97 a5 c3 9f c3 a9",  // é 日 ß é
                "Keys: 4800 5000 1C0D 1C0D 3B00 3F00 4400 0082 00E1 0082"},
               {"screen", false, "c3 a9 e6 97 a5 c3 9f c3 a9",
                "Keys: 4800 5000 1C0D 3B00 3F00 4400 0082 00E1 0082"},
               {"screen", true, "c3 a9 e6 97 a5",  // é 日
                "Keys: 4800 5000 1C0D 1C0D 3B00 3F00 4400 00C3 00A9 00E6 0097 00A5"}};
  for (const auto& c : cases) {
    DataDir dir;
    TmuxOptions options;
    options.environment = {std::string("TERM=") + c.term};
    std::vector<std::string> command = {kDemo, "keys"};
    if (c.headless) command = {"sh", "-c", kDemo + " keys >" + dir.path() + "/transcript.txt"};
    TmuxSession demo(command, options);
    std::string screen;
    if (c.headless) {
      ASSERT_TRUE(demo.wait_for_terminal([](const termios& settings) {
        return (settings.c_lflag & (ICANON | ISIG)) == 0;
      })) << demo.capture();
    } else {
      ASSERT_TRUE(demo.wait_for_text("Keys:", &screen)) << c.term << "\n" << screen;
    }
    demo.send_keys("Up Down KPEnter Enter F1 F5 F10");
    demo.send_keys(std::string("-H ") + c.typed);
    if (!c.headless) {
      EXPECT_TRUE(demo.wait_for_text(c.expected, &screen)) << c.term << "\n" << screen;
    }
    demo.send_keys("Escape");
    ASSERT_TRUE(demo.wait_for_text("exit status", &screen)) << c.term << "\n" << screen;
    if (c.headless) {
      std::string text = dir.read("transcript.txt");
      EXPECT_NE(text.find(c.expected), std::string::npos) << text;
      EXPECT_NE(text.find("\n\nProgram terminated by user\n\n"), std::string::npos) << text;
    } else {
      EXPECT_EQ(screen_lines(screen)[0], "Program terminated by user") << c.term << "\n" << screen;
    }
  }
}

// The field's bright white on blue: colour 97 where the terminal type has 16
// colours, bold colour 37 where it has 8, bold reverse video where it has none.
TEST_F(ConsoleDemoTerminal, BrightForegroundFollowsTheTerminalsColours) {
  struct {
    const char* term;
    int foreground;
    int background;
    bool bold;
    bool reverse;
  } cases[] = {{"xterm-256color", 97, 44, false, false},
               {"screen-256color", 97, 44, false, false},
               {"screen", 37, 44, true, false},
               {"xterm-mono", 39, 49, true, true}};
  for (const auto& c : cases) {
    TmuxOptions options;
    options.environment = {std::string("TERM=") + c.term};
    TmuxSession demo({kDemo}, options);
    std::string screen;
    ASSERT_TRUE(demo.wait_for(frame_with({"Answer: LPT1"}), &screen)) << c.term << "\n" << screen;
    std::string capture = demo.capture(true);
    Colours field = colours_at(capture, "LPT1");
    EXPECT_EQ(field.foreground, c.foreground) << c.term << "\n" << capture;
    EXPECT_EQ(field.background, c.background) << c.term << "\n" << capture;
    EXPECT_EQ(field.bold, c.bold) << c.term << "\n" << capture;
    EXPECT_EQ(field.reverse, c.reverse) << c.term << "\n" << capture;
    demo.send_keys("Escape");
    ASSERT_TRUE(demo.wait_for_text("exit status", &screen)) << c.term << "\n" << screen;
  }
}

TEST_F(ConsoleDemoTerminal, CtrlCIsAKeyThatEndsTheProgram) {
  TmuxDemo demo(80, 25);
  std::string screen;
  ASSERT_TRUE(demo.wait_for_text("Answer: LPT1", &screen)) << screen;
  demo.send_keys("q C-c");
  ASSERT_TRUE(demo.wait_for_text("exit status", &screen)) << screen;
  EXPECT_EQ(screen_lines(screen)[0], "Program terminated by user") << screen;
  EXPECT_NE(screen.find("exit status 1"), std::string::npos) << screen;
}

TEST_F(ConsoleDemoTerminal, TerminalLeftNonBlockingWaitsForKeysAndIsGivenBack) {
  // An earlier program left the terminal non-blocking: keys are still waited for.
  TmuxSession demo({kNonBlockingStdin, kDemo});
  std::string screen;
  ASSERT_TRUE(demo.wait_for_text("Answer: LPT1", &screen)) << screen;
  demo.send_keys("x Enter");
  ASSERT_TRUE(demo.wait_for_text("Last answer: [XPT1]", &screen)) << screen;
  demo.send_keys("Escape");
  ASSERT_TRUE(demo.wait_for_text("exit status", &screen)) << screen;
  std::vector<std::string> rows = screen_lines(screen);
  ASSERT_GE(rows.size(), 3u) << screen;
  EXPECT_EQ(rows[0], "Program terminated by user") << screen;
  EXPECT_EQ(rows[1], "standard input non-blocking again") << screen;
  EXPECT_EQ(rows[2], "exit status 1") << screen;
}

TEST_F(ConsoleDemoTerminal, TwentyFourRowsAreEnough) {
  TmuxDemo demo(80, 24);
  std::string screen;
  // The grid's row 24, the frame's bottom line here, is not shown.
  auto shown = [](const std::string& screen) {
    std::vector<std::string> rows = screen_lines(screen);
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
  EXPECT_EQ(screen_lines(screen)[0],
            "A terminal of at least 80 columns and 24 rows is needed; this one has 79 x 25.")
      << screen;
  EXPECT_NE(screen.find("exit status 1"), std::string::npos) << screen;
}

TEST_F(ConsoleDemoTerminal, TerminalThatCannotPositionTheCursorIsRefused) {
  TmuxOptions options;
  options.environment = {"TERM=dumb"};
  TmuxSession demo({kDemo}, options);
  std::string screen;
  ASSERT_TRUE(demo.wait_for_text("exit status", &screen)) << screen;
  EXPECT_EQ(screen_lines(screen)[0], "This terminal type cannot position the cursor (TERM=dumb).")
      << screen;
  EXPECT_NE(screen.find("exit status 1"), std::string::npos) << screen;
}

const char kEnlargeNotice[] = "Please enlarge the terminal to at least 80 x 24";

// Shrunk below 80 x 24, the terminal shows a notice and keys are dropped;
// large enough again, the whole screen is drawn again and keys are typed.
TEST_F(ConsoleDemoTerminal, TooSmallATerminalShowsANoticeUntilItIsEnlarged) {
  TmuxDemo demo(80, 25);
  std::string screen;
  ASSERT_TRUE(demo.wait_for(frame_with({"Answer: LPT1"}), &screen)) << screen;
  demo.resize(79, 25);
  ASSERT_TRUE(demo.wait_for_text(kEnlargeNotice, &screen)) << screen;
  // The notice alone, on the first line.
  std::vector<std::string> rows = screen_lines(screen);
  EXPECT_EQ(rows[0], std::string(kEnlargeNotice) + " (now 79 x 25).") << screen;
  for (size_t row = 1; row < rows.size(); row++) EXPECT_EQ(rows[row], "") << row << "\n" << screen;
  demo.send_keys("x y z BSpace");
  ASSERT_TRUE(demo.wait_for_input_taken()) << demo.capture();
  demo.resize(60, 30);
  ASSERT_TRUE(demo.wait_for_text(kEnlargeNotice, &screen)) << screen;
  demo.resize(80, 24);
  ASSERT_TRUE(demo.wait_for(
      [](const std::string& screen) {
        return screen.find("Answer: LPT1") != std::string::npos &&
               screen.find(kEnlargeNotice) == std::string::npos &&
               screen_lines(screen)[0] == "╔" + repeat("═", 78) + "╗";
      },
      &screen))
      << screen;
  demo.send_keys("a Enter");
  EXPECT_TRUE(demo.wait_for_text("Last answer: [APT1]", &screen)) << screen;
  demo.send_keys("Escape");
  ASSERT_TRUE(demo.wait_for_text("exit status 1", &screen)) << screen;
}

// Esc and Ctrl-C act as usual while the notice shows.
TEST_F(ConsoleDemoTerminal, EscAndCtrlCEndTheProgramWhileTheTerminalIsTooSmall) {
  for (const char* key : {"Escape", "C-c"}) {
    TmuxDemo demo(80, 25);
    std::string screen;
    ASSERT_TRUE(demo.wait_for(frame_with({"Answer: LPT1"}), &screen)) << screen;
    demo.resize(80, 20);
    ASSERT_TRUE(demo.wait_for_text(kEnlargeNotice, &screen)) << screen;
    demo.send_keys(key);
    ASSERT_TRUE(demo.wait_for_text("exit status", &screen)) << key << "\n" << screen;
    EXPECT_EQ(screen_lines(screen)[0], "Program terminated by user") << key << "\n" << screen;
    EXPECT_NE(screen.find("exit status 1"), std::string::npos) << key << "\n" << screen;
  }
}

TEST(ConsoleDemoHeadless, KeysFromPipeAndScreensOnStandardOutput) {
  ProgramOptions options;
  options.input = "abc\r\n9";
  ProgramResult run = run_program(kDemo, {}, options);
  EXPECT_EQ(run.status, 1);
  const std::string& transcript = run.output;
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
