// The video and keyboard services of the machine, as the PC BIOS offers them,
// over one backend: the memory grid (tests, headless runs) or the terminal.
#pragma once

#include <cstdint>

constexpr int VIDEO_COLUMNS = 80;
constexpr int VIDEO_ROWS = 25;

// A key read as interrupted by a signal (or a terminal event that is no key).
constexpr uint16_t VIDEO_NO_KEY = 0;

struct VideoMode {
  uint8_t mode;  // 2, 3 and 7 are the 80-column text modes
  uint8_t page;  // the active display page
};

enum class VideoBackend : uint8_t { NONE, MEMORY, HEADLESS, TERMINAL };

// Chooses the backend once per process: the terminal when standard input and
// standard output are both terminals, headless otherwise. A backend already
// chosen (a test's memory_video_reset) is kept. Installs the signal handlers
// before the terminal is taken over.
void video_open();

// Makes `backend` the one the services use; called by the backends' start or reset.
void video_backend_set(VideoBackend backend);
// The backend in use, NONE before the first choice.
VideoBackend video_backend();

// The current mode and active page.
VideoMode video_get_mode();
// Sets the mode, clears the screen and makes page 0 active.
void video_set_mode(uint8_t mode);
// Moves the cursor of the page to a screen position.
void video_set_cursor(uint8_t page, uint8_t row, uint8_t column);
// Scrolls the rectangle (top, left) to (bottom, right) up by `lines`, filling
// with blanks in `attribute`; 0 lines, or as many as the rectangle has, blank it.
void video_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                     uint8_t right);
// Writes `count` copies of the byte and attribute from the cursor on; the cursor stays.
void video_write_char(uint8_t page, uint8_t byte, uint8_t attribute, uint16_t count);
// Sounds the bell: the terminal beeps, the test grid counts it, headless runs write nothing.
void video_bell();
// Waits for a key, (scan code << 8) | character code; VIDEO_NO_KEY when a
// signal interrupted the wait. The screen is brought up to date first.
uint16_t video_wait_key();
// Brings the terminal up to date with the screen.
void video_present();
