// Pointer and key input inside a page: the raw messages the desktop posts
// reach the control under the pointer in its client coordinates, frame
// parts get frame messages, and the hover child, the focus, the pointer
// capture of a scroll bar and the auto-repeat message follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "host/offscreen.h"
#include "lumgui/cursor.h"
#include "window/message_internal.h"
#include "window/routing_fixture.h"
#include "window/window_access.h"
#include "window/window_snapshot.h"

namespace routing_test {
namespace {

constexpr WPARAM kLeftDown = 0x1000;
constexpr int kBorderTop = 35;

LPARAM At(int x, int y) { return MAKE_POINT_PARAM(x, y); }

bool Before(const std::vector<int>& numbers, int first, int second) {
  auto a = std::ranges::find(numbers, first);
  auto b = std::ranges::find(numbers, second);
  return a != numbers.end() && b != numbers.end() && a < b;
}

using InWindowRoutingTest = RoutingTest;

// Moves the host pointer and waits until the cursor has followed it.
void PointerTo(host::OffscreenBackend& host, int x, int y) {
  host.inject_pointer(x, y);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  Point p{};
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    GetCursorPos(&p);
  } while ((p.x != x || p.y != y) && std::chrono::steady_clock::now() < deadline);
  ASSERT_EQ(p.x, x);
  ASSERT_EQ(p.y, y);
}

TEST_F(InWindowRoutingTest, APressInsideAControlReachesItInItsClientCoordinates) {
  HWND button = Control("probe", Rect{10, 10, 110, 60});
  Raw(MSG_RAW_LEFT_PRESSED, kLeft + 20, kTop + 30, kLeftDown);

  std::vector<LoggedMessage> page_press = Got(page_, MSG_LEFT_BUTTON_PRESSED);
  ASSERT_EQ(page_press.size(), 1u);
  EXPECT_EQ(page_press[0].lParam, At(20, 30)) << "the page hears it in its client coordinates";
  EXPECT_TRUE(GotOnce(button, MSG_CHILD_CLICKED, HIT_CLIENT, 0));
  EXPECT_TRUE(GotOnce(button, MSG_LEFT_BUTTON_PRESSED, kLeftDown, At(10, 20)));
  EXPECT_EQ(GetFocusChild(page_), button) << "the click gave it the focus";
}

// Each raw message over a frame part: the frame message with the page's hit
// code and the screen position, or nothing at all for a wheel turn.
TEST_F(InWindowRoutingTest, RawMessagesOverAFramePartBecomeFrameMessages) {
  SetAnswers(page_, Answers{.locate = kBorderTop});
  struct Case {
    int raw;
    int expected;  // 0: nothing reaches the page
  };
  const Case cases[] = {
      {MSG_RAW_LEFT_PRESSED, MSG_FRAME_LEFT_PRESSED},
      {MSG_RAW_LEFT_RELEASED, MSG_FRAME_LEFT_RELEASED},
      {MSG_RAW_LEFT_DOUBLE_CLICK, MSG_FRAME_LEFT_DOUBLE_CLICK},
      {MSG_RAW_POINTER_MOVED, MSG_FRAME_POINTER_MOVED},
      {MSG_RAW_RIGHT_PRESSED, MSG_FRAME_RIGHT_PRESSED},
      {MSG_RAW_RIGHT_RELEASED, MSG_FRAME_RIGHT_RELEASED},
      {MSG_RAW_RIGHT_DOUBLE_CLICK, MSG_FRAME_RIGHT_DOUBLE_CLICK},
      {MSG_RAW_WHEEL_DOWN, 0},
      {MSG_RAW_WHEEL_UP, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    message_log().clear();
    Raw(c.raw, kLeft + 7, kTop + 2);
    std::vector<int> heard = Numbers(page_);
    std::erase_if(heard, [](int m) { return m > MSG_LAST_POINTER_MESSAGE; });
    if (!c.expected) {
      EXPECT_TRUE(heard.empty()) << "a wheel turn over the frame is dropped";
      continue;
    }
    ASSERT_EQ(heard, std::vector<int>{c.expected}) << "no client message";
    LoggedMessage frame = Got(page_, c.expected)[0];
    EXPECT_EQ(frame.wParam, WPARAM(kBorderTop));
    EXPECT_EQ(frame.lParam, At(kLeft + 7, kTop + 2));
  }
}

TEST_F(InWindowRoutingTest, AMoveInsideTheClientAreaSetsTheShapeThenGivesFrameAndClientMessages) {
  Raw(MSG_RAW_POINTER_MOVED, kLeft + 250, kTop + 200, 7);
  std::vector<LoggedMessage> heard = Only(page_, {MSG_SET_POINTER_SHAPE, MSG_FRAME_POINTER_MOVED, MSG_POINTER_MOVED});
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0].message, MSG_SET_POINTER_SHAPE);
  EXPECT_EQ(heard[0].wParam, WPARAM(HIT_CLIENT));
  EXPECT_EQ(heard[0].lParam, At(250, 200));
  EXPECT_EQ(heard[1].message, MSG_FRAME_POINTER_MOVED);
  EXPECT_EQ(heard[1].wParam, WPARAM(HIT_CLIENT));
  EXPECT_EQ(heard[1].lParam, At(kLeft + 250, kTop + 200));
  EXPECT_EQ(heard[2].message, MSG_POINTER_MOVED);
  EXPECT_EQ(heard[2].wParam, WPARAM(7));
  EXPECT_EQ(heard[2].lParam, At(250, 200));
}

TEST_F(InWindowRoutingTest, APressOnADisabledControlActsAsAPressOnNoControl) {
  HWND focused = Control("probe", Rect{200, 10, 300, 60});
  HWND disabled = Control("probe", Rect{10, 10, 110, 60}, STYLE_VISIBLE | STYLE_DISABLED);
  SetFocusChild(focused);
  Pump();
  message_log().clear();

  Raw(MSG_RAW_LEFT_PRESSED, kLeft + 20, kTop + 30, kLeftDown);
  EXPECT_FALSE(Heard(disabled, MSG_CHILD_CLICKED));
  EXPECT_FALSE(Heard(disabled, MSG_LEFT_BUTTON_PRESSED));
  EXPECT_TRUE(GotOnce(focused, MSG_CHILD_CLICKED, HIT_OUTSIDE, 0));
  EXPECT_TRUE(GotOnce(focused, MSG_FRAME_LEFT_PRESSED, HIT_OUTSIDE, At(20, 30)));
  EXPECT_EQ(GetFocusChild(page_), focused) << "the focus stays";

  message_log().clear();
  Raw(MSG_RAW_LEFT_RELEASED, kLeft + 20, kTop + 30);
  Raw(MSG_RAW_LEFT_DOUBLE_CLICK, kLeft + 20, kTop + 30);
  EXPECT_EQ(Got(focused, MSG_FRAME_LEFT_RELEASED).size(), 1u);
  EXPECT_EQ(Got(focused, MSG_FRAME_LEFT_PRESSED).size(), 1u) << "the double click is one more press elsewhere";
}

// A control that answers MSG_LOCATE_POINT with 1 or 3 lets the pointer
// through to the control under it, or to the page itself.
TEST_F(InWindowRoutingTest, ATransparentControlIsNeverTheTarget) {
  for (LRESULT transparent_answer : {1, 3}) {
    SCOPED_TRACE(transparent_answer);
    HWND glass = Control("probe", Rect{0, 0, 200, 200});
    HWND below = Control("probe", Rect{50, 50, 150, 150});
    SetAnswers(glass, Answers{.locate = transparent_answer});
    message_log().clear();

    Raw(MSG_RAW_LEFT_PRESSED, kLeft + 60, kTop + 70);
    EXPECT_FALSE(Heard(glass, MSG_CHILD_CLICKED));
    EXPECT_FALSE(Heard(glass, MSG_LEFT_BUTTON_PRESSED));
    ASSERT_EQ(Got(below, MSG_LEFT_BUTTON_PRESSED).size(), 1u);
    EXPECT_EQ(Got(below, MSG_LEFT_BUTTON_PRESSED)[0].lParam, At(10, 20));

    message_log().clear();
    Raw(MSG_RAW_LEFT_PRESSED, kLeft + 10, kTop + 10);
    EXPECT_FALSE(Heard(glass, MSG_LEFT_BUTTON_PRESSED));
    EXPECT_FALSE(Heard(below, MSG_LEFT_BUTTON_PRESSED));
    EXPECT_EQ(Got(page_, MSG_LEFT_BUTTON_PRESSED).size(), 1u) << "the page is under the glass there";
    DestroyWindow(glass);
    DestroyWindow(below);
  }
}

TEST_F(InWindowRoutingTest, ARightClickOnAControlClosesWhatThePageHasOpen) {
  HWND list = Control("probe", Rect{10, 10, 110, 60});
  Raw(MSG_RAW_RIGHT_PRESSED, kLeft + 20, kTop + 30);
  Raw(MSG_RAW_RIGHT_RELEASED, kLeft + 20, kTop + 30);

  EXPECT_TRUE(GotOnce(page_, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0));
  EXPECT_TRUE(GotOnce(list, MSG_RIGHT_BUTTON_RELEASED, 0, At(10, 20)));
  EXPECT_TRUE(Before(Numbers(list), MSG_RIGHT_BUTTON_RELEASED, MSG_CLOSE_REQUEST));
  EXPECT_EQ(Got(list, MSG_RIGHT_BUTTON_PRESSED).size(), 1u);
}

TEST_F(InWindowRoutingTest, ARightClickInAPreviewWindowSendsNoEscape) {
  HWND list = Control("probe", Rect{10, 10, 110, 60});
  IncludeWindowExStyle(page_, EXSTYLE_PREVIEW);
  Raw(MSG_RAW_RIGHT_PRESSED, kLeft + 20, kTop + 30);
  Raw(MSG_RAW_RIGHT_RELEASED, kLeft + 20, kTop + 30);
  ExcludeWindowExStyle(page_, EXSTYLE_PREVIEW);
  EXPECT_FALSE(Heard(page_, MSG_KEY_PRESSED));
  EXPECT_TRUE(Heard(list, MSG_CLOSE_REQUEST));
}

TEST_F(InWindowRoutingTest, MovingFromOneControlToAnotherTellsBothAndAsksForATip) {
  HWND a = Control("probe", Rect{10, 10, 110, 60});
  HWND b = Control("probe", Rect{200, 10, 300, 60});
  HWND tip = RegisterTip();
  SetAnswers(b, Answers{.tip = 1});
  Raw(MSG_RAW_POINTER_MOVED, kLeft + 20, kTop + 20);
  message_log().clear();

  Raw(MSG_RAW_POINTER_MOVED, kLeft + 210, kTop + 30, 5);
  EXPECT_TRUE(GotOnce(a, MSG_POINTER_ENTER_LEAVE, 0, LPARAM(b)));
  EXPECT_TRUE(GotOnce(a, MSG_FRAME_POINTER_MOVED, HIT_OUTSIDE, At(210, 30)));
  EXPECT_TRUE(GotOnce(b, MSG_POINTER_ENTER_LEAVE, 1, LPARAM(a)));
  EXPECT_TRUE(GotOnce(b, MSG_QUERY_TIP_AT, 0, At(210, 30)));
  EXPECT_EQ(Numbers(tip), (std::vector<int>{MSG_TIP_HIDE, MSG_TIP_SHOW}));
  EXPECT_TRUE(GotOnce(tip, MSG_TIP_SHOW, WPARAM(b), At(210, 30)));
  EXPECT_TRUE(GotOnce(b, MSG_POINTER_MOVED, 5, At(10, 20)));

  message_log().clear();
  Raw(MSG_RAW_POINTER_MOVED, kLeft + 220, kTop + 30);
  EXPECT_FALSE(Heard(b, MSG_POINTER_ENTER_LEAVE)) << "still the same control";
  EXPECT_FALSE(Heard(b, MSG_QUERY_TIP_AT));
  EXPECT_TRUE(Numbers(tip).empty());
}

TEST_F(InWindowRoutingTest, AListViewIsAskedForItsTipOnEveryMove) {
  HWND list = Control("ListView", Rect{10, 10, 110, 60});
  Raw(MSG_RAW_POINTER_MOVED, kLeft + 20, kTop + 20);
  Raw(MSG_RAW_POINTER_MOVED, kLeft + 25, kTop + 20);
  Raw(MSG_RAW_POINTER_MOVED, kLeft + 30, kTop + 20);
  EXPECT_EQ(Got(list, MSG_QUERY_TIP_AT).size(), 3u);
}

TEST_F(InWindowRoutingTest, KeysReachTheFocusedControl) {
  HWND edit = Control("probe", Rect{10, 10, 110, 60});
  SetFocusChild(edit);
  Pump();
  struct Case {
    int message;
    bool forwarded;
  };
  const Case cases[] = {{MSG_KEY_PRESSED, true},    {MSG_CHARACTER, true},      {MSG_KEY_RELEASED, true},
                        {MSG_KEY_HELD, true},       {MSG_KEY_REPEATED, true},   {MSG_ALT_KEY_PRESSED, false},
                        {MSG_ALT_CHARACTER, false}, {MSG_CHARACTER_BYTE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    message_log().clear();
    Post(c.message, 30, 0x21);
    std::vector<LoggedMessage> got = Got(edit, c.message);
    ASSERT_EQ(got.size(), c.forwarded ? 1u : 0u);
    if (c.forwarded) {
      EXPECT_EQ(got[0].wParam, 30u);
      EXPECT_EQ(got[0].lParam, 0x21);
    }
  }
  message_log().clear();
  IncludeWindowStyle(page_, STYLE_DISABLED);
  SendMessage(page_, MSG_KEY_RELEASED, 30, 0);
  ExcludeWindowStyle(page_, STYLE_DISABLED);
  EXPECT_FALSE(Heard(edit, MSG_KEY_RELEASED)) << "a disabled page keeps its keys";
}

TEST_F(InWindowRoutingTest, AWheelTurnReachesTheControlUnderThePointerOnlyInItsClientArea) {
  HWND list = Control("probe", Rect{10, 10, 110, 60});
  HWND bar = Control("probe", Rect{200, 10, 300, 60});
  SetAnswers(bar, Answers{.locate = HIT_VERT_SCROLL_BAR});
  Raw(MSG_RAW_WHEEL_DOWN, kLeft + 20, kTop + 30, 3);
  EXPECT_TRUE(GotOnce(list, MSG_WHEEL_DOWN, 3, At(10, 20)));
  EXPECT_TRUE(Before(Numbers(list), MSG_SET_POINTER_SHAPE, MSG_WHEEL_DOWN));
  Raw(MSG_RAW_WHEEL_UP, kLeft + 210, kTop + 30);
  EXPECT_FALSE(Heard(bar, MSG_WHEEL_UP)) << "over its frame part the turn is dropped";
}

TEST_F(InWindowRoutingTest, ClickingAnotherControlMovesTheFocusWithItsNotices) {
  HWND a = Control("probe", Rect{10, 10, 110, 60});
  HWND b = Control("probe", Rect{200, 10, 300, 60});
  Raw(MSG_RAW_LEFT_PRESSED, kLeft + 20, kTop + 20);
  Raw(MSG_RAW_LEFT_RELEASED, kLeft + 20, kTop + 20);
  ASSERT_EQ(GetFocusChild(page_), a);
  std::vector<LoggedMessage> gained = Got(a, MSG_FOCUS_GAINED);
  ASSERT_EQ(gained.size(), 1u);
  EXPECT_EQ(gained[0].wParam, 0u) << "no control had the focus";
  message_log().clear();

  Raw(MSG_RAW_LEFT_PRESSED, kLeft + 210, kTop + 20);
  EXPECT_EQ(GetFocusChild(page_), b);
  std::vector<LoggedMessage> heard_a = Only(a, {MSG_ACTIVATION_CHANGED, MSG_FOCUS_LOST});
  ASSERT_EQ(heard_a.size(), 2u);
  EXPECT_EQ(heard_a[0].message, MSG_ACTIVATION_CHANGED);
  EXPECT_EQ(heard_a[0].wParam, 0u);
  EXPECT_EQ(heard_a[0].lParam, LPARAM(HIT_CLIENT));
  EXPECT_EQ(heard_a[1].message, MSG_FOCUS_LOST);
  EXPECT_EQ(heard_a[1].wParam, WPARAM(b));
  EXPECT_EQ(heard_a[1].lParam, 1);
  std::vector<LoggedMessage> heard_b = Only(b, {MSG_ACTIVATION_CHANGED, MSG_FOCUS_GAINED});
  ASSERT_EQ(heard_b.size(), 2u);
  EXPECT_EQ(heard_b[0].message, MSG_ACTIVATION_CHANGED);
  EXPECT_EQ(heard_b[0].wParam, 1u);
  EXPECT_EQ(heard_b[1].message, MSG_FOCUS_GAINED);
  EXPECT_EQ(heard_b[1].wParam, WPARAM(a));
  EXPECT_EQ(heard_b[1].lParam, 1);

  message_log().clear();
  Raw(MSG_RAW_LEFT_PRESSED, kLeft + 220, kTop + 20);
  EXPECT_FALSE(Heard(b, MSG_FOCUS_GAINED)) << "it already has the focus";
  EXPECT_FALSE(Heard(a, MSG_FOCUS_LOST));
}

// A left press on a control's scroll bar holds the pointer for it: the
// desktop then gives the page everything in screen coordinates, and the
// control hears it as frame messages until the release.
TEST_F(InWindowRoutingTest, AScrollBarPressHoldsThePointerUntilTheRelease) {
  HWND list = Control("probe", Rect{10, 10, 110, 60});
  HWND other = Control("probe", Rect{200, 10, 300, 60});
  SetAnswers(list, Answers{.locate = HIT_VERT_SCROLL_BAR});
  Raw(MSG_RAW_LEFT_PRESSED, kLeft + 100, kTop + 20, kLeftDown);
  EXPECT_EQ(GetCapture(), page_);
  EXPECT_TRUE(GotOnce(list, MSG_FRAME_LEFT_PRESSED, HIT_VERT_SCROLL_BAR, At(100, 20)));
  message_log().clear();

  Post(MSG_POINTER_MOVED, kLeftDown, At(kLeft + 250, kTop + 30));  // over the other control
  EXPECT_TRUE(GotOnce(list, MSG_FRAME_POINTER_MOVED, HIT_VERT_SCROLL_BAR, At(250, 30)));
  EXPECT_TRUE(Numbers(other).empty());

  Post(MSG_LEFT_BUTTON_RELEASED, 0, At(kLeft + 250, kTop + 30));
  EXPECT_TRUE(GotOnce(list, MSG_FRAME_LEFT_RELEASED, HIT_VERT_SCROLL_BAR, At(250, 30)));
  EXPECT_EQ(GetCapture(), 0u);

  message_log().clear();
  Raw(MSG_RAW_LEFT_PRESSED, kLeft + 250, kTop + 30);
  EXPECT_EQ(Got(other, MSG_LEFT_BUTTON_PRESSED).size(), 1u) << "the pointer is free again";
  EXPECT_FALSE(Heard(list, MSG_FRAME_LEFT_PRESSED));
}

TEST_F(InWindowRoutingTest, TheHoldEndsWithItsControlOrItsWindowButNotAnother) {
  HWND list = Control("probe", Rect{10, 10, 110, 60});
  HWND other = Control("probe", Rect{200, 10, 300, 60});
  SetAnswers(list, Answers{.locate = HIT_HORZ_SCROLL_BAR});
  Raw(MSG_RAW_LEFT_PRESSED, kLeft + 20, kTop + 20);
  ASSERT_EQ(GetCapture(), page_);
  ReleaseWindowCapture(other);
  EXPECT_EQ(GetCapture(), page_) << "another control changes nothing";
  ReleaseWindowCapture(page_);
  EXPECT_EQ(GetCapture(), 0u);

  Raw(MSG_RAW_LEFT_PRESSED, kLeft + 20, kTop + 20);
  ASSERT_EQ(GetCapture(), page_);
  DestroyWindow(list);
  EXPECT_EQ(GetCapture(), 0u) << "destroying the control lets the pointer go";
  message_log().clear();
  Post(MSG_POINTER_MOVED, 0, At(210, 20));
  EXPECT_TRUE(Heard(other, MSG_POINTER_MOVED)) << "moves are routed by position again";

  SetAnswers(other, Answers{.locate = HIT_HORZ_SCROLL_BAR});
  Raw(MSG_RAW_LEFT_PRESSED, kLeft + 210, kTop + 20);
  ASSERT_EQ(GetCapture(), page_);
  ShowWindow(page_, SHOW_CMD_HIDE);
  EXPECT_EQ(GetCapture(), 0u) << "hiding the window lets the pointer go";
  ShowWindow(page_, SHOW_CMD_SHOW);
}

TEST_F(InWindowRoutingTest, TheAutoRepeatMessageIsSentOnEveryInputTimeOut) {
  HWND bar = Control("probe", Rect{10, 10, 110, 60});
  HWND other_page = MakeMainWindow(Rect{600, 50, 700, 150}, STYLE_VISIBLE, 0, ProbeProc);
  SetAutoRepeatMessage(bar, MSG_VERT_SCROLL, SCROLL_LINE_DOWN, 7);
  Post(MSG_NO_INPUT_TICK, 1, 0);
  Post(MSG_NO_INPUT_TICK, 2, 0);
  std::vector<LoggedMessage> repeated = Got(bar, MSG_VERT_SCROLL);
  ASSERT_EQ(repeated.size(), 2u);
  EXPECT_EQ(repeated[0].wParam, WPARAM(SCROLL_LINE_DOWN));
  EXPECT_EQ(repeated[0].lParam, 7);

  message_log().clear();
  PostMessage(other_page, MSG_NO_INPUT_TICK, 1, 0);
  PumpMessages(other_page);
  EXPECT_FALSE(Heard(bar, MSG_VERT_SCROLL)) << "only its own page repeats it";

  int not_a_window = 0;
  for (HWND ignored : {HWND_INVALID, reinterpret_cast<HWND>(&not_a_window), __gui_hwnd_desktop}) {
    SetAutoRepeatMessage(ignored, MSG_HORZ_SCROLL, SCROLL_LINE_LEFT, 0);
    message_log().clear();
    Post(MSG_NO_INPUT_TICK, 1, 0);
    EXPECT_EQ(Got(bar, MSG_VERT_SCROLL).size(), 1u) << "an invalid window changes nothing";
  }

  SetAutoRepeatMessage(0, MSG_HORZ_SCROLL, 1, 1);
  message_log().clear();
  Post(MSG_NO_INPUT_TICK, 1, 0);
  EXPECT_FALSE(Heard(bar, MSG_VERT_SCROLL)) << "a null window clears it";

  SetAutoRepeatMessage(bar, MSG_VERT_SCROLL, SCROLL_LINE_UP, 0);
  DestroyWindow(bar);
  message_log().clear();
  Post(MSG_NO_INPUT_TICK, 1, 0);
  EXPECT_FALSE(Heard(bar, MSG_VERT_SCROLL)) << "the destroyed control's message is forgotten";
  DestroyAndCleanUp(other_page);
}

TEST_F(InWindowRoutingTest, TheWindowUnderTheCursorIsTheDeepestControlThere) {
  HWND outer = Control("probe", Rect{10, 10, 210, 110});
  HWND inner = Control("probe", Rect{20, 20, 60, 60}, STYLE_VISIBLE, outer);
  HWND glass = Control("probe", Rect{300, 10, 380, 90});
  SetAnswers(glass, Answers{.locate = HIT_OUTSIDE});
  struct Case {
    int x, y;
    HWND expected;
  };
  const Case cases[] = {
      {kLeft + 35, kTop + 35, inner},    // outer's client (10, 10) + inner's (20, 20)
      {kLeft + 15, kTop + 15, outer},    // in outer, beside inner
      {kLeft + 250, kTop + 200, page_},  // the page's own client area
      {kLeft + 310, kTop + 20, page_},   // through the transparent control
      {kLeft + 450, kTop + 320, 0},      // no window at all
  };
  host::OffscreenBackend* host = host::OffscreenBackend::active();
  ASSERT_NE(host, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    PointerTo(*host, c.x, c.y);
    EXPECT_EQ(GetWindowUnderCursor(), c.expected);
  }
}

// The desktop routes a release and then, as the pointer goes on off the
// page, tells the page that it left, all before the page's thread runs: the
// control under the pointer hears the release before it hears that the
// pointer left it, or the click is lost.
TEST_F(InWindowRoutingTest, AReleaseReachesTheControlBeforeTheNoticeThatThePointerLeft) {
  HWND key = Control("probe", Rect{10, 10, 110, 60});
  Raw(MSG_RAW_POINTER_MOVED, kLeft + 20, kTop + 20);
  Raw(MSG_RAW_LEFT_PRESSED, kLeft + 20, kTop + 20, kLeftDown);
  message_log().clear();
  PostMessage(page_, MSG_RAW_LEFT_RELEASED, 0, At(kLeft + 20, kTop + 20));
  PostMessage(page_, MSG_POINTER_ENTER_LEAVE, 0, 0);
  PostMessage(page_, MSG_FRAME_POINTER_MOVED, HIT_OUTSIDE, At(kLeft + 600, kTop + 20));
  Pump();
  const std::vector<int> heard = Numbers(key);
  EXPECT_TRUE(Before(heard, MSG_LEFT_BUTTON_RELEASED, MSG_POINTER_ENTER_LEAVE));
  EXPECT_TRUE(Before(heard, MSG_LEFT_BUTTON_RELEASED, MSG_FRAME_POINTER_MOVED));
}

// Raw input still reaches a disabled page (the desktop hands a release to
// the window that had the press), but none of it goes on to its controls.
TEST_F(InWindowRoutingTest, ADisabledPageHandsItsControlsNoPointerInput) {
  HWND key = Control("probe", Rect{10, 10, 110, 60});
  EnableWindow(page_, 0);
  message_log().clear();
  Raw(MSG_RAW_POINTER_MOVED, kLeft + 20, kTop + 20);
  Raw(MSG_RAW_LEFT_PRESSED, kLeft + 20, kTop + 20, kLeftDown);
  Raw(MSG_RAW_LEFT_RELEASED, kLeft + 20, kTop + 20);
  EXPECT_TRUE(Only(key, {MSG_POINTER_ENTER_LEAVE, MSG_POINTER_MOVED, MSG_FRAME_POINTER_MOVED, MSG_LEFT_BUTTON_PRESSED,
                         MSG_CHILD_CLICKED, MSG_LEFT_BUTTON_RELEASED})
                  .empty());
  EnableWindow(page_, 1);
}

// Host input goes the whole way: the event thread, the desktop, the page's
// default procedure and on to the control under the pointer.
TEST_F(InWindowRoutingTest, HostInputReachesTheControlUnderThePointer) {
  HWND button = Control("probe", Rect{10, 10, 110, 60});
  host::OffscreenBackend* host = host::OffscreenBackend::active();
  ASSERT_NE(host, nullptr);
  host->inject_pointer(kLeft + 30, kTop + 25);
  host->inject_button(host::kButtonLeft, true);
  host->inject_button(host::kButtonLeft, false);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Heard(button, MSG_LEFT_BUTTON_RELEASED) && std::chrono::steady_clock::now() < deadline) {
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (int message : {MSG_LEFT_BUTTON_PRESSED, MSG_LEFT_BUTTON_RELEASED}) {
    std::vector<LoggedMessage> got = Got(button, message);
    ASSERT_EQ(got.size(), 1u) << message;
    EXPECT_EQ(got[0].lParam, At(20, 15)) << "in the control's client coordinates";
  }
  EXPECT_TRUE(Heard(button, MSG_POINTER_ENTER_LEAVE)) << "the move onto it came first";
  EXPECT_EQ(GetFocusChild(page_), button);
}

// Input the desktop handed the page before a control of it took the pointer,
// routed by the page only afterwards, reaches that control as captured input
// (screen coordinates, marked as routed outside) wherever it points, in raw
// or client form; a press still goes to the control under the pointer.
TEST_F(InWindowRoutingTest, WhatThePageRoutesAfterAControlTookThePointerIsCapturedInput) {
  HWND holder = Control("probe", Rect{10, 10, 110, 60});
  HWND other = Control("probe", Rect{200, 10, 300, 60});
  struct Case {
    const char* what;
    int posted;
    WPARAM wParam;
    LPARAM position;
    int heard;
    LPARAM screen;
  };
  const Case cases[] = {
      {"raw release over another control", MSG_RAW_LEFT_RELEASED, 0, At(kLeft + 250, kTop + 30),
       MSG_LEFT_BUTTON_RELEASED, At(kLeft + 250, kTop + 30)},
      {"raw move outside the page", MSG_RAW_POINTER_MOVED, kLeftDown, At(kLeft + 450, kTop + 30), MSG_POINTER_MOVED,
       At(kLeft + 450, kTop + 30)},
      {"client release over another control", MSG_LEFT_BUTTON_RELEASED, 0, At(250, 30), MSG_LEFT_BUTTON_RELEASED,
       At(kLeft + 250, kTop + 30)},
      {"client right release", MSG_RIGHT_BUTTON_RELEASED, 0, At(150, 100), MSG_RIGHT_BUTTON_RELEASED,
       At(kLeft + 150, kTop + 100)},
      {"client wheel turn", MSG_WHEEL_DOWN, 0, At(30, 20), MSG_WHEEL_DOWN, At(kLeft + 30, kTop + 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(SetCapture(holder), 0u);
    message_log().clear();
    Post(c.posted, c.wParam, c.position);
    EXPECT_TRUE(GotOnce(holder, c.heard, c.wParam | kPointerRoutedOutside, c.screen));
    EXPECT_TRUE(Numbers(other).empty());
    ReleaseCapture();
  }

  ASSERT_EQ(SetCapture(holder), 0u);
  message_log().clear();
  Raw(MSG_RAW_LEFT_PRESSED, kLeft + 250, kTop + 30, kLeftDown);
  EXPECT_TRUE(GotOnce(other, MSG_LEFT_BUTTON_PRESSED, kLeftDown, At(50, 20))) << "a press keeps its way";
  ReleaseCapture();
}

// A control that takes the pointer on a left press, as buttons do, and
// counts a click when the release (screen coordinates while it holds the
// pointer) comes back inside it. With late_release set it lets the host
// release the button first and takes the pointer only once the desktop has
// routed that release, which so goes through the page uncaptured: the widest
// form of the race between the two.
int capturing_clicks = 0;
LPARAM capturing_release = 0;
host::OffscreenBackend* late_release = nullptr;
std::atomic<bool> release_routed{false};
MSGHOOK desktop_hook = nullptr;

// Runs on the desktop thread just before it routes uncaptured input.
int NoteRelease(void* context, HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_LEFT_BUTTON_RELEASED) release_routed = true;
  return desktop_hook ? desktop_hook(context, window, message, wParam, lParam) : 0;
}

void AwaitRoutedRelease() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!release_routed && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LRESULT CapturingProc(HWND control, int message, WPARAM wParam, LPARAM lParam) {
  // A press that follows the last click closely comes as a double click.
  bool press = message == MSG_LEFT_BUTTON_PRESSED || message == MSG_LEFT_BUTTON_DOUBLE_CLICK;
  if (press && GetCapture() != control) {
    if (late_release) {
      late_release->inject_button(host::kButtonLeft, false);
      AwaitRoutedRelease();
    }
    SetCapture(control);
  }
  if (message == MSG_LEFT_BUTTON_RELEASED && GetCapture() == control) {
    ReleaseCapture();
    capturing_release = lParam;
    int x = PositionX(lParam), y = PositionY(lParam);
    ScreenToClient(control, &x, &y);
    Rect client{};
    GetClientRect(control, &client);
    if (x >= client.left && x < client.right && y >= client.top && y < client.bottom) ++capturing_clicks;
  }
  return ProbeProc(control, message, wParam, lParam);
}

// However the release and the capture interleave (the release may still wait
// in the page's queue, raw or as a client message, when the control takes
// the pointer), the control hears it as captured input and counts the click.
TEST_F(InWindowRoutingTest, APressAndReleaseBackToBackClickAControlThatTakesThePointer) {
  WindowClassInfo info{"capturing", 0, 0, 0, 0, 0x303030, CapturingProc, 0};
  RegisterWindowClass(&info);  // once for the suite's toolkit
  ASSERT_NE(Control("capturing", Rect{10, 10, 110, 60}), HWND_INVALID);
  host::OffscreenBackend* host = host::OffscreenBackend::active();
  ASSERT_NE(host, nullptr);
  desktop_hook = RegisterMouseMsgHook(reinterpret_cast<void*>(desktop_window()), NoteRelease);
  capturing_clicks = 0;
  int clicks = 0;
  for (bool late_capture : {false, true, false, true}) {
    SCOPED_TRACE(late_capture ? "released as the control takes the pointer" : "back to back");
    late_release = late_capture ? host : nullptr;
    release_routed = false;
    // Aside and back: two clicks on one spot in quick succession would be a
    // double click.
    PointerTo(*host, kLeft + 40, kTop + 25);
    PointerTo(*host, kLeft + 30, kTop + 25);
    capturing_release = 0;
    ++clicks;
    host->inject_button(host::kButtonLeft, true);
    if (!late_capture) host->inject_button(host::kButtonLeft, false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((capturing_clicks < clicks || GetCapture() != 0) && std::chrono::steady_clock::now() < deadline) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(capturing_clicks, clicks);
    EXPECT_EQ(capturing_release, At(kLeft + 30, kTop + 25)) << "in screen coordinates";
    EXPECT_EQ(GetCapture(), 0u) << "the control let go";
    // One lost click fails its own round only.
    capturing_clicks = clicks;
    if (GetCapture()) ReleaseCapture();
  }
  RegisterMouseMsgHook(reinterpret_cast<void*>(desktop_window()), desktop_hook);
}

}  // namespace
}  // namespace routing_test
