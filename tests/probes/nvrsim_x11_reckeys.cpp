// The recorder's keys and the host's typing in the whole program on the X11
// host: the watchers say where things are and how they stand, the test
// drives with real input. Both start with "ready", the disk question's
// "prompt" and "live"; the test then opens the main menu with its key.
//   menu keys run: "mainmenu l t r b x y" (Maintenance's centre),
//     "maintenance x y" (its Log item), "minor <row 0 box x y> <row 1 box x
//     y>" once the log search's minor types stand, and "checks <heading>
//     <checked rows> <row 0> <row 1>" at first and on every change.
//   typing run: "mainmenu l t r b x y" (System's centre), "systemmenu x y"
//     (its Hot Spare item), "spare <enable x y> <address x y> <password x
//     y>" (the address's first field), "keyboard <index> <x> <y>" whenever
//     the soft keyboard shows (its client origin on the screen), "address
//     <text>" and "password <text>" at first and on every change.
//   power run: "power <round> <Yes x y>" each time the power question
//     (opened by its key) stands; after the first Yes "hint" while
//     "Shutting down..." shows and "live" once it has gone; then
//     "mainmenu l t r b x y", the second question over it, "closed" once
//     that has gone, and "focus <item>" for the main menu's focused item
//     at first and on every change.
//   periods run: "mainmenu l t r b x y" (Record's centre), "schedule x y"
//     (the record schedule's Edit), "allday <checked> x y" once the edit
//     dialog stands, "period x y" once the first time period takes input,
//     then "text <period>" at first and on every change.
//   screenshot run: "stringcheck x y" once the string check tool (opened
//     by its key) stands, a free spot of it; "box <shotfailed|other>" for a
//     box over it; "closed <tool shown>" once the box is gone.
#include "probes/nvrsim_x11_reckeys.h"

#include <array>
#include <string>
#include <thread>

#include "controls/listview_data.h"
#include "core/live/mainmenu.h"
#include "core/live/resolution_dialog.h"
#include "core/live/submenus.h"
#include "core/pages/menu_page_slots.h"
#include "lumgui/ime.h"
#include "lumgui/listview.h"
#include "probes/nvrsim_watch.h"
#include "probes/nvrsim_x11_flows.h"
#include "record/schedule_bar.h"
#include "record/schedule_edit.h"
#include "record/schedule_page.h"
#include "system/logsearch_page.h"
#include "system/spareset_page.h"
#include "system/string_check.h"
#include "system/systemmenu.h"

namespace {

using namespace std::chrono_literals;
using namespace nvrsim_watch;
using x11probe::report;

constexpr int kMaintenanceMenuItem = MAINMENU_FIRST_ID + 7, kSystemMenuItem = MAINMENU_FIRST_ID + 6;
constexpr int kRecordMenuItem = MAINMENU_FIRST_ID + 4;
constexpr int kLogItem = MAINTENANCEMENU_FIRST_ID + 1, kHotSpareItem = SYSTEMMENU_FIRST_ITEM_ID + 7;
constexpr LPARAM kFirstAddressField = 100;

// The control of that id anywhere under root, or 0.
HWND find_control(HWND root, LPARAM id) {
  for (HWND child = GetNextChild(root, 0); child && child != HWND_INVALID; child = GetNextChild(root, child)) {
    if (GetDlgCtrlID(child) == id) return child;
    if (HWND inner = find_control(child, id)) return inner;
  }
  return 0;
}

void report_ready_and_live() {
  report_ready_then_question();
  report_prompt(disk_question());
  wait_for("prompts", prompts_over);
  report("live\n");
}

void report_main_menu(int item) {
  Point centre{};
  wait_for("main menu",
           [&] { return shown(mainmenu_window) && takes_clicks(GetDlgItem(mainmenu_window, item), centre); });
  Rect r{};
  GetWindowRect(mainmenu_window, &r);
  report("mainmenu %d %d %d %d %d %d\n", r.left, r.top, r.right, r.bottom, centre.x, centre.y);
}

void report_item(const char* name, const HWND& menu, int item) {
  Point centre{};
  wait_for(name, [&] { return shown(menu) && takes_clicks(GetDlgItem(menu, item), centre); });
  report("%s %d %d\n", name, centre.x, centre.y);
}

// --- menu keys -------------------------------------------------------------

// The centre of row's check box, the list scrolled to its top.
Point check_box_centre(HWND list, int row) {
  const ListViewData* d = ListViewRecord(list);
  const int height = list_row_height(main_output);
  int x = d->sv.scroll.left_margin + 2 + CheckBoxWidth() / 2, y = d->sv.scroll.top_margin + row * height + height / 2;
  ClientToScreen(list, &x, &y);
  return {x, y};
}

std::array<int, 4> checks_now(HWND list) {
  const int rows = static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0));
  int checked = 0;
  for (int i = 0; i < rows; ++i) checked += SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, i, 0) == 1;
  return {static_cast<int>(SendMessage(list, MSG_LV_GET_HEADER_CHECK, 0, 0)), checked,
          static_cast<int>(SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, 0, 0)),
          static_cast<int>(SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, 1, 0))};
}

void watch_menu_keys() {
  report_ready_and_live();
  report_main_menu(kMaintenanceMenuItem);
  report_item("maintenance", maintenancemenu_window, kLogItem);
  HWND list = 0;
  wait_for("minor types", [&] {
    list = shown(maintenancemenu_page) ? find_control(maintenancemenu_page, LOGSEARCH_MINOR_ID) : 0;
    Point centre{};
    return list && takes_clicks(list, centre) && SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0) > 1;
  });
  const Point first = check_box_centre(list, 0), second = check_box_centre(list, 1);
  report("minor %d %d %d %d\n", first.x, first.y, second.x, second.y);
  std::array<int, 4> last{-2, -2, -2, -2};
  while (IsWindow(list)) {
    if (const auto now = checks_now(list); now != last) {
      last = now;
      report("checks %d %d %d %d\n", now[0], now[1], now[2], now[3]);
    }
    std::this_thread::sleep_for(10ms);
  }
}

// --- typing ----------------------------------------------------------------

struct KeyboardState {
  int index = -1;
  int x = 0, y = 0;
  bool operator==(const KeyboardState&) const = default;
};

// Shown and caught up, or nothing.
KeyboardState keyboard_now() {
  const HWND keyboard = SoftKeyboardWindow;
  if (!shown(keyboard) || !caught_up(keyboard)) return {};
  KeyboardState s;
  s.index = static_cast<int>(SendMessage(keyboard, MSG_SOFT_KEYBOARD_GET, IME_SET_KEYBOARD, 0));
  ClientToScreen(keyboard, &s.x, &s.y);
  return s;
}

void follow_spare_page(HWND address, HWND password) {
  KeyboardState keyboard;
  std::string address_text = "-", password_text = "-";
  while (IsWindow(address)) {
    if (const KeyboardState now = keyboard_now(); !(now == keyboard)) {
      keyboard = now;
      if (now.index >= 0) report("keyboard %d %d %d\n", now.index, now.x, now.y);
    }
    for (auto [control, name, last] :
         {std::tuple{address, "address", &address_text}, std::tuple{password, "password", &password_text}}) {
      if (std::string now = text_of(control); now != *last) {
        *last = now;
        report("%s %s\n", name, now.c_str());
      }
    }
    std::this_thread::sleep_for(10ms);
  }
}

void watch_typing() {
  report_ready_and_live();
  report_main_menu(kSystemMenuItem);
  report_item("systemmenu", systemmenu_window, kHotSpareItem);
  HWND enable = 0, address = 0, password = 0;
  Point at{};
  wait_for("hot spare page", [&] {
    if (!shown(systemmenu_page)) return false;
    enable = find_control(systemmenu_page, SPARESET_ENABLE);
    address = find_control(systemmenu_page, SPARESET_IP);
    password = find_control(systemmenu_page, SPARESET_PASSWORD);
    return enable && address && password && takes_clicks(enable, at);
  });
  const Point field = centre_of(GetDlgItem(address, kFirstAddressField)), secret = centre_of(password);
  report("spare %d %d %d %d %d %d\n", at.x, at.y, field.x, field.y, secret.x, secret.y);
  follow_spare_page(address, password);
}

void watch_shot() {
  report_ready_and_live();
  HWND tool = 0;
  wait_for("string check", [&] {
    tool = string_check_dialog[main_output];
    return shown(tool) && caught_up(tool);
  });
  Rect client{};
  GetClientRect(tool, &client);
  Point spot{client.left + 20, client.bottom - 25};  // beside Start, on no control
  ClientToScreen(tool, &spot.x, &spot.y);
  report("stringcheck %d %d\n", spot.x, spot.y);
  HWND box = 0;
  wait_for("box", [&] {
    box = innermost_shown(tool);
    return box && caught_up(box);
  });
  report("box %s\n", startup_prompts::shows_text(box, "commons", "shotfailed") ? "shotfailed" : "other");
  wait_for("box closed", [&] { return !shown(box) && caught_up(tool); });
  report("closed %d\n", shown(tool) ? 1 : 0);
}

// --- power key -------------------------------------------------------------

HWND power_question() {
  return startup_prompts::shown_hosted(live_view(), [](HWND w) {
    return GetDlgItem(w, DLG_ID_YES) != 0 && startup_prompts::shows_text(w, "shutdown", "shutdownhint");
  });
}

HWND shutdown_hint() {
  return startup_prompts::shown_hosted(live_view(), [](HWND w) { return GetDlgItem(w, SHUTDOWNHINT_ID_HINT) != 0; });
}

void report_power_question(int round) {
  Point yes{};
  wait_for("power question", [&] {
    const HWND box = power_question();
    return box && takes_clicks(GetDlgItem(box, DLG_ID_YES), yes);
  });
  report("power %d %d %d\n", round, yes.x, yes.y);
}

void watch_power() {
  report_ready_and_live();
  report_power_question(1);
  wait_for("shutdown hint", [] { return shutdown_hint() != 0; });
  report("hint\n");
  wait_for("hint gone", [] { return !shutdown_hint() && !power_question() && prompts_over(); });
  report("live\n");
  report_main_menu(kMaintenanceMenuItem);
  report_power_question(2);
  wait_for("question gone", [] { return !power_question() && shown(mainmenu_window) && caught_up(mainmenu_window); });
  report("closed\n");
  LPARAM last = -1;
  while (shown(mainmenu_window)) {
    if (const LPARAM now = GetDlgCtrlID(GetFocusChild(mainmenu_window)) - MAINMENU_FIRST_ID; now != last) {
      last = now;
      report("focus %ld\n", static_cast<long>(now));
    }
    std::this_thread::sleep_for(10ms);
  }
}

// --- typed time periods ----------------------------------------------------

HWND schedule_edit_dialog() {
  return startup_prompts::shown_hosted(recordmenu_window,
                                       [](HWND w) { return GetDlgItem(w, SCHEDULE_EDIT_ALLDAY_ID) != 0; });
}

void watch_periods() {
  report_ready_and_live();
  report_main_menu(kRecordMenuItem);
  Point at{};
  wait_for("record schedule", [&] {
    const HWND tab = schedule_tabs[SCHEDULE_TAB_RECORD].window;
    return shown(recordmenu_window) && tab && takes_clicks(GetDlgItem(tab, SCHEDULE_EDIT_ID), at);
  });
  report("schedule %d %d\n", at.x, at.y);
  HWND dialog = 0;
  wait_for("edit dialog", [&] {
    dialog = schedule_edit_dialog();
    return dialog && takes_clicks(GetDlgItem(dialog, SCHEDULE_EDIT_ALLDAY_ID), at);
  });
  const HWND all_day = GetDlgItem(dialog, SCHEDULE_EDIT_ALLDAY_ID);
  report("allday %d %d %d\n", int(SendMessage(all_day, MSG_BTN_GET_CHECK, 0, 0)), at.x, at.y);
  const HWND period = GetDlgItem(dialog, SCHEDULE_EDIT_ROW_ID);
  wait_for("period", [&] { return IsWindowEnabled(period) && takes_clicks(period, at); });
  report("period %d %d\n", at.x, at.y);
  std::string last = "-";
  while (IsWindow(period)) {
    if (std::string now = text_of(period); now != last) {
      last = now;
      report("text %s\n", now.c_str());
    }
    std::this_thread::sleep_for(10ms);
  }
}

}  // namespace

void start_x11_power_watcher() { std::thread(watch_power).detach(); }

void start_x11_periods_watcher() { std::thread(watch_periods).detach(); }

void start_x11_shot_watcher() { std::thread(watch_shot).detach(); }

void start_x11_menu_keys_watcher() { std::thread(watch_menu_keys).detach(); }

void start_x11_typing_watcher() { std::thread(watch_typing).detach(); }
