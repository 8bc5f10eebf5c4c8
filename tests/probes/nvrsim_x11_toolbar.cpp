// The quick toolbar run of the whole program on the X11 host: the watcher
// says where things are, the test clicks. Lines, after "ready":
//   "box <x> <y>" the disk question's No; "live" the live view is the user's
//   "toolbar l t r b <selected window> <image button x y>" once the toolbar
//     the test's click opened takes clicks
//   "image <copy x y>" the image settings dialog up
//   "copyto <channels>" the copy dialog up: its channels that cannot be
//     ticked, the one being edited among them
// The instant playback run reports, twice over, the toolbar line with the
// instant playback button's centre, "instant l t r b" once the instant
// window the test's click opened takes clicks, and "closed" once it is gone
// and the output shows live video again. The PTZ run reports, three times,
// the toolbar line with the PTZ button's centre, "ptz l t r b <x y>" with
// the centre of the panel's Hide button once the panel takes clicks, "panel
// <shown>" each time the panel is hidden or shown again, and "closed" once
// it is gone and the output shows live video again. The digital zoom run
// reports, twice over, the toolbar line with the zoom button's centre,
// "zoom 0 0 1024 768" once the live view waits for the area to zoom, and
// "closed" once it shows live video again.
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "core/device/device.h"
#include "core/live/image_settings.h"
#include "core/live/ptz_control.h"
#include "core/live/quick_toolbar.h"
#include "core/pages/channel_grid.h"
#include "core/pages/live_view_state.h"
#include "playback/instant_playback.h"
#include "probes/nvrsim_watch.h"
#include "probes/nvrsim_x11_flows.h"

namespace {

using namespace nvrsim_watch;
using x11probe::report;

// The toolbar line, with the centre of the button of that id.
void report_toolbar(int button) {
  Point centre{};
  HWND toolbar = 0;
  wait_for("toolbar", [&] {
    toolbar = get_leftmenu_window(main_output);
    return shown(toolbar) && takes_clicks(GetDlgItem(toolbar, button), centre);
  });
  Rect r{};
  GetWindowRect(toolbar, &r);
  report("toolbar %d %d %d %d %d %d %d\n", r.left, r.top, r.right, r.bottom, get_preview_tile_value(main_output),
         centre.x, centre.y);
}

// "closed" once gone holds and the output shows live video again.
void report_closed_when(const std::function<bool()>& gone) {
  wait_for("closed", [&] { return gone() && prompts_over() && caught_up(live_view()); });
  report("closed\n");
}

// "closed" once the output's window of that kind is gone.
void report_closed_when(HWND (*window_of)(int)) {
  report_closed_when([&] { return window_of(main_output) == HWND_INVALID; });
}

void report_digital_zoom() {
  wait_for("digital zoom", [] {
    return std::atomic_ref<int32_t>(output_view_mode.main_copy).load() == VIEW_MODE_DIGITAL_ZOOM &&
           caught_up(live_view());
  });
  report("zoom 0 0 1024 768\n");
  report_closed_when([] { return true; });
}

void report_ptz_panel() {
  HWND panel = 0;
  Point hide{};
  wait_for("ptz panel", [&] {
    panel = get_ptz_window(main_output);
    return shown(panel) && takes_clicks(GetDlgItem(panel, PTZ_ID_LOCK), hide);
  });
  Rect r{};
  GetWindowRect(panel, &r);
  report("ptz %d %d %d %d %d %d\n", r.left, r.top, r.right, r.bottom, hide.x, hide.y);
  // Each change of the panel's visibility, until it closes.
  bool was_shown = true;
  wait_for("ptz panel closed", [&] {
    const HWND now = get_ptz_window(main_output);
    if (now == HWND_INVALID) return true;
    if (shown(now) != was_shown && caught_up(now)) {
      was_shown = !was_shown;
      report("panel %d\n", was_shown ? 1 : 0);
    }
    return false;
  });
  report_closed_when(get_ptz_window);
}

void report_instant_playback() {
  HWND window = 0;
  Point exit{};
  wait_for("instant playback", [&] {
    window = get_instant_playback_window(main_output);
    return shown(window) && takes_clicks(GetDlgItem(window, ID_INSTANT_EXIT), exit);
  });
  Rect r{};
  GetWindowRect(window, &r);
  report("instant %d %d %d %d\n", r.left, r.top, r.right, r.bottom);
  report_closed_when(get_instant_playback_window);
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

// Rounds of: the toolbar with the button's centre, then what it opens
// followed until it closes.
void start_rounds_watcher(int rounds, int button, void (*follow)()) {
  std::thread([=] {
    report_live_view_reached();
    for (int round = 0; round < rounds; ++round) {
      report_toolbar(button);
      follow();
    }
  }).detach();
}

}  // namespace

void start_x11_toolbar_watcher() {
  std::thread([] {
    report_live_view_reached();
    report_toolbar(TB_ID_COLORSET);
    report_copy_dialog();
  }).detach();
}

void start_x11_instant_watcher() { start_rounds_watcher(2, TB_ID_PLAYBACK5M, report_instant_playback); }

void start_x11_ptz_watcher() { start_rounds_watcher(3, TB_ID_PTZ, report_ptz_panel); }

void start_x11_zoom_watcher() { start_rounds_watcher(2, TB_ID_ZOOM, report_digital_zoom); }
