// Arbitrary bytes as a notes file: read_notes_block for every block the file
// touches and one beyond, each walked to its end with every line's bytes read.
#include "datafiles/notes_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  fuzz_write_file("1990.APN", data, size);
  unsigned blocks = static_cast<unsigned>(size / NOTES_BLOCK_SIZE) + 1;
  volatile unsigned sum = 0;
  for (unsigned block = 1; block <= blocks && block <= 65535; block++) {
    read_notes_block(static_cast<uint16_t>(block), 1990);
    NotesWalk walk = notes_walk_start();
    const char* line;
    int length;
    while (notes_walk_next(&walk, &line, &length)) {
      if (length < 1 || length > NOTES_LINE_MAX) __builtin_trap();
      for (int i = 0; i < length; i++) sum = sum + static_cast<unsigned char>(line[i]);
    }
  }
  return 0;
}
