// A whole program on the X11 host for the built-in controls' real-input
// test: starts the toolkit with the real steps, opens one main window
// holding a push button, a button that asks a Yes/No question, a check box,
// a track bar and a two-page property sheet, and reports on standard output,
// one line each:
//   ready <X window> <left> <top> <right> <bottom>  (the main window)
//   control <id> <left> <top> <right> <bottom>   (screen coordinates)
//   notify <id> <code> <value>
//   box <Yes button centre x> <y>                (screen coordinates)
//   answer <message box answer>
// The value of a notification is the check state of a button, the position
// of the track bar and the active index of the property sheet. The answer
// ends the program (status 0); a start that fails ends it with 2, and a run
// that goes on too long is aborted.
#include <cstdio>

#include "lumgui.h"
#include "probes/x11_probe.h"
#include "support/startup_fakes.h"
#include "support/test_app.h"
#include "support/watchdog.h"
#include "window/desktop.h"
#include "window/window_access.h"

namespace {

constexpr Rect kWindowRect{100, 80, 620, 480};
constexpr int kPushId = 101, kAskId = 102, kCheckId = 103, kTrackId = 104, kSheetId = 105;
constexpr int kBoxTimer = 7;
constexpr int kReadyMessage = 0x6001;  // a message of the probe's own

using x11probe::report;

// Off until the window's start-up notifications have gone by.
bool reporting = false;

void report_ready(HWND window) {
  x11probe::report_ready(window);
  reporting = true;
}

const x11probe::ControlSpec kControls[] = {
    {"button", "Push", BUTTON_STYLE_PUSH, kPushId, {20, 20, 120, 50}},
    {"button", "Ask", BUTTON_STYLE_PUSH, kAskId, {140, 20, 240, 50}},
    {"button", "Check", BUTTON_STYLE_AUTO_CHECKBOX, kCheckId, {260, 20, 400, 50}},
    {"trackbar", "", 0, kTrackId, {20, 70, 320, 100}},
    {"propsheet", "", 0, kSheetId, {20, 120, 500, 380}},
};

const ControlTemplate kFirstPage[] = {{"static", STYLE_VISIBLE, 20, 20, 200, 24, 201, "First page", 0, 0}};
const ControlTemplate kSecondPage[] = {{"static", STYLE_VISIBLE, 20, 60, 200, 24, 202, "Second page", 0, 0}};
const DialogTemplate kPages[] = {
    {0, 0, 0, 0, 0, 0, "One", 0, 0, 1, kFirstPage, 0},
    {0, 0, 0, 0, 0, 0, "Two", 0, 0, 1, kSecondPage, 0},
};

LRESULT value_of(HWND control, int id) {
  if (id == kTrackId) return SendMessage(control, MSG_TB_GET_POS, 0, 0);
  if (id == kSheetId) return SendMessage(control, MSG_PS_GET_ACTIVE_INDEX, 0, 0);
  return SendMessage(control, MSG_BTN_GET_CHECK, 0, 0);
}

// The open message box's Yes button, once a click there would reach it: the
// button shown and the desktop finding the box at its centre.
void report_box(HWND window) {
  HWND box = GetFirstHosted(window);
  HWND yes = box && box != HWND_INVALID ? GetDlgItem(box, DLG_ID_YES) : HWND_INVALID;
  if (!yes || yes == HWND_INVALID || !IsWindowVisible(yes)) return;
  Rect r{};
  GetWindowRect(yes, &r);
  ClientToScreen(box, &r.left, &r.top);
  ClientToScreen(box, &r.right, &r.bottom);
  const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  if (static_cast<HWND>(SendMessage(desktop_window(), kDeskFindMainWindowAtPoint, x, y)) != box) return;
  KillTimer(window, kBoxTimer);
  report("box %d %d\n", x, y);
}

LRESULT ProbeProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == kReadyMessage) {
    report_ready(window);
    return 0;
  }
  if (message == MSG_ITEM_COMMAND && reporting) {
    const int id = int(wParam & 0xFFFF), code = int(wParam >> 16);
    report("notify %d %d %ld\n", id, code, long(value_of(HWND(lParam), id)));
    if (id == kAskId && code == NOTIFY_BTN_CLICKED) {
      SetTimer(window, kBoxTimer, 1);
      report("answer %d\n", MessageBox(window, "Keep the new settings?", "Question", MSGBOX_YES_NO));
      PostQuitMessage(window);
    }
    return 0;
  }
  if (message == MSG_TIMER_FIRED && wParam == kBoxTimer) {
    report_box(window);
    return 0;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

bool add_controls(HWND window) {
  for (const x11probe::ControlSpec& c : kControls)
    if (!x11probe::add_reported_control(window, c, STYLE_TAB_STOP)) return false;
  HWND track = GetDlgItem(window, kTrackId);
  SendMessage(track, MSG_TB_SET_RANGE, 0, 100);
  HWND sheet = GetDlgItem(window, kSheetId);
  for (const DialogTemplate& page : kPages)
    if (SendMessage(sheet, MSG_PS_ADD_PAGE, WPARAM(&page), 0) < 0) return false;
  return true;
}

}  // namespace

int main() {
  Watchdog watchdog(std::chrono::seconds(180), "the X11 controls probe");
  if (!x11probe::start_toolkit()) return 2;
  MainWindowCreateInfo info{STYLE_VISIBLE,
                            0,
                            "controls",
                            0,
                            0,
                            0,
                            0,
                            ProbeProc,
                            kWindowRect.left,
                            kWindowRect.top,
                            kWindowRect.right,
                            kWindowRect.bottom,
                            0x336699,
                            0};
  HWND window = CreateMainWindow(&info);
  if (window == HWND_INVALID || !add_controls(window)) {
    report("no main window or controls\n");
    TerminateGUI(0);
    return 2;
  }
  ShowWindow(window, SHOW_CMD_SHOW_ACTIVE);
  // Posted notifications go before posted messages: the ready line comes
  // after the sheet's page changes of start-up.
  PostMessage(window, kReadyMessage, 0, 0);
  x11probe::run(window);
  return 0;
}
