// A whole program on the X11 host for the choice controls' real-input test:
// starts the toolkit with the real steps (the combo boxes' fields from the
// tests' text-keeping edit), opens one main window with a drop-down box of
// 30 entries near its bottom, a date box and a time box of three fields, and
// reports on standard output, one line each:
//   ready <X window> <left> <top> <right> <bottom>  (the main window)
//   control <id> <left> <top> <right> <bottom>   (screen coordinates)
//   notify <id> <code> <value> <edit text, blanks as _>
//   drop <id> <left> <top> <right> <bottom> <row height>  (a drop-down opened)
// The value is the drop-down box's 0xF181 answer, the date box's year,
// month and day as yyyymmdd, and the time box's first field. The window's
// closing ends the program (status 0); a start that fails ends it with 2.
#include <algorithm>
#include <cstdio>
#include <string>

#include "controls/builtin_controls.h"
#include "lists/keeping_edit.h"
#include "lumgui.h"
#include "probes/x11_probe.h"
#include "support/startup_fakes.h"
#include "support/test_app.h"
#include "support/watchdog.h"
#include "window/desktop_handlers.h"

namespace {

constexpr Rect kWindowRect{100, 60, 600, 560};
constexpr int kListId = 301, kDateId = 302, kTimeId = 303;
constexpr int kReadyMessage = 0x6001;

using x11probe::report;

bool reporting = false;

std::string edit_text(HWND box) {
  HWND edit = 0;
  SendMessage(box, MSG_CB_GET_CHILDREN, reinterpret_cast<WPARAM>(&edit), 0);
  const char* text = edit ? GetWindowCaption(edit) : nullptr;
  std::string shown = text && *text ? text : "-";
  std::replace(shown.begin(), shown.end(), ' ', '_');
  return shown;
}

LRESULT value_of(HWND box, int id) {
  if (id == kListId) return SendMessage(box, MSG_CB_GET_CUR_VALUE, 0, 0);
  if (id == kDateId)
    return SendMessage(box, MSG_CB_DATE_GET_YEAR, 0, 0) * 10000 + SendMessage(box, MSG_CB_DATE_GET_MONTH, 0, 0) * 100 +
           SendMessage(box, MSG_CB_DATE_GET_DAY, 0, 0);
  return SendMessage(box, MSG_CB_TIME_GET_FIELD, 1, 0);
}

// Where the drop-down (list or calendar) of a box opened, on the screen.
void report_drop(HWND box, int id) {
  HWND drop = GetDlgItem(box, id == kDateId ? COMBOBOX_CALENDAR_ID : COMBOBOX_LIST_ID);
  Rect r{};
  GetWindowRect(drop, &r);
  ClientToScreen(box, &r.left, &r.top);
  ClientToScreen(box, &r.right, &r.bottom);
  report("drop %d %d %d %d %d %ld\n", id, r.left, r.top, r.right, r.bottom,
         long(SendMessage(box, MSG_CB_GET_ITEM_HEIGHT, 0, 0)));
}

LRESULT ProbeProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == kReadyMessage) {
    x11probe::report_ready(window);
    reporting = true;
    return 0;
  }
  if (message == MSG_ITEM_COMMAND && reporting) {
    const int id = int(wParam & 0xFFFF), code = int(wParam >> 16);
    HWND box = HWND(lParam);
    report("notify %d %d %ld %s\n", id, code, long(value_of(box, id)), edit_text(box).c_str());
    if (code == NOTIFY_CB_DROPDOWN) report_drop(box, id);
    return 0;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

// The drop-down's add data is its list's height.
const x11probe::ControlSpec kBoxes[] = {
    {"combobox", "", COMBOBOX_KIND_DROPDOWN | COMBOBOX_STYLE_NOTIFY, kListId, {40, 440, 240, 466}, 120},
    {"combobox", "", COMBOBOX_KIND_DATE | COMBOBOX_STYLE_NOTIFY, kDateId, {40, 40, 240, 66}},
    {"combobox", "", COMBOBOX_KIND_TIME | COMBOBOX_STYLE_NOTIFY, kTimeId, {280, 40, 480, 66}},
};

bool add_boxes(HWND window) {
  for (const x11probe::ControlSpec& b : kBoxes)
    if (!x11probe::add_reported_control(window, b, STYLE_TAB_STOP)) return false;
  HWND list = GetDlgItem(window, kListId);
  char text[32];
  for (int i = 1; i <= 30; ++i) {
    std::snprintf(text, sizeof text, "Channel %02d", i);
    SendMessage(list, MSG_CB_ADD_STRING, WPARAM(100 + i), reinterpret_cast<LPARAM>(text));
  }
  SendMessage(list, MSG_CB_SET_CUR_SEL, 0, 0);
  HWND time = GetDlgItem(window, kTimeId);
  SendMessage(time, MSG_CB_TIME_SET_FIELDS, 3, 0);
  SendMessage(time, MSG_CB_TIME_SET_FIELD0_RANGE, 0, 23);
  SendMessage(time, MSG_CB_TIME_SET_FIELD1_RANGE, 0, 59);
  SendMessage(time, MSG_CB_TIME_SET_FIELD2_RANGE, 0, 59);
  SendMessage(time, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>("08:30:00"));
  return true;
}

int64_t fixed_clock() { return 1710504000; }  // 2024-03-15 12:00 UTC

}  // namespace

int main() {
  Watchdog watchdog(std::chrono::seconds(180), "the X11 lists probe");
  setenv("TZ", "UTC", 1);
  tzset();
  test_app::caps().local_outputs = 1;
  test_app::caps().pixel_mode = 3;
  startup_steps = startup_fakes::real_steps_over_fakes();
  startup_steps.RegisterBuiltinControls = [] {
    builtin_control_registrars.RegisterSleditClass = keeping_edit::Register;
    return RegisterBuiltinControls() == 1;
  };
  SetDesktopCalendarClock(fixed_clock);
  if (InitGUI() != INITGUI_OK) {
    report("InitGUI failed\n");
    return 2;
  }
  MainWindowCreateInfo info{STYLE_VISIBLE,
                            0,
                            "lists",
                            0,
                            0,
                            0,
                            0,
                            ProbeProc,
                            kWindowRect.left,
                            kWindowRect.top,
                            kWindowRect.right,
                            kWindowRect.bottom,
                            0x2A2F38,
                            0};
  HWND window = CreateMainWindow(&info);
  if (window == HWND_INVALID || !add_boxes(window)) {
    report("no main window or boxes\n");
    TerminateGUI(0);
    return 2;
  }
  ShowWindow(window, SHOW_CMD_SHOW_ACTIVE);
  PostMessage(window, kReadyMessage, 0, 0);
  x11probe::run(window);
  return 0;
}
