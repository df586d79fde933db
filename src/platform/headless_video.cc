// Headless runs: keys from the bytes of an input, screens appended as text to an output.
#include "platform/headless_video.h"

#include <errno.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include "platform/fault_injection.h"
#include "platform/memory_video.h"
#include "platform/pc_keys.h"
#include "platform/process_end.h"
#include "platform/signals.h"
#include "platform/video.h"

namespace {

constexpr int DEFAULT_ESC_DELAY_MS = 150;
constexpr int MAX_SEQUENCE = 16;

int key_input = -1;
int transcript_output = -1;
bool input_is_terminal = false;
termios saved_terminal;
KeyByteStream key_bytes = {false};
int pushed_back = -1;  // a byte read behind an Esc that began no sequence
int esc_delay_ms = DEFAULT_ESC_DELAY_MS;

enum class ReadResult { BYTE, END, INTERRUPTED };

// True when a failed read or write of the descriptor may be tried again: a
// signal cut it short, or the descriptor, left non-blocking by whoever started
// the program, was not ready and has now been waited for.
bool retry_after_failure(int descriptor, short events) {
  if (errno == EAGAIN || errno == EWOULDBLOCK) {
    pollfd ready = {descriptor, events, 0};
    if (poll(&ready, 1, -1) >= 0) return true;
  }
  return errno == EINTR;
}

// Reads one byte; a read that fails other than by EINTR counts as the end (an
// input with no byte yet is waited on: that is not its end).
ReadResult read_byte(uint8_t* byte) {
  for (;;) {
    long count = fault_read(key_input, byte, 1);
    if (count == 1) return ReadResult::BYTE;
    if (count < 0 && retry_after_failure(key_input, POLLIN)) {
      if (signal_pending() != PendingSignal::NONE) return ReadResult::INTERRUPTED;
      continue;
    }
    return ReadResult::END;
  }
}

// True when another byte arrives within the Esc delay.
bool byte_follows() {
  pollfd poll_input = {key_input, POLLIN, 0};
  return poll(&poll_input, 1, esc_delay_ms) > 0;
}

// Sets the terminal's ISIG: off while a key is awaited (Ctrl-C is a key), on otherwise.
void set_interrupt_key(bool on) {
  termios settings = saved_terminal;
  settings.c_lflag &= ~(ICANON | ECHO);
  if (!on) settings.c_lflag &= ~ISIG;
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  tcsetattr(key_input, TCSANOW, &settings);
}

// The key of "Esc [ parameter ~".
uint16_t key_from_tilde(int parameter) {
  switch (parameter) {
    case 1:
    case 7:
      return PC_KEY_HOME;
    case 2:
      return PC_KEY_INSERT;
    case 3:
      return PC_KEY_DELETE;
    case 4:
    case 8:
      return PC_KEY_END;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<uint16_t>(PC_KEY_F1 + ((parameter - 11) << 8));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<uint16_t>(PC_KEY_F1 + ((parameter - 12) << 8));
    default:
      return VIDEO_NO_KEY;
  }
}

// The key of "Esc [ letter" or "Esc O letter".
uint16_t key_from_letter(uint8_t letter) {
  switch (letter) {
    case 'A':
      return PC_KEY_UP;
    case 'B':
      return PC_KEY_DOWN;
    case 'C':
      return PC_KEY_RIGHT;
    case 'D':
      return PC_KEY_LEFT;
    case 'H':
      return PC_KEY_HOME;
    case 'F':
      return PC_KEY_END;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return static_cast<uint16_t>(PC_KEY_F1 + ((letter - 'P') << 8));
    default:
      return VIDEO_NO_KEY;
  }
}

// Reads the next byte of a sequence when it arrives within the Esc delay.
bool read_sequence_byte(uint8_t* byte) {
  return byte_follows() && read_byte(byte) == ReadResult::BYTE;
}

// Decodes the rest of an escape sequence after "Esc [" or "Esc O", read to its
// final byte. The keys are "Esc [ letter", "Esc O letter", "Esc [ number ~" and
// the Linux console's "Esc [ [ letter"; any other sequence (a key with Ctrl,
// Shift or Alt, Esc [1;5D, say) gives no key.
uint16_t read_sequence(uint8_t introducer) {
  uint8_t byte;
  if (!read_sequence_byte(&byte)) return VIDEO_NO_KEY;
  if (introducer == 'O') return key_from_letter(byte);
  if (byte == '[') {  // the Linux console's F1 to F5: Esc [ [ A to E
    if (!read_sequence_byte(&byte)) return VIDEO_NO_KEY;
    return byte >= 'A' && byte <= 'E' ? static_cast<uint16_t>(PC_KEY_F1 + ((byte - 'A') << 8))
                                      : VIDEO_NO_KEY;
  }
  int number = 0;
  int digits = 0;
  bool plain = true;  // only digits before the final byte
  for (int i = 0; i < MAX_SEQUENCE; i++) {
    if (i > 0 && !read_sequence_byte(&byte)) return VIDEO_NO_KEY;
    if (byte >= 0x40 && byte <= 0x7E) {
      if (!plain) return VIDEO_NO_KEY;
      if (byte == '~') return digits > 0 ? key_from_tilde(number) : VIDEO_NO_KEY;
      return digits == 0 ? key_from_letter(byte) : VIDEO_NO_KEY;
    }
    if (byte < 0x20 || byte > 0x3F) {  // no byte of a sequence: the sequence was cut
      pushed_back = byte;
      return VIDEO_NO_KEY;
    }
    if (byte >= '0' && byte <= '9' && digits < 4) {
      number = number * 10 + (byte - '0');
      digits++;
    } else {
      plain = false;
    }
  }
  return VIDEO_NO_KEY;
}

// Reads a key from a terminal after its Esc: a key's sequence, Alt with a
// printable character, or Esc alone.
uint16_t read_after_esc() {
  uint8_t byte;
  if (!read_sequence_byte(&byte)) return PC_KEY_ESC;
  if (byte == '[' || byte == 'O') return read_sequence(byte);
  if (byte >= 0x20 && byte < 0x7F) return pc_key_alt(byte);
  pushed_back = byte;
  return PC_KEY_ESC;
}

// Reads the next key with the terminal's ISIG already set for it.
uint16_t read_one_key() {
  for (;;) {
    uint8_t byte;
    if (pushed_back >= 0) {
      byte = static_cast<uint8_t>(pushed_back);
      pushed_back = -1;
    } else {
      ReadResult result = read_byte(&byte);
      if (result == ReadResult::INTERRUPTED) return VIDEO_NO_KEY;
      if (result == ReadResult::END) return PC_KEY_ESC;
    }
    if (key_byte_skipped(&key_bytes, byte)) continue;
    if (byte == 27 && input_is_terminal) return read_after_esc();
    return pc_key_from_byte(byte);
  }
}

// Exit hook: the last screen goes to the transcript and the terminal gets its settings back.
void headless_video_end() {
  if (video_backend() != VideoBackend::HEADLESS) return;
  headless_video_append_screen();
  if (input_is_terminal) tcsetattr(key_input, TCSANOW, &saved_terminal);
}

}  // namespace

void headless_video_start(int input, int output) {
  video_backend_set(VideoBackend::HEADLESS);
  key_input = input;
  transcript_output = output;
  key_bytes = {false};
  pushed_back = -1;
  const char* delay = getenv("ESCDELAY");
  esc_delay_ms = delay ? atoi(delay) : DEFAULT_ESC_DELAY_MS;
  input_is_terminal = isatty(input) && tcgetattr(input, &saved_terminal) == 0;
  if (input_is_terminal) set_interrupt_key(true);
  exit_hook_register(headless_video_end);
}

uint16_t headless_video_read_key() {
  if (input_is_terminal) set_interrupt_key(false);
  uint16_t key = read_one_key();
  if (input_is_terminal) set_interrupt_key(true);
  return key;
}

void headless_video_append_screen() {
  static char text[MEMORY_VIDEO_SNAPSHOT_SIZE];
  size_t length = memory_video_snapshot(text);
  size_t written = 0;
  while (written < length) {
    ssize_t count = write(transcript_output, text + written, length - written);
    if (count > 0) {
      written += static_cast<size_t>(count);
      continue;
    }
    if (count < 0 && retry_after_failure(transcript_output, POLLOUT)) continue;
    return;
  }
}
