// Tab while the soft keyboard is shown leaves the field typed into: the
// keyboard goes and the key reaches the active window.
#include <gtest/gtest.h>

#include "desktop/desktop_fixture.h"
#include "lumgui/desktop.h"

namespace desktop_test {
namespace softkeyboardtab {
namespace {

constexpr WPARAM kTab = 15;

class SoftKeyboardTabTest : public DesktopTest {};

TEST_F(SoftKeyboardTabTest, TabHidesTheKeyboardAndGoesToTheActiveWindow) {
  HWND active = Make(Rect{0, 0, 100, 100});
  HWND keyboard = Make(Rect{0, 500, 400, 700}, 0, EXSTYLE_ANY_OUTPUT);
  ASSERT_EQ(RegisterIMEWindow(keyboard), 0);
  ShowWindow(keyboard, SHOW_CMD_SHOW);
  Settle();
  message_log().clear();
  Key(MSG_KEY_PRESSED, kTab, 0x1);
  Key(MSG_KEY_RELEASED, kTab, 0x1);
  Settle();
  EXPECT_FALSE(IsWindowVisible(keyboard));
  EXPECT_TRUE(Got(keyboard, MSG_SOFT_KEYBOARD_HIDE));
  std::vector<int> to_keyboard, to_active;
  for (const LoggedMessage& m : Heard(keyboard))
    if (m.message == MSG_KEY_PRESSED || m.message == MSG_KEY_RELEASED) to_keyboard.push_back(m.message);
  for (const LoggedMessage& m : Heard(active))
    if ((m.message == MSG_KEY_PRESSED || m.message == MSG_KEY_RELEASED) && m.wParam == kTab && m.lParam == 0x1)
      to_active.push_back(m.message);
  EXPECT_TRUE(to_keyboard.empty());
  EXPECT_EQ(to_active, (std::vector<int>{MSG_KEY_PRESSED, MSG_KEY_RELEASED})) << "with the Shift state";
  EXPECT_EQ(UnregisterIMEWindow(keyboard), 0);
}

}  // namespace
}  // namespace softkeyboardtab
}  // namespace desktop_test
