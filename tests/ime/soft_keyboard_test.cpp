// The soft-keyboard window on its thread: creation, switching keyboards,
// placement, what keys type into the target, and the delivery of strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>

#include "ime/soft_keyboard_fixture.h"
#include "ime/soft_keyboard_window.h"
#include "support/temp_files.h"
#include "window/auto_repeat.h"

namespace imetest {
namespace {

// Edit style bits for Field(). A digits field holds the keyboard on NUM, and each of the other
// three makes the switch key on PUNCT pass over PinYin and land on EN.
constexpr DWORD kDigits = 0x200, kPassword = 0x20, kNoPinyin = 0x100, kNumKeyboard = 0x4;

using Delivered = SoftKeyboardTest::Delivered;

// Builds the expected delivery of one character. The bytes of a multi-byte character are packed
// with the first in the low byte, and l stays 0 unless a sequence has more than four bytes.
Delivered character(WPARAM c, LPARAM l = 0) { return {MSG_CHARACTER, c, l}; }

// With a 304 by 180 keyboard on a 1024 by 768 screen the window starts at left 360, top 588. It
// exists and is registered before it is ever visible, and closing must undo both the status and
// the global window handle.
TEST_F(SoftKeyboardTest, StartsHiddenAndRegisteredAtTheFootOfTheScreen) {
  StartKeyboard();
  EXPECT_STREQ(GetWindowCaption(keyboard_), "Soft Key Window");
  EXPECT_FALSE(IsWindowVisible(keyboard_));
  EXPECT_EQ(GetIMEStatus(0), 1);
  EXPECT_EQ(SoftKeyboardWindow, keyboard_);
  Rect r = KeyboardRect();
  EXPECT_EQ(r.left, (1024 - 304) / 2);
  EXPECT_EQ(r.top, 768 - 180);
  EXPECT_EQ(r.right - r.left, 304);
  EXPECT_EQ(r.bottom - r.top, 180);
  EXPECT_EQ(Setting(IME_GET_PRESENT), 1);
  // The IME_SET_ kinds serve for reading too: Setting() asks with the same kind that Set() writes.
  EXPECT_EQ(Setting(IME_SET_KEYBOARD), KEYBOARD_EN);
  EXPECT_EQ(Setting(IME_SET_LANGUAGE), IME_LANG_SINGLE_BYTE);
  EXPECT_EQ(Setting(IME_SET_OUTPUT_MODE), IME_OUTPUT_UTF8);
  CloseKeyboard();
  EXPECT_EQ(GetIMEStatus(0), 0);
  EXPECT_EQ(SoftKeyboardWindow, HWND_INVALID);
}

// Pictures are looked up relative to the working directory, so moving into an empty bin folder
// leaves nothing to find. Index 0 then reaches the file system and prints the load error, while
// index 11 fails without printing.
TEST_F(SoftKeyboardTest, PicturesComeOnlyFromTheKeyboardFolder) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.file("bin"));
  testsupport::ScopedChdir in(dir.file("bin"));
  Bitmap picture{};
  testing::internal::CaptureStdout();
  EXPECT_EQ(LoadSoftKeyboardPicture(&picture, 11), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "index 11 touches no file";
  testing::internal::CaptureStdout();
  EXPECT_EQ(LoadSoftKeyboardPicture(&picture, 0), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Load image error.\n");
}

// Builds a full picture folder less one file for each name in turn, and tries to create the window
// from there. One gap has to be enough to stop creation and leave the keyboard status at 0.
TEST_F(SoftKeyboardTest, AnyMissingPictureFailsTheWindow) {
  const std::string skb = "../guiRes/tarsaRes/sysres/skb/";
  const char* names[] = {"en_kdb_bkg.png",         "num_kdb_bkg.png",        "punct_kdb_bkg.png",
                         "pinyin_kdb_bkg.png",     "char_key_mask.png",      "func_key_mask.png",
                         "func_key_caps.png",      "left_arrow_enbale.png",  "left_arrow_disable.png",
                         "right_arrow_enable.png", "right_arrow_disable.png"};
  for (const char* missing : names) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.file("bin"));
    std::filesystem::create_directories(dir.file("guiRes/tarsaRes/sysres/skb"));
    // The copying must come before the change of directory below, because skb is itself a relative
    // path and would then point into the temporary folder. Comparing the pointers is enough, as
    // missing is taken from this same array.
    for (const char* name : names)
      if (name != missing)
        std::filesystem::copy_file(skb + name, dir.file(std::string("guiRes/tarsaRes/sysres/skb/") + name));
    testsupport::ScopedChdir in(dir.file("bin"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(GBIMEWindow(), HWND_INVALID) << missing;
    const std::string printed = testing::internal::GetCapturedStdout();
    // A find at position 0 makes this a "starts with" check: the load error has to be printed
    // first, and the failed start may follow anywhere after it.
    EXPECT_EQ(printed.rfind("Load image error.\n", 0), 0u) << missing << ": " << printed;
    EXPECT_NE(printed.find("Soft Key Window init failed\n"), std::string::npos) << missing;
    EXPECT_EQ(GetIMEStatus(0), 0) << missing;
  }
}

// One row of the switching table. The name becomes part of the generated test's name, so it must
// be unique and hold just letters and digits.
struct SwitchCase {
  const char* name;
  bool chinese;
  DWORD target_style;
  int start;     // keyboard asked for first (kind 7)
  int request;   // kind 7 value, or -1 for key 154
  int expected;  // keyboard shown afterwards
};

class SoftKeyboardSwitchTest : public SoftKeyboardTest, public ::testing::WithParamInterface<SwitchCase> {};

// Opens the keyboard on the row's start, switches it by setting or by key, and reads back where it
// ended. The input language must move with it: GB2312 on PinYin, single byte on the others.
TEST_P(SoftKeyboardSwitchTest, FollowsTheTableAndTheTarget) {
  const SwitchCase& c = GetParam();
  StartKeyboard(c.chinese);
  HWND field = Field(kFieldRect, c.target_style);
  Open(field, c.start);
  // A negative request stands for the switch key, since 0 is a real keyboard number.
  if (c.request >= 0)
    Set(IME_SET_KEYBOARD, c.request);
  else
    RemoteKey(KEY_CODE_SOFTKBD_SWITCH);
  EXPECT_EQ(Setting(IME_SET_KEYBOARD), c.expected);
  EXPECT_EQ(Setting(IME_SET_LANGUAGE), c.expected == KEYBOARD_PINYIN ? IME_LANG_GB2312 : IME_LANG_SINGLE_BYTE);
}

// The switch key walks EN, NUM, PUNCT, PinYin and back to EN. PinYin drops out when Chinese is not
// selected or the target's style rules it out, so PUNCT then leads to EN. A setting can be refused
// as well: asking for PUNCT leaves EN or PinYin in place in these rows, but is taken from NUM.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoftKeyboardSwitchTest,
    ::testing::Values(SwitchCase{"EnToPunct", true, 0, KEYBOARD_EN, KEYBOARD_PUNCT, KEYBOARD_EN},
                      SwitchCase{"PinyinToPunct", true, 0, KEYBOARD_PINYIN, KEYBOARD_PUNCT, KEYBOARD_PINYIN},
                      SwitchCase{"EnToNum", false, 0, KEYBOARD_EN, KEYBOARD_NUM, KEYBOARD_NUM},
                      SwitchCase{"NumToPunct", false, 0, KEYBOARD_NUM, KEYBOARD_PUNCT, KEYBOARD_PUNCT},
                      SwitchCase{"PinyinWithoutChinese", false, 0, KEYBOARD_EN, KEYBOARD_PINYIN, KEYBOARD_EN},
                      SwitchCase{"PinyinWithChinese", true, 0, KEYBOARD_EN, KEYBOARD_PINYIN, KEYBOARD_PINYIN},
                      SwitchCase{"KeyOnEn", false, 0, KEYBOARD_EN, -1, KEYBOARD_NUM},
                      SwitchCase{"KeyOnNum", false, 0, KEYBOARD_NUM, -1, KEYBOARD_PUNCT},
                      SwitchCase{"KeyOnNumDigitsOnly", false, kDigits, KEYBOARD_NUM, -1, KEYBOARD_NUM},
                      SwitchCase{"KeyOnPunctChinese", true, 0, KEYBOARD_PUNCT, -1, KEYBOARD_PINYIN},
                      SwitchCase{"KeyOnPunctPassword", true, kPassword, KEYBOARD_PUNCT, -1, KEYBOARD_EN},
                      SwitchCase{"KeyOnPunctNoPinyin", true, kNoPinyin, KEYBOARD_PUNCT, -1, KEYBOARD_EN},
                      SwitchCase{"KeyOnPunctNumKeyboard", true, kNumKeyboard, KEYBOARD_PUNCT, -1, KEYBOARD_EN},
                      SwitchCase{"KeyOnPunctEnglish", false, 0, KEYBOARD_PUNCT, -1, KEYBOARD_EN},
                      SwitchCase{"KeyOnPinyin", true, 0, KEYBOARD_PINYIN, -1, KEYBOARD_EN}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

// The same limits as for the switch key, reached by clicking keys that name a keyboard. A digits
// field must refuse all three ways out of NUM.
TEST_F(SoftKeyboardTest, SwitchKeysRefuseWhatTheTargetForbids) {
  StartKeyboard(true);
  const struct {
    const char* name;
    DWORD style;
    int start;
    Point key;
    int expected;
  } cases[] = {
      {"PinYin key, plain", 0, KEYBOARD_EN, kSwitchRight, KEYBOARD_PINYIN},
      {"PinYin key, password", kPassword, KEYBOARD_EN, kSwitchRight, KEYBOARD_EN},
      {"PinYin key, digits", kDigits, KEYBOARD_NUM, Point{39, 125}, KEYBOARD_NUM},
      {"punctuation key, digits", kDigits, KEYBOARD_NUM, Point{189, 125}, KEYBOARD_NUM},
      {"EN key, digits", kDigits, KEYBOARD_NUM, Point{39, 161}, KEYBOARD_NUM},
      {"EN key, plain", 0, KEYBOARD_NUM, Point{39, 161}, KEYBOARD_EN},
      {"NUM key", 0, KEYBOARD_EN, kSwitchLeft, KEYBOARD_NUM},
  };
  for (const auto& c : cases) {
    HWND field = Field(kFieldRect, c.style);
    Open(field, c.start);
    // The row gives a place, not a key code, so it means something just on the start keyboard:
    // (39, 161) is the EN key while NUM is showing.
    Click(c.key);
    EXPECT_EQ(Setting(IME_SET_KEYBOARD), c.expected) << c.name;
    Set(IME_SET_KEYBOARD, KEYBOARD_EN);
    DestroyWindow(field);
  }
}

// The rows share one keyboard and build on each other, so their order matters. Value 2 brings up
// PinYin; 0, 3 and 7 must then leave it there, which would prove nothing if EN were still showing;
// 1 goes back to EN.
TEST_F(SoftKeyboardTest, LanguageSettingPicksTheKeyboard) {
  StartKeyboard(true);
  Open(Field(kFieldRect), KEYBOARD_EN);
  const struct {
    int value;
    const char* printed;
    int keyboard;
  } cases[] = {{2, "", KEYBOARD_PINYIN},
               {0, "error \n", KEYBOARD_PINYIN},
               {3, "not implemented\n", KEYBOARD_PINYIN},
               {7, "", KEYBOARD_PINYIN},
               {1, "", KEYBOARD_EN}};
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    Set(IME_SET_LANGUAGE, c.value);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.value;
    EXPECT_EQ(Setting(IME_SET_KEYBOARD), c.keyboard) << c.value;
  }
}

// Caps set from outside and caps clicked on the keyboard act on the same state. With it on, a
// gives "A" and 1 stays "1"; off, a gives "a"; after the click on the caps key, b gives "B".
TEST_F(SoftKeyboardTest, CapsUpperCasesLettersOnEnglishOnly) {
  StartKeyboard();
  HWND field = Field(kFieldRect);
  Open(field, KEYBOARD_EN);
  // Empties the log, so that what opening the keyboard sent to the field is not counted with the
  // keys that follow.
  Take(field);
  Set(IME_SET_CAPS, 1);
  EXPECT_EQ(Setting(IME_SET_CAPS), 1);
  Click(LetterKey('a'));
  Click(LetterKey('1'));
  Set(IME_SET_CAPS, 0);
  Click(LetterKey('a'));
  Click(kCapsKey);
  Click(LetterKey('b'));
  EXPECT_EQ(WaitText(field, 4), "A1aB");

  // Goes by way of NUM because a request for PUNCT is taken from there, while the switching table
  // has a row where EN ignores it.
  Set(IME_SET_KEYBOARD, KEYBOARD_NUM);
  Set(IME_SET_KEYBOARD, KEYBOARD_PUNCT);
  Set(IME_SET_CAPS, 1);
  EXPECT_EQ(Setting(IME_SET_CAPS), 0) << "punctuation has no caps key";
  Click(LetterKey('1'));  // "."
  Click(LetterKey('q'));  // ";"
  EXPECT_EQ(WaitText(field, 2), ".;");
}

TEST_F(SoftKeyboardTest, PunctuationStringKeysAndNumberKeys) {
  StartKeyboard();
  HWND field = Field(kFieldRect);
  Open(field, KEYBOARD_PUNCT);
  Take(field);
  Click(Point{136, 125});           // "..."
  Click(Point{166, 125});           // "www."
  // Key rows lie 36 pixels apart, so three rows above 125 is y = 17, the top row.
  Click(Point{256, 125 - 36 * 3});  // "!"
  EXPECT_EQ(WaitText(field, 8), "...www.!");
  Set(IME_SET_KEYBOARD, KEYBOARD_NUM);
  Click(kNumOne);
  Click(Point{114, 125});  // "0"
  Click(Point{114, 161});  // space
  EXPECT_EQ(WaitText(field, 3), "10 ");
  // These two keys move the cursor in the field, so they arrive as key presses 105 (left) and 106
  // (right) and not as characters.
  Click(Point{170, 161});
  Click(Point{208, 161});
  auto keys = Take(field);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], (Delivered{MSG_KEY_PRESSED, 105, 0}));
  EXPECT_EQ(keys[1], (Delivered{MSG_KEY_PRESSED, 106, 0}));
}

// The keyboard goes 2 pixels below the field, as in 124 + 2 = 126. Near the bottom 674 + 2 + 180
// would pass 768, so it goes above, at 650 - 180 = 470. Near the right edge 900 + 304 would pass
// 1024, so it is moved left to 720.
TEST_F(SoftKeyboardTest, ShowingPlacesTheKeyboardAndTellsTheTarget) {
  StartKeyboard();
  SetIMEStatus(2, 1);
  const struct {
    const char* name;
    Rect field;
    Point expected;
  } cases[] = {
      {"below", {100, 100, 300, 124}, {100, 126}},
      {"near the bottom", {100, 650, 300, 674}, {100, 650 - 180}},
      {"near the right edge", {900, 100, 1000, 124}, {1024 - 304, 126}},
  };
  for (const auto& c : cases) {
    HWND field = Field(c.field, 0, true);
    HWND ipedit = GetParent(field);
    Open(field);
    EXPECT_TRUE(Shown()) << c.name;
    EXPECT_TRUE(IsWindowVisible(keyboard_)) << c.name;
    Rect r = KeyboardRect();
    EXPECT_EQ(r.left, c.expected.x) << c.name;
    EXPECT_EQ(r.top, c.expected.y) << c.name;
    // The keyboard's own thread changes this state while the test thread reads it, hence the
    // atomic access.
    EXPECT_EQ(std::atomic_ref<int32_t>(SoftKeyboardState[0]).load(), 1) << c.name;
    SendMessage(keyboard_, MSG_SOFT_KEYBOARD_QUERY, 0, 0);
    PumpMessages(host_);
    auto log = message_log().take();
    // Looks through everything logged since the last take for one matching notice, so neither
    // order nor repeats matter. Value 157 tells of a shown keyboard and 153 of a hidden one, and
    // both the field and its ipedit must hear it.
    auto got = [&](HWND w, WPARAM v) {
      for (const auto& m : log)
        if (m.window == w && m.message == 303 && m.wParam == v) return true;
      return false;
    };
    EXPECT_TRUE(got(field, 157)) << c.name;
    EXPECT_TRUE(got(ipedit, 157)) << c.name;
    SetIMEStatus(1, 0);
    // Hiding is not finished when the status call returns, so the window and its state are checked
    // after a wait.
    EXPECT_TRUE(Eventually([&] { return Hidden(); })) << c.name;
    EXPECT_FALSE(IsWindowVisible(keyboard_)) << c.name;
    EXPECT_EQ(std::atomic_ref<int32_t>(SoftKeyboardState[0]).load(), 0) << c.name;
    SendMessage(keyboard_, MSG_SOFT_KEYBOARD_QUERY, 0, 0);
    PumpMessages(host_);
    log = message_log().take();
    EXPECT_TRUE(got(field, 153)) << c.name;
    EXPECT_TRUE(got(ipedit, 153)) << c.name;
    DestroyWindow(ipedit);
  }
}

// When the field sits in an ipedit, the parent gets the key presses, whether they come from a
// click on the keyboard or from a remote key.
TEST_F(SoftKeyboardTest, KeysOfAnIpeditFieldGoToTheIpedit) {
  StartKeyboard();
  HWND field = Field(kFieldRect, 0, true);
  Open(field, KEYBOARD_NUM);
  Take(GetParent(field));
  Click(Point{170, 161});
  RemoteKey(14);
  std::vector<Delivered> keys;
  // Take() empties the log at each call, so the keys are gathered over as many rounds as they need
  // to arrive.
  Eventually([&] {
    for (const Delivered& d : Take(GetParent(field))) keys.push_back(d);
    return keys.size() >= 2;
  });
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], (Delivered{MSG_KEY_PRESSED, 105, 0}));
  EXPECT_EQ(keys[1], (Delivered{MSG_KEY_PRESSED, 14, 0}));
}

// On NUM, Backspace types character 127. The press gives one and each tick must add at least one
// more, so two are due after the first tick and three after the second.
TEST_F(SoftKeyboardTest, BackspaceHeldRepeatsUntilReleased) {
  StartKeyboard();
  HWND field = Field(kFieldRect);
  Open(field, KEYBOARD_NUM);
  Take(field);
  // Each tick repeats the press through the keyboard's own queue, and the
  // desktop's idle ticks may add repeats of their own: count, never order.
  std::vector<Delivered> seen;
  // Adds the newly arrived messages to seen and returns the total so far, not just the deletes of
  // this call.
  auto deletes = [&] {
    for (const Delivered& d : Take(field)) seen.push_back(d);
    return std::count(seen.begin(), seen.end(), character(127));
  };
  Press(kNumBack.x, kNumBack.y);
  for (int ticks = 1; ticks <= 2; ++ticks) {
    SendMessage(keyboard_, MSG_NO_INPUT_TICK, 0, 0);
    EXPECT_TRUE(Eventually([&] { return deletes() >= ticks + 1; })) << ticks;
  }
  // Queued behind the repeats, as a real release would be.
  SendNotifyMessage(keyboard_, MSG_LEFT_BUTTON_RELEASED, 0, MAKE_POINT_PARAM(kNumBack.x, kNumBack.y));
  // The release is queued, so the repeat may still be set for a moment. The final count is taken
  // after it is cleared, or a late repeat would look like a failure.
  EXPECT_TRUE(Eventually([&] { return !IsAutoRepeatMessageSet(); }));
  const auto held = deletes();
  SendMessage(keyboard_, MSG_NO_INPUT_TICK, 0, 0);
  SendMessage(keyboard_, MSG_NO_INPUT_TICK, 0, 0);
  EXPECT_EQ(deletes(), held);
  EXPECT_EQ(seen.size(), static_cast<size_t>(held)) << "nothing but deletes";
}

// Backspace goes straight to the field even with no key focused. The arrows move a focus that key
// 28 then presses, and the focus wraps at the edges: left from q reaches p, and up from the top
// row reaches the bottom one.
TEST_F(SoftKeyboardTest, RemoteKeysMoveTheFocusAndPressKeys) {
  StartKeyboard();
  HWND field = Field(kFieldRect);
  Open(field, KEYBOARD_EN);
  Take(field);
  RemoteKey(14);
  EXPECT_EQ(Take(field), (std::vector<Delivered>{{MSG_KEY_PRESSED, 14, 0}}));
  RemoteKey(106);  // no focus yet: the first key
  RemoteKey(108);  // down to q
  RemoteKey(105);  // left wraps to p
  RemoteKey(28);
  EXPECT_EQ(WaitText(field, 1), "p");
  RemoteKey(103);
  RemoteKey(103);  // up from 0 to the Enter key of the bottom row
  RemoteKey(28);
  EXPECT_TRUE(Eventually([&] { return Hidden(); })) << "Enter under the focus hides";
}

// Characters follow the host's key and shift state, not the key drawn on the showing keyboard. A
// letter therefore gets through with NUM up, and shift with code 3 gives "@" on PUNCT.
TEST_F(SoftKeyboardTest, HostTypingGoesToTheTargetAsIfTypedHere) {
  struct Case {
    int keyboard;
    std::vector<std::pair<int, LPARAM>> keys;  // code, key status
    std::string text;
  };
  const Case cases[] = {
      {KEYBOARD_EN, {{30, 0}, {48, KS_LEFT_SHIFT}, {2, 0}, {57, 0}, {52, 0}}, "aB1 ."},
      {KEYBOARD_NUM, {{2, 0}, {11, 0}, {52, 0}, {30, 0}}, "10.a"},
      {KEYBOARD_PUNCT, {{10, 0}, {3, KS_LEFT_SHIFT}}, "9@"},
  };
  StartKeyboard();
  HWND field = Field(kFieldRect);
  for (const Case& c : cases) {
    Open(field, c.keyboard);
    Take(field);
    for (auto [code, status] : c.keys) HostKey(code, status);
    EXPECT_EQ(WaitText(field, c.text.size()), c.text) << "keyboard " << c.keyboard;
  }
  HostKey(14);
  HostKey(28);
  // Typed last as an end mark: once its "a" has arrived, anything the Enter before it had typed
  // would be in the list too.
  HostKey(30);
  std::vector<Delivered> got;
  Eventually([&] {
    for (const Delivered& d : Take(field)) got.push_back(d);
    return !got.empty() && got.back().message == MSG_CHARACTER;
  });
  EXPECT_EQ(got, (std::vector<Delivered>{{MSG_KEY_PRESSED, 14, 0}, character('a')}))
      << "Backspace goes as a key, Enter types nothing";
}

TEST_F(SoftKeyboardTest, HostLettersBuildThePinyinStroke) {
  StartKeyboard(true);
  HWND field = Field(kFieldRect);
  // In raw mode a candidate comes out as its two GB2312 bytes, so the expected text is the table's
  // own code and not its UTF-8 form.
  Set(IME_SET_OUTPUT_MODE, IME_OUTPUT_RAW);
  Open(field, KEYBOARD_PINYIN);
  Take(field);
  HostKey(49);  // n
  HostKey(23);  // i
  HostKey(57);  // space: the first candidate
  EXPECT_EQ(WaitText(field, 2), "\xC4\xE3") << "the letters went to the stroke";
}

// Shown() turns false as soon as the key is handled, so no waiting is needed here, unlike
// Hidden(), which also needs the hiding to be done.
TEST_F(SoftKeyboardTest, EnterAndEscapeHide) {
  StartKeyboard();
  HWND field = Field(kFieldRect);
  Open(field, KEYBOARD_EN);
  Click(kEnterKey);
  EXPECT_FALSE(Shown());
  Open(field, KEYBOARD_EN);
  RemoteKey(1);
  EXPECT_FALSE(Shown());
  Open(field, KEYBOARD_NUM);
  Click(kNumEnter);
  EXPECT_FALSE(Shown());
}

// Enter has two meanings on PinYin: with letters in the stroke it sends them as plain text and the
// keyboard stays up; with an empty stroke it hides the keyboard.
TEST_F(SoftKeyboardTest, PinyinTypesLettersAndChoosesCandidates) {
  StartKeyboard(true);
  HWND field = Field(kFieldRect);
  Set(IME_SET_OUTPUT_MODE, IME_OUTPUT_RAW);
  Open(field, KEYBOARD_PINYIN);
  Take(field);
  for (char c : std::string("abc")) Click(LetterKey(c));
  EXPECT_EQ(Take(field), std::vector<Delivered>{}) << "letters build the stroke";
  Click(kEnterKey);
  EXPECT_EQ(WaitText(field, 3), "abc");
  EXPECT_TRUE(Shown());
  Click(kEnterKey);
  EXPECT_FALSE(Shown()) << "Enter with nothing typed";

  Open(field, KEYBOARD_PINYIN);
  // The even rounds click b and the odd ones a, so the 20 letters that fit end in "a" and the 21st
  // would have been a "b".
  for (int i = 0; i < 21; ++i) Click(LetterKey(i % 2 ? 'a' : 'b'));
  Click(kEnterKey);
  EXPECT_EQ(WaitText(field, 20), "babababababababababa") << "the 21st letter is ignored";

  Click(LetterKey('n'));
  Click(LetterKey('i'));
  testing::internal::CaptureStdout();
  Click(kSpaceKey);
  // The candidate's bytes C4 E3 arrive as one message with the first byte low, hence 0xE3C4.
  EXPECT_EQ(Take(field), (std::vector<Delivered>{character(0xE3C4)})) << "space sends the first candidate";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "what is typed is nobody else's to read";
  Click(LetterKey('n'));
  Click(LetterKey('i'));
  Click(Point{8, 9});  // the first cell of the candidate line
  EXPECT_EQ(Take(field), (std::vector<Delivered>{character(0xE3C4)})) << "a click on it too";
  // A choice has to empty the stroke. If letters were left over, these two would be added to them
  // and the first candidate would be another one.
  Click(LetterKey('n'));
  Click(LetterKey('i'));
  Click(kSpaceKey);
  EXPECT_EQ(Take(field), (std::vector<Delivered>{character(0xE3C4)})) << "and again after a choice";
}

// The candidate line is part of the focus path between q and the key above it. Left from the first
// candidate and right from the last cancel out, so key 28 chooses the first one again.
TEST_F(SoftKeyboardTest, CursorKeysEnterTheCandidateLine) {
  StartKeyboard(true);
  HWND field = Field(kFieldRect);
  Set(IME_SET_OUTPUT_MODE, IME_OUTPUT_RAW);
  Open(field, KEYBOARD_PINYIN);
  Click(LetterKey('n'));
  Click(LetterKey('i'));
  // Moving the pointer over q puts the focus there without pressing it, which gives the arrow keys
  // a known start.
  SendMessage(keyboard_, MSG_POINTER_MOVED, 0, MAKE_POINT_PARAM(LetterKey('q').x, LetterKey('q').y));
  Take(field);
  RemoteKey(103);  // from q into the candidate line
  RemoteKey(105);  // left wraps to the last candidate
  RemoteKey(106);  // right from the last wraps to the first
  RemoteKey(28);
  EXPECT_EQ(WaitText(field, 2), "\xC4\xE3");
  Click(LetterKey('n'));
  Click(LetterKey('i'));
  SendMessage(keyboard_, MSG_POINTER_MOVED, 0, MAKE_POINT_PARAM(LetterKey('q').x, LetterKey('q').y));
  RemoteKey(103);
  RemoteKey(103);  // out of the line to the up neighbour of q: key 28, the NUM key
  RemoteKey(28);
  EXPECT_TRUE(Eventually([&] { return Setting(IME_SET_KEYBOARD) == KEYBOARD_NUM; }));
}

// A page holds ten candidates, so twelve leave a second page of two. It must be reachable, and
// going back must return to the first ten.
TEST_F(SoftKeyboardTest, ALastPageShorterThanTheLineIsOffered) {
  testsupport::TempDir dir;
  FixtureTable twelve;
  // All twelve share the stroke "ab". The low byte stays 0xB0 and the high byte counts up from
  // 0xA1, so the first is 0xA1B0 and the eleventh (i = 10) is 0xABB0.
  for (int i = 0; i < 12; ++i) twelve.entries.push_back({"ab", static_cast<uint16_t>(0xB0 | (0xA1 + i) << 8)});
  WriteFixtureTable(dir, "twelve", twelve);
  // The table's path is made by joining folder, name and ".tab", so the folder must end with a
  // slash.
  StartKeyboardWithTable(dir.path() + "/", "twelve");
  HWND field = Field(kFieldRect);
  Set(IME_SET_OUTPUT_MODE, IME_OUTPUT_RAW);
  Open(field, KEYBOARD_PINYIN);
  Take(field);
  Click(LetterKey('a'));
  Click(LetterKey('b'));
  Click(kNextKey);
  Click(kSpaceKey);
  EXPECT_EQ(Take(field), (std::vector<Delivered>{character(0xABB0)})) << "the eleventh candidate, first of page two";
  Click(LetterKey('a'));
  Click(LetterKey('b'));
  Click(kNextKey);
  Click(kPrevKey);
  Click(kSpaceKey);
  EXPECT_EQ(Take(field), (std::vector<Delivered>{character(0xA1B0)})) << "back on page one";
}

TEST_F(SoftKeyboardTest, StringsWaitForTheEnabledState) {
  StartKeyboard();
  HWND field = Field(kFieldRect);
  Open(field, KEYBOARD_PUNCT);
  Take(field);
  SetIMEStatus(1, 0);
  EXPECT_TRUE(Eventually([&] { return Hidden(); }));
  // Sent straight to the window and not through the desktop, this brings the keyboard up without
  // setting the enabled status, so a string key finds a target but may not type into it.
  SendMessage(keyboard_, MSG_SOFT_KEYBOARD_SHOW, 0, 0);
  testing::internal::CaptureStdout();
  Click(Point{136, 125});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "IME_STATUS_ENABLED == FALSE\n");
  EXPECT_EQ(TakeText(field), "");
}

// Delivery of a string, straight on the test thread.
class ImeDeliveryTest : public SoftKeyboardTest {};

// No keyboard is started: the window data is filled in by hand. Single-byte text goes byte by
// byte, and raw GB2312 in pairs. In UTF-8 mode C4 E3 is converted to E4 BD A0 and packed low byte
// first as 0xA0BDE4. Output mode 2 delivers nothing.
TEST_F(ImeDeliveryTest, StringsByLanguageAndOutputMode) {
  HWND field = Field(kFieldRect);
  const struct {
    const char* name;
    int language, mode;
    std::string text;
    std::vector<Delivered> expected;
  } cases[] = {
      {"single bytes", IME_LANG_SINGLE_BYTE, IME_OUTPUT_UTF8, "ab", {character('a'), character('b')}},
      {"raw GB2312", IME_LANG_GB2312, IME_OUTPUT_RAW, "\xC4\xE3\xBA\xC3", {character(0xE3C4), character(0xC3BA)}},
      {"UTF-8", IME_LANG_GB2312, IME_OUTPUT_UTF8, "\xC4\xE3\xBA\xC3", {character(0xA0BDE4), character(0xBDA5E5)}},
      {"other mode", IME_LANG_GB2312, 2, "\xC4\xE3", {}},
      {"empty", IME_LANG_SINGLE_BYTE, IME_OUTPUT_UTF8, "", {}},
  };
  for (const auto& c : cases) {
    ImeWindowData data;
    data.target = field;
    data.input_language = c.language;
    data.output_mode = c.mode;
    // Swallows whatever the sending prints, as the output is not part of what is checked here.
    testing::internal::CaptureStdout();
    ImeSendString(c.text.c_str(), &data, static_cast<int>(c.text.size()));
    testing::internal::GetCapturedStdout();
    PumpMessages(host_);
    std::vector<Delivered> got;
    for (const LoggedMessage& m : message_log().take())
      if (m.window == field && m.message == MSG_CHARACTER) got.push_back({m.message, m.wParam, m.lParam});
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

// The first byte tells the length of a sequence. Up to four bytes fit in wParam and the fifth and
// sixth go into lParam, as 0x8584 for 84 85. A byte that cannot start a sequence is skipped alone,
// so the letter after it survives; a sequence cut short is dropped, but the "a" before it is kept.
TEST_F(ImeDeliveryTest, Utf8SequencesAreTakenWholeOrNotAtAll) {
  HWND field = Field(kFieldRect);
  const struct {
    const char* name;
    std::string text;
    std::vector<Delivered> expected;
  } cases[] = {
      {"ascii", "a", {character('a')}},
      {"lone continuation", "\x80", {}},
      {"continuation then ascii",
       "\xBF"
       "b",
       {character('b')}},
      {"two bytes", "\xC3\xA9", {character(0xA9C3)}},
      {"four bytes", "\xF0\x9F\x98\x80", {character(0x80989FF0)}},
      {"five bytes", "\xF8\x81\x82\x83\x84", {character(0x838281F8, 0x84)}},
      {"six bytes", "\xFC\x81\x82\x83\x84\x85", {character(0x838281FC, 0x8584)}},
      {"0xFE",
       "\xFE"
       "c",
       {character('c')}},
      {"cut three-byte sequence", std::string("a\xE4\xBD"), {character('a')}},
      {"cut six-byte sequence", std::string("\xFC\x81"), {}},
  };
  for (const auto& c : cases) {
    // The length is passed separately, and it is what marks a sequence as cut: E4 announces three
    // bytes but just two remain.
    ImeSendUtf8Chars(field, c.text.data(), static_cast<int>(c.text.size()));
    PumpMessages(host_);
    std::vector<Delivered> got;
    for (const LoggedMessage& m : message_log().take())
      if (m.window == field && m.message == MSG_CHARACTER) got.push_back({m.message, m.wParam, m.lParam});
    EXPECT_EQ(got, c.expected) << c.name;
  }
  // With no valid target there is nothing to look at afterwards; the calls just have to return.
  ImeSendUtf8Chars(0, "a", 1);
  ImeSendUtf8Chars(HWND_INVALID, "a", 1);
}

}  // namespace
}  // namespace imetest
