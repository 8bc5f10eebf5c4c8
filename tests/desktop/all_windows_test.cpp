// What the desktop tells many windows at once, and the desktop's session.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "desktop/desktop_fixture.h"
#include "lumgui/desktop.h"
#include "support/test_app.h"

namespace desktop_test {
namespace {

// The offset from MSG_FIRST_APP_MESSAGE keeps this number in the application's range, so a logged
// kBroadcast can be put down to the test's own BroadcastMessage call.
constexpr int kBroadcast = MSG_FIRST_APP_MESSAGE + 0x55;

class AllWindowsTest : public DesktopTest {
 protected:
  // A preview, a page over it, a topmost menu, and the tip and keyboard
  // windows (topmost, registered).
  void SetUp() override {
    DesktopTest::SetUp();
    // The order of creation matters: the preview comes first, so it is windows_.front(), the
    // window Settle uses for its marker. The tip and the keyboard get style 0 and so start hidden.
    preview_ = Make(Rect{0, 0, 1024, 768}, STYLE_VISIBLE, EXSTYLE_PREVIEW);
    page_ = Make(Rect{100, 100, 400, 400});
    menu_ = Make(Rect{500, 100, 700, 300}, STYLE_VISIBLE, EXSTYLE_ANY_OUTPUT);
    tip_ = Make(Rect{0, 0, 0, 0}, 0, EXSTYLE_ANY_OUTPUT);
    keyboard_ = Make(Rect{0, 500, 400, 700}, 0, EXSTYLE_ANY_OUTPUT);
    ASSERT_EQ(SendMessage(__gui_hwnd_desktop, MSG_DESK_REGISTER_TIP_WINDOW, tip_, 0), 0);
    ASSERT_EQ(RegisterIMEWindow(keyboard_), 0);
    // Creating and registering the windows sends messages of its own. Settling first and clearing
    // afterwards leaves each test a log that holds just what the test itself caused.
    Settle();
    message_log().clear();
  }
  void TearDown() override {
    // Both registrations are withdrawn while the handles are still valid, because
    // DesktopTest::TearDown destroys the windows behind them.
    UnregisterIMEWindow(keyboard_);
    SendMessage(__gui_hwnd_desktop, MSG_DESK_UNREGISTER_TIP_WINDOW, tip_, 0);
    DesktopTest::TearDown();
  }
  // Collects the lParam of each close request in arrival order. Comparing the result with {10}
  // therefore checks two things at once: that exactly one request came, and that it carried 10.
  std::vector<LPARAM> CloseRequests(HWND window) {
    std::vector<LPARAM> closes;
    for (const LoggedMessage& m : Heard(window))
      if (m.message == MSG_CLOSE_REQUEST) closes.push_back(m.lParam);
    return closes;
  }
  HWND preview_ = 0, page_ = 0, menu_ = 0, tip_ = 0, keyboard_ = 0;
};

TEST_F(AllWindowsTest, ClosingTheMenusLeavesOnlyThePreview) {
  // The expected 4 agrees with the checks below: the page and the menu are asked to close, the tip
  // and the keyboard are told to hide, and the preview gets no close request.
  EXPECT_EQ(SendMessage(__gui_hwnd_desktop, MSG_DESK_CLOSE_MENUS, 0, 0), 4);
  Settle();
  EXPECT_EQ(CloseRequests(page_), std::vector<LPARAM>{10});
  EXPECT_EQ(CloseRequests(menu_), std::vector<LPARAM>{10});
  EXPECT_TRUE(CloseRequests(preview_).empty());
  EXPECT_TRUE(Got(tip_, MSG_TIP_HIDE));
  EXPECT_TRUE(CloseRequests(tip_).empty());
  EXPECT_TRUE(Got(keyboard_, MSG_SOFT_KEYBOARD_HIDE));
  EXPECT_TRUE(CloseRequests(keyboard_).empty());
}

TEST_F(AllWindowsTest, AnInputTimeOutTicksEveryMainWindowOnce) {
  // The two parameters fare differently: wParam 3 arrives unchanged in each tick, while lParam 77
  // is not passed on and the windows see 0. The loop covers all five windows, the hidden tip and
  // keyboard included.
  Input(MSG_DESK_INPUT_TIMEOUT, 3, 77);
  Settle();
  for (HWND w : windows_) {
    std::vector<LoggedMessage> ticks;
    for (const LoggedMessage& m : Heard(w))
      if (m.message == MSG_NO_INPUT_TICK) ticks.push_back(m);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].wParam, 3u);
    EXPECT_EQ(ticks[0].lParam, 0u);
  }
}

TEST_F(AllWindowsTest, NothingStandsOnThePreviewOnlyWithThePageHiddenAndTheModeUnlisted) {
  const int output = test_app::main_output();
  EXPECT_EQ(IsNoWinsOnPreview(output), 0) << "the page stands on it";
  ShowWindow(page_, SHOW_CMD_HIDE);
  Settle();
  EXPECT_EQ(IsNoWinsOnPreview(output), 1) << "the topmost menu and the hidden page do not count";
  // The page stays hidden throughout this loop, so it is the mode alone that turns the answer from
  // 1 back to 0.
  for (const int mode : {2, 9, 10, 13}) {
    TestApplication::SetViewMode(output, mode);
    EXPECT_EQ(IsNoWinsOnPreview(output), 0) << "mode " << mode;
  }
  TestApplication::SetViewMode(output, 0);
}

TEST_F(AllWindowsTest, ALanguageChangeClosesTheMenusAndResetsBothOutputs) {
  // Both outputs start from a mode other than 0, or the zeros checked at the end would prove
  // nothing. The modes also differ on purpose of the check: playback is stopped for the output in
  // mode 9 and not for the one in mode 4.
  TestApplication::SetViewMode(test_app::main_output(), 4);
  TestApplication::SetViewMode(test_app::aux_output(), 9);
  EXPECT_EQ(CloseAllWinsByChangeLang(), test_app::main_output());
  Settle();
  EXPECT_EQ(CloseRequests(page_), std::vector<LPARAM>{10});
  EXPECT_EQ(GetActiveWindow(), preview_);
  EXPECT_EQ(TestApplication::StoppedPlaybacks(), std::vector<int>{test_app::aux_output()});
  EXPECT_EQ(TestApplication::ViewMode(test_app::main_output()), 0);
  EXPECT_EQ(TestApplication::ViewMode(test_app::aux_output()), 0);
}

class TwoOutputsTest : public DesktopTest {
 protected:
  // This hides the base version instead of overriding it, since suite set-up is static. GoogleTest
  // calls the one found through the test's own fixture class, so this suite's session starts with
  // two outputs.
  static void SetUpTestSuite() { Start(2); }
};

TEST_F(TwoOutputsTest, ABroadcastReachesEveryMainWindowOnceFromEitherOutput) {
  HWND main_page = Make(Rect{0, 0, 100, 100});
  HWND main_preview = Make(Rect{0, 0, 1024, 768}, STYLE_VISIBLE, EXSTYLE_PREVIEW);
  HWND topmost = Make(Rect{0, 0, 50, 50}, STYLE_VISIBLE, EXSTYLE_ANY_OUTPUT);
  // The current output is switched before the next two windows are made and switched back after
  // them, which spreads the windows over both outputs.
  test_app::set_current_output(test_app::aux_output());
  HWND aux_page = Make(Rect{0, 0, 100, 100});
  HWND aux_hidden = Make(Rect{0, 0, 100, 100}, 0);
  test_app::set_current_output(test_app::main_output());
  RegisterLoggingClass("desktoptestlist");
  // A floating control stands in the lists beside the main windows.
  HWND list = CreateWindowEx("desktoptestlist", "", STYLE_CHILD, EXSTYLE_FLOATING, 1, 0, 0, 10, 10, main_page, 0);
  ASSERT_NE(list, HWND_INVALID);
  for (int current : {test_app::main_output(), test_app::aux_output()}) {
    test_app::set_current_output(current);
    Settle();
    // Cleared on each pass, or the second broadcast would be counted together with the first and
    // the size check of 1 would fail.
    message_log().clear();
    // The expected result is the number of main windows listed in the loop below, the hidden one
    // included and the floating control left out. It happens to equal the wParam, so a window
    // added here changes this 5 but not the one compared with got[0].wParam.
    EXPECT_EQ(BroadcastMessage(kBroadcast, 5, 6), 5) << "current output " << current;
    Settle();
    for (HWND w : {main_page, main_preview, topmost, aux_page, aux_hidden}) {
      std::vector<LoggedMessage> got;
      for (const LoggedMessage& m : Heard(w))
        if (m.message == kBroadcast) got.push_back(m);
      ASSERT_EQ(got.size(), 1u) << "current output " << current;
      EXPECT_EQ(got[0].wParam, 5u);
      EXPECT_EQ(got[0].lParam, 6u);
    }
    EXPECT_FALSE(Got(list, kBroadcast)) << "controls are not told";
  }
  test_app::set_current_output(test_app::main_output());
}

// A plain TEST with a session of its own, because it ends that session; the one DesktopTest shares
// across a suite has to outlive each test.
TEST(DesktopSessionTest, TheSessionEndsOnlyOnceNoWindowIsLeft) {
  GuiSession session;
  ASSERT_TRUE(session.started());
  EXPECT_EQ(ReinitDesktopEx(1), 1);
  HWND page = MakeMainWindow(Rect{0, 0, 100, 100});
  EXPECT_EQ(SendMessage(__gui_hwnd_desktop, MSG_DESK_END_SESSION, 0, 0), 0);
  EXPECT_EQ(static_cast<HWND>(SendMessage(__gui_hwnd_desktop, MSG_DESK_GET_ACTIVE_WINDOW, 0, 0)), page)
      << "the desktop still serves";
  DestroyAndCleanUp(page);
  EXPECT_EQ(SendMessage(__gui_hwnd_desktop, MSG_DESK_END_SESSION, 0, 0), 1);
  // The end of the loop is seen by polling every millisecond. The ten-second limit turns a desktop
  // thread that never leaves into a failure instead of a hang.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Posting never waits: it fails once the desktop thread has left its loop.
  while (PostMessage(__gui_hwnd_desktop, MSG_DESK_GET_ACTIVE_WINDOW, 0, 0) == 0) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the desktop thread did not leave its loop";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace
}  // namespace desktop_test
