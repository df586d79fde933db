// Command-line words on Linux: they arrive as UTF-8 (or as whatever bytes the
// caller gave, which a device word names byte for byte).
#include "platform/command_words.h"

char** command_words(int argc, char** argv, int* count) {
  *count = argc;
  return argv;
}
