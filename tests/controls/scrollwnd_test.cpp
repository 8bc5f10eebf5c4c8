// The scroll window and its container.
#include "lumgui/scrollwnd.h"

#include <gtest/gtest.h>

#include "controls/control_fixture.h"

namespace {

// Creates a 300 by 200 scroll window for each test and talks to it by messages, as the keyboard or
// a child control would.
class ScrollWndTest : public ControlTest {
 protected:
  // The info reaches the control as its creation data; null makes a window without child controls.
  // It belongs to the caller and has to live until the window is made.
  HWND MakeScrollWnd(ScrollWndCreateInfo* info, DWORD style = 0) {
    return Make("scrollwnd", style, "", Rect{10, 10, 310, 210}, 40, reinterpret_cast<LPARAM>(info));
  }
};

TEST_F(ScrollWndTest, CreationSwapsTheBorderForAThickFrame) {
  HWND w = MakeScrollWnd(nullptr, STYLE_BORDER);
  // Masking both bits checks two things at once: the thick frame is there and the plain border is
  // gone.
  EXPECT_EQ(GetWindowStyle(w) & (STYLE_BORDER | STYLE_THICK_FRAME), STYLE_THICK_FRAME);
}

TEST_F(ScrollWndTest, EnterAndEscapeToggleTheKeyHandling) {
  HWND w = MakeScrollWnd(nullptr);
  SendMessage(w, MSG_KEY_PRESSED, KEY_CODE_ENTER, 0);
  // The two replies differ only in bit 0x4000, which Enter switches on and off again.
  EXPECT_EQ(SendMessage(w, MSG_QUERY_KEY_HANDLING, 0, 0), 0x4011);
  SendMessage(w, MSG_KEY_PRESSED, KEY_CODE_ENTER, 0);
  EXPECT_EQ(SendMessage(w, MSG_QUERY_KEY_HANDLING, 0, 0), 0x11);
  // Switches the handling back on, so that Escape has something to end.
  SendMessage(w, MSG_KEY_PRESSED, KEY_CODE_ENTER, 0);
  SendMessage(w, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
  EXPECT_EQ(SendMessage(w, MSG_QUERY_KEY_HANDLING, 0, 0), 0x11);
}

TEST_F(ScrollWndTest, PageKeysMoveNothing) {
  HWND w = MakeScrollWnd(nullptr);
  // The content is larger than the window in both directions, so a page key would have room to
  // move it.
  SendMessage(w, MSG_SCROLLED_SET_CONT_SIZE, 900, 900);
  SendMessage(w, MSG_KEY_PRESSED, KEY_CODE_PAGE_DOWN, 0);
  EXPECT_EQ(SendMessage(w, MSG_SCROLLED_GET_CONT_Y, 0, 0), 0);
  SendMessage(w, MSG_KEY_PRESSED, KEY_CODE_DOWN, 0);
  EXPECT_EQ(SendMessage(w, MSG_SCROLLED_GET_CONT_Y, 0, 0), 15);
  // From 15 a page up could scroll back to 0; staying at 15 shows the key is ignored upwards too.
  SendMessage(w, MSG_KEY_PRESSED, KEY_CODE_PAGE_UP, 0);
  EXPECT_EQ(SendMessage(w, MSG_SCROLLED_GET_CONT_Y, 0, 0), 15);
}

TEST_F(ScrollWndTest, ButtonCommandsReachThePageAndOnlyExactStaticsGetColours) {
  ControlTemplate controls[] = {
      {"button", STYLE_VISIBLE, 5, 5, 80, 24, 301, "Go", 0, 0},
  };
  ScrollWndCreateInfo info{nullptr, 1, controls, 0};
  HWND w = MakeScrollWnd(&info);
  HWND button = HWND(SendMessage(w, MSG_SW_GET_CHILD, 301, 0));
  ASSERT_TRUE(IsWindow(button));
  HWND container = GetParent(button);
  // The low word is the control's id and the high word the notification code, here 0. The
  // container passes the command on to the page as MSG_CONTAINER_COMMAND with both parameters
  // unchanged.
  SendMessage(container, MSG_ITEM_COMMAND, WPARAM(0 << 16 | 301), LPARAM(button));
  Pump();
  bool found = false;
  for (const LoggedMessage& m : message_log().take())
    if (m.window == main_ && m.message == MSG_CONTAINER_COMMAND) {
      EXPECT_EQ(m.wParam, WPARAM(301));
      EXPECT_EQ(m.lParam, LPARAM(button));
      found = true;
    }
  EXPECT_TRUE(found);

  // Only the exactly named class takes the container's colour.
  SetWindowBkColor(container, 0x123456);
  ControlTemplate statics[] = {
      {"static", STYLE_VISIBLE, 5, 100, 80, 20, 304, "c", 0, 0},
      {"Static", STYLE_VISIBLE, 5, 130, 80, 20, 305, "d", 0, 0},
  };
  // The first parameter is the number of entries in the array.
  SendMessage(w, MSG_SW_ADD_CONTROLS, 2, reinterpret_cast<LPARAM>(statics));
  HWND exact = HWND(SendMessage(w, MSG_SW_GET_CHILD, 304, 0));
  HWND other = HWND(SendMessage(w, MSG_SW_GET_CHILD, 305, 0));
  ASSERT_TRUE(IsWindow(exact));
  ASSERT_TRUE(IsWindow(other));
  EXPECT_EQ(GetWindowBkColor(exact), 0x123456u);
  // Both windows exist, so the class is found whatever the case of its name, but the capital in
  // "Static" is enough to miss the colour.
  EXPECT_NE(GetWindowBkColor(other), 0x123456u);
}

}  // namespace
