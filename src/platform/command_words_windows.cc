// Command-line words on Windows: the wide command line split as the C runtime
// splits it (CommandLineToArgvW), each word turned into code page 437; a
// character the code page lacks becomes '?', as in the system's own ANSI words.
#include <windows.h>

#include <shellapi.h>

#include <cwchar>

#include "platform/command_words.h"
#include "platform/wide_text_windows.h"

char** command_words(int argc, char** argv, int* count) {
  int wide_count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &wide_count);
  if (wide == nullptr) {
    *count = argc;
    return argv;
  }
  // Made once at start-up, for the whole run.
  char** words = new char*[wide_count + 1];
  for (int i = 0; i < wide_count; i++) {
    size_t size = wcslen(wide[i]) + 1;
    words[i] = new char[size];
    cp437_from_wide(wide[i], words[i], size);
  }
  words[wide_count] = nullptr;
  LocalFree(wide);
  *count = wide_count;
  return words;
}
