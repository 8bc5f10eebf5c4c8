// A whole program on the X11 host for what runs while the input rests: one
// main window with a vertical scroll bar, a button whose caption is too long
// for it (so a bubble tip shows when the pointer rests there), and a name
// field whose Enter opens the soft keyboard with raw output. It reports on
// standard output, one line each:
//   control <id> <left> <top> <right> <bottom>  (screen coordinates)
//   ready <X window> <left> <top> <right> <bottom>  (the main window)
//   arrow <x> <y>        the centre of the scroll bar's down arrow
//   clicked <count>      after each click of the button
//   scroll <position>    after each step down the scroll bar
//   back <x> <y>         the soft keyboard's Back key, once it shows
//   deleted <count>      after each delete the field is given
// Closing the X window or F12 ends the program (status 0); a start that
// fails ends it with 2.
#include "ime/soft_keyboard_window.h"
#include "probes/x11_probe.h"
#include "support/watchdog.h"

namespace {

using x11probe::report;

constexpr Rect kWindowRect{100, 60, 500, 300};
constexpr Rect kFieldRect{20, 80, 260, 106};
constexpr int kButtonId = 101, kFieldId = 102;
constexpr int kReadyMessage = 0x6001;  // a message of the probe's own
constexpr int kQuitKey = 88;           // F12
constexpr int kKeyboardTimer = 7;
constexpr int kEnterKey = 28;
constexpr int kDelete = 127;
constexpr int kScrollPage = 10;

int clicks = 0, deletes = 0;
HWND tip = HWND_INVALID;
bool back_reported = false;

Point screen_point(HWND window, int x, int y) {
  ClientToScreen(window, &x, &y);
  return Point{x, y};
}

// The Back key's centre once the keyboard shows.
void report_back_key() {
  const HWND keyboard = SoftKeyboardWindow;
  if (back_reported || !IsWindow(keyboard) || !IsWindowVisible(keyboard)) return;
  const auto* data = reinterpret_cast<const ImeWindowData*>(GetWindowAdditionalData(keyboard));
  if (!data || !data->current || !data->current->key_window) return;
  for (const SoftKey& key : data->current->key_window->keys) {
    if (key.key_code != KEY_BACKSPACE) continue;
    const Point c = screen_point(keyboard, (key.left + key.right) / 2, (key.top + key.bottom) / 2);
    report("back %d %d\n", c.x, c.y);
    back_reported = true;
    return;
  }
}

// Enter opens the keyboard for the field, as a single-line edit does.
LRESULT FieldProc(HWND field, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_KEY_PRESSED:
      if (wParam != kEnterKey || !IsWindow(SoftKeyboardWindow) || IsWindowVisible(SoftKeyboardWindow)) break;
      SendNotifyMessage(SoftKeyboardWindow, MSG_SOFT_KEYBOARD_SET, IME_SET_KEYBOARD, KEYBOARD_EN);
      SendNotifyMessage(field, MSG_SHOW_SOFT_KEYBOARD, field, 1);
      return 0;
    case MSG_QUERY_SOFT_KEYBOARD: return SOFT_KEYBOARD_TEXT;
    case MSG_CHARACTER:
      if (wParam == kDelete) report("deleted %d\n", ++deletes);
      return 0;
    default: break;
  }
  return DefaultWindowProc(field, message, wParam, lParam);
}

void step_down(HWND window) {
  int position = 0;
  GetScrollPos(window, SCROLLBAR_VERT, &position);
  SetScrollPos(window, SCROLLBAR_VERT, position + 1);
  GetScrollPos(window, SCROLLBAR_VERT, &position);
  report("scroll %d\n", position);
}

void on_ready(HWND window) {
  SetFocusChild(GetDlgItem(window, kFieldId));
  Rect client{};
  GetClientRect(window, &client);
  // The bar stands right of the client area; its down arrow is a square at
  // the bottom.
  const Point arrow = screen_point(window, client.right + 8, client.bottom - 8);
  x11probe::report_ready(window);
  report("arrow %d %d\n", arrow.x, arrow.y);
  SetTimer(window, kKeyboardTimer, 1);
}

LRESULT ProbeProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kReadyMessage: on_ready(window); return 0;
    case MSG_ITEM_COMMAND:
      if ((wParam & 0xFFFF) == kButtonId && (wParam >> 16) == NOTIFY_BTN_CLICKED) report("clicked %d\n", ++clicks);
      return 0;
    case MSG_VERT_SCROLL:
      if (wParam == SCROLL_LINE_DOWN) step_down(window);
      return 0;
    case MSG_TIMER_FIRED:
      if (wParam == kKeyboardTimer) report_back_key();
      return 0;
    case MSG_KEY_PRESSED:
      if (wParam != kQuitKey) break;
      PostQuitMessage(window);
      return 0;
    default: break;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

bool add_controls(HWND window) {
  const x11probe::ControlSpec button{
      "button", "A caption far too long for its button", BUTTON_STYLE_PUSH, kButtonId, {20, 20, 120, 52}};
  if (!x11probe::add_reported_control(window, button)) return false;
  HWND control = GetDlgItem(window, kButtonId);
  IncludeWindowExStyle(control, EXSTYLE_ELLIPSIS_TIP);
  const x11probe::ControlSpec field{"namefield", "", STYLE_TAB_STOP, kFieldId, kFieldRect};
  return x11probe::add_reported_control(window, field);
}

// The soft keyboard as the live view starts it, and the bubble tip.
bool start_helpers() {
  tip = bubbletipWindow();
  if (tip == HWND_INVALID || GBIMEWindow() == HWND_INVALID) return false;
  SetIMEStatus(IME_SET_OUTPUT_MODE, IME_OUTPUT_RAW);
  SetIMEStatus(2, 1);
  return true;
}

void close_helper(HWND window) {
  if (!IsWindow(window)) return;
  pthread_t thread = GetMainWinThread(window);
  SendMessage(window, MSG_CLOSE_REQUEST, 0, 0);
  pthread_join(thread, nullptr);
}

}  // namespace

int main() {
  Watchdog watchdog(std::chrono::seconds(180), "the X11 idle probe");
  if (!x11probe::start_toolkit()) return 2;
  WindowClassInfo field_class{"namefield", 0, 0, 0, 0, 0xFFFFFF, FieldProc, 0};
  RegisterWindowClass(&field_class);
  if (!start_helpers()) {
    report("no soft keyboard or bubble tip\n");
    TerminateGUI(0);
    return 2;
  }
  const HWND window = x11probe::run_main_window(
      MainWindowCreateInfo{STYLE_VISIBLE | STYLE_BORDER | STYLE_VSCROLL, 0, "idle", 0, 0, 0, 0, ProbeProc,
                           kWindowRect.left, kWindowRect.top, kWindowRect.right, kWindowRect.bottom,
                           WinElementColors[WE_bkc_caption_disabled], 0},
      [](HWND w) {
        ScrollInfo bar{sizeof(ScrollInfo), SCROLLINFO_RANGE | SCROLLINFO_PAGE | SCROLLINFO_POS, 0, 100, kScrollPage, 0};
        return add_controls(w) && SetScrollInfo(w, SCROLLBAR_VERT, &bar, 1);
      },
      kReadyMessage);
  if (window == HWND_INVALID) return 2;
  close_helper(SoftKeyboardWindow);
  close_helper(tip);
  if (DestroyMainWindow(window)) MainWindowThreadCleanup(window);
  TerminateGUI(0);
  return 0;
}
