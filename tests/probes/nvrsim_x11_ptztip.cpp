// The PTZ panel's tips in the whole program on the X11 host: the watcher
// says where things are, the test moves the pointer. Lines, after "ready":
//   "box <x> <y>" the disk question's No; "live" the live view is the user's
//   "toolbar <ptz x y>" the toolbar the test's click opened takes clicks
//   "panel l t r b <light x y> <tabs x y> <home x> <focus+ x y>" the PTZ
//   panel takes clicks
//   then, as often as the test hovers and leaves the Light button:
//   "tip l t r b <text>" the tip is up; "tipgone" it is hidden again
//   then, after each SIGUSR1 the test sends once its pointer swept over the
//   panel's buttons (or clicked one) and went off the panel: "swept 0" when
//   no tip stays up once everything that set off was served, "swept 1
//   <text>" when one did
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "core/live/ptz_control.h"
#include "core/live/quick_toolbar.h"
#include "core/pages/page_framework.h"
#include "lumgui/bubble_tip.h"
#include "probes/nvrsim_watch.h"
#include "probes/nvrsim_x11_flows.h"

namespace ptz_tip_watch {
namespace {

using namespace nvrsim_watch;
using x11probe::report;

// How many times the test hovers Light and leaves it.
constexpr int kHovers = 2;
// A tip that is wanted comes up at the tip window's next tick (400 ms).
constexpr auto kTipTicks = std::chrono::milliseconds(1000);
// The panel's Focus + button.
constexpr int kFocusPlusId = 21001;

std::atomic<bool> g_swept{false};
extern "C" void on_swept(int) { g_swept = true; }

HWND tip_window() { return GetTipWindow(); }

void report_toolbar_ptz_button() {
  Point ptz{};
  wait_for("toolbar", [&] {
    const HWND toolbar = get_leftmenu_window(main_output);
    return shown(toolbar) && takes_clicks(GetDlgItem(toolbar, TB_ID_PTZ), ptz);
  });
  report("toolbar %d %d\n", ptz.x, ptz.y);
}

HWND report_panel() {
  Point light{};
  HWND panel = 0;
  wait_for("PTZ panel", [&] {
    panel = ptz_dialog_window;
    return panel != HWND_INVALID && shown(panel) && takes_clicks(GetDlgItem(panel, PTZ_ID_LIGHT), light);
  });
  Rect r{};
  GetWindowRect(panel, &r);
  const Point tabs = centre_of(GetDlgItem(panel, PAGE_PROPSHEET_ID));
  const Point home = centre_of(GetDlgItem(panel, PTZ_ID_HOME));
  const Point focus_plus = centre_of(GetDlgItem(panel, kFocusPlusId));
  report("panel %d %d %d %d %d %d %d %d %d %d %d\n", r.left, r.top, r.right, r.bottom, light.x, light.y, tabs.x, tabs.y,
         home.x, focus_plus.x, focus_plus.y);
  return panel;
}

void report_tip_shown_then_hidden() {
  wait_for("tip", [] { return shown(tip_window()) && caught_up(tip_window()); });
  Rect r{};
  GetWindowRect(tip_window(), &r);
  const std::string text = text_of(GetDlgItem(tip_window(), TIP_TEXT_CONTROL_ID));
  report("tip %d %d %d %d %s\n", r.left, r.top, r.right, r.bottom, text.c_str());
  wait_for("tip hidden", [] { return !shown(tip_window()); });
  report("tipgone\n");
}

// Whether a tip is still up once the sweep's moves, the leaving of the panel
// and the requests they made of the tip have all been served and a tip tick
// has passed. A busy machine may hand the program the leaving move late, so a
// tip may come up for a moment over the last button; one that stays is the
// fault.
void report_sweep(HWND panel) {
  wait_for("a sweep", [] { return g_swept.exchange(false); });
  const auto served = [&] { return caught_up(desktop_window()) && caught_up(panel) && caught_up(tip_window()); };
  wait_for("the sweep served", served);
  std::this_thread::sleep_for(kTipTicks);
  wait_for("the tick served", served);
  if (shown(tip_window()))
    report("swept 1 %s\n", text_of(GetDlgItem(tip_window(), TIP_TEXT_CONTROL_ID)).c_str());
  else
    report("swept 0\n");
}

}  // namespace
}  // namespace ptz_tip_watch

void start_x11_ptz_tip_watcher() {
  using namespace ptz_tip_watch;
  std::signal(SIGUSR1, on_swept);
  std::thread([] {
    report_live_view_reached();
    report_toolbar_ptz_button();
    const HWND panel = report_panel();
    for (int i = 0; i < kHovers; ++i) report_tip_shown_then_hidden();
    for (;;) report_sweep(panel);
  }).detach();
}
