// A page with controls whose answers a test chooses, for the default
// procedures: raw pointer messages posted to the page as the desktop posts
// them, and fake soft-keyboard and bubble-tip windows that record what they
// are sent.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "lumgui/nonclient.h"
#include "support/gui_session.h"
#include "window/pointer_routing.h"
#include "window/soft_keyboard_hand_off.h"

namespace routing_test {

// What a control (or the page) answers instead of its default; 0 leaves the
// question to the default procedure.
struct Answers {
  LRESULT locate = 0;         // MSG_LOCATE_POINT
  LRESULT soft_keyboard = 0;  // MSG_QUERY_SOFT_KEYBOARD
  LRESULT tip = 0;            // MSG_QUERY_TIP_AT
};
void SetAnswers(HWND window, Answers answers);

// Logs every message, answers as set, leaves the rest to the default.
LRESULT ProbeProc(HWND window, int message, WPARAM wParam, LPARAM lParam);

// The messages a window got with the given number, in order.
std::vector<LoggedMessage> Got(HWND window, int message);
// The numbers of the messages a window got, in order.
std::vector<int> Numbers(HWND window);
bool Heard(HWND window, int message);
// The window got the message exactly once, with these parameters.
testing::AssertionResult GotOnce(HWND window, int message, WPARAM wParam, LPARAM lParam);
// The messages a window got that are among the given numbers, in order.
std::vector<LoggedMessage> Only(HWND window, std::initializer_list<int> numbers);

class RoutingTest : public GuiSessionTest {
 protected:
  // Page at (100, 50)-(500, 350) on the screen; its client area is the whole
  // window, so a control at client (x, y) is at screen (100 + x, 50 + y).
  static constexpr int kLeft = 100;
  static constexpr int kTop = 50;

  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A control of the page (or of parent) at client rectangle r.
  HWND Control(const char* class_name, const Rect& r, DWORD style = STYLE_VISIBLE, HWND parent = 0);
  // Posts a raw pointer message at a screen point and dispatches what follows.
  void Raw(int raw_message, int screen_x, int screen_y, WPARAM status = 0);
  // Posts a message to the page and dispatches what follows.
  void Post(int message, WPARAM wParam, LPARAM lParam);
  void Pump() { PumpMessages(page_); }

  // A hidden topmost window registered as the soft keyboard; it shows and
  // hides itself when told and answers its target.
  HWND RegisterKeyboard();
  // A hidden topmost window registered as the bubble tip.
  HWND RegisterTip();

  HWND page_ = 0;
  HWND keyboard_ = 0;
  HWND tip_ = 0;
};

}  // namespace routing_test
