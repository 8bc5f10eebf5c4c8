// The camera live box run of the whole program on the X11 host: the watcher
// says where things are, the test clicks. Lines, after "ready":
//   "box <x> <y>" the disk question's No; "live" the live view is the user's
//   "mainmenu <camera x y>" once the menu key opened the main menu
//   "cameramenu <osd x y>" the camera menu's OSD button
//   "osd <box l t r b> <camera list x y>" the OSD page up, its live box on
//     the screen and its camera list
//   "list <second row x y>" the camera list dropped
//   "camera <n>" the page shows camera n, at first and on every change
#include <atomic>
#include <thread>

#include "camera/cameramenu.h"
#include "camera/osdset_page.h"
#include "core/live/mainmenu.h"
#include "lumgui/combobox.h"
#include "lumgui/listbox.h"
#include "probes/nvrsim_watch.h"
#include "probes/nvrsim_x11_flows.h"

namespace {

using namespace std::chrono_literals;
using namespace nvrsim_watch;
using x11probe::report;

constexpr int kCameraItem = MAINMENU_FIRST_ID + 5;
constexpr int kSecondRow = 1;

// window is read again on every look: the menus set their globals as they open.
Point centre_of_control(const char* what, const HWND& window, int id) {
  Point centre{};
  wait_for(what, [&] { return shown(window) && takes_clicks(GetDlgItem(window, id), centre); });
  return centre;
}

int shown_camera() { return std::atomic_ref<int32_t>(osdset_channel).load(); }

HWND osd_tab() {
  const HWND camera_list = shown(cameramenu_page) ? find_descendant(cameramenu_page, OSDSET_CAMERA_ID) : 0;
  return camera_list ? GetParent(camera_list) : 0;
}

void report_osd_page() {
  HWND tab = 0;
  Point list{};
  wait_for("OSD page", [&] {
    tab = osd_tab();
    return tab && takes_clicks(GetDlgItem(tab, OSDSET_CAMERA_ID), list) && caught_up(tab) && shown_camera() > 0;
  });
  Rect box{};
  osd_live_box(tab, &box);
  ClientToScreen(tab, &box.left, &box.top);
  ClientToScreen(tab, &box.right, &box.bottom);
  report("osd %d %d %d %d %d %d\n", box.left, box.top, box.right, box.bottom, list.x, list.y);
}

// The list's rows when it drops, and the camera shown.
[[noreturn]] void follow_osd_page() {
  int reported = 0;
  bool dropped = false;
  for (;; std::this_thread::sleep_for(5ms)) {
    const HWND tab = osd_tab();
    if (!tab) continue;
    const HWND list = GetDlgItem(GetDlgItem(tab, OSDSET_CAMERA_ID), COMBOBOX_LIST_ID);
    const bool drops = shown(list) && caught_up(list);
    if (drops && !dropped) {
      Rect r{};
      SendMessage(list, MSG_LB_GET_ITEM_RECT, kSecondRow, reinterpret_cast<LPARAM>(&r));
      int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
      ClientToScreen(list, &x, &y);
      report("list %d %d\n", x, y);
    }
    dropped = drops;
    const int camera = shown_camera();
    if (!drops && camera != reported && caught_up(tab)) report("camera %d\n", reported = camera);
  }
}

}  // namespace

void start_x11_camlive_watcher() {
  std::thread([] {
    report_live_view_reached();
    const Point camera = centre_of_control("main menu", mainmenu_window, kCameraItem);
    report("mainmenu %d %d\n", camera.x, camera.y);
    const Point osd = centre_of_control("camera menu", cameramenu_window, CAMERAMENU_OSDSET);
    report("cameramenu %d %d\n", osd.x, osd.y);
    report_osd_page();
    follow_osd_page();
  }).detach();
}
