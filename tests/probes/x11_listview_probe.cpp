// A whole program on the X11 host for the list view's real-input test: one
// main window with a 200-row, 4-column table whose first column holds check
// boxes and sorts by its text, and beside it a small tree with a folded
// branch (a list with children sorts nothing, so the two cannot be one).
// It reports on standard output, one line each:
//   ready <X window> <left> <top> <right> <bottom>  (the main window)
//   control <id> <left> <top> <right> <bottom>   (screen coordinates)
//   head <id> <heading height> <row height>
//   notify <id> <code>
//   state <id> <first row's text> <content y> <first column's width> <key handling> <content height>
// A state line comes whenever one of its values changed. The window's
// closing ends the program (status 0); a start that fails ends it with 2.
#include <cstdio>
#include <map>
#include <string>

#include "lumgui.h"
#include "lumgui/listview.h"
#include "lumgui/scrolled.h"
#include "probes/x11_probe.h"
#include "support/watchdog.h"

namespace {

constexpr int kTableId = 401, kTreeId = 402;
constexpr int kRows = 200, kRowHeight = 20;
constexpr int kReadyMessage = 0x6001;
constexpr int kStateTimer = 1;

using x11probe::report;

std::string cell_text(HWND list, ListViewRow* row, int column) {
  char text[64] = {};
  ListViewSubItemInfo info{0, 0, column, text, sizeof text, 0, 0, 0, 0, nullptr};
  SendMessage(list, MSG_LV_GET_SUBITEM_TEXT, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&info));
  return text;
}

int compare_texts(HWND list, ListViewRow* a, ListViewRow* b, ListViewSortInfo* info) {
  return cell_text(list, a, info->column).compare(cell_text(list, b, info->column));
}

ListViewRow* add_row(HWND list, ListViewRow* parent, int position, uint32_t flags = 0) {
  ListViewItemInfo info{position, kRowHeight, 0, flags};
  return reinterpret_cast<ListViewRow*>(
      SendMessage(list, MSG_LV_ADD_ITEM, reinterpret_cast<WPARAM>(parent), reinterpret_cast<LPARAM>(&info)));
}

void set_text(HWND list, ListViewRow* row, int column, const char* text, uint32_t flags = 0) {
  ListViewSubItemInfo info{flags, 0, column, const_cast<char*>(text), 0, 0, 0, 0, 0, nullptr};
  SendMessage(list, MSG_LV_SET_SUBITEM, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&info));
}

void add_column(HWND list, int width, const char* heading, ListViewRowCompare compare = nullptr) {
  ListViewColumnInfo info{-1, width, const_cast<char*>(heading), 0, 0, compare, 0};
  SendMessage(list, MSG_LV_ADD_COLUMN, 0, reinterpret_cast<LPARAM>(&info));
}

LRESULT report_notice(HWND, LPARAM id, int code, DWORD) {
  report("notify %d %d\n", int(id), code);
  return 0;
}

void fill_table(HWND table) {
  SetNotificationCallback(table, report_notice);
  add_column(table, 120, "Name", compare_texts);
  add_column(table, 110, "Channel");
  add_column(table, 100, "State");
  add_column(table, 110, "Size");
  char text[32];
  for (int i = 0; i < kRows; ++i) {
    ListViewRow* row = add_row(table, nullptr, i, LVIF_CHECK_BY_PRESS);
    std::snprintf(text, sizeof text, "Row %03d", i);
    set_text(table, row, 0, text, LVCF_CHECKBOX);
    std::snprintf(text, sizeof text, "A%d", i % 16 + 1);
    set_text(table, row, 1, text);
    set_text(table, row, 2, i % 3 ? "On" : "Off");
    std::snprintf(text, sizeof text, "%d MB", (i * 37) % 1000);
    set_text(table, row, 3, text);
  }
}

void fill_tree(HWND tree) {
  SetNotificationCallback(tree, report_notice);
  add_column(tree, 150, "Device");
  ListViewRow* group = add_row(tree, nullptr, 0, LVIF_FOLDED);
  set_text(tree, group, 0, "Group");
  char text[32];
  for (int i = 1; i <= 3; ++i) {
    std::snprintf(text, sizeof text, "Camera %d", i);
    set_text(tree, add_row(tree, group, i), 0, text);
  }
  set_text(tree, add_row(tree, nullptr, 1), 0, "Disk");
}

std::string state_of(HWND list) {
  ListViewRow* first = reinterpret_cast<ListViewRow*>(SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, 0, 0));
  std::string name = first ? cell_text(list, first, 0) : "-";
  for (char& c : name)
    if (c == ' ') c = '_';
  char line[160];
  std::snprintf(line, sizeof line, "state %d %s %ld %ld %ld %ld\n", int(GetDlgCtrlID(list)), name.c_str(),
                long(SendMessage(list, MSG_SCROLLED_GET_CONT_Y, 0, 0)),
                long(SendMessage(list, MSG_LV_GET_COLUMN_WIDTH, 0, 0)),
                long(SendMessage(list, MSG_QUERY_KEY_HANDLING, 0, 0)),
                long(SendMessage(list, MSG_SCROLLED_GET_CONT_HEIGHT, 0, 0)));
  return line;
}

void report_changed_states(HWND window) {
  static std::map<int, std::string> last;
  for (int id : {kTableId, kTreeId}) {
    const std::string now = state_of(GetDlgItem(window, id));
    if (last[id] != now) report("%s", now.c_str());
    last[id] = now;
  }
}

LRESULT ProbeProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == kReadyMessage) {
    x11probe::report_ready(window);
    for (int id : {kTableId, kTreeId})
      report("head %d %ld %d\n", id, long(SendMessage(GetDlgItem(window, id), MSG_SCROLLED_GET_TOP_MARGIN, 0, 0)),
             kRowHeight);
    report_changed_states(window);
    SetTimer(window, kStateTimer, 1);
    return 0;
  }
  if (message == MSG_TIMER_FIRED && wParam == kStateTimer) {
    report_changed_states(window);
    return 0;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

const x11probe::ControlSpec kLists[] = {
    {"ListView", "", 0, kTableId, {10, 10, 500, 450}},
    {"ListView", "", 0, kTreeId, {520, 10, 690, 110}},
};

bool add_lists(HWND window) {
  for (const x11probe::ControlSpec& list : kLists)
    if (!x11probe::add_reported_control(window, list, STYLE_TAB_STOP)) return false;
  fill_table(GetDlgItem(window, kTableId));
  fill_tree(GetDlgItem(window, kTreeId));
  return true;
}

}  // namespace

int main() {
  Watchdog watchdog(std::chrono::seconds(180), "the X11 list view probe");
  if (!x11probe::start_toolkit()) return 2;
  HWND window = x11probe::open_main_window(
      MainWindowCreateInfo{STYLE_VISIBLE, 0, "list view", 0, 0, 0, 0, ProbeProc, 100, 60, 820, 560, 0x2A2F38, 0});
  if (window == HWND_INVALID) return 2;
  if (!add_lists(window)) {
    report("no lists\n");
    TerminateGUI(0);
    return 2;
  }
  PostMessage(window, kReadyMessage, 0, 0);
  x11probe::run(window);
  return 0;
}
