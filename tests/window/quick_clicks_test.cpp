// Clicks that come quickly: a release queued right behind its press reaches
// an edit after that press, however deep the edit sits, and a double click
// that no control under it takes acts as one more press.
#include <gtest/gtest.h>

#include "window/routing_fixture.h"

namespace routing_test {
namespace {

constexpr WPARAM kLeftHeld = 0x1000;

using QuickClicksTest = RoutingTest;

// The edit takes the pointer while its press still waits in the page's
// queue behind the release; the release must not overtake it, and reaches
// the edit wherever it ends.
TEST_F(QuickClicksTest, AReleaseQueuedBehindItsPressReachesTheEditAfterIt) {
  struct Case {
    const char* what;
    bool nested;
    int release_dx;  // from the press
  };
  const Case cases[] = {
      {"on the page", false, 0},
      {"on the page, released off it", false, 150},
      {"inside a control", true, 0},
      {"inside a control, released off it", true, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND holder = c.nested ? Control("probe", Rect{10, 10, 210, 60}) : 0;
    HWND edit = Control("sledit", Rect{5, 5, 105, 35}, STYLE_VISIBLE, holder);
    const int x = kLeft + (c.nested ? 10 : 0) + 20, y = kTop + (c.nested ? 10 : 0) + 20;
    message_log().clear();
    PostMessage(page_, MSG_RAW_LEFT_PRESSED, kLeftHeld, MAKE_POINT_PARAM(x, y));
    PostMessage(page_, MSG_RAW_LEFT_RELEASED, 0, MAKE_POINT_PARAM(x + c.release_dx, y));
    Pump();
    std::vector<int> order;
    for (const LoggedMessage& m : Only(edit, {MSG_LEFT_BUTTON_PRESSED, MSG_LEFT_BUTTON_RELEASED}))
      order.push_back(m.message);
    EXPECT_EQ(order, (std::vector<int>{MSG_LEFT_BUTTON_PRESSED, MSG_LEFT_BUTTON_RELEASED}));
    EXPECT_EQ(GetCapture(), edit);
    ReleaseCapture();
    DestroyWindow(holder ? holder : edit);
    Pump();
  }
}

// Where the double click lands, who hears the press it becomes, and how.
TEST_F(QuickClicksTest, ADoubleClickNothingTakesIsOneMorePress) {
  HWND control = Control("probe", Rect{10, 10, 110, 60});
  HWND list = Control("probe", Rect{200, 10, 300, 60});
  SetAnswers(list, Answers{.locate = HIT_VERT_SCROLL_BAR});
  struct Case {
    const char* what;
    int raw;
    int x, y;  // the page's client coordinates
    HWND hears;
    int press;
    WPARAM wParam;
    LPARAM at;
  };
  const Case cases[] = {
      {"left, on a control", MSG_RAW_LEFT_DOUBLE_CLICK, 30, 20, control, MSG_LEFT_BUTTON_PRESSED, kLeftHeld,
       MAKE_POINT_PARAM(20, 10)},
      {"right, on a control", MSG_RAW_RIGHT_DOUBLE_CLICK, 30, 20, control, MSG_RIGHT_BUTTON_PRESSED, kLeftHeld,
       MAKE_POINT_PARAM(20, 10)},
      {"left, on the page", MSG_RAW_LEFT_DOUBLE_CLICK, 200, 150, page_, MSG_LEFT_BUTTON_PRESSED, kLeftHeld,
       MAKE_POINT_PARAM(200, 150)},
      {"left, on a control's scroll bar", MSG_RAW_LEFT_DOUBLE_CLICK, 290, 20, list, MSG_FRAME_LEFT_PRESSED,
       HIT_VERT_SCROLL_BAR, MAKE_POINT_PARAM(290, 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    message_log().clear();
    Raw(c.raw, kLeft + c.x, kTop + c.y, kLeftHeld);
    EXPECT_TRUE(GotOnce(c.hears, c.press, c.wParam, c.at));
  }
  EXPECT_EQ(GetCapture(), page_) << "the scroll bar holds the pointer as on a press";
  Post(MSG_LEFT_BUTTON_RELEASED, 0, MAKE_POINT_PARAM(kLeft + 290, kTop + 20));
  EXPECT_EQ(GetCapture(), 0u);
}

}  // namespace
}  // namespace routing_test
