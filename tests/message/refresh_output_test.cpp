/*
 * Checks how refresh messages and a requested output switch share one handler, then how a window
 * finds its output and how WaitMessage waits. The fixture replaces the switch hook with a counter,
 * so no real switch happens. A test installs RefreshQueue itself, sends refresh messages, and
 * calls HandleRefreshMsgs once per simulated period. The request flags and the last refreshed
 * window are globals, so SetUp clears them before each test.
 */
#include <gtest/gtest.h>

#include <future>

#include "message/no_op_proc.h"
#include "support/fake_windows.h"
#include "support/test_app.h"

namespace {

// Lives at namespace scope so that the captureless lambda installed in SetUp can reach it.
std::atomic<int> g_switches;

class RefreshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateThreadMap();
    own_ = std::make_unique<OwnQueue>();
    window_ = windows_.main_window(own_->get(), no_op);
    ASSERT_EQ(SetupMsgQueue(&refresh_), 1);
    // Copied before the hook is replaced; TearDown and the single-output check below both restore
    // from this copy.
    saved_ = window_output_queries;
    window_output_queries.switch_output = [] { ++g_switches; };
    g_switches = 0;
    OutputSwitchRequested = 0;
    OutputSwitchDeferred = 0;
    LastRefreshedMainWindow = 0;
  }
  void TearDown() override {
    // Cleared before the cleanup, so the global never points at a queue that has been taken down.
    RefreshQueue = nullptr;
    CleanupMsgQueue(&refresh_);
    window_output_queries = saved_;
  }

  MessageQueue refresh_;
  WindowOutputQueries saved_;
  std::unique_ptr<OwnQueue> own_;
  FakeWindows windows_;
  HWND window_ = 0;
};

TEST_F(RefreshTest, RefreshMessagesNeedALiveWindowAndTheQueue) {
  EXPECT_EQ(SendRefreshMessage(window_, MSG_REFRESH_AREA, 0, 0), -7) << "no refresh queue yet";
  RefreshQueue = &refresh_;
  EXPECT_EQ(SendRefreshMessage(HWND_INVALID, MSG_REFRESH_AREA, 0, 0), -1);
  EXPECT_EQ(SendRefreshMessage(window_, MSG_REFRESH_AREA, 0, 0), 0);
  EXPECT_EQ(HandleRefreshMsgs(), 1);
  EXPECT_EQ(LastRefreshedMainWindow.load(), window_);
  // The handled message was also unlinked from the queue.
  EXPECT_EQ(refresh_.notify_head, nullptr);
  EXPECT_EQ(g_switches, 0);
}

TEST_F(RefreshTest, ARequestedSwitchWaitsForTheRefreshedWindowThenRuns) {
  RefreshQueue = &refresh_;
  windows_.record(window_).switch_pending = 1;
  SendRefreshMessage(window_, MSG_REFRESH_AREA, 0, 0);
  EXPECT_EQ(HandleRefreshMsgs(), 1);
  OutputSwitchRequested = 1;
  // With no message left the call returns 0, but it still moves the request to the deferred flag
  // and clears the window's pending mark.
  EXPECT_EQ(HandleRefreshMsgs(), 0);
  EXPECT_EQ(g_switches, 0);
  EXPECT_EQ(OutputSwitchDeferred.load(), 1) << "the request became deferred";
  EXPECT_EQ(windows_.record(window_).switch_pending.load(), 0);
  EXPECT_EQ(HandleRefreshMsgs(), 0);
  EXPECT_EQ(g_switches, 1) << "the deferred switch runs on the next period";
  EXPECT_EQ(OutputSwitchDeferred.load(), 0);
}

// No refresh was handled here, so LastRefreshedMainWindow is still 0 and there is no window to
// wait for.
TEST_F(RefreshTest, WithoutRefreshNotificationsARequestSwitchesAtOnce) {
  RefreshQueue = &refresh_;
  OutputSwitchRequested = 1;
  EXPECT_EQ(HandleRefreshMsgs(), 0);
  EXPECT_EQ(g_switches, 1);
  EXPECT_EQ(OutputSwitchRequested.load(), 0);
  EXPECT_EQ(HandleRefreshMsgs(), 0);
  EXPECT_EQ(g_switches, 1);
}

TEST_F(RefreshTest, WindowOutputFollowsTheMainWindow) {
  window_output_queries.is_dual_output = [] { return 1; };
  HWND other = windows_.main_window(own_->get(), no_op, test_app::aux_output());
  HWND control = windows_.control(other, no_op);
  struct Case {
    HWND window;
    // No window and an invalid one fall back to the current output.
    int output;
  } cases[] = {{0, test_app::current_output()},
               {HWND_INVALID, test_app::current_output()},
               {window_, test_app::current_output()},
               {other, test_app::aux_output()},
               {control, test_app::aux_output()}};
  for (const Case& c : cases) EXPECT_EQ(GetWindowOutput(c.window), c.output) << c.window;
  window_output_queries.is_dual_output = saved_.is_dual_output;
  EXPECT_EQ(GetWindowOutput(other), test_app::current_output()) << "one output only";
}

TEST_F(RefreshTest, WaitMessageReturnsOnceTheQueueHoldsAnything) {
  Message msg{};
  // Both bad arguments must return at once; waiting here would hang the test.
  EXPECT_EQ(WaitMessage(nullptr, window_), 0);
  EXPECT_EQ(WaitMessage(&msg, HWND_INVALID), 0);
  // The post may come before or during the wait; both orders must return 1.
  auto poster = std::async(std::launch::async, [this] { return PostMessage(window_, MSG_CLOSE_REQUEST, 0, 0); });
  EXPECT_EQ(WaitMessage(&msg, window_), 1);
  EXPECT_EQ(poster.get(), 0);
  // The message is still pending, because waiting does not take it.
  EXPECT_EQ(HavePendingMessage(0), 1);
}

}  // namespace
