// A whole program on the X11 host for the edits' real-input test: one main
// window holding a plain field, a digits field for 0..255 and an IPv4
// address edit. It reports on standard output, one line each:
//   control <id> <left> <top> <right> <bottom>  (screen coordinates)
//   ready <X window> <left> <top> <right> <bottom>  (the main window)
//   text <id> <text>     (after each change the control reports)
//   box open | box closed  (the range error box)
// F12 ends the program (status 0); a start that fails ends it with 2, and
// a run that goes on too long is aborted.
#include "probes/x11_probe.h"
#include "support/watchdog.h"

namespace {

using x11probe::report;

constexpr Rect kWindowRect{100, 80, 520, 300};
constexpr int kPlainId = 101, kDigitsId = 102, kAddressId = 103;
constexpr int kBoxTimer = 7;
constexpr int kReadyMessage = 0x6001;  // a message of the probe's own
constexpr int kQuitKey = 88;           // F12

bool reporting = false;
bool box_open = false;

const x11probe::ControlSpec kControls[] = {
    {"sledit", "", 0, kPlainId, {20, 20, 260, 48}},
    {"sledit", "", EDIT_STYLE_DIGITS, kDigitsId, {20, 70, 260, 98}},
    {"ipedit", "", IPEDIT_STYLE_IPV4 | IPEDIT_STYLE_NOTIFY, kAddressId, {20, 120, 260, 148}},
};

void report_text(HWND control, int id) {
  char text[64] = {};
  SendMessage(control, MSG_QUERY_TEXT, sizeof text - 1, LPARAM(text));
  report("text %d %s\n", id, text);
}

void watch_box(HWND window) {
  bool open = false;
  for (HWND h = GetFirstHosted(window); h && h != HWND_INVALID; h = GetNextHosted(window, h))
    if (IsDialog(h)) open = true;
  if (open == box_open) return;
  box_open = open;
  report("box %s\n", open ? "open" : "closed");
}

LRESULT ProbeProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == kReadyMessage) {
    x11probe::report_ready(window);
    reporting = true;
    SetTimer(window, kBoxTimer, 5);
    return 0;
  }
  if (message == MSG_ITEM_COMMAND && reporting) {
    report_text(HWND(lParam), int(wParam & 0xFFFF));
    return 0;
  }
  if (message == MSG_TIMER_FIRED && wParam == kBoxTimer) {
    watch_box(window);
    return 0;
  }
  if (message == MSG_KEY_PRESSED && wParam == kQuitKey) {
    PostQuitMessage(window);
    return 0;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

bool add_controls(HWND window) {
  for (const x11probe::ControlSpec& c : kControls)
    if (!x11probe::add_reported_control(window, c)) return false;
  SendMessage(GetDlgItem(window, kDigitsId), MSG_EDIT_SET_RANGE, 0, 255);
  return true;
}

}  // namespace

int main() {
  Watchdog watchdog(std::chrono::seconds(180), "the X11 edits probe");
  if (!x11probe::start_toolkit()) return 2;
  const HWND window = x11probe::run_main_window(
      MainWindowCreateInfo{STYLE_VISIBLE, 0, "edits", 0, 0, 0, 0, ProbeProc, kWindowRect.left, kWindowRect.top,
                           kWindowRect.right, kWindowRect.bottom, WinElementColors[WE_bkc_caption_disabled], 0},
      add_controls, kReadyMessage);
  if (window == HWND_INVALID) return 2;
  if (DestroyMainWindow(window)) MainWindowThreadCleanup(window);
  TerminateGUI(0);
  return 0;
}
