// Command-line words on Windows: the wide command line split as the C runtime
// splits it (CommandLineToArgvW), each word as UTF-8, as Linux has them.
#include <windows.h>

#include <shellapi.h>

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
    int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    words[i] = new char[size > 0 ? size : 1];
    words[i][0] = '\0';
    utf8_from_wide(wide[i], words[i], static_cast<size_t>(size));
  }
  words[wide_count] = nullptr;
  LocalFree(wide);
  *count = wide_count;
  return words;
}
