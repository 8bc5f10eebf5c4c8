// The simulator on the X11 host with the real steps, beside a watcher that
// only reports, for a test that drags the quick toolbar with real input:
//   "ready <X window> 0 0 w h"
//   "box <x> <y>"   the disk question's No button
//   "live"          the prompts over, the live view the user's
//   "toolbar <left> <top> <right> <bottom> <x> <y>"  the quick toolbar once
//                   it shows, with the centre of its drag handle
//   "at <left> <top>"  each time the toolbar stands somewhere else
// A watcher that waits too long ends the program with status 4.
#include <thread>

#include "core/live/quick_toolbar.h"
#include "probes/nvrsim_watch.h"

int nvrsim_main();

namespace {

using namespace std::chrono_literals;
using namespace nvrsim_watch;
using x11probe::report;

HWND quick_toolbar() { return output_window_slots.quick_toolbar.main_copy; }

void report_toolbar() {
  HWND toolbar = 0;
  wait_for("quick toolbar", [&] {
    toolbar = quick_toolbar();
    return shown(toolbar) && caught_up(toolbar);
  });
  Rect r{};
  GetWindowRect(toolbar, &r);
  int x = leftmenu_handle_width() / 2, y = leftmenu_strip_height() / 2;
  ClientToScreen(toolbar, &x, &y);
  report("toolbar %d %d %d %d %d %d\n", r.left, r.top, r.right, r.bottom, x, y);
  Point at{r.left, r.top};
  for (;;) {
    std::this_thread::sleep_for(5ms);
    if (!IsWindow(toolbar)) return;
    GetWindowRect(toolbar, &r);
    if (r.left == at.x && r.top == at.y) continue;
    at = Point{r.left, r.top};
    report("at %d %d\n", at.x, at.y);
  }
}

void watch() {
  const Point no = report_ready_then_question();
  report("box %d %d\n", no.x, no.y);
  wait_for("prompts", prompts_over);
  report("live\n");
  report_toolbar();
}

}  // namespace

int main() {
  startup_steps = startup_fakes::recording_real_steps();
  std::thread(watch).detach();
  return nvrsim_main();
}
