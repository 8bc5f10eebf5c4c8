// Input that hides the bubble tip on its way through the whole toolkit: the
// off-screen host's keys, buttons and wheel, the desktop's menu close, and
// the pointer coming onto the tip.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "host/offscreen.h"
#include "support/watchdog.h"
#include "tip/tip_fixture.h"

namespace tiptest {
namespace {

struct HidingCase {
  const char* name;
  std::function<void()> act;
};

void Click(host::OffscreenBackend* host, int button) {
  host->inject_button(button, true);
  host->inject_button(button, false);
}

TEST_F(TipTest, KeysPressesAndMenuClosesHideTheTipUntilTheNextRequest) {
  host::OffscreenBackend* host = host::OffscreenBackend::active();
  ASSERT_NE(host, nullptr);
  const HidingCase cases[] = {
      {"a key press",
       [&] {
         host->inject_key(30, true);
         host->inject_key(30, false);
       }},
      {"a left press", [&] { Click(host, host::kButtonLeft); }},
      {"a right press", [&] { Click(host, host::kButtonRight); }},
      {"a wheel turn", [&] { Click(host, host::kWheelToward); }},
      {"the menus' close", [] { SendMessage(__gui_hwnd_desktop, MSG_DESK_CLOSE_MENUS, 0, 0); }},
      {"the pointer onto the tip",
       [&] {
         const Rect r = TipRect();
         host->inject_pointer((r.left + r.right) / 2, (r.top + r.bottom) / 2);
       }},
  };
  TipAnswer answer;
  HWND control = Control(Rect{400, 300, 520, 330}, &answer);
  MovePointer(Point{700, 600});
  for (const HidingCase& c : cases) {
    Request(control, Point{450, 315});
    Tick();
    ASSERT_TRUE(Shown()) << c.name;
    c.act();
    EXPECT_TRUE(PumpUntil([&] { return !Shown(); })) << c.name << " did not hide the tip";
    // Off the tip's place, so that the tip shown again is not entered at once.
    MovePointer(Point{700, 600});
    Tick();
    EXPECT_FALSE(Shown()) << c.name << ": the request is spent";
    Request(control, Point{450, 315});
    EXPECT_FALSE(Shown()) << c.name << ": a new request waits for the tick";
    Tick();
    EXPECT_TRUE(Shown()) << c.name << ": a new request shows it again";
    SendMessage(tip_, MSG_TIP_HIDE, 0, 0);
  }
}

// The pointer leaves a window while the tip is still asking another thread's
// control: the show for the left window's control, queued behind, must not
// come up after the pointer has gone.
TEST_F(TipTest, LeavingAWindowHidesAShowStillQueuedForItsControl) {
  Watchdog watchdog(std::chrono::seconds(60), "leaving a window while the tip is busy");
  TipAnswer busy_answer, answer;
  std::atomic<HWND> busy{0};
  std::atomic<bool> release{false};
  std::thread other([&] {
    HWND own = MakeMainWindow(Rect{0, 700, 200, 760});
    busy = CreateWindowEx("tipped", "", STYLE_VISIBLE, 0, 100, 10, 10, 100, 30, own,
                          reinterpret_cast<LPARAM>(&busy_answer));
    while (!release) std::this_thread::yield();  // the tip's question waits meanwhile
    PumpMessages(own);
    while (busy_answer.asked == 0) PumpMessages(own);
    DestroyAndCleanUp(own);
  });
  while (!busy) std::this_thread::yield();
  HWND control = Control(Rect{400, 300, 520, 330}, &answer);
  HWND elsewhere = MakeMainWindow(Rect{700, 500, 900, 600});
  PointerTo(Point{450, 315});  // onto the control: it becomes the host's hover child
  ASSERT_TRUE(AwaitDesktopRouted(host_));
  SendNotifyMessage(tip_, MSG_TIP_SHOW, busy, MAKE_POINT_PARAM(50, 720));
  SendNotifyMessage(tip_, MSG_TIP_SHOW, control, MAKE_POINT_PARAM(450, 315));
  PointerTo(Point{800, 550});  // off the host, onto another window
  EXPECT_TRUE(AwaitDesktopRouted(host_));
  PumpMessages(host_);
  release = true;
  other.join();
  // The tip asks the control on this thread, then takes what followed.
  EXPECT_TRUE(PumpUntil([&] { return answer.asked == 1; }));
  EXPECT_TRUE(AwaitNotificationsServed(tip_));
  Tick();
  EXPECT_FALSE(Shown()) << "the tip of a control the pointer left came up";
  DestroyAndCleanUp(elsewhere);
}

// The tip of a control comes up after a click on it (its request raced the
// press), and the pointer goes straight off the control's window onto
// another: the tip goes, also when the control held the pointer for the
// click as a button does.
TEST_F(TipTest, ATipGoesWhenThePointerLeavesForAnotherWindowAfterAClick) {
  Watchdog watchdog(std::chrono::seconds(60), "leaving a window after a click");
  host::OffscreenBackend* host = host::OffscreenBackend::active();
  ASSERT_NE(host, nullptr);
  for (bool holds : {true, false}) {
    SCOPED_TRACE(holds ? "a control that holds the pointer" : "a control that does not");
    TipAnswer answer;
    answer.takes_pointer = holds;
    HWND control = Control(Rect{400, 300, 520, 330}, &answer);
    MovePointer(Point{450, 315});
    Click(host, host::kButtonLeft);
    // No move before the one that leaves: it would find the pointer on the
    // host window again.
    EXPECT_TRUE(PumpUntil([&] { return answer.left_releases == 1; })) << "the click did not end";
    EXPECT_TRUE(AwaitDesktopRouted(host_));
    EXPECT_TRUE(AwaitNotificationsServed(tip_)) << "the click's hide came after the request";
    Request(control, Point{450, 315});
    Tick();
    ASSERT_TRUE(Shown());
    // Made after the click, which raised the host: it lies over the host.
    HWND elsewhere = MakeMainWindow(Rect{700, 500, 900, 600});
    PointerTo(Point{800, 550});
    EXPECT_TRUE(AwaitDesktopRouted(host_));
    EXPECT_TRUE(PumpUntil([&] { return !Shown(); })) << "the tip stayed after the pointer left for another window";
    MovePointer(Point{700, 200});
    DestroyAndCleanUp(elsewhere);
    DestroyWindow(control);
  }
}

}  // namespace
}  // namespace tiptest
