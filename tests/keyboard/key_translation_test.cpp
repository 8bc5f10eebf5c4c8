/*
 * Checks how key messages become characters under a keyboard layout, at two levels.
 * TranslateKeyMsgToChar is tried key by key against a table, without a window. TranslateMessage is
 * tried through a real window: a test presses keys, pumps the window and compares the character
 * messages in its log. Dead keys, compose and Alt digits carry state from one press to the next,
 * so the order of presses matters there. The layout is shared state that tests set before use and
 * restore afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "lumgui.h"
#include "support/gui_session.h"
#include "window/keyboard_layout.h"
#include "window/window_access.h"

namespace {

struct OneKey {
  const char* what;
  int message;
  int code;
  DWORD status;
  int expected;  // -1: not exactly one byte
};

constexpr DWORD kShift = KS_LEFT_SHIFT;
constexpr DWORD kCaps = KS_CAPS_LOCK;

class KeyTranslationTable : public ::testing::TestWithParam<OneKey> {
 protected:
  void SetUp() override { ASSERT_EQ(SetKeyboardLayout("default"), 1); }
};

TEST_P(KeyTranslationTable, GivesTheCharacterOfTheLayout) {
  const OneKey& k = GetParam();
  // No expected character is 0xFFFF, so a call that returns 1 without writing its result still
  // fails.
  WORD out = 0xFFFF;
  int got = TranslateKeyMsgToChar(k.message, k.code, k.status, &out);
  if (k.expected < 0) {
    EXPECT_EQ(got, 0) << k.what;
  } else {
    ASSERT_EQ(got, 1) << k.what;
    EXPECT_EQ(out, k.expected) << k.what;
  }
}

// Caps Lock affects letters only, so code 2 stays '1', and together with Shift it cancels out,
// giving 'q'. Ctrl turns 'a' into 1 and 'c' into 3, their places in the alphabet. Left Alt sets
// the top bit: 0x61 | 0x80 = 0xE1. An arrow key has output, but more than one byte of it, so this
// function answers 0 as it does for keys with none.
INSTANTIATE_TEST_SUITE_P(
    DefaultLayout, KeyTranslationTable,
    ::testing::Values(
        OneKey{"q", MSG_KEY_PRESSED, 16, 0, 'q'}, OneKey{"shift q", MSG_KEY_PRESSED, 16, kShift, 'Q'},
        OneKey{"right shift q", MSG_KEY_PRESSED, 16, KS_RIGHT_SHIFT, 'Q'},
        OneKey{"caps q", MSG_KEY_PRESSED, 16, kCaps, 'Q'},
        OneKey{"caps shift q", MSG_KEY_PRESSED, 16, kCaps | kShift, 'q'},
        OneKey{"caps 1 is no letter", MSG_KEY_PRESSED, 2, kCaps, '1'},
        OneKey{"shift 2 key", MSG_KEY_PRESSED, 2, kShift, '!'}, OneKey{"enter", MSG_KEY_PRESSED, 28, 0, 13},
        OneKey{"escape", MSG_KEY_PRESSED, 1, 0, 27}, OneKey{"backspace", MSG_KEY_PRESSED, 14, 0, 127},
        OneKey{"tab", MSG_KEY_PRESSED, 15, 0, 9}, OneKey{"ctrl a", MSG_KEY_PRESSED, 30, KS_LEFT_CTRL, 1},
        OneKey{"ctrl c", MSG_KEY_PRESSED, 46, KS_RIGHT_CTRL, 3},
        OneKey{"left alt a is meta", MSG_ALT_KEY_PRESSED, 30, KS_LEFT_ALT, 'a' | 0x80},
        OneKey{"right alt 2 key", MSG_KEY_PRESSED, 3, KS_RIGHT_ALT, '@'},
        OneKey{"keypad 1 with num lock", MSG_KEY_PRESSED, 79, KS_NUM_LOCK, '1'},
        OneKey{"keypad plus", MSG_KEY_PRESSED, 78, 0, '+'},
        OneKey{"keypad 1 without num lock is End", MSG_KEY_PRESSED, 79, 0, -1},
        OneKey{"up arrow is a sequence", MSG_KEY_PRESSED, 103, 0, -1},
        OneKey{"shift alone", MSG_KEY_PRESSED, 42, 0, -1}, OneKey{"release gives nothing", MSG_KEY_RELEASED, 16, 0, -1},
        OneKey{"code 128 is past the maps", MSG_KEY_PRESSED, 128, 0, -1},
        OneKey{"code 200", MSG_KEY_PRESSED, 200, 0, -1}, OneKey{"not a key message", MSG_CHARACTER, 16, 0, -1}));

TEST(KeyboardLayoutTest, OnlyTheDefaultLayoutIsKnownAndAnUnknownNameKeepsIt) {
  ASSERT_EQ(SetKeyboardLayout("default"), 1);
  const KeyboardLayout* before = CurrentKeyLayout();
  EXPECT_EQ(SetKeyboardLayout("de"), 0);
  EXPECT_EQ(SetKeyboardLayout(nullptr), 0);
  EXPECT_EQ(CurrentKeyLayout(), before);
  WORD out = 0;
  EXPECT_EQ(TranslateKeyMsgToChar(MSG_KEY_PRESSED, 16, 0, &out), 1);
  EXPECT_EQ(out, 'q');
}

// What TranslateMessage sent to a window: (message, wParam) pairs.
std::vector<std::pair<int, WPARAM>> characters_of(HWND window) {
  std::vector<std::pair<int, WPARAM>> out;
  PumpMessages(window);
  for (const LoggedMessage& m : message_log().entries(window))
    if (m.message == MSG_CHARACTER || m.message == MSG_CHARACTER_BYTE) out.emplace_back(m.message, m.wParam);
  message_log().clear();
  return out;
}

class TranslateMessageTest : public GuiSessionTest {
 protected:
  void SetUp() override {
    GuiSessionTest::SetUp();
    ASSERT_EQ(SetKeyboardLayout("default"), 1);
    window_ = MakeMainWindow({10, 10, 110, 110});
  }
  void TearDown() override {
    // A test may have installed a layout whose map lives in a local of its body, which is gone by
    // now, so the default goes back in first.
    InstallKeyLayout(&DefaultKeyLayout());
    DestroyAndCleanUp(window_);
  }
  void press(int code, DWORD status = 0, int message = MSG_KEY_PRESSED) {
    Message msg{window_, message, static_cast<WPARAM>(code), status, 0, nullptr};
    EXPECT_EQ(TranslateMessage(&msg), 0);
  }
  // Each byte travels with its index in the bits above it: "\033[A" becomes 0x1B, 0x15B, 0x241.
  // The cast to unsigned char keeps a byte above 127 from spreading its sign over the index.
  static std::vector<std::pair<int, WPARAM>> bytes(const std::string& s) {
    std::vector<std::pair<int, WPARAM>> out;
    for (size_t i = 0; i < s.size(); ++i)
      out.emplace_back(MSG_CHARACTER_BYTE, i << 8 | static_cast<unsigned char>(s[i]));
    return out;
  }
  HWND window_ = 0;
};

using Sent = std::vector<std::pair<int, WPARAM>>;

TEST_F(TranslateMessageTest, OneByteIsACharacterAndSeveralAreIndexedBytes) {
  press(16, kShift);
  EXPECT_EQ(characters_of(window_), (Sent{{MSG_CHARACTER, 'Q'}}));
  press(103);
  EXPECT_EQ(characters_of(window_), bytes("\033[A"));
  press(105);
  press(106);
  press(108);
  // The index starts again at 0 for each key, so three arrows give three separate runs of bytes,
  // not one run of nine.
  Sent arrows = bytes("\033[D");
  for (const char* s : {"\033[C", "\033[B"})
    for (auto b : bytes(s)) arrows.push_back(b);
  EXPECT_EQ(characters_of(window_), arrows);
  press(59);  // F1
  EXPECT_EQ(characters_of(window_), bytes("\033[[A"));
  press(59, kShift);  // F11
  EXPECT_EQ(characters_of(window_), bytes("\033[23~"));
}

TEST_F(TranslateMessageTest, TheKeyStatusTravelsInLParam) {
  press(30, kCaps);
  PumpMessages(window_);
  std::vector<LPARAM> statuses;
  for (const LoggedMessage& m : message_log().entries(window_))
    if (m.message == MSG_CHARACTER) statuses.push_back(m.lParam);
  EXPECT_EQ(statuses, std::vector<LPARAM>{kCaps});
}

TEST_F(TranslateMessageTest, HighCodesAndTheDesktopAreNotTranslated) {
  press(128);
  press(255);
  Message to_desktop{desktop_window(), MSG_KEY_PRESSED, 16, 0, 0, nullptr};
  EXPECT_EQ(TranslateMessage(&to_desktop), 0);
  EXPECT_TRUE(characters_of(window_).empty());
}

// A layout with an acute dead key on code 40, a compose key on code 41 and
// a plain layout otherwise.
struct DeadKeyLayout {
  std::array<uint16_t, kKeyMapKeys> plain;
  KeyboardLayout layout;
  DeadKeyLayout() {
    const KeyboardLayout& base = DefaultKeyLayout();
    std::copy(base.maps[0], base.maps[0] + kKeyMapKeys, plain.begin());
    plain[40] = KeyEntry(kKeyDead, 1);
    plain[41] = KeyEntry(kKeySpecial, 14);
    layout = base;
    layout.maps[0] = plain.data();
    layout.maps[1] = nullptr;
  }
};

// A dead key sends nothing by itself; its accent waits for the next press. With e the two merge
// into one character, 233. When they cannot merge, as with x or Enter, both go out in one
// translation as indexed bytes, the accent at 0 and the key at 1. After compose, o is held back in
// the same way until a turns it into 229.
TEST_F(TranslateMessageTest, DeadKeysComposeWithTheNextCharacter) {
  DeadKeyLayout dead;
  InstallKeyLayout(&dead.layout);
  press(40);
  press(18);  // e
  EXPECT_EQ(characters_of(window_), (Sent{{MSG_CHARACTER, 233}}));
  press(40);
  press(45);  // x: no composition, the accent and then x
  EXPECT_EQ(characters_of(window_), (Sent{{MSG_CHARACTER_BYTE, '\''}, {MSG_CHARACTER_BYTE, 1 << 8 | 'x'}}));
  press(40);
  press(57);  // space gives the accent itself
  EXPECT_EQ(characters_of(window_), (Sent{{MSG_CHARACTER, '\''}}));
  press(40);
  press(28);  // Enter puts out the pending accent first
  EXPECT_EQ(characters_of(window_), (Sent{{MSG_CHARACTER_BYTE, '\''}, {MSG_CHARACTER_BYTE, 1 << 8 | 13}}));
  press(41);  // compose: the next character waits as a dead key
  press(24);  // o
  press(30);  // a: ring above a
  EXPECT_EQ(characters_of(window_), (Sent{{MSG_CHARACTER, 229}}));
}

// The digits add up in decimal, 1, then 15, then 155, and nothing is sent until the release of
// Alt, whose status no longer has the Alt bit.
TEST_F(TranslateMessageTest, AltKeypadDigitsGiveTheirByteWhenAltGoesUp) {
  DWORD alt = KS_LEFT_ALT | KS_NUM_LOCK;
  press(56, alt, MSG_ALT_KEY_PRESSED);
  press(79, alt, MSG_ALT_KEY_PRESSED);  // 1
  press(76, alt, MSG_ALT_KEY_PRESSED);  // 5
  press(76, alt, MSG_ALT_KEY_PRESSED);  // 5
  EXPECT_TRUE(characters_of(window_).empty());
  press(56, KS_NUM_LOCK, MSG_KEY_RELEASED);
  EXPECT_EQ(characters_of(window_), (Sent{{MSG_CHARACTER, 155}}));
}

TEST_F(TranslateMessageTest, EachThreadKeepsItsOwnDeadKey) {
  DeadKeyLayout dead;
  InstallKeyLayout(&dead.layout);
  press(40);  // a dead key pending on this thread only
  // The other thread's e must come out plain, and must not use up the accent pending here, which
  // the later press of e still turns into 233. Joining first makes sure the message was sent
  // before the log is read.
  std::thread other([&] {
    Message e{window_, MSG_KEY_PRESSED, 18, 0, 0, nullptr};
    TranslateMessage(&e);
  });
  other.join();
  EXPECT_EQ(characters_of(window_), (Sent{{MSG_CHARACTER, 'e'}}));
  press(18);
  EXPECT_EQ(characters_of(window_), (Sent{{MSG_CHARACTER, 233}}));
}

}  // namespace
