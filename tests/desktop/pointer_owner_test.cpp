// The window that got a press keeps the pointer while other windows come
// and go: a bubble tip hidden by the press must not take its release away.
#include <gtest/gtest.h>

#include "desktop/desktop_fixture.h"

namespace desktop_test {
namespace {

constexpr WPARAM kLeftButtonDown = 0x1000;

class PointerOwnerTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    page_ = Make(Rect{0, 0, 300, 300});
    tip_ = Make(Rect{400, 400, 500, 430});
    Settle();
  }
  std::vector<int> RawButtonsOf(HWND window) {
    std::vector<int> raw;
    for (int m : MessagesOf(window))
      if (m == MSG_RAW_LEFT_PRESSED || m == MSG_RAW_LEFT_RELEASED) raw.push_back(m);
    return raw;
  }
  HWND page_ = 0;
  HWND tip_ = 0;
};

TEST_F(PointerOwnerTest, HidingOrRemovingAnotherWindowBetweenPressAndReleaseKeepsTheRelease) {
  const struct {
    const char* name;
    bool remove;
  } cases[] = {{"hidden", false}, {"removed", true}};  // removal last: it frees the window
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShowWindow(tip_, SHOW_CMD_SHOW);
    Settle();
    message_log().clear();
    Pointer(MSG_LEFT_BUTTON_PRESSED, 100, 100, kLeftButtonDown);
    Settle();
    if (c.remove) {
      DestroyAndCleanUp(tip_);
      std::erase(windows_, tip_);
    } else {
      ShowWindow(tip_, SHOW_CMD_HIDE);
    }
    Pointer(MSG_LEFT_BUTTON_RELEASED, 100, 100);
    Settle();
    EXPECT_EQ(RawButtonsOf(page_), (std::vector<int>{MSG_RAW_LEFT_PRESSED, MSG_RAW_LEFT_RELEASED}));
  }
}

// Hiding the pressed window itself lets go of the pointer: the release,
// over no window that pressed, goes nowhere.
TEST_F(PointerOwnerTest, HidingThePressedWindowForgetsItsPress) {
  message_log().clear();
  Pointer(MSG_LEFT_BUTTON_PRESSED, 100, 100, kLeftButtonDown);
  Settle();
  ShowWindow(page_, SHOW_CMD_HIDE);
  Pointer(MSG_LEFT_BUTTON_RELEASED, 100, 100);
  Settle();
  EXPECT_EQ(RawButtonsOf(page_), (std::vector<int>{MSG_RAW_LEFT_PRESSED}));
}

}  // namespace
}  // namespace desktop_test
