// The custom protocols run of the whole program on the X11 host: the watcher
// says where things are and how the protocol dialog stands, the test clicks
// and types. Lines, after "ready":
//   "box <x> <y>" the disk question's No; "live" the live view is the user's
//   "mainmenu <camera x y>" once the menu key opened the main menu
//   "tab <x y>" the camera page's IP camera tab
//   "customadd <x y>" the IP camera tab's Custom Add button
//   "protocols <x y>" the add dialog's protocol management button
//   "managefac <protocol x y> <name x y> <apply x y> <cancel x y>" whenever
//     a protocol dialog opens
//   "shown <protocol value> <apply enabled> [<name>]" at first and on every
//     change
//   "list <Custom 1 row x y> <Custom 5 row x y>" whenever the protocol list
//     drops
//   "question <yes x y>" a question over the dialog
#include <string>
#include <thread>

#include "camera/cameramenu.h"
#include "camera/ipc_cameras.h"
#include "controls/control_record.h"
#include "controls/propsheet.h"
#include "controls/propsheet_tabs.h"
#include "core/live/mainmenu.h"
#include "core/pages/page_framework.h"
#include "lumgui/combobox.h"
#include "lumgui/listbox.h"
#include "probes/nvrsim_watch.h"
#include "probes/nvrsim_x11_flows.h"

namespace {

using namespace std::chrono_literals;
using namespace nvrsim_watch;
using x11probe::report;

constexpr int kCameraItem = MAINMENU_FIRST_ID + 5;
constexpr int kIpCameraTab = 1;
constexpr int kFirstRow = 0, kFifthRow = 4;

// window is read again on every look: the menus set their globals as they open.
Point centre_of_control(const char* what, const HWND& window, int id) {
  Point centre{};
  wait_for(what, [&] { return shown(window) && takes_clicks(GetDlgItem(window, id), centre); });
  return centre;
}

// The IP camera tab's centre on the screen, as the sheet places its tabs.
Point ip_camera_tab() {
  HWND sheet = 0;
  wait_for("camera sheet", [&] {
    sheet = shown(cameramenu_page) ? find_descendant(cameramenu_page, PAGE_PROPSHEET_ID) : 0;
    return shown(sheet) && caught_up(sheet);
  });
  const TabPlaces places = PlaceTabs(*ControlRecord<PropsheetData>(sheet), GetWindowStyle(sheet));
  const Rect& r = places.rects.at(static_cast<size_t>(kIpCameraTab - places.first));
  int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  ClientToScreen(sheet, &x, &y);
  return {x, y};
}

Point row_centre(HWND list, int row) {
  Rect r{};
  SendMessage(list, MSG_LB_GET_ITEM_RECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
  int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  ClientToScreen(list, &x, &y);
  return {x, y};
}

std::string state_of(HWND dialog) {
  const HWND apply = GetDlgItem(dialog, PAGE_ID_APPLY);
  const int value = static_cast<int>(SendDlgItemMessage(dialog, MANAGEFAC_NO_ID, MSG_CB_GET_CUR_VALUE, 0, 0));
  std::string line = std::to_string(value) + " " + (apply && IsWindowEnabled(apply) ? "1" : "0");
  const std::string name = text_of(GetDlgItem(dialog, MANAGEFAC_NAME_ID));
  return name.empty() ? line : line + " " + name;
}

// Follows one protocol dialog until it closes.
void follow_dialog(HWND dialog) {
  const Point protocol = centre_of_control("protocol list", dialog, MANAGEFAC_NO_ID);
  const Point name = centre_of_control("name", dialog, MANAGEFAC_NAME_ID);
  const Point apply{centre_of(GetDlgItem(dialog, PAGE_ID_APPLY))};
  const Point cancel = centre_of_control("cancel", dialog, PAGE_ID_CANCEL);
  report("managefac %d %d %d %d %d %d %d %d\n", protocol.x, protocol.y, name.x, name.y, apply.x, apply.y, cancel.x,
         cancel.y);
  const HWND list = GetDlgItem(GetDlgItem(dialog, MANAGEFAC_NO_ID), COMBOBOX_LIST_ID);
  std::string last;
  bool dropped = false;
  HWND question = 0;
  while (shown(dialog)) {
    if (caught_up(dialog)) {
      if (const std::string now = state_of(dialog); now != last) report("shown %s\n", (last = now).c_str());
    }
    const bool drops = shown(list) && caught_up(list);
    if (drops && !dropped) {
      const Point first = row_centre(list, kFirstRow), fifth = row_centre(list, kFifthRow);
      report("list %d %d %d %d\n", first.x, first.y, fifth.x, fifth.y);
    }
    dropped = drops;
    const HWND box = innermost_shown(dialog);
    Point yes{};
    if (box && box != question && takes_clicks(GetDlgItem(box, DLG_ID_YES), yes)) {
      question = box;
      report("question %d %d\n", yes.x, yes.y);
    }
    std::this_thread::sleep_for(5ms);
  }
}

}  // namespace

void start_x11_protocols_watcher() {
  std::thread([] {
    report_live_view_reached();
    const Point camera = centre_of_control("main menu", mainmenu_window, kCameraItem);
    report("mainmenu %d %d\n", camera.x, camera.y);
    const Point tab = ip_camera_tab();
    report("tab %d %d\n", tab.x, tab.y);
    Point custom_add{};
    wait_for("custom add", [&] {
      const HWND button = shown(cameramenu_page) ? find_descendant(cameramenu_page, IPCMANAGE_ADD_CUSTOM_ID) : 0;
      return button && takes_clicks(button, custom_add);
    });
    report("customadd %d %d\n", custom_add.x, custom_add.y);
    const Point protocols = centre_of_control("add dialog", addipccustom_window, ADDIPC_MANAGEFAC_ID);
    report("protocols %d %d\n", protocols.x, protocols.y);
    for (;;) {
      HWND dialog = 0;
      wait_for("protocol dialog", [&] {
        dialog = shown(addipccustom_window) ? innermost_shown(addipccustom_window) : 0;
        return dialog && GetDlgItem(dialog, MANAGEFAC_NO_ID);
      });
      follow_dialog(dialog);
    }
  }).detach();
}
