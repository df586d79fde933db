// Key reading: whole keys with their scan codes, and keys with a character.
#include "console/keyboard.h"

#include <gtest/gtest.h>

#include "platform/memory_video.h"
#include "testing/ending_catcher.h"
#include "testing/test_console.h"

namespace {

// SetUp runs before each test, and EndOfKeysActsAsEsc counts on it: that test pushes nothing and
// expects an empty queue.
class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { test_console_reset(); }
};

TEST_F(KeyboardTest, ReadKeyGivesScanAndCharacterCodes) {
  push_keys({KEY_LEFT, KEY_ENTER, 0x1E61});
  EXPECT_EQ(read_key(), 0x4B00);
  EXPECT_EQ(read_key(), 0x1C0D);
  EXPECT_EQ(read_key(), 0x1E61);
}

// KEY_LEFT is 0x4B00, whose low byte is zero, so get_key passes over it. 0x0082 has a zero scan
// code but a character byte, so it is returned.
TEST_F(KeyboardTest, GetKeySkipsKeysWithoutCharacter) {
  push_keys({KEY_LEFT, KEY_UP, KEY_F1, KEY_DELETE, 0x1E61, 0x0082});
  EXPECT_EQ(get_key(), 'a');
  EXPECT_EQ(get_key(), 0x82);
}

TEST_F(KeyboardTest, EndOfKeysActsAsEsc) {
  EXPECT_EQ(read_key(), KEY_ESC);
  EXPECT_EQ(get_key(), 27);
}

TEST_F(KeyboardTest, PendingSignalEndsBeforeAKeyIsTaken) {
  deliver_signal(PendingSignal::INTERRUPT);
  push_keys({0x1E61});
  Ending ending = run_until_ending([] { read_key(); });
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(ending.message, "Program terminated by user");
  // Popping the key straight from the memory queue shows that read_key ended before taking it.
  EXPECT_EQ(memory_video_pop_key(), 0x1E61);
  signals_reset();
}

}  // namespace
