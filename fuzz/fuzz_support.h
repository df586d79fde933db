// Shared by the fuzz targets: a private working folder for the input file, the
// memory screen, and the program's ending turned into an exception so that a
// run goes on after an error message (the exit hooks have closed the files by then).
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "console/screen.h"
#include "platform/memory_video.h"
#include "platform/process_end.h"

struct FuzzEnded {};

// The final exit of the fuzz build: back to fuzz_run.
[[noreturn]] inline void fuzz_end_seam(int) {
  throw FuzzEnded{};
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
