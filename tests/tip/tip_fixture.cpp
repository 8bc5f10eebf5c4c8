/*
 * Runs the bubble tip against controls whose replies a test sets, and lets the test drive both
 * step by step. A control keeps a pointer to its TipAnswer as window data; the tip's question
 * arrives in TippedProc, which copies the answer into the record and counts the asking. The suite
 * registers the control classes and slows the ticks before SetUp makes the host and the tip;
 * TearDown ends the tip before the host. Requests and ticks are sent and so handled on return,
 * while pointer input crosses other threads and has to be waited for.
 */
#include "tip/tip_fixture.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "host/offscreen.h"
#include "window/timer_internal.h"

namespace tiptest {

namespace {

TipAnswer* answer_of(HWND control) { return reinterpret_cast<TipAnswer*>(GetWindowAdditionalData(control)); }

// Only while a test runs: its answer may be gone when the control is.
void hold_pointer_as_a_button(HWND control, int message) {
  TipAnswer* answer = answer_of(control);
  if (!answer) return;
  if (message == MSG_LEFT_BUTTON_PRESSED && answer->takes_pointer) SetCapture(control);
  if (message != MSG_LEFT_BUTTON_RELEASED) return;
  // Capture goes before the count rises, so a test that sees the new count knows this control no
  // longer holds the pointer.
  if (GetCapture() == control) ReleaseCapture();
  ++answer->left_releases;
}

LRESULT TippedProc(HWND control, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_LEFT_BUTTON_PRESSED || message == MSG_LEFT_BUTTON_RELEASED)
    hold_pointer_as_a_button(control, message);
  if (message != MSG_QUERY_TIP_TEXT) return DefaultWindowProc(control, message, wParam, lParam);
  TipAnswer* answer = answer_of(control);
  auto* record = reinterpret_cast<TipRecord*>(lParam);
  answer->thread = pthread_self();
  ++answer->asked;
  record->placement = answer->placement;
  std::strncpy(record->text, answer->text.c_str(), TIP_TEXT_SIZE - 1);
  // The record is already filled but the result not yet returned, so the tip gets its close
  // request while its own question is still open.
  if (answer->close_tip) SendMessage(answer->close_tip, MSG_CLOSE_REQUEST, 0, 0);
  return answer->result;
}

LRESULT FakeStaticProc(HWND control, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_REPLACE_TEXT: return SetWindowCaption(control, reinterpret_cast<const char*>(lParam)) ? 0 : -1;
    case MSG_DRAW_CLIENT: {
      HDC dc = BeginPaint(control);
      SetBkMode(dc, BM_TRANSPARENT);
      SetTextColor(dc, RGB2Pixel(dc, 0xFF, 0xFF, 0xFF));
      Rect client{};
      GetClientRect(control, &client);
      DrawText(dc, GetWindowCaption(control), -1, &client, TEXTFMT_WORDBREAK | TEXTFMT_EXPANDTABS);
      EndPaint(control, dc);
      return 0;
    }
    default: return DefaultWindowProc(control, message, wParam, lParam);
  }
}

void register_class(const char* name, WNDPROC proc) {
  WindowClassInfo info{name, 0, 0, 0, 0, 0x00AA00, proc, 0};
  RegisterWindowClass(&info);
}

}  // namespace

void RegisterTipClasses(bool with_static) {
  register_class("tipped", TippedProc);
  if (with_static) register_class("static", FakeStaticProc);
}

TipSize MeasuredTip(const char* text) {
  constexpr HDC kScreen = 0;
  LogFont* previous = SelectFont(kScreen, g_SysLogFont[5]);
  Rect box{0, 0, 200, GetFontHeight(kScreen)};
  DrawTextEx2(kScreen, text, -1, &box, 0, TEXTFMT_CALCRECT | TEXTFMT_EXPANDTABS | TEXTFMT_WORDBREAK, nullptr);
  SelectFont(kScreen, previous);
  // A text laid out as 120 by 32 gives a tip of 136 by 40.
  return TipSize{box.right - box.left + 16, box.bottom - box.top + 8};
}

void TipTest::StartSuite(bool with_static) {
  GuiSessionTest::SetUpTestSuite();
  if (!session_->started()) return;
  RegisterTipClasses(with_static);
  // With an hour between ticks, the tip's timer stays quiet unless a test sends the message
  // itself.
  SetTickPeriod(std::chrono::hours(1));
}

void TipTest::TearDownTestSuite() {
  SetTickPeriod(std::chrono::milliseconds(100));
  GuiSessionTest::TearDownTestSuite();
}

void TipTest::SetUp() {
  GuiSessionTest::SetUp();
  // A fatal assertion in the base SetUp returns only from that function, so it has to be checked
  // here.
  if (HasFatalFailure()) return;
  host_ = MakeMainWindow(Rect{0, 0, 1024, 768});
  ASSERT_NE(host_, HWND_INVALID);
  int x = 0, y = 0;
  ClientToScreen(host_, &x, &y);
  ASSERT_EQ(x, 0) << "control rectangles are screen rectangles";
  ASSERT_EQ(y, 0);
  tip_ = bubbletipWindow();
  ASSERT_NE(tip_, HWND_INVALID);
}

void TipTest::TearDown() {
  if (tip_ != HWND_INVALID) CloseTip(tip_);
  if (host_ != HWND_INVALID) DestroyAndCleanUp(host_);
}

HWND TipTest::Control(const Rect& r, TipAnswer* answer) {
  // The rectangle's edges become a position and a size: {400, 300, 520, 330} makes a control of
  // 120 by 30. The answer is stored by address and must outlive the messages that use it.
  HWND control = CreateWindowEx("tipped", "", STYLE_VISIBLE, 0, 100, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                host_, reinterpret_cast<LPARAM>(answer));
  EXPECT_NE(control, HWND_INVALID);
  return control;
}

void TipTest::Request(HWND control, Point pointer) {
  SendMessage(tip_, MSG_TIP_SHOW, control, MAKE_POINT_PARAM(pointer.x, pointer.y));
}

void TipTest::Tick() { SendMessage(tip_, MSG_TIMER_FIRED, TIP_TIMER_ID, 0); }

void TipTest::MovePointer(Point to) {
  PointerTo(to);
  SettleInput();
}

Rect TipTest::TipRect() {
  Rect r{};
  GetWindowRect(tip_, &r);
  return r;
}

void TipTest::PointerTo(Point to) {
  host::OffscreenBackend::active()->inject_pointer(to.x, to.y);
  EXPECT_TRUE(PumpUntil([&] {
    Point at{};
    GetCursorPos(&at);
    return at.x == to.x && at.y == to.y;
  })) << "the pointer did not reach ("
      << to.x << ", " << to.y << ")";
}

void TipTest::SettleInput() {
  // The event thread moves the cursor before it posts the move, so once the
  // cursor is back every earlier event waits in the desktop's queue.
  Point at{};
  GetCursorPos(&at);
  // A wait for the place where the cursor already is would end at once, so the pointer steps aside
  // and back: 450 goes to 449 and returns, 0 goes to 1.
  PointerTo(Point{at.x > 0 ? at.x - 1 : at.x + 1, at.y});
  PointerTo(at);
  // Routing comes first because it is what queues the hides that the next wait sees served.
  EXPECT_TRUE(AwaitDesktopRouted(host_)) << "the desktop did not route the input";
  EXPECT_TRUE(AwaitNotificationsServed(tip_)) << "the tip kept notifications queued";
}

bool TipTest::PumpUntil(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Pumping lets this thread answer the tip's question to its controls; sleeping alone would
    // leave the tip waiting.
    PumpMessages(host_);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void CloseTip(HWND tip) {
  // The thread is looked up while the window still exists. It can be joined only once, so a test
  // that closes tip_ itself must set it to HWND_INVALID before TearDown.
  pthread_t thread = GetMainWinThread(tip);
  SendMessage(tip, MSG_CLOSE_REQUEST, 0, 0);
  pthread_join(thread, nullptr);
}

}  // namespace tiptest
