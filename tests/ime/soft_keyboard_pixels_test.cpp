// What the soft keyboard draws: each keyboard's face, the marks of pressed,
// caps and focused keys, and the PinYin candidate and stroke lines.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ime/soft_keyboard_fixture.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace imetest {
namespace {

class SoftKeyboardPixelTest : public SoftKeyboardTest {
 protected:
  // The keyboard's pixels once its thread has stopped drawing.
  testsupport::RgbPicture Settled() {
    testsupport::RgbPicture last = testsupport::screen_area(KeyboardRect());
    for (int i = 0; i < 100; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      PumpMessages(host_);
      testsupport::RgbPicture now = testsupport::screen_area(KeyboardRect());
      if (now.rgb == last.rgb) return now;
      last = now;
    }
    return last;
  }
};

TEST_F(SoftKeyboardPixelTest, EachKeyboardShowsItsFace) {
  StartKeyboard(true);
  HWND field = Field(kFieldRect);
  const struct {
    const char* name;
    int keyboard;
  } cases[] = {{"softkbd_en", 0}, {"softkbd_num", 1}, {"softkbd_punct", 2}, {"softkbd_pinyin", 3}};
  for (const auto& c : cases) {
    Open(field, c.keyboard);
    EXPECT_TRUE(testsupport::matches_reference_picture(c.name, Settled())) << c.name;
    SetIMEStatus(1, 0);
    ASSERT_TRUE(Eventually([&] { return Hidden(); }));
  }
}

// The marks are made while the showing keyboard's first paint is still on
// its way; they must outlive it.
TEST_F(SoftKeyboardPixelTest, PressedCapsAndFocusedKeysAreMarked) {
  StartKeyboard();
  HWND field = Field(kFieldRect);
  Open(field, KEYBOARD_EN);
  Set(IME_SET_CAPS, 1);
  SendMessage(keyboard_, MSG_POINTER_MOVED, 0, MAKE_POINT_PARAM(LetterKey('q').x, LetterKey('q').y));
  Press(LetterKey('s').x, LetterKey('s').y);
  SendMessage(keyboard_, MSG_POINTER_MOVED, 0, MAKE_POINT_PARAM(kBackKey.x, kBackKey.y));
  EXPECT_TRUE(testsupport::matches_reference_picture("softkbd_en_marks", Settled()));
}

TEST_F(SoftKeyboardPixelTest, PinyinShowsTheStrokeAndItsCandidates) {
  StartKeyboard(true);
  HWND field = Field(kFieldRect);
  Open(field, KEYBOARD_PINYIN);
  Click(LetterKey('n'));
  Click(LetterKey('i'));
  EXPECT_TRUE(testsupport::matches_reference_picture("softkbd_pinyin_ni", Settled()));
  Click(kNextKey);
  SendMessage(keyboard_, MSG_POINTER_MOVED, 0, MAKE_POINT_PARAM(8, 9));
  EXPECT_TRUE(testsupport::matches_reference_picture("softkbd_pinyin_ni_page2", Settled()));
}

}  // namespace
}  // namespace imetest
