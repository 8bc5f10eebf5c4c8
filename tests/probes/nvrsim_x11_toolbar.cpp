// The quick toolbar run of the whole program on the X11 host: the watcher
// says where things are, the test clicks. Lines, after "ready":
//   "box <x> <y>" the disk question's No; "live" the live view is the user's
//   "toolbar l t r b <selected window> <image button x y>" once the toolbar
//     the test's click opened takes clicks
//   "image <copy x y>" the image settings dialog up
//   "copyto <channels>" the copy dialog up: its channels that cannot be
//     ticked, the one being edited among them
#include <string>
#include <thread>

#include "core/channel_grid.h"
#include "core/device.h"
#include "core/image_settings.h"
#include "core/quick_toolbar.h"
#include "probes/nvrsim_watch.h"
#include "probes/nvrsim_x11_flows.h"

namespace {

using namespace nvrsim_watch;
using x11probe::report;

void report_toolbar() {
  Point image{};
  HWND toolbar = 0;
  wait_for("toolbar", [&] {
    toolbar = get_leftmenu_window(main_output);
    return shown(toolbar) && takes_clicks(GetDlgItem(toolbar, TB_ID_COLORSET), image);
  });
  Rect r{};
  GetWindowRect(toolbar, &r);
  report("toolbar %d %d %d %d %d %d %d\n", r.left, r.top, r.right, r.bottom, get_preview_tile_value(main_output),
         image.x, image.y);
}

void report_copy_dialog() {
  Point copy{};
  wait_for("image settings", [&] {
    const HWND dialog = output_window_slots.image_settings;
    return shown(dialog) && takes_clicks(GetDlgItem(dialog, IMAGE_ID_COPY), copy);
  });
  report("image %d %d\n", copy.x, copy.y);
  HWND dialog = 0;
  wait_for("copy dialog", [&] {
    dialog = output_window_slots.copy_image;
    return shown(dialog) && caught_up(dialog);
  });
  std::string greyed;
  for (int channel = 1; channel <= device_caps.analog_channels; ++channel) {
    const HWND box = GetDlgItem(dialog, GRID_ANALOG_ID - 1 + channel);
    if (box && !IsWindowEnabled(box)) greyed += " " + std::to_string(channel);
  }
  report("copyto%s\n", greyed.c_str());
}

}  // namespace

void start_x11_toolbar_watcher() {
  std::thread([] {
    const Point no = report_ready_then_question();
    report("box %d %d\n", no.x, no.y);
    wait_for("live view", [] { return prompts_over() && caught_up(live_view()); });
    report("live\n");
    report_toolbar();
    report_copy_dialog();
  }).detach();
}
