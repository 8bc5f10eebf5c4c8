// A whole program on the X11 host for the clicks' real-input test: the soft
// keyboard started as the live view starts it, and one main window with a
// plain field, a digits field, a push button and a number spin box. Reports
// on standard output, one line each:
//   control <id> <left> <top> <right> <bottom>  (screen coordinates)
//   ready <X window> <left> <top> <right> <bottom>  (the main window)
//   arrow <id> <x> <y>       (the spin box's first arrow, screen coordinates)
//   keyboard <shown> <target id> <keyboard index> <client left> <top>
//     (whenever one of them changes; the target id is 0 for none)
//   text <id> <text>         (after each change of a field)
//   clicked <id>             (the button)
//   value <id> <value>       (the spin box)
// F12 ends the program (status 0); a start that fails ends it with 2.
#include "controls/combobox_data.h"
#include "probes/x11_probe.h"
#include "support/watchdog.h"

namespace {

using x11probe::report;

// The soft keyboard stands under the field it serves: the other field lies
// beside, never under it.
constexpr Rect kWindowRect{100, 80, 700, 300};
constexpr int kPlainId = 101, kDigitsId = 102, kButtonId = 103, kSpinId = 104;
constexpr int kKeyboardTimer = 7;
constexpr int kReadyMessage = 0x6001;
constexpr int kQuitKey = 88;  // F12
constexpr int kKeyboardIndex = 7;

const x11probe::ControlSpec kControls[] = {
    {"sledit", "", 0, kPlainId, {20, 20, 260, 48}},
    {"sledit", "", EDIT_STYLE_DIGITS, kDigitsId, {300, 20, 540, 48}},
    {"button", "OK", BUTTON_STYLE_PUSH, kButtonId, {20, 120, 120, 150}},
    {"combobox", "", COMBOBOX_KIND_SPIN | COMBOBOX_STYLE_NOTIFY, kSpinId, {300, 120, 460, 148}},
};

bool reporting = false;
HWND keyboard = 0;

struct KeyboardSeen {
  bool shown = false;
  int target = -1, index = -1, x = 0, y = 0;
  bool operator==(const KeyboardSeen&) const = default;
};
KeyboardSeen keyboard_seen;

void watch_keyboard() {
  KeyboardSeen now;
  now.shown = IsWindowVisible(keyboard);
  auto target = HWND(SendMessage(keyboard, MSG_SOFT_KEYBOARD_GET_TARGET, 0, 0));
  now.target = IsControl(target) ? GetDlgCtrlID(target) : 0;
  now.index = int(SendMessage(keyboard, MSG_SOFT_KEYBOARD_GET, kKeyboardIndex, 0));
  ClientToScreen(keyboard, &now.x, &now.y);
  if (now == keyboard_seen) return;
  keyboard_seen = now;
  report("keyboard %d %d %d %d %d\n", now.shown ? 1 : 0, now.target, now.index, now.x, now.y);
}

void report_command(HWND control, int id, int code) {
  if (id == kPlainId || id == kDigitsId) {
    char text[64] = {};
    SendMessage(control, MSG_QUERY_TEXT, sizeof text - 1, LPARAM(text));
    report("text %d %s\n", id, text);
  } else if (id == kButtonId && code == NOTIFY_BTN_CLICKED) {
    report("clicked %d\n", id);
  } else if (id == kSpinId && code == NOTIFY_CB_CHANGED) {
    report("value %d %ld\n", id, long(SendMessage(control, MSG_CB_SPIN_GET_VALUE, 0, 0)));
  }
}

void report_arrow(HWND window) {
  HWND spin = GetDlgItem(window, kSpinId);
  const Rect arrow = reinterpret_cast<ComboBoxData*>(GetWindowAdditionalData2(spin))->first_arrow;
  int x = (arrow.left + arrow.right) / 2, y = (arrow.top + arrow.bottom) / 2;
  ClientToScreen(spin, &x, &y);
  report("arrow %d %d %d\n", kSpinId, x, y);
}

LRESULT ProbeProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kReadyMessage:
      x11probe::report_ready(window);
      report_arrow(window);
      reporting = true;
      SetTimer(window, kKeyboardTimer, 5);
      return 0;
    case MSG_ITEM_COMMAND:
      if (reporting) report_command(HWND(lParam), int(wParam & 0xFFFF), int(wParam >> 16));
      return 0;
    case MSG_TIMER_FIRED:
      if (wParam == kKeyboardTimer) watch_keyboard();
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
  for (const x11probe::ControlSpec& c : kControls)
    if (!x11probe::add_reported_control(window, c, STYLE_TAB_STOP)) return false;
  SendDlgItemMessage(window, kSpinId, MSG_CB_SPIN_SET_VALUE, 10, 0);
  return true;
}

}  // namespace

int main() {
  Watchdog watchdog(std::chrono::seconds(180), "the X11 clicks probe");
  if (!x11probe::start_toolkit()) return 2;
  keyboard = GBIMEWindow();
  if (keyboard == HWND_INVALID) {
    report("no soft keyboard\n");
    TerminateGUI(0);
    return 2;
  }
  SetIMEStatus(IME_SET_OUTPUT_MODE, IME_OUTPUT_RAW);
  SetIMEStatus(2, 1);
  const HWND window = x11probe::run_main_window(
      MainWindowCreateInfo{STYLE_VISIBLE, 0, "clicks", 0, 0, 0, 0, ProbeProc, kWindowRect.left, kWindowRect.top,
                           kWindowRect.right, kWindowRect.bottom, WinElementColors[WE_bkc_caption_disabled], 0},
      add_controls, kReadyMessage);
  if (window == HWND_INVALID) return 2;
  pthread_t thread = GetMainWinThread(keyboard);
  SendMessage(keyboard, MSG_CLOSE_REQUEST, 0, 0);
  pthread_join(thread, nullptr);
  if (DestroyMainWindow(window)) MainWindowThreadCleanup(window);
  TerminateGUI(0);
  return 0;
}
