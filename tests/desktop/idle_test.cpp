// The desktop's idle clocks on a test calendar clock: the quiet period after
// input, and the idle time-out that closes the menus of an output.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "desktop/desktop_fixture.h"
#include "support/test_app.h"
#include "window/desktop_handlers.h"

namespace desktop_test {
namespace {

constexpr int64_t kStart = 1'700'000'000;
// Atomic because the test thread moves the time while the desktop reads it through test_clock.
std::atomic<int64_t> g_now{kStart};
int64_t test_clock() { return g_now.load(); }

constexpr int kIdleClosed = 11;

class IdleTest : public DesktopTest {
 protected:
  // The test clock is put in place before the session starts and taken away only after it has
  // ended, so the desktop runs on it for its whole life.
  static void SetUpTestSuite() {
    SetDesktopCalendarClock(test_clock);
    DesktopTest::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    DesktopTest::TearDownTestSuite();
    SetDesktopCalendarClock(nullptr);
  }
  void SetUp() override {
    DesktopTest::SetUp();
    // Code 0 has no time-out, so no menu can expire while the clock goes back to kStart and the
    // windows are made. Tests that want an expiry set their own code afterwards.
    SetIdleCode(0);
    g_now = kStart;
    preview_ = Make(Rect{0, 0, 1024, 768}, STYLE_VISIBLE, EXSTYLE_PREVIEW);
    page_ = Make(Rect{100, 100, 400, 400});
    menu_ = Make(Rect{500, 100, 700, 300}, STYLE_VISIBLE, EXSTYLE_ANY_OUTPUT);
    // The menu was made after the page, so the page is activated explicitly; the quiet-period
    // report goes to the active window and is looked for there.
    SetActiveWindow(page_);
    // Input at kStart begins the idle count there, which is why the seconds given to At equal the
    // idle time until a test types again.
    Type();
    message_log().clear();
  }
  void TearDown() override {
    SetIdleCode(0);
    DesktopTest::TearDown();
  }
  static void SetIdleCode(uint16_t code) {
    test_app::store(test_app::device_info().outputs[test_app::current_output() & 3].idle_lock_time, code);
  }
  // A key press and release: input that reaches the hooks, at the clock's time.
  void Type() {
    Key(MSG_KEY_PRESSED, kLetterA);
    Key(MSG_KEY_RELEASED, kLetterA);
    Settle();
  }
  // The clock moves on; the desktop looks at it before its next message.
  void At(int64_t seconds_after_start) {
    g_now = kStart + seconds_after_start;
    Settle();
  }
  // Only a close request with lParam 10 counts, the value the desktop's own closing of menus
  // carries.
  bool ClosedByDesktop(HWND window) {
    for (const LoggedMessage& m : Heard(window))
      if (m.message == MSG_CLOSE_REQUEST && m.lParam == 10) return true;
    return false;
  }
  int Count(HWND window, int message) { return static_cast<int>(std::ranges::count(MessagesOf(window), message)); }

  HWND preview_ = 0;
  HWND page_ = 0;
  HWND menu_ = 0;
};

TEST_F(IdleTest, AnExpiredOutputClosesItsMenusLogsOutAndWaitsForInput) {
  SetIdleCode(3);
  At(300);
  EXPECT_FALSE(ClosedByDesktop(page_)) << "300 seconds are not more than 300";
  At(301);
  EXPECT_TRUE(ClosedByDesktop(page_));
  EXPECT_TRUE(ClosedByDesktop(menu_)) << "the topmost list closes too";
  EXPECT_FALSE(ClosedByDesktop(preview_));
  EXPECT_EQ(GetActiveWindow(), preview_);
  EXPECT_EQ(TestApplication::Logouts(), (std::vector<int>{test_app::main_output(), test_app::aux_output()}))
      << "the auxiliary output takes part while its idle lock is on";
  EXPECT_EQ(TestApplication::ViewMode(test_app::main_output()), kIdleClosed);
  EXPECT_EQ(TestApplication::ViewMode(test_app::aux_output()), kIdleClosed);

  message_log().clear();
  // The output is still idle beyond its 300 seconds here, but it has already expired and only
  // input can arm it again.
  At(400);
  EXPECT_FALSE(ClosedByDesktop(page_)) << "one expiry per idle period";
  Type();
  EXPECT_EQ(TestApplication::ViewMode(test_app::main_output()), 0);
  EXPECT_EQ(TestApplication::ViewMode(test_app::aux_output()), 0);
  EXPECT_EQ(Count(preview_, MSG_INPUT_RESUMED), 1);
  message_log().clear();
  Type();
  EXPECT_EQ(Count(preview_, MSG_INPUT_RESUMED), 0);
}

TEST_F(IdleTest, EachIdleCodeHasItsTimeOut) {
  struct Case {
    uint16_t code;
    int64_t seconds;  // 0: none
  } cases[] = {{1, 60}, {2, 120}, {4, 600}, {5, 1200}, {6, 1800}, {0, 0}, {7, 0}, {0xFFFF, 0}};
  int64_t at = 0;
  for (const Case& c : cases) {
    SetIdleCode(c.code);
    // The step of 5000 seconds is longer than the longest time-out, 1800, so the clock only runs
    // forward from case to case. Typing after it starts the count at the new time, and clearing
    // the log drops whatever the step itself caused.
    at += 5000;
    At(at);
    Type();
    message_log().clear();
    // Codes without a time-out are tried with the shortest one, 60 seconds; even after 61 the page
    // must stay open.
    int64_t timeout = c.seconds ? c.seconds : 60;
    At(at + timeout);
    EXPECT_FALSE(ClosedByDesktop(page_)) << "code " << c.code;
    At(at + timeout + 1);
    EXPECT_EQ(ClosedByDesktop(page_), c.seconds != 0) << "code " << c.code;
    Type();
  }
}

TEST_F(IdleTest, WithTheIdleLockOffTheMenusStay) {
  SetIdleCode(1);
  OutputPair& lock = *GetAppServices().output_idle_lock_enabled;
  test_app::store(lock.main_copy, 0);
  At(61);
  // The lock is switched on again before the checks, because neither SetUp nor TearDown restores
  // it for the next test.
  test_app::store(lock.main_copy, 1);
  EXPECT_FALSE(ClosedByDesktop(page_));
  EXPECT_EQ(TestApplication::ViewMode(test_app::main_output()), 0);
  EXPECT_EQ(TestApplication::Logouts(), std::vector<int>{}) << "nothing of this output is closed";
  EXPECT_EQ(TestApplication::ViewMode(test_app::aux_output()), kIdleClosed) << "the other output still takes part";
}

TEST_F(IdleTest, TheBusyCursorPostponesTheExpiry) {
  SetIdleCode(1);
  ASSERT_NE(GetSystemCursor(13), nullptr);
  SetCursorEx(GetSystemCursor(13), 0);
  At(61);
  EXPECT_FALSE(ClosedByDesktop(page_));
  SetCursorEx(GetSystemCursor(0), 0);
  Settle();
  EXPECT_TRUE(ClosedByDesktop(page_)) << "within the same second, once the busy cursor is gone";
}

TEST_F(IdleTest, AClockSetBackOrForwardRestartsTheCount) {
  SetIdleCode(1);
  // With jump 100 the clock is already past the 60 seconds, yet nothing closes at 100 or at 160;
  // the count began anew at the jump and expires at 161. With jump -100 it expires at -39, long
  // before kStart + 60.
  for (int64_t jump : {-100, 100}) {
    At(jump);
    At(jump + 60);
    EXPECT_FALSE(ClosedByDesktop(page_)) << jump;
    At(jump + 61);
    EXPECT_TRUE(ClosedByDesktop(page_)) << jump;
    Type();
    // Typing once before and once after the return to kStart ends the expiry and then puts the
    // last input at kStart, so the second jump is measured from the same point as the first.
    g_now = kStart;
    Type();
    message_log().clear();
  }
}

TEST_F(IdleTest, TwentyQuietSecondsAreReportedOncePerQuietPeriod) {
  // The limit is strict: nothing at 20 seconds, a report at 21. The step to 43 lies more than 20
  // seconds after that report, so a repeating timer would show up as a second one.
  At(20);
  EXPECT_EQ(Count(page_, MSG_STARTUP_IDLE), 0);
  At(21);
  std::vector<LoggedMessage> reports;
  for (const LoggedMessage& m : Heard(page_))
    if (m.message == MSG_STARTUP_IDLE) reports.push_back(m);
  ASSERT_EQ(reports.size(), 1u) << "to the active window";
  EXPECT_EQ(reports[0].wParam, static_cast<WPARAM>(test_app::main_output()));
  At(22);
  At(43);
  At(100);
  EXPECT_EQ(Count(page_, MSG_STARTUP_IDLE), 1);
  Type();
  // The last input was at 100, so 121 is the first second that is more than 20 later.
  At(121);
  EXPECT_EQ(Count(page_, MSG_STARTUP_IDLE), 2) << "input starts a new quiet period";
}

}  // namespace
}  // namespace desktop_test
