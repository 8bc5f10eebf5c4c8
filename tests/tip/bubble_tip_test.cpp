// Where the bubble tip goes, which requests it takes, and on which thread a
// control is asked for its text.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "base/app_services.h"
#include "lumgui/menu.h"
#include "support/watchdog.h"
#include "tip/tip_fixture.h"
#include "window/desktop.h"
#include "window/timer_internal.h"

namespace tiptest {
namespace {

constexpr const char* kLongText = "Records all channels on motion and keeps them";

// One row of the placement table. The centred rows keep the pointer at (10, 740), far from the
// control, so a tip that wrongly followed the pointer would miss the expected place.
struct PlacementCase {
  const char* name;
  int placement;
  Rect control;
  Point pointer;
  Point expected;  // the tip's top-left
};

// S = 1024; the tip is W x H.
std::vector<PlacementCase> PlacementCases(TipSize tip) {
  // The expected places are computed from the measured size, so the table holds for whatever size
  // the text turns out to have. Horizontally a tip's left is kept between 10 and 1024 - w - 10.
  const int w = tip.width, h = tip.height;
  const Rect middle{400, 300, 520, 330};
  // Two rows pin the limit at the top. A control at h + 16 gives a centred tip the top h + 16 - h
  // - 6 = 10, which stays above; at h + 15 it would be 9, so the tip goes below, to the control's
  // bottom h + 40. A tip above the pointer does not change sides: with the pointer at h + 9 its
  // top would be 9 and is moved to 10, over the pointer.
  return {
      {"centred above the control", TIP_CENTRED_ABOVE, middle, {10, 740}, {400 + (120 - w) / 2, 300 - h - 6}},
      {"above the control at the pointer's x", TIP_ABOVE_AT_POINTER_X, middle, {450, 315}, {450, 300 - h}},
      {"above the pointer", TIP_ABOVE_POINTER, middle, {450, 500}, {450, 500 - h}},
      {"an unknown kind goes above the control at the pointer's x", 3, middle, {450, 315}, {450, 300 - h}},
      {"centred, 10 from the top still above",
       TIP_CENTRED_ABOVE,
       {400, h + 16, 520, h + 40},
       {10, 740},
       {400 + (120 - w) / 2, 10}},
      {"centred at the top goes below the control",
       TIP_CENTRED_ABOVE,
       {400, h + 15, 520, h + 40},
       {10, 740},
       {400 + (120 - w) / 2, h + 40}},
      {"at the pointer's x at the top goes below the control",
       TIP_ABOVE_AT_POINTER_X,
       {400, 0, 520, 30},
       {450, 15},
       {450, 30}},
      {"above a pointer near the top stays 10 from it", TIP_ABOVE_POINTER, middle, {450, h + 9}, {450, 10}},
      {"near the right edge 10 pixels stay free",
       TIP_ABOVE_AT_POINTER_X,
       {900, 300, 1020, 330},
       {1000, 315},
       {1024 - w - 10, 300 - h}},
      {"just inside the right edge stays", TIP_ABOVE_POINTER, middle, {1024 - w - 10, 500}, {1024 - w - 10, 500 - h}},
      {"centred near the right edge",
       TIP_CENTRED_ABOVE,
       {980, 300, 1020, 330},
       {10, 740},
       {1024 - w - 10, 300 - h - 6}},
      {"near the left edge 10 pixels stay free", TIP_ABOVE_POINTER, middle, {3, 500}, {10, 500 - h}},
      {"centred at the left edge", TIP_CENTRED_ABOVE, {0, 300, 40, 330}, {10, 740}, {10, 300 - h - 6}},
  };
}

// Rectangles are compared as text so that a failed check prints both sets of coordinates.
std::string Describe(const Rect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

TEST_F(TipTest, ThePlacementKindsPutTheTipWhereTheyName) {
  const TipSize tip = MeasuredTip(kLongText);
  // A tip narrower than this would be widened by the window, and every place computed from its
  // measured width would be off.
  ASSERT_GT(tip.width, WinMainMetrics[MWM_minwidth]) << "the text makes the tip wider than any main window must be";
  for (const PlacementCase& c : PlacementCases(tip)) {
    TipAnswer answer;
    answer.placement = c.placement;
    answer.text = kLongText;
    HWND control = Control(c.control, &answer);
    MovePointer(c.pointer);
    Request(control, c.pointer);
    EXPECT_FALSE(Shown()) << c.name << ": not before the next tick";
    Tick();
    EXPECT_TRUE(Shown()) << c.name;
    const Rect expected{c.expected.x, c.expected.y, c.expected.x + tip.width, c.expected.y + tip.height};
    EXPECT_EQ(Describe(TipRect()), Describe(expected)) << c.name;
    // The tip is hidden before the next round, which begins by checking that a request alone does
    // not show it.
    SendMessage(tip_, MSG_TIP_HIDE, 0, 0);
    // The control was given the address of this round's answer, so it has to go before answer
    // does.
    DestroyWindow(control);
  }
}

// A short text makes a box narrower than main windows may be: the window
// takes the least width, and is placed by that width.
TEST_F(TipTest, ATipNarrowerThanAMainWindowIsPlacedByItsRealWidth) {
  // Both expected lefts use this width. With the measured one, the tip near the right edge would
  // start further right and, once widened, reach into the 10 pixels that stay free; the centred
  // one would sit off centre.
  const int least = WinMainMetrics[MWM_minwidth];
  ASSERT_LT(MeasuredTip("OK").width, least);
  struct Case {
    const char* name;
    int placement;
    Rect control;
    Point pointer;
    int left;
  } cases[] = {
      {"near the right edge", TIP_ABOVE_AT_POINTER_X, {900, 300, 1020, 330}, {1000, 315}, 1024 - least - 10},
      {"centred", TIP_CENTRED_ABOVE, {400, 300, 520, 330}, {10, 740}, 400 + (120 - least) / 2},
  };
  for (const Case& c : cases) {
    TipAnswer answer;
    answer.placement = c.placement;
    answer.text = "OK";
    HWND control = Control(c.control, &answer);
    MovePointer(c.pointer);
    Request(control, c.pointer);
    Tick();
    const Rect r = TipRect();
    EXPECT_EQ(r.left, c.left) << c.name;
    EXPECT_EQ(r.right - r.left, least) << c.name;
    SendMessage(tip_, MSG_TIP_HIDE, 0, 0);
    DestroyWindow(control);
  }
}

TEST_F(TipTest, TheTextGoesToTheTextControlInsideTheBox) {
  // Measured before the tip draws: text is not measured on one thread while
  // another draws in the same font.
  const TipSize tip = MeasuredTip(kLongText);
  TipAnswer answer;
  answer.text = kLongText;
  HWND control = Control(Rect{400, 300, 520, 330}, &answer);
  Request(control, Point{450, 315});
  Tick();
  HWND text = GetDlgItem(tip_, TIP_TEXT_CONTROL_ID);
  ASSERT_NE(text, 0u);
  EXPECT_STREQ(GetWindowCaption(text), kLongText);
  Rect r{};
  GetWindowRect(text, &r);
  EXPECT_EQ(Describe(r), Describe(Rect{4, 4, tip.width - 8, tip.height - 4}))
      << "4 pixels from the left, top and bottom, 8 from the right";
}

TEST_F(TipTest, ARequestWithoutAControlChangesNothing) {
  TipAnswer answer;
  HWND control = Control(Rect{400, 300, 520, 330}, &answer);
  Request(control, Point{450, 315});
  Tick();
  const Rect before = TipRect();
  // Neither the remembered control nor the tip's place may change. The point differs from the
  // first request's, so a tip that took it over would move at the next tick.
  Request(0, Point{100, 100});
  EXPECT_EQ(static_cast<HWND>(SendMessage(tip_, MSG_TIP_GET_CONTROL, 0, 0)), control);
  Tick();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Describe(TipRect()), Describe(before));
}

// The declining control writes into the record it is given before it says
// no; the tip shown is still the one asked for before.
TEST_F(TipTest, AControlThatDeclinesLeavesTheLastRequestAsItWas) {
  TipAnswer first, declining;
  first.text = "First";
  // The refusal comes with a placement and a text that differ from the first control's, so
  // anything that leaked into the pending request would show in the checks below.
  declining.result = 0;
  declining.placement = TIP_ABOVE_POINTER;
  declining.text = "Declined";
  HWND shown = Control(Rect{400, 300, 520, 330}, &first);
  HWND other = Control(Rect{100, 600, 200, 630}, &declining);
  Request(shown, Point{450, 315});
  Request(other, Point{150, 615});
  EXPECT_EQ(declining.asked, 1);
  EXPECT_EQ(static_cast<HWND>(SendMessage(tip_, MSG_TIP_GET_CONTROL, 0, 0)), other)
      << "the last control named is remembered all the same";
  Tick();
  ASSERT_TRUE(Shown());
  EXPECT_STREQ(GetWindowCaption(GetDlgItem(tip_, TIP_TEXT_CONTROL_ID)), "First");
  // The gap of 6 belongs to the centred kind. With the declined placement the bottom would lie at
  // a pointer's y instead, 315 or 615.
  EXPECT_EQ(TipRect().bottom, 300 - 6) << "centred above the first control";
}

TEST_F(TipTest, TheTipGoesAtTheFirstTickAfterItsControlIsHiddenOrGone) {
  // Hiding and destroying are separate cases, as a destroyed control leaves a handle that no
  // longer names a window, while a hidden one still exists.
  for (bool destroy : {false, true}) {
    TipAnswer answer;
    HWND control = Control(Rect{400, 300, 520, 330}, &answer);
    Request(control, Point{450, 315});
    Tick();
    ASSERT_TRUE(Shown());
    if (destroy)
      DestroyWindow(control);
    else
      ShowWindow(control, SHOW_CMD_HIDE);
    EXPECT_TRUE(Shown()) << "until the tick";
    Tick();
    EXPECT_FALSE(Shown()) << (destroy ? "destroyed" : "hidden");
    // A second tick shows that the request is not taken up again once the tip has gone.
    Tick();
    EXPECT_FALSE(Shown()) << "the request is spent";
    // In the other round the control is already destroyed and must not be destroyed twice.
    if (!destroy) DestroyWindow(control);
  }
}

TEST_F(TipTest, ATipThatComesDueOverAnOpenPopupMenuStaysHiddenAndTheMenuOpen) {
  TipAnswer answer;
  HWND control = Control(Rect{400, 300, 520, 330}, &answer);
  // Asked for as the pointer came onto a button whose click then opened a menu.
  Request(control, Point{450, 315});
  MenuItemInfo header{};
  header.type_data = const_cast<char*>("Menu");
  HMENU menu = CreatePopupMenu(&header);
  MenuItemInfo item{};
  item.id = 1;
  item.type_data = const_cast<char*>("Item");
  ASSERT_EQ(InsertMenuItem(menu, 1, 1, &item), 0);
  ASSERT_EQ(TrackPopupMenu(menu, 0, 100, 100, host_), 0);
  // Tracking returns with the menu still open, and this makes sure of it; otherwise the tick below
  // would prove nothing.
  ASSERT_TRUE(IsMenuPopup(CurrentOutput()));
  Tick();
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(IsMenuPopup(CurrentOutput())) << "the menu stays open";
  SendMessage(__gui_hwnd_desktop, MSG_DESK_CLOSE_MENU, 0, 0);
  // With the menu closed nothing holds the tip back any more, so its staying hidden means that the
  // request was dropped and not merely put off.
  Tick();
  EXPECT_FALSE(Shown()) << "the request was spent";
  DestroyMenu(menu);
  DestroyWindow(control);
}

TEST_F(TipTest, ThePointerComingOntoTheTipHidesIt) {
  TipAnswer answer;
  HWND control = Control(Rect{400, 300, 520, 330}, &answer);
  Request(control, Point{450, 315});
  Tick();
  // The first parameter is 0 for leaving and 1 for entering, and only entering hides the tip.
  SendMessage(tip_, MSG_POINTER_ENTER_LEAVE, 0, host_);
  EXPECT_TRUE(Shown()) << "leaving it changes nothing";
  SendMessage(tip_, MSG_POINTER_ENTER_LEAVE, 1, host_);
  EXPECT_FALSE(Shown());
  Tick();
  EXPECT_FALSE(Shown()) << "and the request is spent";
}

// The control is asked on its own thread, also while that thread waits on a
// send to the tip itself (the send is what the tip answers last).
TEST_F(TipTest, TheControlIsAskedOnItsOwnThread) {
  // A control asked in the wrong way would leave the two threads waiting for each other, so the
  // watchdog bounds the wait at 60 seconds.
  Watchdog watchdog(std::chrono::seconds(60), "asking a control that waits on the tip");
  TipAnswer answer;
  HWND control = Control(Rect{400, 300, 520, 330}, &answer);
  Request(control, Point{450, 315});
  // No messages are pumped between the request and this check, so the question must have been
  // served inside the send itself.
  ASSERT_EQ(answer.asked, 1);
  EXPECT_TRUE(pthread_equal(answer.thread.load(), pthread_self())) << "asked while the thread waited on the tip";

  // A notification does not wait for the tip, so this time the thread is not blocked in a send and
  // has to pump its messages for the control to be asked.
  SendNotifyMessage(tip_, MSG_TIP_SHOW, control, MAKE_POINT_PARAM(450, 315));
  ASSERT_TRUE(PumpUntil([&] { return answer.asked == 2; })) << "a notified request asks through the queue";
  EXPECT_TRUE(pthread_equal(answer.thread.load(), pthread_self()));
}

// A control of another GUI thread that is busy with its own sends to the tip
// still answers, on that thread.
TEST_F(TipTest, AControlOfABusyThreadIsAskedOnThatThread) {
  Watchdog watchdog(std::chrono::seconds(60), "a control thread sending to the tip");
  TipAnswer answer;
  std::atomic<HWND> control{0};
  std::atomic<bool> stop{false};
  std::atomic<pthread_t> owner{};
  std::thread thread([&] {
    // Set before control, which the main thread waits for, so owner is valid by the time the first
    // request goes out.
    owner = pthread_self();
    // The window and its control are created on this thread, which makes it the one that must
    // answer for them.
    HWND own = MakeMainWindow(Rect{0, 600, 300, 700});
    control =
        CreateWindowEx("tipped", "", STYLE_VISIBLE, 0, 100, 10, 10, 100, 30, own, reinterpret_cast<LPARAM>(&answer));
    // The thread alternates between waiting in a send to the tip and pumping its queue, so the 50
    // requests can reach it in either state.
    while (!stop) {
      SendMessage(tip_, MSG_TIP_GET_CONTROL, 0, 0);
      PumpMessages(own);
    }
    // The thread that created the window also destroys it, and only after stop is set, when all
    // the requests have been answered.
    DestroyAndCleanUp(own);
  });
  while (!control) std::this_thread::yield();
  // Each round waits until the control has been asked i times before the next request goes out, so
  // no two requests are under way together and none can be lost unnoticed.
  for (int i = 1; i <= 50; ++i) {
    SendNotifyMessage(tip_, MSG_TIP_SHOW, control, MAKE_POINT_PARAM(50, 620));
    while (answer.asked < i) std::this_thread::yield();
  }
  stop = true;
  // The thread uses answer, control, stop and owner by reference, so it must end before they go
  // out of scope.
  thread.join();
  EXPECT_TRUE(pthread_equal(answer.thread.load(), owner.load()));
}

// The tip serves sends while it waits for the control's answer: a close
// served then ends the tip, and the answer finds nothing left to fill.
TEST_F(TipTest, ATipClosedWhileItAsksAControlEndsQuietly) {
  TipAnswer answer;
  // Makes the control close the tip from within its answer, while the tip is still waiting for it.
  answer.close_tip = tip_;
  HWND control = Control(Rect{400, 300, 520, 330}, &answer);
  // Read before the request, because afterwards the window is gone and can no longer be asked for
  // its thread.
  const pthread_t thread = GetMainWinThread(tip_);
  Request(control, Point{450, 315});
  EXPECT_EQ(answer.asked, 1);
  // The tip's thread may still be winding up when the request returns. Joining it makes the checks
  // below see the final state, and also proves that the thread ends.
  pthread_join(thread, nullptr);
  EXPECT_FALSE(IsWindow(tip_));
  EXPECT_EQ(GetTipWindow(), HWND_INVALID);
  // The handle names a window that no longer exists, so the fixture must not keep it.
  tip_ = HWND_INVALID;
}

TEST_F(TipTest, TheTimerShowsARequestedTipWithinATick) {
  EXPECT_TRUE(IsTimerInstalled(tip_, TIP_TIMER_ID));
  TipAnswer answer;
  HWND control = Control(Rect{400, 300, 520, 330}, &answer);
  SendNotifyMessage(tip_, MSG_TIP_SHOW, control, MAKE_POINT_PARAM(450, 315));
  // Runs timer periods between rounds of messages until the tip's visibility is the wanted one.
  // Unlike the other tests this does not call Tick, so the tip's own timer has to do the work.
  auto tick_until = [&](bool shown) {
    return PumpUntil([&] {
      RunTickPeriod();
      return Shown() == shown;
    });
  };
  EXPECT_TRUE(tick_until(true)) << "the timer never showed the tip";
  ShowWindow(control, SHOW_CMD_HIDE);
  EXPECT_TRUE(tick_until(false)) << "the timer never hid the tip of a hidden control";
}

TEST_F(TipTest, ASecondTipWindowIsRefused) {
  // The refusal must also leave the first tip registered and working, which the request below
  // checks.
  EXPECT_EQ(bubbletipWindow(), HWND_INVALID);
  EXPECT_EQ(GetTipWindow(), tip_);
  TipAnswer answer;
  HWND control = Control(Rect{400, 300, 520, 330}, &answer);
  Request(control, Point{450, 315});
  Tick();
  EXPECT_TRUE(Shown()) << "the first one works on";
}

TEST_F(TipTest, AClosedTipLeavesTheDesktopAndANewOneCanStart) {
  CloseTip(tip_);
  EXPECT_FALSE(IsWindow(tip_));
  EXPECT_EQ(GetTipWindow(), HWND_INVALID);
  // A new tip can start only because closing cleared the registration; with the first one still
  // registered this call would return HWND_INVALID. The new window takes the old one's place in
  // tip_.
  tip_ = bubbletipWindow();
  ASSERT_NE(tip_, HWND_INVALID);
  EXPECT_EQ(GetTipWindow(), tip_);
}

}  // namespace
}  // namespace tiptest
