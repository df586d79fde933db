// Headless runs: keys from the bytes of a pipe or a terminal, screens appended as text.
#include "platform/headless_video.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/fault_injection.h"
#include "platform/memory_video.h"
#include "platform/pc_keys.h"
#include "platform/process_end.h"
#include "platform/signals.h"
#include "platform/video.h"
#include "testing/test_console.h"

namespace {

struct Ended {
  int status;
};

[[noreturn]] void throw_ended(int status) {
  throw Ended{status};
}

// A headless backend reading from a pipe that holds `input` and writing its
// transcript to a temporary file.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    memory_video_reset();
    transcript = tmpfile();
    ASSERT_NE(transcript, nullptr);
  }
  void TearDown() override {
    memory_video_reset();
    if (input >= 0) close(input);
    fclose(transcript);
  }
  void start_with_input(const std::string& bytes) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(ends[1]);
    input = ends[0];
    headless_video_start(input, fileno(transcript));
  }
  std::string transcript_text() {
    char text[16384];
    ssize_t length = pread(fileno(transcript), text, sizeof text, 0);
    return length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string();
  }
  FILE* transcript = nullptr;
  int input = -1;
};

// Writes text at a screen position through the video services.
void write_at(int row, int column, const char* text) {
  for (; *text != '\0'; text++, column++) {
    video_set_cursor(0, static_cast<uint8_t>(row), static_cast<uint8_t>(column));
    video_write_char(0, static_cast<uint8_t>(*text), 0x07, 1);
  }
}

TEST_F(HeadlessTest, BytesAreKeysAndEndOfInputIsEsc) {
  const char bytes[] = "a\r\nb\rc\nd\r\r\n\x1b[A\x03\x08\x7f\t\0e";
  start_with_input(std::string(bytes, sizeof bytes - 1));
  EXPECT_EQ(video_backend(), VideoBackend::HEADLESS);
  const std::vector<uint16_t> expected = {
      'a',          PC_KEY_ENTER, 'b',           PC_KEY_ENTER,     'c',
      PC_KEY_ENTER, 'd',          PC_KEY_ENTER,  PC_KEY_ENTER,     PC_KEY_ESC,
      '[',          'A',          PC_KEY_CTRL_C, PC_KEY_BACKSPACE, PC_KEY_BACKSPACE,
      PC_KEY_TAB,   'e',          PC_KEY_ESC,    PC_KEY_ESC};
  for (size_t i = 0; i < expected.size(); i++)
    EXPECT_EQ(video_wait_key(), expected[i]) << "key " << i;
}

TEST_F(HeadlessTest, ScreenAppendedBeforeWholeScreenReset) {
  start_with_input("");
  write_at(0, 0, "first screen");
  write_at(2, 4, "\xC9\xCD\xBB   ");
  video_scroll_up(0, 0x07, 0, 0, 24, 79);
  EXPECT_EQ(transcript_text(), "first screen\n\n    ╔═╗\n\n");
  video_scroll_up(0, 0x07, 0, 0, 24, 79);  // a blank screen is not appended
  write_at(5, 0, "window");
  video_scroll_up(0, 0x07, 5, 0, 5, 79);   // a window is not the whole screen
  video_scroll_up(1, 0x07, 0, 0, 24, 79);  // nor is a scroll by one line
  EXPECT_EQ(transcript_text(), "first screen\n\n    ╔═╗\n\n");
}

TEST_F(HeadlessTest, LastScreenAppendedAtTheEnd) {
  start_with_input("");
  write_at(0, 0, "old");
  video_scroll_up(0, 0x07, 0, 0, 24, 79);
  write_at(0, 0, "Program terminated by user");
  process_end_seam_set(throw_ended);
  int status = 0;
  try {
    process_end(1);
  } catch (const Ended& ended) {
    status = ended.status;
  }
  process_end_seam_set(nullptr);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(transcript_text(), "old\n\nProgram terminated by user\n\n");
}

// Waits until thread `tid` of this process sleeps in a blocking call (or a
// deadline passes), so that what it waits for can be made to happen then.
void wait_until_sleeping(pid_t tid) {
  const std::string path = "/proc/self/task/" + std::to_string(tid) + "/stat";
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(path);
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t end = stat.rfind(')');
    if (end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'S') return;
    std::this_thread::yield();
  }
}

TEST_F(HeadlessTest, NonBlockingInputWithoutAByteYetIsWaitedOn) {
  // An input left non-blocking by whoever started the program: no byte yet is
  // not the end of the input.
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
  input = ends[0];
  headless_video_start(input, fileno(transcript));
  pid_t reader = gettid();
  std::thread typist([&] {
    wait_until_sleeping(reader);
    EXPECT_EQ(write(ends[1], "a", 1), 1);
    close(ends[1]);
  });
  uint16_t key = video_wait_key();
  typist.join();
  EXPECT_EQ(key, 'a');
  EXPECT_EQ(video_wait_key(), PC_KEY_ESC);  // the real end
}

TEST_F(HeadlessTest, NonBlockingOutputReceivesTheWholeScreen) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
  ASSERT_EQ(fcntl(ends[0], F_SETFL, 0), 0);  // only the program's end is non-blocking
  ASSERT_GT(fcntl(ends[1], F_SETPIPE_SZ, 4096), 0);
  input = open("/dev/null", O_RDONLY);
  headless_video_start(input, ends[1]);
  // 25 rows of 80 double lines, 3 bytes each in UTF-8: more than the pipe holds.
  video_set_cursor(0, 0, 0);
  video_write_char(0, 0xCD, 0x07, 25 * 80);
  std::string row;
  for (int i = 0; i < 80; i++) row += "═";
  std::string expected;
  for (int i = 0; i < 25; i++) expected += row + "\n";
  expected += "\n";

  pid_t writer = gettid();
  std::string received;
  std::thread reader([&] {
    wait_until_sleeping(writer);
    char buffer[4096];
    ssize_t count;
    while ((count = read(ends[0], buffer, sizeof buffer)) > 0)
      received.append(buffer, static_cast<size_t>(count));
  });
  video_scroll_up(0, 0x07, 0, 0, 24, 79);  // the screen is appended before it is blanked
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_EQ(received.size(), expected.size());
  EXPECT_EQ(received, expected);
}

// A key read cut short by a signal that is not one of the program's own is
// read again; with one of them pending it gives no key, and the byte stays.
TEST_F(HeadlessTest, InterruptedReadsAreRetriedUnlessASignalIsPending) {
  start_with_input("ab");
  fault_arm_error(FaultCall::READ, EINTR, 3);
  EXPECT_EQ(video_wait_key(), 'a');
  fault_arm_error(FaultCall::READ, EINTR);
  deliver_signal(PendingSignal::TERMINATE);
  EXPECT_EQ(headless_video_read_key(), VIDEO_NO_KEY);
  fault_reset();
  signals_reset();
  EXPECT_EQ(video_wait_key(), 'b');
}

TEST_F(HeadlessTest, BellWritesNothing) {
  start_with_input("");
  video_bell();
  EXPECT_EQ(memory_video_bell_count(), 0);
  EXPECT_EQ(transcript_text(), "");
}

// A terminal as standard input: raw-ish settings, escape sequences decoded,
// settings restored at the end.
class HeadlessTerminalTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    input = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(input, 0);
    ASSERT_EQ(tcgetattr(input, &original), 0);
    setenv("ESCDELAY", "20", 1);
    headless_video_start(input, fileno(transcript));
    unsetenv("ESCDELAY");
  }
  void TearDown() override {
    HeadlessTest::TearDown();
    close(master);
  }
  void type(const char* bytes) { ASSERT_GT(write(master, bytes, strlen(bytes)), 0); }
  int master = -1;
  termios original;
};

TEST_F(HeadlessTerminalTest, NonCanonicalWithoutEchoUntilTheEnd) {
  termios settings;
  ASSERT_EQ(tcgetattr(input, &settings), 0);
  EXPECT_EQ(settings.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_NE(settings.c_lflag & ISIG, 0u);  // on while no key is awaited
  process_end_seam_set(throw_ended);
  EXPECT_THROW(process_end(1), Ended);
  process_end_seam_set(nullptr);
  ASSERT_EQ(tcgetattr(input, &settings), 0);
  EXPECT_EQ(settings.c_lflag, original.c_lflag);
}

struct SequenceCase {
  const char* bytes;
  uint16_t key;
};

constexpr SequenceCase kSequences[] = {
    {"\x1b[A", PC_KEY_UP},    {"\x1b[B", PC_KEY_DOWN},    {"\x1b[C", PC_KEY_RIGHT},
    {"\x1b[D", PC_KEY_LEFT},  {"\x1bOD", PC_KEY_LEFT},    {"\x1b[H", PC_KEY_HOME},
    {"\x1b[1~", PC_KEY_HOME}, {"\x1bOH", PC_KEY_HOME},    {"\x1b[F", PC_KEY_END},
    {"\x1b[4~", PC_KEY_END},  {"\x1b[2~", PC_KEY_INSERT}, {"\x1b[3~", PC_KEY_DELETE},
    {"\x1bOP", PC_KEY_F1},    {"\x1b[[A", PC_KEY_F1},     {"\x1b[15~", 0x3F00},
    {"\x1b[21~", 0x4400},     {"\x1b", PC_KEY_ESC},
};

TEST_F(HeadlessTerminalTest, EscapeSequencesAreKeys) {
  for (const auto& c : kSequences) {
    type(c.bytes);
    EXPECT_EQ(video_wait_key(), c.key) << c.bytes + 1;
  }
}

// Esc and a printable character within the Esc delay is Alt with that key, as
// the PC gives it: the key's scan code and no character.
constexpr SequenceCase kAltKeys[] = {
    {"\x1bx", 0x2D00},
    {"\x1bX", 0x2D00},
    {"\x1bq", 0x1000},
    {"\x1bo", 0x1800},
    {"\x1b"
     "1",
     0x7800},
    {"\x1b!", 0x7800},
    {"\x1b"
     "0",
     0x8100},
    {"\x1b=", 0x8300},
    {"\x1b/", 0x3500},
    {"\x1b`", 0x2900},
    {"\x1b ", 0x3900},
    {"\x1b~", 0x2900},
};

TEST_F(HeadlessTerminalTest, EscWithAPrintableCharacterIsAnAltKey) {
  for (const auto& c : kAltKeys) {
    type(c.bytes);
    EXPECT_EQ(video_wait_key(), c.key) << c.bytes + 1;
  }
}

TEST_F(HeadlessTerminalTest, EscFollowedByAControlByteIsEscThenThatKey) {
  type("\x1b\r\x1b\x1b");
  EXPECT_EQ(video_wait_key(), PC_KEY_ESC);
  EXPECT_EQ(video_wait_key(), PC_KEY_ENTER);
  EXPECT_EQ(video_wait_key(), PC_KEY_ESC);
  EXPECT_EQ(video_wait_key(), PC_KEY_ESC);
}

// Sequences of keys the program has no code for (with Ctrl, Shift or Alt, or
// unknown numbers) are read whole and give no key; what follows is typed.
TEST_F(HeadlessTerminalTest, UnknownSequencesAreReadWholeAndDropped) {
  for (const char* bytes : {"\x1b[1;5D", "\x1b[1;5C", "\x1b[3;2~", "\x1b[99~", "\x1b[?1;2c",
                            "\x1b[200~", "\x1bOx", "\x1b[[Z", "\x1b[1;9D"}) {
    type(bytes);
    type("z");
    EXPECT_EQ(video_wait_key(), VIDEO_NO_KEY) << bytes + 1;
    EXPECT_EQ(video_wait_key(), 'z') << bytes + 1;
  }
}

}  // namespace
