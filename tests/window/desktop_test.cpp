// The desktop's stacking lists, visible regions and activation on a running
// toolkit.
#include "window/desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "support/desktop_check.h"
#include "support/gui_session.h"
#include "support/test_app.h"

namespace {

class DesktopTest : public GuiSessionTest {
 protected:
  void TearDown() override {
    for (HWND w : windows_) DestroyAndCleanUp(w);
  }
  // Every window made here is remembered, so a test that stops early still has its windows
  // destroyed in TearDown.
  HWND Make(const Rect& rect, DWORD style = STYLE_VISIBLE, DWORD ex_style = 0, WNDPROC proc = LoggingProc) {
    HWND w = MakeMainWindow(rect, style, ex_style, proc);
    windows_.push_back(w);
    return w;
  }
  // Hosted windows go with their host.
  void Remove(HWND w) {
    // Destroying comes first and the sweep then asks IsWindow for each handle. That also drops
    // hosted windows which went along, and which TearDown would otherwise destroy a second time.
    DestroyAndCleanUp(w);
    std::erase_if(windows_, [](HWND gone) { return !IsWindow(gone); });
  }
  std::vector<HWND> windows_;
};

// The result points into the live window record, so it must not be used after the window is
// destroyed. The handle must belong to a registered window, as nothing here checks for null.
WindowClipInfo* clip_of(HWND w) { return static_cast<WindowFields*>(registered_window(w))->clip_info; }

// The rectangles are copied by value, because the clip list they come from changes with the next
// step.
struct RegionSnapshot {
  std::vector<Rect> rects;
  int age;
};

RegionSnapshot snapshot(WindowClipInfo* info) {
  RegionSnapshot s{{}, info->age};
  for (const ClipRect* r = info->rgn.head; r; r = r->next) s.rects.push_back(r->rect);
  return s;
}

// The order counts, so the same area cut into other pieces is treated as a change. Passing both
// ends lets std::equal handle lists of different lengths.
bool same_rects(const std::vector<Rect>& a, const std::vector<Rect>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Rect& x, const Rect& y) { return EqualRect(&x, &y); });
}

TEST_F(DesktopTest, RegionsFollowRandomChangesOfTheStack) {
  // A fixed seed repeats the same run with one standard library. Another library may map the
  // numbers differently, since the distribution's algorithm is not standardized.
  std::mt19937 random(20261215);
  // Gives 0 to n - 1. n must be at least 1, so the number of windows is passed only when it is not
  // zero.
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (int step = 0; step < 300; ++step) {
    std::map<HWND, RegionSnapshot> before;
    for (HWND w : windows_) before[w] = snapshot(clip_of(w));
    RegionSnapshot desktop_before = snapshot(desktop_clip_info());
    int action = windows_.empty() ? 0 : pick(5);
    std::string context = "step " + std::to_string(step) + " action " + std::to_string(action);
    // With ten windows open, action 0 falls through to the other branch, where no case matches it.
    // Such a step changes nothing but is still checked.
    if (action == 0 && windows_.size() < 10) {
      // The left edge runs from -50 to 1049 and the top from -30 to 769, so some windows begin off
      // the screen. Widths are 40 to 439 and heights 40 to 339, so no window is empty.
      int x = pick(1100) - 50, y = pick(800) - 30;
      Rect r{x, y, x + 40 + pick(400), y + 40 + pick(300)};
      // On average three windows in four start visible and one in five goes to the topmost list.
      Make(r, pick(4) ? STYLE_VISIBLE : 0, pick(5) ? 0 : EXSTYLE_ANY_OUTPUT);
    } else if (!windows_.empty()) {
      HWND w = windows_[pick(static_cast<int>(windows_.size()))];
      if (action == 1) ShowWindow(w, SHOW_CMD_SHOW);
      if (action == 2) ShowWindow(w, SHOW_CMD_HIDE);
      if (action == 3) ShowWindow(w, SHOW_CMD_SHOW_ACTIVE);
      if (action == 4) Remove(w);
    }
    EXPECT_EQ(RegionsFault(), "") << context;
    for (HWND w : windows_) {
      auto old = before.find(w);
      // A window made in this step has no earlier state to compare with, and hidden windows are
      // left out of the age check.
      if (old == before.end() || !IsWindowVisible(w)) continue;
      RegionSnapshot now = snapshot(clip_of(w));
      if (!same_rects(now.rects, old->second.rects)) {
        // Whenever the rectangles differ the age must have grown. The reverse is not demanded: an
        // age may grow while the rectangles stay equal.
        EXPECT_GT(now.age, old->second.age) << context;
      }
    }
    RegionSnapshot desktop_now = snapshot(desktop_clip_info());
    if (!same_rects(desktop_now.rects, desktop_before.rects)) {
      EXPECT_GT(desktop_now.age, desktop_before.age) << context;
    }
    HWND active = GetActiveWindow();
    if (active) {
      EXPECT_TRUE(IsWindowVisible(active)) << context;
    }
    // Later steps build on the same stack and would only repeat the first fault.
    if (HasFailure()) break;
  }
}

TEST_F(DesktopTest, AWindowCreatedHiddenIsStackedButNeitherActivatedNorPainted) {
  HWND below = Make(Rect{0, 0, 200, 200});
  PumpMessages(below);
  // Pumping first and clearing afterwards keeps the lower window's own creation messages out of
  // the counts below.
  message_log().clear();
  HWND hidden = Make(Rect{50, 50, 150, 150}, 0);
  PumpMessages(hidden);
  EXPECT_EQ(StackingOrder().front(), hidden);
  EXPECT_EQ(GetActiveWindow(), below);
  std::vector<int> heard = message_log().of(hidden);
  for (int painting : {MSG_DRAW_FRAME, MSG_ERASE_BACKGROUND, MSG_DRAW_CLIENT, MSG_FRAME_ACTIVATION})
    EXPECT_EQ(std::count(heard.begin(), heard.end(), painting), 0) << painting;
  // A plain show is enough to activate here, because the window was already put on top of the list
  // when it was created hidden.
  ShowWindow(hidden, SHOW_CMD_SHOW);
  EXPECT_EQ(GetActiveWindow(), hidden) << "it lies above the active window";
}

TEST_F(DesktopTest, HidingTheActiveWindowActivatesTheNextOne) {
  // Newer windows lie on top, so the output's list reads top, plain, no_activate, disabled, while
  // topmost is kept in a list of its own.
  HWND disabled = Make(Rect{0, 0, 100, 100});
  HWND no_activate = Make(Rect{0, 0, 100, 100}, STYLE_VISIBLE, EXSTYLE_NO_SOFT_KEYBOARD);
  HWND plain = Make(Rect{0, 0, 100, 100});
  HWND topmost = Make(Rect{0, 0, 100, 100}, STYLE_VISIBLE, EXSTYLE_ANY_OUTPUT);
  HWND top = Make(Rect{0, 0, 100, 100});
  EnableWindow(disabled, 0);
  SetActiveWindow(top);
  ASSERT_EQ(GetActiveWindow(), top);
  ShowWindow(top, SHOW_CMD_HIDE);
  EXPECT_EQ(GetActiveWindow(), plain) << "the first visible, enabled window of the output's list";
  ShowWindow(plain, SHOW_CMD_HIDE);
  // The two windows left in the output's list are passed over: one has the no-soft-keyboard style,
  // the other is disabled.
  EXPECT_EQ(GetActiveWindow(), topmost) << "then of the topmost list";
  ShowWindow(topmost, SHOW_CMD_HIDE);
  EXPECT_EQ(GetActiveWindow(), 0u);
  (void)no_activate;
}

TEST_F(DesktopTest, ActivationNotifiesTheOldWindowThenTheNewOne) {
  HWND old_window = Make(Rect{0, 0, 100, 100});
  HWND new_window = Make(Rect{200, 0, 300, 100});
  SetActiveWindow(old_window);
  PumpMessages(old_window);
  // The first activation has its own messages, which must be delivered and thrown away before the
  // change under test.
  message_log().clear();
  EXPECT_EQ(SetActiveWindow(new_window), old_window);
  PumpMessages(old_window);
  std::vector<LoggedMessage> heard;
  for (const LoggedMessage& m : message_log().take())
    if (m.message == MSG_FRAME_ACTIVATION || m.message == MSG_ACTIVATION_CHANGED || m.message == MSG_FOCUS_LOST ||
        m.message == MSG_FOCUS_GAINED)
      heard.push_back(m);
  // The old window hears all of its losses before the new one hears anything. In the activation
  // messages wParam is 0 or 1; in the focus messages it names the other window.
  struct Expected {
    HWND window;
    int message;
    WPARAM wParam;
  } expected[] = {{old_window, MSG_FRAME_ACTIVATION, 0},    {old_window, MSG_ACTIVATION_CHANGED, 0},
                  {old_window, MSG_FOCUS_LOST, new_window}, {new_window, MSG_FRAME_ACTIVATION, 1},
                  {new_window, MSG_ACTIVATION_CHANGED, 1},  {new_window, MSG_FOCUS_GAINED, old_window}};
  // Equal lengths are asserted, not just expected, because the loop below indexes both lists with
  // one counter.
  ASSERT_EQ(heard.size(), std::size(expected));
  for (size_t i = 0; i < heard.size(); ++i) {
    EXPECT_EQ(heard[i].window, expected[i].window) << i;
    EXPECT_EQ(heard[i].message, expected[i].message) << i;
    EXPECT_EQ(heard[i].wParam, expected[i].wParam) << i;
  }
  EXPECT_EQ(SetActiveWindow(__gui_hwnd_desktop), HWND_INVALID);
}

TEST_F(DesktopTest, NextMainWindowWalksTopmostThenTheOutputsList) {
  EXPECT_EQ(GetNextMainWindow(0), 0u);
  HWND a = Make(Rect{0, 0, 10, 10});
  HWND b = Make(Rect{0, 0, 10, 10});
  EXPECT_EQ(StackingOrder(), (std::vector<HWND>{b, a})) << "an empty topmost list starts at the output's list";
  HWND t = Make(Rect{0, 0, 10, 10}, STYLE_VISIBLE, EXSTYLE_ANY_OUTPUT);
  EXPECT_EQ(StackingOrder(), (std::vector<HWND>{t, b, a}));
  ShowWindow(a, SHOW_CMD_SHOW_ACTIVE);
  // Raising a window moves it to the front of its own list only, so t stays above it.
  EXPECT_EQ(StackingOrder(), (std::vector<HWND>{t, a, b}));
  EXPECT_EQ(GetNextMainWindow(HWND_INVALID), HWND_INVALID);
}

std::vector<Rect> erased_rects;

LRESULT RecordErase(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  // The rectangle is copied, as the pointer is only sure to hold during the call. Erase messages
  // without a rectangle are not recorded.
  if (message == MSG_ERASE_BACKGROUND && lParam) erased_rects.push_back(*reinterpret_cast<const Rect*>(lParam));
  return DefaultWindowProc(window, message, wParam, lParam);
}

TEST_F(DesktopTest, RaisingRepaintsOnlyWhatWasCovered) {
  HWND low = Make(Rect{0, 0, 200, 200}, STYLE_VISIBLE, 0, RecordErase);
  HWND high = Make(Rect{100, 100, 300, 300});
  // Creating the windows may have erased them already; only the repaint caused by raising is of
  // interest.
  erased_rects.clear();
  ShowWindow(low, SHOW_CMD_SHOW_ACTIVE);
  // The overlap, widened by 2 to the right and bottom, in screen coordinates.
  ASSERT_EQ(erased_rects.size(), 1u);
  // The windows overlap in 100..200 both ways, and adding 2 on the right and bottom gives 202.
  Rect expected{100, 100, 202, 202};
  EXPECT_TRUE(EqualRect(&erased_rects[0], &expected));
  Rect box;
  GetClipRgnBoundRect(&clip_of(high)->rgn, &box);
  // What is left of the upper window is an L: a strip right of x = 200 and one below y = 200.
  // Together they still touch its left and top edges, so the bounding box starts at 100, 100
  // although that corner is covered.
  EXPECT_EQ(box.left, 100);
  EXPECT_EQ(box.top, 100);
  EXPECT_FALSE(PtInRegion(&clip_of(high)->rgn, 150, 150));
  EXPECT_TRUE(PtInRegion(&clip_of(low)->rgn, 150, 150));
}

TEST_F(DesktopTest, TheSoftKeyboardAndTheTipWindowAreNeverActivated) {
  HWND page = Make(Rect{0, 0, 300, 300});
  HWND keyboard = Make(Rect{0, 400, 300, 500}, 0);
  HWND tip = Make(Rect{400, 0, 500, 50}, 0);
  ASSERT_EQ(RegisterIMEWindow(keyboard), 0);
  EXPECT_EQ(RegisterIMEWindow(keyboard), -15) << "one soft keyboard at a time";
  ASSERT_EQ(SendMessage(__gui_hwnd_desktop, MSG_DESK_REGISTER_TIP_WINDOW, tip, 0), 0);
  SetActiveWindow(page);
  // Both windows may be shown, but neither way of activating may move the activation from the
  // page. SetActiveWindow then answers the page, which stays active.
  for (HWND special : {keyboard, tip}) {
    ShowWindow(special, SHOW_CMD_SHOW_ACTIVE);
    EXPECT_TRUE(IsWindowVisible(special));
    EXPECT_EQ(GetActiveWindow(), page);
    EXPECT_EQ(SetActiveWindow(special), page);
    EXPECT_EQ(GetActiveWindow(), page);
  }
  // The page was never registered, so it gets its own code and the keyboard stays registered for
  // the next call.
  EXPECT_EQ(UnregisterIMEWindow(page), -16);
  EXPECT_EQ(UnregisterIMEWindow(keyboard), 0);
  EXPECT_EQ(SendMessage(__gui_hwnd_desktop, MSG_DESK_UNREGISTER_TIP_WINDOW, tip, 0), 0);
}

class DualOutputDesktopTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes googletest skip the test body, so no window is made without a
  // running session.
  void SetUp() override { ASSERT_TRUE(session_.started()); }
  GuiSession session_{2};
};

TEST_F(DualOutputDesktopTest, WindowsOfTheOtherOutputAreNeverActivated) {
  HWND here = MakeMainWindow(Rect{0, 0, 100, 100});
  // A window belongs to the output that is current when it is created, so the output is switched
  // only around this one call.
  test_app::set_current_output(test_app::aux_output());
  HWND there = MakeMainWindow(Rect{0, 0, 100, 100});
  test_app::set_current_output(test_app::main_output());
  EXPECT_EQ(IsOnCurrentOutput(there), 0);
  EXPECT_EQ(IsOnCurrentOutput(here), 1);
  SetActiveWindow(here);
  ShowWindow(there, SHOW_CMD_SHOW_ACTIVE);
  EXPECT_EQ(GetActiveWindow(), here);
  EXPECT_EQ(SetActiveWindow(there), here);
  EXPECT_EQ(GetActiveWindow(), here);
  EXPECT_EQ(StackingOrder(), std::vector<HWND>{here}) << "only the current output's list is walked";
  DestroyAndCleanUp(there);
  DestroyAndCleanUp(here);
}

}  // namespace
