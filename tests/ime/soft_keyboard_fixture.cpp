/*
 * Drives the soft keyboard, which runs on a thread of its own, from the test's thread. Fields on a
 * host window log what reaches them; Open gives the keyboard a field as its target and shows it,
 * the click and key helpers send it input, and Take or WaitText collect the result. Messages cross
 * between the two threads, so the helpers wait for the keyboard to catch up and pump the host's
 * messages meanwhile. StartKeyboard must come before the other keyboard helpers.
 */
#include "ime/soft_keyboard_fixture.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace imetest {

namespace {

constexpr char kFieldClass[] = "imefield";

}  // namespace

void SoftKeyboardTest::SetUpTestSuite() {
  GuiSessionTest::SetUpTestSuite();
  if (!session_->started()) return;
  RegisterLoggingClass(kFieldClass);
  // The toolkit's own "ipedit" when the session has one; the fields only ask
  // their parent's class.
  RegisterLoggingClass("ipedit");
}

void SoftKeyboardTest::SetUp() {
  GuiSessionTest::SetUp();
  // A failed ASSERT in the base SetUp returns only from that function, so this one has to stop by
  // itself.
  if (HasFatalFailure()) return;
  host_ = MakeMainWindow(Rect{0, 0, 1024, 768});
  ASSERT_NE(host_, HWND_INVALID);
}

// The order matters: closing the keyboard still pumps the host's messages, and the tables may be
// freed only once the keyboard's thread has been joined.
void SoftKeyboardTest::TearDown() {
  CloseKeyboard();
  if (host_ != HWND_INVALID) DestroyAndCleanUp(host_);
  chinese_.reset();
}

void SoftKeyboardTest::StartKeyboard(bool chinese) {
  if (chinese)
    StartKeyboardWithTable(kTableFolder, "pinyin");
  else
    StartKeyboardWithTable("", "");
}

void SoftKeyboardTest::StartKeyboardWithTable(const std::string& folder, const std::string& name) {
  // Without a name the language and the configuration stay as they are. With one, they must be set
  // before the window is created.
  if (!name.empty()) chinese_ = std::make_unique<ChineseTables>(folder, name);
  testing::internal::CaptureStdout();
  keyboard_ = GBIMEWindow();
  testing::internal::GetCapturedStdout();
  ASSERT_NE(keyboard_, HWND_INVALID);
  // The desktop's hide and target from the registration wait as notifications
  // in the keyboard's queue.
  ASSERT_TRUE(AwaitNotificationsServed(keyboard_));
}

// Does nothing when no keyboard runs. The thread is asked for while the window still exists, and
// the join makes sure that none of its code runs once this returns.
void SoftKeyboardTest::CloseKeyboard() {
  if (keyboard_ == HWND_INVALID) return;
  SetIMEStatus(2, 0);
  SetIMEStatus(1, 0);
  Eventually([&] { return Hidden(); });
  pthread_t thread = GetMainWinThread(keyboard_);
  SendMessage(keyboard_, MSG_CLOSE_REQUEST, 0, 0);
  pthread_join(thread, nullptr);
  keyboard_ = HWND_INVALID;
}

// With an "ipedit" the parent takes the place and size of r, and the field fills it from 0, 0,
// since child positions count from the parent. LoggingProc replaces the parent's own handling, so
// its messages are logged too.
HWND SoftKeyboardTest::Field(const Rect& r, DWORD style, bool with_ipedit) {
  HWND parent = host_;
  int x = r.left, y = r.top;
  if (with_ipedit) {
    parent = CreateWindowEx("ipedit", "", STYLE_VISIBLE, 0, 200, r.left, r.top, r.right - r.left, r.bottom - r.top,
                            host_, 0);
    EXPECT_NE(parent, HWND_INVALID);
    SetWindowCallbackProc(parent, LoggingProc);
    x = y = 0;
  }
  HWND field = CreateWindowEx(kFieldClass, "", STYLE_VISIBLE | style, 0, 100, x, y, r.right - r.left, r.bottom - r.top,
                              parent, 0);
  EXPECT_NE(field, HWND_INVALID);
  return field;
}

void SoftKeyboardTest::Open(HWND field, int keyboard) {
  // The keyboard's registration told it of the active window as its target;
  // that must not overtake the target set here.
  EXPECT_TRUE(AwaitNotificationsServed(keyboard_));
  // Punctuation is reached through the number keyboard.
  if (keyboard == 2) SendMessage(keyboard_, MSG_SOFT_KEYBOARD_SET, 7, 1);
  SendMessage(keyboard_, MSG_SOFT_KEYBOARD_SET, 7, keyboard);
  Rect r{};
  GetClientRect(field, &r);
  // The target rectangle is in screen coordinates, so both corners of the client area are
  // converted.
  ClientToScreen(field, &r.left, &r.top);
  ClientToScreen(field, &r.right, &r.bottom);
  ImeTargetInfo info{1, 0, 0, r};
  SetIMETargetInfo(&info);
  SendMessage(keyboard_, MSG_SOFT_KEYBOARD_SET_TARGET, field, 0);
  // A keyboard still open for an earlier field is hidden first, and the wait ensures that the
  // Shown() below cannot be answered by the old display.
  if (Shown()) {
    SetIMEStatus(1, 0);
    EXPECT_TRUE(Eventually([&] { return Hidden(); }));
  }
  SetIMEStatus(1, 1);
  // The keyboard answers questions while it shows itself: wait for the end.
  EXPECT_TRUE(Eventually([&] { return Shown() && IsWindowVisible(keyboard_); }));
}

void SoftKeyboardTest::Press(int x, int y) {
  SendMessage(keyboard_, MSG_LEFT_BUTTON_PRESSED, 0, MAKE_POINT_PARAM(x, y));
}

void SoftKeyboardTest::Release(int x, int y) {
  SendMessage(keyboard_, MSG_LEFT_BUTTON_RELEASED, 0, MAKE_POINT_PARAM(x, y));
}

void SoftKeyboardTest::Click(int x, int y) {
  Press(x, y);
  Release(x, y);
}

void SoftKeyboardTest::RemoteKey(int code) {
  SendMessage(keyboard_, MSG_KEY_PRESSED, static_cast<WPARAM>(code), 0);
  SendMessage(keyboard_, MSG_SOFT_KEYBOARD_QUERY, 0, 0);  // the notifications it sent itself are done
}

// Posts, so it returns before the keyboard has handled the key; callers have to wait for the
// effect, for example with WaitText.
void SoftKeyboardTest::HostKey(int code, LPARAM status) {
  PostMessage(keyboard_, MSG_KEY_PRESSED, static_cast<WPARAM>(code), status);
}

int SoftKeyboardTest::Setting(int kind) {
  return static_cast<int>(SendMessage(keyboard_, MSG_SOFT_KEYBOARD_GET, static_cast<WPARAM>(kind), 0));
}

void SoftKeyboardTest::Set(int kind, int value) {
  SendMessage(keyboard_, MSG_SOFT_KEYBOARD_SET, static_cast<WPARAM>(kind), value);
}

// The query is sent, so it returns only after the keyboard has answered it; pumping then delivers
// what was posted to the fields. Taking empties the log, and messages for other windows are
// dropped with it.
std::vector<SoftKeyboardTest::Delivered> SoftKeyboardTest::Take(HWND window) {
  SendMessage(keyboard_, MSG_SOFT_KEYBOARD_QUERY, 0, 0);
  PumpMessages(host_);
  std::vector<Delivered> out;
  for (const LoggedMessage& m : message_log().take())
    if (m.window == window && (m.message == MSG_CHARACTER || m.message == MSG_KEY_PRESSED || m.message == 303))
      out.push_back({m.message, m.wParam, m.lParam});
  return out;
}

// One message can carry up to four bytes, lowest first, ending at a zero byte: 0xE3C4 adds C4 and
// then E3.
std::string SoftKeyboardTest::TakeText(HWND window) {
  std::string text;
  for (const Delivered& d : Take(window)) {
    if (d.message != MSG_CHARACTER) continue;
    for (int i = 0; i < 4 && ((d.wParam >> (8 * i)) & 0xFF); ++i)
      text.push_back(static_cast<char>(d.wParam >> (8 * i)));
  }
  return text;
}

Rect SoftKeyboardTest::KeyboardRect() {
  Rect r{};
  GetWindowRect(keyboard_, &r);
  return r;
}

bool SoftKeyboardTest::Shown() { return Setting(6) == 1; }

// Stricter than !Shown(): the setting changes apart from the window, so for a moment neither may
// be true.
bool SoftKeyboardTest::Hidden() { return Setting(6) == 0 && !IsWindowVisible(keyboard_); }

// Tries the condition before looking at the clock, so one that already holds succeeds at once.
// Pumping is needed because the keyboard may be waiting for an answer from a window of this
// thread.
bool SoftKeyboardTest::Eventually(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    PumpMessages(host_);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Adds up the pieces, as each TakeText removes what it returns. After five seconds it gives back
// whatever came, so the caller's comparison shows the partial text.
std::string SoftKeyboardTest::WaitText(HWND field, size_t length) {
  std::string text;
  Eventually([&] {
    text += TakeText(field);
    return text.size() >= length;
  });
  return text;
}

}  // namespace imetest

namespace imetest {

// Keys lie 30 pixels apart in rows 36 apart, and each row has its own left start: 'a' is first in
// the third row, so 30, 17 + 36 * 2 = 89. Only digits and small letters are known; others give -1,
// -1. Do not pass the zero character, since strchr finds the end of a row for it.
Point LetterKey(char c) {
  static const char* rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const int x0[] = {16, 16, 30, 46};
  for (int row = 0; row < 4; ++row)
    if (const char* at = std::strchr(rows[row], c))
      return Point{x0[row] + 30 * static_cast<int>(at - rows[row]), 17 + 36 * row};
  return Point{-1, -1};
}

}  // namespace imetest
