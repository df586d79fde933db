// Key reading over the keyboard service; a signal noted during the wait ends the program.
#include "console/keyboard.h"

#include "console/ending.h"
#include "platform/video.h"

uint16_t read_key() {
  for (;;) {
    check_interrupt();
    uint16_t key = video_wait_key();
    if (key != VIDEO_NO_KEY) return key;
  }
}

int get_key() {
  for (;;) {
    int character = read_key() & 0xFF;
    if (character != 0) return character;
  }
}
