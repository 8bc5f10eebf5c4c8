// Key input from the off-screen host window to the desktop's queue: presses,
// releases, held keys, and the key status word with modifiers and locks.
#include <gtest/gtest.h>

#include <vector>

#include "support/input_rig.h"

namespace {

using Messages = std::vector<DesktopMessage>;

constexpr int kKeyA = 30, kKeyB = 48;

DesktopMessage Pressed(int code, DWORD status = 0) { return {MSG_KEY_PRESSED, WPARAM(code), LPARAM(status)}; }
DesktopMessage Released(int code, DWORD status = 0) { return {MSG_KEY_RELEASED, WPARAM(code), LPARAM(status)}; }

class KeyAssembly : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(rig.started()); }
  void Key(int code, bool down) { rig.host().inject_key(code, down); }
  void Tap(int code) {
    Key(code, true);
    Key(code, false);
  }
  InputRig rig;
};

TEST_F(KeyAssembly, CapsLockTogglesItsBitOncePerPress) {
  constexpr DWORD kCapsOn = KS_CAPS_LOCK | KS_CAPS_LIGHT;
  Key(58, true);
  Key(58, true);  // held: the host repeats the press
  Key(58, false);
  const Messages first = {Pressed(58, kCapsOn), Pressed(58, kCapsOn), Released(58, kCapsOn)};
  EXPECT_EQ(rig.take_all(), first);
  EXPECT_EQ(GetShiftKeyStatus() & KS_CAPS_LOCK, DWORD(KS_CAPS_LOCK));
  Tap(kKeyA);
  Tap(58);
  const Messages second = {Pressed(kKeyA, kCapsOn), Released(kKeyA, kCapsOn), Pressed(58), Released(58)};
  EXPECT_EQ(rig.take_all(), second);
  EXPECT_EQ(GetShiftKeyStatus(), 0u);
}

TEST_F(KeyAssembly, NumAndScrollLockLightTheirOwnBits) {
  Tap(69);
  Tap(70);
  const DWORD num = KS_NUM_LOCK | KS_NUM_LIGHT, both = KS_NUM_LOCK | KS_SCROLL_LOCK | KS_NUM_LIGHT | KS_SCROLL_LIGHT;
  EXPECT_EQ(rig.take_all(), (Messages{Pressed(69, num), Released(69, num), Pressed(70, both), Released(70, both)}));
}

// A modifier shows in every key message while it is held, and in pointer
// messages too.
TEST_F(KeyAssembly, HeldModifiersShowInTheStatusWord) {
  const struct {
    int code;
    DWORD bit;
  } modifiers[] = {{29, KS_LEFT_CTRL},  {97, KS_RIGHT_CTRL}, {56, KS_LEFT_ALT},
                   {100, KS_RIGHT_ALT}, {42, KS_LEFT_SHIFT}, {54, KS_RIGHT_SHIFT}};
  for (const auto& m : modifiers) {
    Key(m.code, true);
    Tap(kKeyA);
    Key(m.code, false);
    Tap(kKeyA);
    const Messages expected = {Pressed(m.code, m.bit), Pressed(kKeyA, m.bit), Released(kKeyA, m.bit),
                               Released(m.code),       Pressed(kKeyA),        Released(kKeyA)};
    EXPECT_EQ(rig.take_all(), expected) << "key " << m.code;
  }
  Key(42, true);
  rig.host().inject_pointer(50, 60);
  Key(54, true);
  const Messages expected = {Pressed(42, KS_LEFT_SHIFT),
                             {MSG_POINTER_MOVED, KS_LEFT_SHIFT, At(50, 60)},
                             Pressed(54, KS_LEFT_SHIFT | KS_RIGHT_SHIFT)};
  EXPECT_EQ(rig.take_all(), expected);
  EXPECT_EQ(GetShiftKeyStatus(), DWORD(KS_LEFT_SHIFT | KS_RIGHT_SHIFT));
}

// After a key event the right button shows only while the left one is up.
TEST_F(KeyAssembly, KeyMessagesCarryTheButtonHeld) {
  rig.host().inject_pointer(10, 10);
  rig.host().inject_button(host::kButtonLeft, true);
  Key(kKeyA, true);
  rig.host().inject_button(host::kButtonRight, true);
  Key(kKeyA, false);
  Messages keys;
  for (const DesktopMessage& m : rig.take_all())
    if (m.message == MSG_KEY_PRESSED || m.message == MSG_KEY_RELEASED) keys.push_back(m);
  EXPECT_EQ(keys, (Messages{Pressed(kKeyA, KS_LEFT_BUTTON), Released(kKeyA, KS_RIGHT_BUTTON)}));
}

TEST_F(KeyAssembly, AHeldHostKeyGivesRepeatedPresses) {
  for (int i = 0; i < 3; ++i) Key(kKeyA, true);
  Key(kKeyA, false);
  EXPECT_EQ(rig.take_all(), (Messages{Pressed(kKeyA), Pressed(kKeyA), Pressed(kKeyA), Released(kKeyA)}));
}

// A release of a key that is not down changes nothing, so it presses no key
// again.
TEST_F(KeyAssembly, AReleaseOfAKeyNotDownGivesNothing) {
  Tap(kKeyA);
  Key(kKeyB, false);
  EXPECT_EQ(rig.take_all(), (Messages{Pressed(kKeyA), Released(kKeyA)}));
}

// Every 8-bit code the host reports, the panel keys above 127 among them, has
// its own byte of key state.
TEST_F(KeyAssembly, KeyCodesUpTo255ArriveAndReadAsDown) {
  for (int code : {1, 103, 127, 128, KEY_CODE_SOFTKBD_SWITCH, KEY_CODE_SWITCH, KEY_CODE_PREV_ITEM, 247, 255}) {
    Key(code, true);
    EXPECT_EQ(rig.take_all(), (Messages{Pressed(code)})) << code;
    EXPECT_NE(GetKeyStatus(code), 0) << code;
    Key(code, false);
    EXPECT_EQ(rig.take_all(), (Messages{Released(code)})) << code;
    EXPECT_EQ(GetKeyStatus(code), 0) << code;
  }
  EXPECT_EQ(GetKeyStatus(256), 0);
  EXPECT_EQ(GetKeyStatus(0x0FFF), 0);
}

// Presses and releases written before the event thread reads any of them.
TEST_F(KeyAssembly, FastPressesAndReleasesAllArriveInOrder) {
  Messages expected;
  for (int i = 0; i < 20; ++i) {
    const int code = 16 + i % 10;
    Tap(code);
    expected.push_back(Pressed(code));
    expected.push_back(Released(code));
  }
  EXPECT_EQ(rig.take_all(), expected);
}

}  // namespace
