// The IP camera keyboard run of the whole program on the X11 host: the
// watcher says where things are, the test clicks and types. Lines, after
// "ready":
//   "box <x> <y>" the disk question's No; "live" the live view is the user's
//   "popup <x y>" the live view's menu: its Add IP Camera row
//   "customadd <x y>" the IP camera window's Custom Add button
//   "port <x y>" the add dialog's port field
//   "keyboard ..." and "nokeyboard" as report_keyboard gives them, the
//     first followed by "area l t r b", where the keyboard stands
//   "settled" once the keyboard is gone and every window has painted
#include <thread>

#include "camera/cameramenu.h"
#include "camera/ipc_cameras.h"
#include "core/live/right_menus.h"
#include "ime/soft_keyboard_window.h"
#include "probes/nvrsim_watch.h"
#include "probes/nvrsim_x11_flows.h"
#include "window/menu_records.h"

namespace {

using namespace std::chrono_literals;
using namespace nvrsim_watch;
using x11probe::report;

Point add_camera_row() {
  Rect r{};
  wait_for("popup", [&] { return popup_rect(r) && caught_up(desktop_window()); });
  const MenuTrackRecord* popup = DesktopFirstTrackedMenu();
  for (const PopupRow& row : popup ? popup_rows(popup) : std::vector<PopupRow>{})
    if (!row.title && row.item && row.item->id == RMENU_ADD_CAMERA)
      return {(row.box.left + row.box.right) / 2, (row.box.top + row.box.bottom) / 2};
  return {-1, -1};
}

Point centre_under(const char* what, const HWND& window, int id) {
  Point centre{};
  wait_for(what, [&] {
    const HWND control = shown(window) ? find_descendant(window, id) : 0;
    return control && takes_clicks(control, centre);
  });
  return centre;
}

void watch_ipc_keys() {
  report_live_view_reached();
  const Point row = add_camera_row();
  report("popup %d %d\n", row.x, row.y);
  const Point custom_add = centre_under("custom add", cameramenu_page, IPCMANAGE_ADD_CUSTOM_ID);
  report("customadd %d %d\n", custom_add.x, custom_add.y);
  const Point port = centre_under("port field", addipccustom_window, ADDIPC_PORT_ID);
  report("port %d %d\n", port.x, port.y);
  const SoftKeyboard* keyboard = nullptr;
  bool seen = false;
  for (;;) {
    report_keyboard(keyboard);
    if (keyboard && !seen) {
      Rect r{};
      GetWindowRect(SoftKeyboardWindow, &r);
      report("area %d %d %d %d\n", r.left, r.top, r.right, r.bottom);
    }
    seen = seen || keyboard;
    if (seen && !keyboard && caught_up(addipccustom_window) && caught_up(cameramenu_page) && caught_up(live_view()) &&
        caught_up(desktop_window()))
      break;
    std::this_thread::sleep_for(5ms);
  }
  report("settled\n");
}

}  // namespace

void start_x11_ipc_keys_watcher() { std::thread(watch_ipc_keys).detach(); }
