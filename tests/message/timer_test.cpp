/*
 * Checks the timer table and the tick counter, mostly without a clock: CheckTimers and
 * RunTickPeriod are called by hand, so intervals are counted in checks. An expired timer leaves a
 * pending mark, which a later PeekMessage on the owner's queue turns into MSG_TIMER_FIRED. The
 * last two tests start the real tick thread with a period of their own. The table, the counter and
 * the period are shared by the whole process, so TearDown empties the table and the thread tests
 * put the period back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "message/no_op_proc.h"
#include "support/fake_windows.h"
#include "window/timer_internal.h"

namespace {

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateThreadMap();
    own_ = std::make_unique<OwnQueue>();
    window_ = windows_.main_window(own(), no_op);
  }
  void TearDown() override {
    StopTimerThread();  // frees every slot
    // Undoes the attachment made by the tests that need a desktop window.
    DetachDesktopThread();
  }

  // The timer message waiting for this thread, or 0.
  Message take_timer_message() {
    // Zeroed first, so the message number stays 0 when PeekMessage finds nothing. The window
    // passed picks the queue rather than the receiver: timers of a control or of another main
    // window of this thread are taken through window_ too.
    Message msg{};
    PeekMessage(&msg, window_, MSG_TIMER_FIRED, MSG_TIMER_FIRED, 1);
    return msg;
  }

  // Runs checks and returns the numbers of the checks after which a timer
  // message could be taken.
  std::vector<int> firing_checks(int checks) {
    // The message is taken after each check, since an untaken one would merge with the next
    // expiry. Checks are numbered from 1.
    std::vector<int> fired;
    for (int i = 1; i <= checks; ++i) {
      CheckTimers();
      if (take_timer_message().message == MSG_TIMER_FIRED) fired.push_back(i);
    }
    return fired;
  }

  GuiThreadRecord* own() const { return own_->get(); }

  std::unique_ptr<OwnQueue> own_;
  FakeWindows windows_;
  HWND window_ = 0;
};

TEST_F(TimerTest, IntervalFiveFiresOnEveryFifthCheck) {
  ASSERT_EQ(SetTimer(window_, 1, 5), 1);
  // Sixteen checks cover three full intervals; the sixteenth only begins the fourth.
  EXPECT_EQ(firing_checks(16), (std::vector<int>{5, 10, 15}));
  Message none = take_timer_message();
  EXPECT_EQ(none.message, 0);
}

TEST_F(TimerTest, TimerMessageCarriesWindowAndId) {
  HWND control = windows_.control(window_, no_op);
  ASSERT_EQ(SetTimer(control, 42, 1), 1);
  CheckTimers();
  Message msg = take_timer_message();
  EXPECT_EQ(msg.window, control);
  EXPECT_EQ(msg.wParam, WPARAM(42));
  EXPECT_EQ(msg.lParam, LPARAM(0));
}

TEST_F(TimerTest, DuplicateSetTimerKeepsTheFirst) {
  ASSERT_EQ(SetTimer(window_, 1, 2), 1);
  EXPECT_EQ(SetTimer(window_, 1, 100), 0);
  EXPECT_EQ(SetTimer(window_, 2, 100), 1) << "another id gets its own slot";
  // The refused call left the interval at 2. Neither the refused 100 nor the timer with id 2 could
  // fire within four checks.
  EXPECT_EQ(firing_checks(4), (std::vector<int>{2, 4}));
}

TEST_F(TimerTest, InvalidWindowsGetNoTimer) {
  // Attached so that desktop_window() is a real window, which must still be refused.
  AttachDesktopThread(own(), no_op);
  HWND destroyed = windows_.main_window(own(), no_op);
  windows_.mark_destroyed(destroyed);
  for (HWND bad : {HWND(0), HWND_INVALID, desktop_window(), destroyed}) {
    EXPECT_EQ(SetTimer(bad, 1, 1), 0) << bad;
    EXPECT_EQ(KillTimer(bad, 1), 0) << bad;
    EXPECT_EQ(ResetTimer(bad, 1, 1), 0) << bad;
  }
}

TEST_F(TimerTest, TableHoldsThirtyTwoAndReusesTheLowestFreedSlot) {
  // Ids start at 1 and slots at 0, so id n lands in slot n - 1: id 20 in slot 19, id 25 in slot
  // 24.
  for (int id = 1; id <= kTimerSlots; ++id) ASSERT_EQ(SetTimer(window_, id, 1), 1) << id;
  EXPECT_EQ(HaveFreeTimer(), 0);
  EXPECT_EQ(SetTimer(window_, 33, 1), 0);
  // Id 25 goes first, so reuse in the order of freeing would pick slot 24 instead of 19.
  ASSERT_EQ(KillTimer(window_, 25), 1);
  ASSERT_EQ(KillTimer(window_, 20), 1);
  EXPECT_EQ(HaveFreeTimer(), 1);
  ASSERT_EQ(SetTimer(window_, 33, 1), 1);
  EXPECT_EQ(TimerSlotId(19), 33) << "slot of id 20 is the lowest free one";
  EXPECT_EQ(TimerSlotWindow(24), HWND(0));
  CheckTimers();
  Message msg;
  int high_slot_ids = 0;
  while (PeekMessage(&msg, window_, 0, 0, 1))
    if (msg.wParam > 16) ++high_slot_ids;
  // Ids 17 to 33 are 17 numbers; 20 and 25 were killed, which leaves 15. Id 33 counts among them
  // from slot 19.
  EXPECT_EQ(high_slot_ids, 15) << "slots 16 to 31 fire like the low ones";
}

TEST_F(TimerTest, KillTimerWithIdZeroRemovesEveryTimerOfTheWindow) {
  HWND other = windows_.main_window(own(), no_op);
  SetTimer(window_, 1, 1);
  SetTimer(window_, 2, 1);
  SetTimer(other, 1, 1);
  // All three timers are pending before the kill, so the test covers the marks as well as the
  // slots.
  CheckTimers();
  EXPECT_EQ(KillTimer(window_, 0), 1);
  // Returns 0 because the first call left this window no timer.
  EXPECT_EQ(KillTimer(window_, 0), 0);
  EXPECT_EQ(IsTimerInstalled(window_, 1) + IsTimerInstalled(window_, 2), 0);
  EXPECT_EQ(IsTimerInstalled(other, 1), 1);
  Message msg = take_timer_message();
  EXPECT_EQ(msg.window, other) << "the pending marks of the killed timers are gone";
  EXPECT_EQ(take_timer_message().message, 0);
}

TEST_F(TimerTest, ExpiriesBeforeTheOwnerLooksGiveOneMessage) {
  SetTimer(window_, 1, 1);
  // Three expiries set the same mark, so they are not counted.
  CheckTimers();
  CheckTimers();
  CheckTimers();
  EXPECT_EQ(take_timer_message().message, MSG_TIMER_FIRED);
  EXPECT_EQ(take_timer_message().message, 0);
}

TEST_F(TimerTest, ResetTimerRestartsTheCountAndDropsThePendingMark) {
  SetTimer(window_, 1, 2);
  // Two checks bring the interval of 2 to its expiry, so a mark is waiting when the reset comes.
  // The new count starts from zero: 3, then 6.
  CheckTimers();
  CheckTimers();
  ASSERT_EQ(ResetTimer(window_, 1, 3), 1);
  EXPECT_EQ(take_timer_message().message, 0);
  EXPECT_EQ(firing_checks(6), (std::vector<int>{3, 6}));
  EXPECT_EQ(ResetTimer(window_, 9, 3), 0);
}

TEST_F(TimerTest, NoTimerMessageArrivesForADestroyedWindow) {
  HWND doomed = windows_.main_window(own(), no_op);
  SetTimer(doomed, 1, 1);
  CheckTimers();
  windows_.mark_destroyed(doomed);
  ThrowAwayMessages(doomed);
  // The test never kills the timer itself, so this check would raise a new mark if the slot still
  // served the destroyed window.
  CheckTimers();
  Message msg;
  EXPECT_EQ(PeekMessage(&msg, window_, 0, 0, 1), 0);
}

TEST_F(TimerTest, TickCounterAdvancesByTenAndWrapsAfterTenMillion) {
  SetTickCount(0);
  for (int i = 0; i < 30; ++i) RunTickPeriod();
  // 30 periods of 10 make 300.
  EXPECT_EQ(GetTickCount(), 300u);
  SetTickCount(9'999'990);
  RunTickPeriod();
  // The limit itself is still a valid reading; only the next period goes back to 0, not to 10.
  EXPECT_EQ(GetTickCount(), 10'000'000u);
  RunTickPeriod();
  EXPECT_EQ(GetTickCount(), 0u);
}

TEST_F(TimerTest, EachTickRaisesTheDesktopsTimerFlag) {
  AttachDesktopThread(own(), no_op);
  HWND desk = desktop_window();
  RunTickPeriod();
  RunTickPeriod();
  Message msg;
  ASSERT_EQ(PeekMessage(&msg, desk, 0, 0, 1), 1);
  EXPECT_EQ(msg.message, MSG_TIMER_FIRED);
  EXPECT_EQ(msg.window, desk);
  EXPECT_EQ(msg.wParam, WPARAM(0));
  EXPECT_EQ(PeekMessage(&msg, desk, 0, 0, 1), 0) << "periods collapse into one flag";
}

TEST_F(TimerTest, StopTimerThreadWakesTheThreadInsteadOfWaitingOutThePeriod) {
  // Set before the start, so the thread's first wait is already the long one; only a wake-up can
  // end it within the minute allowed below.
  SetTickPeriod(std::chrono::hours(1));
  StartTimerThread();
  SetTimer(window_, 1, 1);
  auto before = std::chrono::steady_clock::now();
  StopTimerThread();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::minutes(1));
  EXPECT_EQ(IsTimerInstalled(window_, 1), 0);
  SetTickPeriod(std::chrono::milliseconds(100));
}

TEST_F(TimerTest, TickThreadCountsPeriods) {
  SetTickPeriod(std::chrono::milliseconds(1));
  StartTimerThread();
  // The counter moves in tens, so any reading is a multiple of 10 however many periods have
  // passed.
  EXPECT_EQ(GetTickCount() % 10, 0u);
  while (GetTickCount() < 50) std::this_thread::yield();
  StopTimerThread();
  // Read after the thread has stopped, so the value no longer changes.
  DWORD stopped_at = GetTickCount();
  EXPECT_GE(stopped_at, 50u);
  SetTickPeriod(std::chrono::milliseconds(100));
}

}  // namespace
