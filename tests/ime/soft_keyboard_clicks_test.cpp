// Quick clicks on one key: the second press of a pair arrives as a double
// click, which the keyboard gives no meaning of its own, so it types again.
#include <gtest/gtest.h>

#include "ime/soft_keyboard_fixture.h"
#include "lumgui/ime.h"

namespace imetest {
namespace {

TEST_F(SoftKeyboardTest, ADoubleClickOnAKeyTypesItOnceMore) {
  StartKeyboard();
  struct Case {
    const char* what;
    int keyboard;
    Point key;
    const char* typed;
  };
  const Case cases[] = {
      {"a letter", KEYBOARD_EN, LetterKey('a'), "aa"},
      {"0 on the numbers", KEYBOARD_NUM, Point{114, 125}, "00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND field = Field(kFieldRect);
    Open(field, c.keyboard);
    Take(field);
    Click(c.key);
    SendMessage(keyboard_, MSG_LEFT_BUTTON_DOUBLE_CLICK, 0, MAKE_POINT_PARAM(c.key.x, c.key.y));
    Release(c.key.x, c.key.y);
    EXPECT_EQ(WaitText(field, 2), c.typed);
    DestroyWindow(field);
  }
}

}  // namespace
}  // namespace imetest
