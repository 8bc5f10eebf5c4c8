#include "window/routing_fixture.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace routing_test {

namespace {

std::mutex g_answers_lock;
std::map<HWND, Answers> g_answers;
// The keyboard's target, kept by its procedure on the test thread.
HWND g_keyboard_target = 0;

Answers answers_of(HWND window) {
  std::lock_guard guard(g_answers_lock);
  auto found = g_answers.find(window);
  return found == g_answers.end() ? Answers{} : found->second;
}

LRESULT KeyboardProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  message_log().add(window, message, wParam, lParam);
  switch (message) {
    case MSG_SOFT_KEYBOARD_SHOW: ShowWindow(window, SHOW_CMD_SHOW); return 0;
    case MSG_SOFT_KEYBOARD_HIDE: ShowWindow(window, SHOW_CMD_HIDE); return 0;
    case MSG_SOFT_KEYBOARD_SET_TARGET: g_keyboard_target = static_cast<HWND>(wParam); return 0;
    case MSG_SOFT_KEYBOARD_GET_TARGET: return static_cast<LRESULT>(g_keyboard_target);
    default: return DefaultWindowProc(window, message, wParam, lParam);
  }
}

// Classes the routing tells apart by name, and a plain one.
constexpr const char* kClasses[] = {"probe", "sledit", "ipedit", "combobox", "static", "propsheet", "ListView"};

}  // namespace

void SetAnswers(HWND window, Answers answers) {
  std::lock_guard guard(g_answers_lock);
  g_answers[window] = answers;
}

LRESULT ProbeProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  message_log().add(window, message, wParam, lParam);
  Answers a = answers_of(window);
  if (message == MSG_LOCATE_POINT && a.locate) return a.locate;
  if (message == MSG_QUERY_SOFT_KEYBOARD) return a.soft_keyboard;
  if (message == MSG_QUERY_TIP_AT) return a.tip;
  return DefaultWindowProc(window, message, wParam, lParam);
}

std::vector<LoggedMessage> Got(HWND window, int message) {
  std::vector<LoggedMessage> found = message_log().entries(window);
  std::erase_if(found, [message](const LoggedMessage& m) { return m.message != message; });
  return found;
}

std::vector<int> Numbers(HWND window) { return message_log().of(window); }

bool Heard(HWND window, int message) { return !Got(window, message).empty(); }

testing::AssertionResult GotOnce(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  std::vector<LoggedMessage> got = Got(window, message);
  if (got.size() != 1)
    return testing::AssertionFailure() << "message " << message << " came " << got.size() << " times";
  if (got[0].wParam != wParam || got[0].lParam != lParam)
    return testing::AssertionFailure() << "message " << message << " came with (0x" << std::hex << got[0].wParam
                                       << ", 0x" << got[0].lParam << ")";
  return testing::AssertionSuccess();
}

std::vector<LoggedMessage> Only(HWND window, std::initializer_list<int> numbers) {
  std::vector<LoggedMessage> found = message_log().entries(window);
  std::erase_if(found,
                [numbers](const LoggedMessage& m) { return std::ranges::find(numbers, m.message) == numbers.end(); });
  return found;
}

void RoutingTest::SetUpTestSuite() {
  GuiSessionTest::SetUpTestSuite();
  for (const char* name : kClasses) {
    WindowClassInfo info{name, 0, 0, 0, 0, 0x303030, ProbeProc, 0};
    RegisterWindowClass(&info);
  }
}

void RoutingTest::SetUp() {
  GuiSessionTest::SetUp();
  page_ = MakeMainWindow(Rect{kLeft, kTop, 500, 350}, STYLE_VISIBLE, 0, ProbeProc);
  ASSERT_NE(page_, HWND_INVALID);
  Pump();
  message_log().clear();
}

void RoutingTest::TearDown() {
  ReleaseCapture();
  SetAutoRepeatMessage(0, 0, 0, 0);
  if (keyboard_) {
    UnregisterIMEWindow(keyboard_);
    DestroyAndCleanUp(keyboard_);
  }
  if (tip_) {
    SendMessage(__gui_hwnd_desktop, MSG_DESK_UNREGISTER_TIP_WINDOW, tip_, 0);
    DestroyAndCleanUp(tip_);
  }
  DestroyAndCleanUp(page_);
  g_keyboard_target = 0;
  std::lock_guard guard(g_answers_lock);
  g_answers.clear();
}

HWND RoutingTest::Control(const char* class_name, const Rect& r, DWORD style, HWND parent) {
  static LPARAM next_id = 100;
  HWND c = CreateWindowEx(class_name, "control", style, 0, ++next_id, r.left, r.top, r.right - r.left, r.bottom - r.top,
                          parent ? parent : page_, 0);
  EXPECT_NE(c, HWND_INVALID);
  SetAnswers(c, Answers{});  // a new control may reuse a destroyed one's address
  Pump();
  return c;
}

void RoutingTest::Raw(int raw_message, int screen_x, int screen_y, WPARAM status) {
  Post(raw_message, status, MAKE_POINT_PARAM(screen_x, screen_y));
}

void RoutingTest::Post(int message, WPARAM wParam, LPARAM lParam) {
  ASSERT_EQ(PostMessage(page_, message, wParam, lParam), 0);
  Pump();
}

HWND RoutingTest::RegisterKeyboard() {
  keyboard_ = MakeMainWindow(Rect{0, 500, 400, 700}, 0, EXSTYLE_ANY_OUTPUT, KeyboardProc);
  EXPECT_NE(keyboard_, HWND_INVALID);
  EXPECT_EQ(RegisterIMEWindow(keyboard_), 0);
  Pump();
  message_log().clear();
  return keyboard_;
}

HWND RoutingTest::RegisterTip() {
  tip_ = MakeMainWindow(Rect{0, 0, 0, 0}, 0, EXSTYLE_ANY_OUTPUT, ProbeProc);
  EXPECT_NE(tip_, HWND_INVALID);
  EXPECT_EQ(SendMessage(__gui_hwnd_desktop, MSG_DESK_REGISTER_TIP_WINDOW, tip_, 0), 0);
  Pump();
  message_log().clear();
  return tip_;
}

}  // namespace routing_test
