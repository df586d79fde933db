// A program on a real terminal in tests: a detached tmux session of a given
// size on a server of its own, keys typed with send-keys, the screen read back
// with capture-pane (with or without its colours).
#pragma once

#include <termios.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/signals.h"

struct TmuxOptions {
  int columns = 80;
  int rows = 25;
  std::string folder;                    // the program's current folder ("" keeps the test's)
  std::vector<std::string> environment;  // NAME=VALUE settings added to the test's own (and
                                         // to print_isolation())
};

// A tmux server on its own socket with one session running a program. When the
// program ends the pane shows "exit status N" and stays open, so its last
// screen and status can still be captured.
class TmuxSession {
 public:
  // Starts the server with escape-time 0 and no configuration file, and the
  // session running `command` (the program and its words).
  explicit TmuxSession(const std::vector<std::string>& command, const TmuxOptions& options = {});
  // Kills the server and removes its socket.
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // True when a tmux command can be run.
  static bool available();

  // Types keys in tmux's send-keys words ("abc Left Enter", "C-c", "Escape").
  void send_keys(const std::string& keys);
  // Sends the signal that `kind` notes (SIGINT, SIGTERM or SIGHUP) to the
  // program, the child of the pane's shell.
  void signal_program(PendingSignal kind);
  // The pane's text, one line per row; with_colours adds the SGR sequences (-e).
  std::string capture(bool with_colours = false);
  // Captures until `ready` holds for the capture; false when the deadline
  // passes first. *screen is the last capture either way.
  bool wait_for(const std::function<bool(const std::string&)>& ready, std::string* screen,
                bool with_colours = false);
  // Captures until the pane shows `text`.
  bool wait_for_text(const std::string& text, std::string* screen);
  // Makes the session's window `columns` x `rows`, as a user resizing it would.
  void resize(int columns, int rows);
  // Waits until the program has read every key typed so far (the pane's
  // terminal holds no input); false when the deadline passes first.
  bool wait_for_input_taken();
  // Reads the settings of the pane's terminal until `ready` holds for them
  // (a program waits for a key, say); false when the deadline passes first.
  bool wait_for_terminal(const std::function<bool(const termios&)>& ready);

 private:
  // Runs tmux with `arguments` on this session's server; gives its standard output.
  std::string tmux(const std::string& arguments);
  // Polls the pane's terminal (opened without becoming its reader) until
  // `ready` holds for its descriptor; false when the deadline passes first.
  bool wait_for_pane_terminal(const std::function<bool(int)>& ready);

  std::string socket_;
};

// The rows of a capture.
std::vector<std::string> screen_lines(const std::string& screen);

// True when rows `top` to `top + height - 1` of an 80-column capture show a
// whole double-line frame: the top line not scrolled away, both sides, and the
// bottom line with its corner.
bool double_frame_shown(const std::string& screen, int top, int height);

// The colours of a capture with SGR sequences: SGR numbers, 39 and 49 being the defaults.
struct Colours {
  int foreground = 39;
  int background = 49;
  bool bold = false;
  bool reverse = false;
};

// The colours in effect where `text` starts in a capture with colours.
Colours colours_at(const std::string& capture, const std::string& text);
// The colours of the character shown right after `text` in a capture with colours.
Colours colours_after(const std::string& capture, const std::string& text);
// True for bright white: colour 97, or bold colour 37 on an 8-colour terminal.
bool bright_white(const Colours& colours);
