// Exit hooks and the final exit, with a seam for tests and fuzz targets.
#include "platform/process_end.h"

#include <cstdlib>

namespace {

constexpr int MAX_EXIT_HOOKS = 16;
ExitHook exit_hooks[MAX_EXIT_HOOKS];
int exit_hook_count = 0;
bool ending = false;
void (*end_seam)(int status) = nullptr;

[[noreturn]] void final_exit(int status) {
  if (end_seam) {
    // Cleared first because the seam leaves by a throw or longjmp; left set, the next process_end
    // would skip the hooks.
    ending = false;
    end_seam(status);
  }
  std::exit(status);
}

}  // namespace

void exit_hook_register(ExitHook hook) {
  // A repeat keeps its first place: registering A, B, A runs B, then A.
  for (int i = 0; i < exit_hook_count; i++)
    if (exit_hooks[i] == hook) return;
  if (exit_hook_count < MAX_EXIT_HOOKS) exit_hooks[exit_hook_count++] = hook;
}

bool process_ending() {
  return ending;
}

void process_end(int status) {
  if (ending) final_exit(status);
  // Set before the loop, so a hook calling process_end exits above instead of starting the hooks
  // over.
  ending = true;
  for (int i = exit_hook_count - 1; i >= 0; i--) exit_hooks[i]();
  final_exit(status);
}

void process_end_seam_set(void (*seam)(int status)) {
  end_seam = seam;
}
