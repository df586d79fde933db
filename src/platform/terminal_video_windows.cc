// The console backend on Windows: the memory grid written to a screen buffer
// of its own with WriteConsoleOutputW, keys from ReadConsoleInputW as PC key
// codes. The user's screen buffer is left as it was and shown again at the end.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/console_keys_windows.h"
#include "platform/cp437.h"
#include "platform/memory_video.h"
#include "platform/pc_keys.h"
#include "platform/process_end.h"
#include "platform/signals.h"
#include "platform/signals_windows.h"
#include "platform/terminal_video.h"
#include "platform/video.h"

namespace {

constexpr int MIN_COLUMNS = 80;
constexpr int MIN_ROWS = 24;  // the grid's row 24, which no screen writes, may be missing

HANDLE input = INVALID_HANDLE_VALUE;
HANDLE user_screen = INVALID_HANDLE_VALUE;  // the buffer that was active at the start
HANDLE screen = INVALID_HANDLE_VALUE;       // the program's own buffer
DWORD saved_input_mode = 0;
int shown_rows = VIDEO_ROWS;
CHAR_INFO shown[VIDEO_ROWS * VIDEO_COLUMNS];  // what the console shows
bool shown_valid = false;
uint16_t repeated_key = VIDEO_NO_KEY;  // a held key's further presses
int repeats_left = 0;

// Writes text to a handle, ignoring failures (nothing is left to report them to).
void write_all(HANDLE handle, const char* text, DWORD length) {
  DWORD written = 0;
  while (length > 0 && WriteFile(handle, text, length, &written, nullptr) && written > 0) {
    text += written;
    length -= written;
  }
}

// The input mode while a key is awaited (Ctrl-C is a key) or not (Ctrl-C is a signal).
void set_interrupt_key(bool on) {
  SetConsoleMode(input, on ? ENABLE_PROCESSED_INPUT : 0);
}

// Exit hook: shows the last screen, gives the user's buffer and input mode
// back and prints the last screen's first line again there.
void terminal_video_end() {
  if (screen == INVALID_HANDLE_VALUE || video_backend() != VideoBackend::TERMINAL) return;
  terminal_video_present();
  SetConsoleActiveScreenBuffer(user_screen);
  CloseHandle(screen);
  screen = INVALID_HANDLE_VALUE;
  SetConsoleMode(input, saved_input_mode);
  char line[VIDEO_COLUMNS * 3 + 2];
  size_t length = memory_video_row_text(0, line);
  if (length > 0) {
    line[length++] = '\n';
    wchar_t wide[VIDEO_COLUMNS + 2];
    int count =
        MultiByteToWideChar(CP_UTF8, 0, line, static_cast<int>(length), wide, VIDEO_COLUMNS + 2);
    DWORD written = 0;
    WriteConsoleW(user_screen, wide, static_cast<DWORD>(count), &written, nullptr);
  }
}

// Ends the program before the console was taken over.
[[noreturn]] void refuse_console(const char* message) {
  write_all(GetStdHandle(STD_ERROR_HANDLE), message, static_cast<DWORD>(strlen(message)));
  process_end(1);
}

}  // namespace

bool terminal_video_possible() {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) &&
         GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode);
}

void terminal_video_start() {
  input = GetStdHandle(STD_INPUT_HANDLE);
  user_screen = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(user_screen, &info) || !GetConsoleMode(input, &saved_input_mode))
    refuse_console("This console cannot be used.\n");
  int columns = info.srWindow.Right - info.srWindow.Left + 1;
  int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  if (columns < MIN_COLUMNS || rows < MIN_ROWS) {
    char message[160];
    snprintf(message, sizeof message,
             "A terminal of at least %d columns and %d rows is needed; this one has %d x %d.\n",
             MIN_COLUMNS, MIN_ROWS, columns, rows);
    refuse_console(message);
  }
  // A buffer the size of the window, so that nothing scrolls.
  screen =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (screen == INVALID_HANDLE_VALUE) refuse_console("This console cannot be used.\n");
  SetConsoleScreenBufferSize(screen, {static_cast<SHORT>(columns), static_cast<SHORT>(rows)});
  SetConsoleActiveScreenBuffer(screen);
  shown_rows = rows < VIDEO_ROWS ? rows : VIDEO_ROWS;
  shown_valid = false;
  repeats_left = 0;
  set_interrupt_key(true);
  video_backend_set(VideoBackend::TERMINAL);
  exit_hook_register(terminal_video_end);
}

void terminal_video_present() {
  static CHAR_INFO cells[VIDEO_ROWS * VIDEO_COLUMNS];
  for (int row = 0; row < shown_rows; row++) {
    for (int column = 0; column < VIDEO_COLUMNS; column++) {
      VideoCell cell = memory_video_cell(row, column);
      CHAR_INFO& shown_cell = cells[row * VIDEO_COLUMNS + column];
      shown_cell.Char.UnicodeChar = static_cast<WCHAR>(cp437_to_unicode(cell.byte));
      // The PC's colours are the console's; its blink bit is ignored.
      shown_cell.Attributes = cell.attribute & 0x7F;
    }
  }
  size_t size = sizeof(CHAR_INFO) * VIDEO_COLUMNS * shown_rows;
  if (!shown_valid || memcmp(cells, shown, size) != 0) {
    SMALL_RECT region = {0, 0, VIDEO_COLUMNS - 1, static_cast<SHORT>(shown_rows - 1)};
    WriteConsoleOutputW(screen, cells, {VIDEO_COLUMNS, static_cast<SHORT>(shown_rows)}, {0, 0},
                        &region);
    memcpy(shown, cells, size);
    shown_valid = true;
  }
  int row = memory_video_cursor_row();
  int column = memory_video_cursor_column();
  if (row < shown_rows && column < VIDEO_COLUMNS)
    SetConsoleCursorPosition(screen, {static_cast<SHORT>(column), static_cast<SHORT>(row)});
}

void terminal_video_bell() {
  DWORD written = 0;
  WriteConsoleW(screen, L"\a", 1, &written, nullptr);
}

uint16_t terminal_video_wait_key() {
  terminal_video_present();
  if (repeats_left > 0) {
    repeats_left--;
    return repeated_key;
  }
  set_interrupt_key(false);
  HANDLE waits[2] = {input, signal_wake_event()};
  uint16_t key = VIDEO_NO_KEY;
  while (key == VIDEO_NO_KEY && signal_pending() == PendingSignal::NONE) {
    DWORD woken = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (woken == WAIT_OBJECT_0 + 1) continue;  // a signal: the loop's test sees it
    if (woken != WAIT_OBJECT_0) {
      key = PC_KEY_ESC;
      break;
    }
    INPUT_RECORD record;
    DWORD count = 0;
    if (!ReadConsoleInputW(input, &record, 1, &count)) {
      key = PC_KEY_ESC;  // the console is gone, which ends input as Esc does
      break;
    }
    if (count == 0 || record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
    key = console_key(record.Event.KeyEvent);
    if (key != VIDEO_NO_KEY && record.Event.KeyEvent.wRepeatCount > 1) {
      repeated_key = key;
      repeats_left = record.Event.KeyEvent.wRepeatCount - 1;
    }
  }
  set_interrupt_key(true);
  return key;
}
