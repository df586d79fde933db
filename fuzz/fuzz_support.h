// Shared by the fuzz targets: a private working folder for the input file, the
// memory screen, and the program's ending turned into an exception so that a
// run goes on after an error message (the exit hooks have closed the files by then).
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/screen.h"
#include "platform/memory_video.h"
#include "platform/process_end.h"

struct FuzzEnded {};

// The final exit of the fuzz build: back to fuzz_run.
[[noreturn]] inline void fuzz_end_seam(int) {
  throw FuzzEnded{};
}

// libFuzzer's start-up hook, before it reads its arguments: the corpus folders
// and path options become absolute, since fuzz_setup leaves the folder they
// are relative to before libFuzzer reads or adds to them.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<std::string> words(static_cast<size_t>(*argc));
  for (int i = 1; i < *argc; i++) {
    std::string word = (*argv)[i];
    size_t value = 0;
    for (const char* option : {"-artifact_prefix=", "-exact_artifact_path=", "-dict="})
      if (word.rfind(option, 0) == 0) value = strlen(option);
    if (word.empty() || (word[0] == '-' && value == 0) || value == word.size()) continue;
    words[i] = word.substr(0, value) + std::filesystem::absolute(word.substr(value)).string();
    (*argv)[i] = words[i].data();
  }
  return 0;
}

// Once per process: enters a fresh temporary folder, removed again at exit,
// and replaces the final exit by the exception.
inline void fuzz_setup() {
  static bool done = false;
  if (done) return;
  done = true;
  static char folder[] = "/tmp/zyl-fuzz-XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) abort();
  atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
  process_end_seam_set(fuzz_end_seam);
}

// Stores the input as the named file of the working folder.
inline void fuzz_write_file(const char* name, const uint8_t* data, size_t size) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Runs body on a fresh memory screen; an ending of the program ends only the body.
template <typename Body>
void fuzz_run(Body body) {
  memory_video_reset();
  screen_state_reset();
  try {
    body();
  } catch (const FuzzEnded&) {
  }
}
