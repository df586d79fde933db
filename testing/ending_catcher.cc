// The test seam of the process ending, turned into an exception.
#include "testing/ending_catcher.h"

#include "platform/process_end.h"
#include "testing/test_console.h"

namespace {

// Throwing keeps the [[noreturn]] promise, because control never comes back to the caller.
[[noreturn]] void throw_ending(int status) {
  throw ProgramEnded{status};
}

}  // namespace

EndingCatcher::EndingCatcher() {
  process_end_seam_set(throw_ending);
}
EndingCatcher::~EndingCatcher() {
  process_end_seam_set(nullptr);
}

Ending run_until_ending(const std::function<void()>& body) {
  EndingCatcher catcher;
  try {
    body();
  } catch (const ProgramEnded& ended) {
    // The screen is read here, before anything can redraw it. Exceptions of other types pass
    // through, and the catcher's destructor still clears the seam.
    return {true, ended.status, screen_row(0), screen_snapshot()};
  }
  return {false, 0, screen_row(0), screen_snapshot()};
}
