// Lets a test observe the program's ending: while an EndingCatcher lives, the
// final exit throws ProgramEnded (after the exit hooks ran) instead of exiting.
#pragma once

#include <functional>
#include <string>

struct ProgramEnded {
  int status;
};

class EndingCatcher {
 public:
  EndingCatcher();
  ~EndingCatcher();
  EndingCatcher(const EndingCatcher&) = delete;
  EndingCatcher& operator=(const EndingCatcher&) = delete;
};

struct Ending {
  bool ended;           // false when the body returned
  int status;           // the exit status
  std::string message;  // the first row of the memory screen
  std::string screen;   // the whole memory screen as text
};

// Runs `body` under an EndingCatcher and tells how it ended.
Ending run_until_ending(const std::function<void()>& body);
