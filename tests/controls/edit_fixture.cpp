/*
 * Runs the edit classes against a recording soft keyboard and lets a test read what they sent. The
 * window procedures here append to one shared list, which TakeRecorded pumps for and then empties.
 * A watched window keeps its former procedure in a map, and its messages are passed on to it after
 * recording. A range error opens a modal box, so the watching procedure posts a message to the
 * main window beforehand; the box's own loop delivers it, and the main window saves the texts and
 * ends the box.
 */
#include "controls/edit_fixture.h"

#include <cstring>
#include <map>
#include <mutex>

namespace {

std::mutex recorded_lock;
std::vector<Recorded> recorded;
// The procedure each watched window had before. WatchingProc looks it up with at(), which throws
// for a window without an entry.
std::map<HWND, WNDPROC> wrapped;
std::string box_text;
constexpr int kCloseBox = 0x6201;  // a message of the test's own

void Record(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard guard(recorded_lock);
  recorded.push_back(Recorded{window, message, wParam, lParam});
}

LRESULT KeyboardProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_SOFT_KEYBOARD_SET || message == MSG_SOFT_KEYBOARD_SET_TARGET)
    Record(window, message, wParam, lParam);
  return DefaultWindowProc(window, message, wParam, lParam);
}

LRESULT WatchingProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_SHOW_SOFT_KEYBOARD || message == MSG_IPEDIT_FIELD_DONE) Record(window, message, wParam, lParam);
  // The box opens in the handling of this message; its loop closes it.
  if (message == MSG_SLEDIT_RANGE_ERROR) PostMessage(GetMainWindowHandle(window), kCloseBox, 0, 0);
  return wrapped.at(window)(window, message, wParam, lParam);
}

// The box's texts: every child caption, joined by "|".
std::string BoxTexts(HWND box) {
  std::string texts;
  // The walk ends on 0 as well as on HWND_INVALID. Children without a caption add no separator:
  // "A", "" and "B" give "A|B".
  for (HWND child = GetNextChild(box, 0); child && child != HWND_INVALID; child = GetNextChild(box, child)) {
    const char* caption = GetWindowCaption(child);
    if (caption && *caption) texts += std::string(texts.empty() ? "" : "|") + caption;
  }
  return texts;
}

// The main window closes the box the range check opened over it.
LRESULT MainProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == kCloseBox) {
    for (HWND box = GetFirstHosted(window); box && box != HWND_INVALID; box = GetNextHosted(window, box))
      if (IsDialog(box)) {
        // The texts are read while the box and its children still exist.
        box_text = std::string(GetWindowCaption(box)) + "|" + BoxTexts(box);
        EndDialog(box, DLG_ID_OK);
        break;
      }
    return 0;
  }
  return LoggingProc(window, message, wParam, lParam);
}

}  // namespace

void EditTest::SetUpTestSuite() {
  AppServices services{};
  // rtl_ is read at each call, so a test can change the direction while the toolkit runs.
  services.is_rtl_language = [] { return rtl_; };
  InstallAppServices(&services);
  ControlTest::SetUpTestSuite();
}

void EditTest::TearDownTestSuite() {
  ControlTest::TearDownTestSuite();
  InstallAppServices(nullptr);
}

void EditTest::SetUp() {
  ControlTest::SetUp();
  SetWindowCallbackProc(main_, MainProc);
  keyboard_ = MakeMainWindow(Rect{0, 600, 400, 760}, 0, 0, KeyboardProc);
  ASSERT_NE(keyboard_, HWND_INVALID);
  SoftKeyboardWindow = keyboard_;
  rtl_ = false;
  Pump();
  // Drops what setting up has recorded, so that a test's first TakeRecorded holds its own
  // messages.
  TakeRecorded();
  SleditKeyHandling = EDIT_KEYS_NORMAL;
  RangeErrorShown = 0;
}

void EditTest::TearDown() {
  // The edits lose their keyboard before its window is destroyed.
  SoftKeyboardWindow = HWND_INVALID;
  DestroyAndCleanUp(keyboard_);
  ControlTest::TearDown();
  // Cleared last, since watched windows may still get messages during the teardown above.
  wrapped.clear();
}

std::string EditTest::Text(HWND edit) {
  char buffer[1024] = {};
  // One byte is held back, so the zeroed buffer stays terminated. A negative answer is read as
  // empty text.
  const LRESULT n = SendMessage(edit, MSG_QUERY_TEXT, sizeof buffer - 1, LPARAM(buffer));
  return std::string(buffer, size_t(n < 0 ? 0 : n));
}

void EditTest::Type(HWND edit, const std::string& text) {
  // Going through unsigned char keeps a byte such as 0xB0 at 176 instead of a negative number.
  for (unsigned char c : text) SendMessage(edit, MSG_CHARACTER, c, 0);
}

std::vector<int> EditTest::Codes(HWND control) {
  std::vector<int> codes;
  // Commands() empties the whole list, so codes of other controls are lost with this call.
  for (const Command& c : Commands())
    if (c.control == control) codes.push_back(c.code);
  return codes;
}

// Call it once per window: a second call would store WatchingProc as its own successor, and it
// would call itself without end.
void EditTest::Watch(HWND window) { wrapped[window] = SetWindowCallbackProc(window, WatchingProc); }

std::vector<Recorded> EditTest::TakeRecorded() {
  // Pumped before the lock is taken, because the procedures lock the same mutex when they record.
  Pump();
  std::lock_guard guard(recorded_lock);
  return std::exchange(recorded, {});
}

std::string EditTest::PumpAndCloseBox() {
  box_text.clear();
  Pump();
  return std::exchange(box_text, {});
}
