// Channel numbers typed on the panel and the second keypad, alone and as
// the live view acts on them.
#include "core/pages/number_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/pages/app_messages.h"
#include "liveview/live_view_fixture.h"

namespace {

// Key codes go into the digit entry here, first by direct calls on a plain page, then as key and
// timer messages to a running live view. The entry is shared state that outlives a call: the count
// of keys typed, the last value, a value for each keypad and a timer on the window. NumberKeysTest
// therefore resets it around every test, while the live view tests check that the live view itself
// leaves it fresh.
class NumberKeysTest : public AppGuiTest {
 protected:
  void SetUp() override {
    AppGuiTest::SetUp();
    digit_key_reset(page());
  }
  void TearDown() override {
    device_caps.key_flags = saved_flags_;
    digit_key_reset(page());
    AppGuiTest::TearDown();
  }
  // gtest builds a new fixture object for each test, so this initializer reads the flags before
  // the test body changes them.
  uint32_t saved_flags_ = device_caps.key_flags;
};

TEST_F(NumberKeysTest, KeysGiveTheirNumbers) {
  struct Case {
    const char* name;
    uint32_t key_flags;
    std::vector<int> keys;
    std::vector<int> results;
    bool timer_after;
  };
  // 132 counts as 2 and 135 as 5, so the pair gives 2 * 10 + 5 = 25. A direct key such as 144
  // gives 14 even after a pending 2, which it drops.
  const Case cases[] = {
      {"two panel digits", 0, {132, 135}, {DIGIT_NONE, 25}, false},
      {"a direct channel key", 0, {143}, {13}, false},
      {"panel zero waits", 0, {140, 133}, {DIGIT_NONE, 3}, false},
      {"panel zero stands for ten", 0x2, {140}, {10}, false},
      {"a digit then zero", 0, {132, 140}, {DIGIT_NONE, 20}, false},
      {"a digit then a direct key", 0, {132, 144}, {DIGIT_NONE, 14}, false},
      {"two keypad digits", 0, {195, 203}, {DIGIT_NONE, 20}, false},
      {"one digit waits", 0, {132}, {DIGIT_NONE}, true},
      {"another key", 0, {28}, {DIGIT_NONE}, false},
  };
  for (const Case& c : cases) {
    device_caps.key_flags = c.key_flags;
    // One case ends with a digit still waiting; without this reset the next case would start with
    // that digit and its timer.
    digit_key_reset(page());
    std::vector<int> results;
    for (int key : c.keys) results.push_back(digit_key_input(page(), key));
    EXPECT_EQ(results, c.results) << c.name;
    EXPECT_EQ(IsTimerInstalled(page(), TIMER_DIGIT_ENTRY) != 0, c.timer_after) << c.name;
  }
}

TEST_F(NumberKeysTest, ThePauseTakesTheDigitSoFar) {
  EXPECT_EQ(digit_key_input(page(), 132), DIGIT_NONE);
  EXPECT_EQ(digit_entry().last_value, 2);
  EXPECT_EQ(digit_key_expire(page()), 2);
  EXPECT_FALSE(IsTimerInstalled(page(), TIMER_DIGIT_ENTRY));
  EXPECT_EQ(digit_entry().keys_typed, 0);
  EXPECT_EQ(digit_entry().last_value, DIGIT_NONE);
}

TEST_F(NumberKeysTest, AKeyOfTheOtherKeypadStartsAfresh) {
  EXPECT_EQ(digit_key_input(page(), 132), DIGIT_NONE);
  // The panel's pending 2 is dropped and 195 starts a keypad entry with 2, so 196 then completes
  // 23.
  EXPECT_EQ(digit_key_input(page(), 195), DIGIT_NONE) << "the keypad digit is a first key again";
  EXPECT_EQ(digit_entry().panel_value, DIGIT_NONE);
  EXPECT_EQ(digit_entry().pad_value, 2);
  EXPECT_EQ(digit_key_input(page(), 196), 23);
}

class LiveViewNumberTest : public LiveViewTest {
 protected:
  void TearDown() override {
    switch_key_pressed = 0;
    LiveViewTest::TearDown();
  }
  void key(int code) { SendMessage(live_view(), MSG_KEY_PRESSED, code, 0); }
};

TEST_F(LiveViewNumberTest, AChannelThatDoesNotExistIsSaid) {
  with_live_box(
      [&] {
        key(132);
        key(135);
      },
      DLG_ID_OK);
  ASSERT_TRUE(box_seen);
  EXPECT_NE(std::find(box_texts.begin(), box_texts.end(), caption("preview", "chanhint_notexist")), box_texts.end());
  EXPECT_EQ(digit_entry().keys_typed, 0) << "the entry starts afresh";

  with_live_box([&] { key(143); }, DLG_ID_OK);
  EXPECT_FALSE(box_seen) << "channel 13 exists; the idle live view does nothing more";
}

TEST_F(LiveViewNumberTest, ThePauseActsOnTheDigit) {
  key(132);
  ASSERT_TRUE(IsTimerInstalled(live_view(), TIMER_DIGIT_ENTRY));
  // Set beforehand so that the 0 checked below can only come from the timer's handling.
  switch_key_pressed = 1;
  SendMessage(live_view(), MSG_TIMER_FIRED, TIMER_DIGIT_ENTRY, 0);
  EXPECT_EQ(switch_key_pressed, 0) << "channel 2 exists";
  EXPECT_FALSE(IsTimerInstalled(live_view(), TIMER_DIGIT_ENTRY));
  EXPECT_EQ(digit_entry().last_value, DIGIT_NONE);
}

}  // namespace
