// Headless runs on Windows: keys from the bytes of an input, screens appended
// as text to an output. A console input is read raw (no line editing, no
// echo); a console output is given the text as wide characters.
#include <io.h>
#include <windows.h>

#include "platform/headless_video.h"
#include "platform/memory_video.h"
#include "platform/pc_keys.h"
#include "platform/process_end.h"
#include "platform/signals.h"
#include "platform/video.h"

namespace {

HANDLE key_input = INVALID_HANDLE_VALUE;
HANDLE transcript_output = INVALID_HANDLE_VALUE;
bool input_is_console = false;
bool output_is_console = false;
DWORD saved_input_mode = 0;
KeyByteStream key_bytes = {false};

enum class ReadResult { BYTE, END, INTERRUPTED };

// Reads one byte; a read cut short by a signal is INTERRUPTED, any other
// failure and the input's end are END.
ReadResult read_byte(uint8_t* byte) {
  DWORD count = 0;
  if (ReadFile(key_input, byte, 1, &count, nullptr) && count == 1) return ReadResult::BYTE;
  if (signal_pending() != PendingSignal::NONE) return ReadResult::INTERRUPTED;
  return ReadResult::END;
}

// The console input's mode: raw while a key is awaited (Ctrl-C is a key), with
// Ctrl-C as a signal otherwise.
void set_interrupt_key(bool on) {
  SetConsoleMode(key_input, on ? ENABLE_PROCESSED_INPUT : 0);
}

// Reads the next key.
uint16_t read_one_key() {
  for (;;) {
    uint8_t byte;
    ReadResult result = read_byte(&byte);
    if (result == ReadResult::INTERRUPTED) return VIDEO_NO_KEY;
    if (result == ReadResult::END) return PC_KEY_ESC;
    if (key_byte_skipped(&key_bytes, byte)) continue;
    return pc_key_from_byte(byte);
  }
}

// Writes UTF-8 text to the output: as it is to a file or pipe, as wide
// characters to a console, which does not take UTF-8 bytes as text.
void write_text(const char* text, size_t length) {
  if (output_is_console) {
    static wchar_t wide[MEMORY_VIDEO_SNAPSHOT_SIZE];
    int count = MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(length), wide,
                                    MEMORY_VIDEO_SNAPSHOT_SIZE);
    DWORD written = 0;
    WriteConsoleW(transcript_output, wide, static_cast<DWORD>(count), &written, nullptr);
    return;
  }
  while (length > 0) {
    DWORD written = 0;
    if (!WriteFile(transcript_output, text, static_cast<DWORD>(length), &written, nullptr) ||
        written == 0)
      return;
    text += written;
    length -= written;
  }
}

// Exit hook: the last screen goes to the transcript and the console input gets its mode back.
void headless_video_end() {
  if (video_backend() != VideoBackend::HEADLESS) return;
  headless_video_append_screen();
  if (input_is_console) SetConsoleMode(key_input, saved_input_mode);
}

}  // namespace

void headless_video_start(int input, int output) {
  video_backend_set(VideoBackend::HEADLESS);
  key_input = reinterpret_cast<HANDLE>(_get_osfhandle(input));
  transcript_output = reinterpret_cast<HANDLE>(_get_osfhandle(output));
  key_bytes = {false};
  DWORD mode;
  output_is_console = GetConsoleMode(transcript_output, &mode);
  input_is_console = GetConsoleMode(key_input, &saved_input_mode);
  if (input_is_console) set_interrupt_key(true);
  exit_hook_register(headless_video_end);
}

uint16_t headless_video_read_key() {
  if (input_is_console) set_interrupt_key(false);
  uint16_t key = read_one_key();
  if (input_is_console) set_interrupt_key(true);
  return key;
}

void headless_video_append_screen() {
  static char text[MEMORY_VIDEO_SNAPSHOT_SIZE];
  size_t length = memory_video_snapshot(text);
  if (length > 0) write_text(text, length);
}
