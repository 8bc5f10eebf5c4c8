// Moving the menus to the other output: when a switch is refused, what a
// switch changes, and a question answered yes carried out by the tick.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "gfx/gdi/cursor_pointer.h"
#include "lumgui/font.h"
#include "lumgui/gdi.h"
#include "support/desktop_check.h"
#include "support/gui_session.h"
#include "support/test_app.h"
#include "window/desktop.h"
#include "window/message_internal.h"
#include "window/timer_internal.h"

namespace {

int32_t g_switch_ready = 1;
int32_t g_idle_handling = 1;
std::atomic<int> g_answer{1};

// A pointer that goes where it is put, which the off-screen host's cannot.
std::atomic<int> g_pointer_x{0}, g_pointer_y{0};
const CursorPointerSource kMovablePointer{
    [](int* x, int* y) {
      *x = g_pointer_x;
      *y = g_pointer_y;
    },
    [](int x, int y) {
      g_pointer_x = x;
      g_pointer_y = y;
    },
    [] { return 0; },
    nullptr,
    nullptr,
};

class OutputSwitchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AppServices services{};
    services.output_switch_ready = &g_switch_ready;
    services.idle_handling_enabled = &g_idle_handling;
    services.ask_output_switch = [](HWND) { return g_answer.load(); };
    InstallAppServices(&services);
    session_ = new GuiSession(2);
    SetCursorPointerSource(&kMovablePointer);
    // The test runs the tick's periods itself.
    SetTickPeriod(std::chrono::hours(1));
  }
  static void TearDownTestSuite() {
    SetTickPeriod(std::chrono::milliseconds(100));
    SetCursorPointerSource(nullptr);
    delete session_;
    session_ = nullptr;
    InstallAppServices(nullptr);
  }
  void SetUp() override {
    ASSERT_TRUE(session_->started());
    Reset();
  }
  void TearDown() override { Reset(); }
  static void Reset() {
    test_app::set_current_output(test_app::main_output());
    test_app::store(g_switch_ready, 1);
    test_app::store(g_idle_handling, 1);
    EnableSwitchDispDev(1);
    OutputSwitchRequested = 0;
    OutputSwitchDeferred = 0;
    OutputSwitchAsked = 0;
  }
  static Point Pointer() {
    Point p;
    GetCursorPos(&p);
    return p;
  }
  static inline GuiSession* session_ = nullptr;
};

TEST_F(OutputSwitchTest, ASwitchNeedsTheFlagTheApplicationAndIdleHandling) {
  const int main = test_app::main_output(), aux = test_app::aux_output();
  struct Case {
    const char* name;
    int enabled, ready, idle;
    bool switches;
  } cases[] = {
      {"switching disabled", 0, 1, 1, false},
      {"application not ready", 1, 0, 1, false},
      {"idle handling off", 1, 1, 0, false},
      {"everything set", 1, 1, 1, true},
  };
  for (const Case& c : cases) {
    Reset();
    EnableSwitchDispDev(c.enabled);
    test_app::store(g_switch_ready, c.ready);
    test_app::store(g_idle_handling, c.idle);
    SetCursorPos(10, 20);
    OutputSwitchAsked = 1;
    SwitchDispDev();
    EXPECT_EQ(test_app::current_output(), c.switches ? aux : main) << c.name;
    EXPECT_EQ(OutputSwitchAsked.load(), 0) << c.name << ": the question is over either way";
    Point p = Pointer();
    Point expected = c.switches ? Point{512, 384} : Point{10, 20};
    EXPECT_EQ(p.x, expected.x) << c.name;
    EXPECT_EQ(p.y, expected.y) << c.name;
  }
  SwitchDispDev();
  EXPECT_EQ(test_app::current_output(), main) << "and back from the auxiliary output";
}

TEST_F(OutputSwitchTest, AQuestionAnsweredYesIsCarriedOutWithinTwoTicks) {
  const int main = test_app::main_output(), aux = test_app::aux_output();
  for (int answer : {0, 1}) {
    Reset();
    g_answer = answer;
    HWND page = MakeMainWindow(Rect{100, 100, 300, 300});
    ASSERT_NE(page, HWND_INVALID);
    SendMessage(page, MSG_ASK_OUTPUT_SWITCH, 0, 0);
    EXPECT_EQ(test_app::current_output(), main) << "nothing moves before the tick";
    RunTickPeriod();
    RunTickPeriod();
    EXPECT_EQ(test_app::current_output(), answer ? aux : main) << "answer " << answer;
    DestroyAndCleanUp(page);
  }
}

}  // namespace

namespace {

// The off-screen host has one frame buffer and no second one: after a switch
// to the other output a window's DC still has a buffer to draw into (it had
// none, and the first fill crashed).
TEST_F(OutputSwitchTest, AfterASwitchWindowsStillHaveAFrameToDrawInto) {
  SwitchDispDev();
  ASSERT_EQ(test_app::current_output(), test_app::aux_output());
  HWND window = MakeMainWindow(Rect{100, 100, 300, 200});
  ASSERT_NE(window, HWND_INVALID);
  PumpMessages(window);
  HDC dc = GetClientDC(window);
  ASSERT_NE(dc, HDC{0});
  SetBrushColor(dc, RGB2Pixel(dc, 0x20, 0xC0, 0x40));
  FillBox(dc, 10, 10, 20, 20);
  ReleaseDC(dc);
  DestroyAndCleanUp(window);
}

// Each switch gives the screen DC the new output's font, whatever it held.
TEST_F(OutputSwitchTest, ASwitchGivesTheScreenTheNewOutputsFont) {
  LogFont* other = g_SysLogFont[7];
  for (int output : {test_app::aux_output(), test_app::main_output()}) {
    SelectFont(0, other);
    SwitchDispDev();
    ASSERT_EQ(test_app::current_output(), output);
    LogFont* expected = g_SysLogFont[output == test_app::aux_output() ? 6 : 1];
    ASSERT_NE(expected, other);
    EXPECT_EQ(GetCurFont(0), expected) << "output " << output;
  }
}

// The desktop's region is the screen less the windows of the current output:
// a switch takes the other output's windows out of it and the new one's in,
// and a window of the other output that shows again leaves it as it is.
TEST_F(OutputSwitchTest, AfterASwitchTheDesktopsRegionLeavesOutTheNewOutputsWindows) {
  HWND on_main = MakeMainWindow(Rect{100, 100, 300, 200});
  ASSERT_NE(on_main, HWND_INVALID);
  SwitchDispDev();
  ShowWindow(on_main, SHOW_CMD_HIDE);
  ShowWindow(on_main, SHOW_CMD_SHOW);
  HWND on_aux = MakeMainWindow(Rect{400, 300, 600, 500});
  ASSERT_NE(on_aux, HWND_INVALID);
  EXPECT_EQ(RegionsFault(), "") << "on the auxiliary output";
  SwitchDispDev();
  EXPECT_EQ(RegionsFault(), "") << "back on the main output";
  DestroyAndCleanUp(on_aux);
  DestroyAndCleanUp(on_main);
}

}  // namespace
