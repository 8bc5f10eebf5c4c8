// What the whole-program probes' watcher threads share: bounded waits, the
// live view and its start-up prompts, and where things stand on the screen.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "core/device/outputs.h"
#include "core/live/live_view.h"
#include "core/pages/menu_page_slots.h"
#include "lumgui.h"
#include "probes/x11_probe.h"
#include "support/screen_points.h"
#include "support/startup_prompts.h"
#include "window/desktop.h"
#include "window/menu_records.h"
#include "window/window_access.h"

namespace nvrsim_watch {

using testsupport::centre_of;
using testsupport::popup_rect;

inline HWND live_view() {
  const HWND w = GetPreviewWindow(main_output);
  return w == __gui_hwnd_desktop ? 0 : w;
}

inline HWND disk_question() { return startup_prompts::disk_question(live_view()); }

inline bool shown(HWND window) { return window != HWND_INVALID && window && IsWindowVisible(window); }

// Waits until condition holds; a watcher that waits too long ends the
// program with status 4.
inline void wait_for(const char* what, const std::function<bool()>& condition) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) {
      x11probe::report("timeout %s (question %d, mode %d, enabled %d)\n", what, disk_question() != 0,
                       std::atomic_ref<int32_t>(output_view_mode.main_copy).load(),
                       live_view() && IsWindowEnabled(live_view()));
      std::_Exit(4);
    }
    std::this_thread::sleep_for(5ms);
  }
}

// The window's thread has caught up: a message sent to it came back (so the
// handler it was in, a start handler too, has returned), and nothing posted,
// fired or left to paint waits in its queue.
inline bool caught_up(HWND window) {
  SendMessage(window, MSG_QUERY_TEXT_LENGTH, 0, 0);
  return HavePendingMessage(window) == 0;
}

// A click at the control's centre would reach it: the control shown, its
// window's thread caught up, and the desktop finding its main window there.
inline bool takes_clicks(HWND control, Point& centre) {
  if (!shown(control) || !caught_up(control)) return false;
  centre = centre_of(control);
  const auto found = static_cast<HWND>(SendMessage(desktop_window(), kDeskFindMainWindowAtPoint, centre.x, centre.y));
  return found == GetMainWindowHandle(control);
}

// The live view is the user's: no prompt over it, in live mode, enabled.
inline bool prompts_over() {
  return live_view() && !disk_question() && std::atomic_ref<int32_t>(output_view_mode.main_copy).load() == 0 &&
         IsWindowEnabled(live_view());
}

// The innermost shown window over host: a prompt, or a box over a prompt.
// A wizard step hides while the next one is up, so hidden hosts are looked
// through.
inline HWND innermost_shown(HWND host) {
  if (!host) return 0;
  for (HWND w = GetFirstHosted(host); w && w != HWND_INVALID; w = GetNextHosted(host, w)) {
    if (const HWND inner = innermost_shown(w)) return inner;
    if (IsWindowVisible(w)) return w;
  }
  return 0;
}

// The control of that id anywhere under window, or 0.
inline HWND find_descendant(HWND window, int id) {
  for (HWND child = GetNextChild(window, 0); child && child != HWND_INVALID; child = GetNextChild(window, child)) {
    if (static_cast<int>(GetDlgCtrlID(child)) == id) return child;
    if (const HWND inner = find_descendant(child, id)) return inner;
  }
  return 0;
}

// What a control holds, asked on its own thread.
inline std::string text_of(HWND control) {
  char text[128] = {};
  SendMessage(control, MSG_QUERY_TEXT, sizeof text - 1, reinterpret_cast<LPARAM>(text));
  return text;
}

// Says the program's X window is ready ("ready <X window> 0 0 w h"), leaves
// the prompts before the disk question, and gives the centre of the
// question's No once a click there would reach it.
inline Point report_ready_then_question() {
  wait_for("live view", [] { return live_view() != 0 && x11probe::host_window() != 0; });
  x11probe::report("ready %lu 0 0 1024 768\n", x11probe::host_window());
  startup_prompts::Leaver leaver;
  wait_for("question", [&] { return leaver.step(live_view()); });
  Point no{};
  wait_for("question ready", [&] {
    const HWND box = disk_question();
    return box && takes_clicks(GetDlgItem(box, DLG_ID_NO), no);
  });
  return no;
}

// The disk question's No ("box x y"), then "live" once the prompts are over
// and the live view is the user's.
inline void report_live_view_reached() {
  const Point no = report_ready_then_question();
  x11probe::report("box %d %d\n", no.x, no.y);
  wait_for("live view", [] { return prompts_over() && caught_up(live_view()); });
  x11probe::report("live\n");
}

// Once shown and painted: the live view's menu ("popup l t r b"), then the
// main menu with the centre of its item ("mainmenu l t r b x y").
inline void report_menus_down_to(int item) {
  Rect r{};
  wait_for("popup", [&] { return popup_rect(r) && caught_up(desktop_window()); });
  x11probe::report("popup %d %d %d %d\n", r.left, r.top, r.right, r.bottom);
  Point centre{};
  wait_for("main menu",
           [&] { return shown(mainmenu_window) && takes_clicks(GetDlgItem(mainmenu_window, item), centre); });
  GetWindowRect(mainmenu_window, &r);
  x11probe::report("mainmenu %d %d %d %d %d %d\n", r.left, r.top, r.right, r.bottom, centre.x, centre.y);
}

}  // namespace nvrsim_watch
