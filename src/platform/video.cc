// The video and keyboard services over the chosen backend. Every backend draws
// into the memory grid; they differ in where keys come from and where the grid goes.
#include "platform/video.h"

#include "platform/headless_video.h"
#include "platform/memory_video.h"
#include "platform/signals.h"
#include "platform/terminal_video.h"

namespace {

VideoBackend backend = VideoBackend::NONE;

}  // namespace

void video_open() {
  if (backend != VideoBackend::NONE) return;
  signals_install();
  if (terminal_video_possible())
    terminal_video_start();
  else
    headless_video_start(0, 1);
}

void video_backend_set(VideoBackend chosen) {
  backend = chosen;
}
VideoBackend video_backend() {
  return backend;
}

VideoMode video_get_mode() {
  return {memory_video_mode(), memory_video_page()};
}

void video_set_mode(uint8_t mode) {
  memory_video_set_mode(mode);
}

// The grid has one page; every page's cursor is the grid's.
void video_set_cursor(uint8_t, uint8_t row, uint8_t column) {
  memory_video_set_cursor(row, column);
}

void video_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                     uint8_t right) {
  bool whole_screen_blanked =
      lines == 0 && top == 0 && left == 0 && bottom >= VIDEO_ROWS - 1 && right >= VIDEO_COLUMNS - 1;
  if (whole_screen_blanked && backend == VideoBackend::HEADLESS) headless_video_append_screen();
  memory_video_scroll_up(lines, attribute, top, left, bottom, right);
}

void video_write_char(uint8_t, uint8_t byte, uint8_t attribute, uint16_t count) {
  memory_video_write_char(byte, attribute, count);
}

void video_bell() {
  if (backend == VideoBackend::TERMINAL)
    terminal_video_bell();
  else if (backend == VideoBackend::MEMORY)
    memory_video_ring_bell();
}

uint16_t video_wait_key() {
  switch (backend) {
    case VideoBackend::TERMINAL:
      return terminal_video_wait_key();
    case VideoBackend::HEADLESS:
      return headless_video_read_key();
    default:
      return memory_video_pop_key();
  }
}

void video_present() {
  if (backend == VideoBackend::TERMINAL) terminal_video_present();
}
