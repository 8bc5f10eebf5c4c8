// The program entry built for tests: main's own code, started with the real
// steps or with recording fakes, beside a watcher thread that plays the
// person in front of it; it leaves the start-up's language dialog and wizard
// as they show. The argument picks the run:
//   headless  no local output (fakes)
//   started   one output (fakes); the watcher answers No to the disk question
//             and closes the live view
//   real      the real steps, as "started"; after the program's own output
//             the steps that ran
//   live      off-screen, real steps: the watcher clicks No, checks the frame,
//             right-clicks at (512, 384), saves the popup to the PNG named by
//             the second argument, and closes the live view. Lines:
//             "frame video" (or "frame differs <n> <x> <y>"), "popup l t r b"
//   x11live   on the X11 host, real steps: the watcher only reports, the test
//             drives with real input. Lines: "ready <X window> 0 0 w h",
//             "box <x> <y>" (the No button's centre), "live", "popup l t r b",
//             "mainmenu l t r b <x> <y>" (Maintenance's centre), "maintenance
//             <exit x> <exit y> <first item enabled> <page l t r b> <content
//             l t r b>", "back" (in the main menu again), the maintenance line
//             again, "closed" (both menus gone)
//   x11wizard on the X11 host, real steps, over a private copy of the
//             configuration in the folder the second argument names: the start-up wizard and the menus down to the
//             user list (nvrsim_x11_flows.cpp)
//   x11playback on the X11 host, real steps: the playback page from the
//             main menu, four channels played, back (nvrsim_x11_playback.cpp)
//   x11toolbar on the X11 host, real steps: the quick toolbar of the live
//             window the test clicks, its image settings' copy dialog
//             (nvrsim_x11_toolbar.cpp)
//   x11instant, x11ptz, x11zoom on the X11 host, real steps: the instant
//             playback, the PTZ panel or the digital zoom of the live window
//             the test clicks, more than once (nvrsim_x11_toolbar.cpp)
//   x11protocols on the X11 host, real steps: the custom protocol dialog
//             of the IP camera add dialog (nvrsim_x11_protocols.cpp)
//   x11ipckeys on the X11 host, real steps: the port field of the IP
//             camera add dialog and its soft keyboard (nvrsim_x11_ipckeys.cpp)
//   x11ptztip on the X11 host, real steps: the PTZ panel from the quick
//             toolbar, its Light button's tip (nvrsim_x11_ptztip.cpp)
//   x11camlive on the X11 host, real steps: the camera menu's OSD page, its
//             live box and camera list (nvrsim_x11_camlive.cpp)
//   x11languages on the X11 host, real steps, over a private copy of the
//             configuration in the folder the second argument names, where
//             the names drawn alone go too: the language lists
//             (nvrsim_x11_languages.cpp)
//   x11soak   on the X11 host, real steps, over a private copy of the
//             configuration in the folder the second argument names: the
//             windows counted around the test's random input
//             (nvrsim_x11_soak.cpp)
//   x11menukeys, x11typing on the X11 host, real steps: the main menu by its
//             key, then a check list or the soft keyboard (nvrsim_x11_reckeys.cpp)
//   x11power, x11periods on the X11 host, real steps: the power key and its
//             question twice; typed digits in a record schedule's time period
//   x11focus  on the X11 host, real steps, over a private copy of the
//             configuration as x11wizard: the focus and the controls whose
//             ids follow, as the test's keys move them (nvrsim_x11_focus.cpp)
//   focuswalk off-screen, real steps, over a private copy of the
//             configuration as x11wizard: every page of every menu and its
//             tabs walked with Tab, each stop checked (nvrsim_focus_walk.cpp)
//   x11keys   on the X11 host, real steps, over a private copy of the
//             configuration as x11wizard: the prompts and a menu page's list
//             driven by keys (nvrsim_x11_keys.cpp)
// Built as nvrsim_x11_probe, the run without an argument is x11live. A
// watcher that waits too long ends the program with status 4.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/device/outputs.h"
#include "core/live/live_view.h"
#include "core/live/mainmenu.h"
#include "core/live/submenus.h"
#include "core/pages/menu_page_slots.h"
#include "host/offscreen.h"
#include "host/png_file.h"
#include "lumgui.h"
#include "probes/nvrsim_watch.h"
#include "probes/nvrsim_x11_flows.h"
#include "probes/nvrsim_x11_keys.h"
#include "probes/nvrsim_x11_reckeys.h"
#include "probes/x11_probe.h"
#include "support/png_read.h"
#include "support/screen_area.h"
#include "support/startup_fakes.h"
#include "support/startup_prompts.h"
#include "window/desktop.h"
#include "window/menu_records.h"
#include "window/window_access.h"

int nvrsim_main();

namespace {

using namespace std::chrono_literals;
using x11probe::report;
using namespace nvrsim_watch;

constexpr int kVideoCursor = 32;  // the drawn cursor's box at the pointer
constexpr int kMaintenanceItem = MAINMENU_FIRST_ID + 7;

// Leaves the language dialog and the wizard as they show, until the disk
// question is up.
void wait_for_question() {
  startup_prompts::Leaver leaver;
  wait_for("question", [&] { return leaver.step(live_view()); });
}

// The centre of the disk question's No button once a click there would reach
// it: the button shown and the desktop finding the question at that point.
Point question_no_button() {
  Point no{};
  wait_for("question ready", [&] {
    const HWND box = disk_question();
    return box && takes_clicks(GetDlgItem(box, DLG_ID_NO), no);
  });
  return no;
}

// Without the real controls the question may not show; the prompts end anyway.
void answer_no_and_close() {
  // Under way, the prompts hold the live view (disabled, or in the prompts'
  // mode) until they end.
  wait_for("prompts under way", [] { return live_view() != 0 && !prompts_over(); });
  startup_prompts::Leaver leaver;
  wait_for("question", [&] { return leaver.step(live_view()) || prompts_over(); });
  if (HWND box = disk_question()) PostMessage(box, MSG_ITEM_COMMAND, DLG_ID_NO, 0);
  wait_for("prompts", prompts_over);
  PostMessage(live_view(), MSG_CLOSE_REQUEST, 0, 0);
}

void click(host::OffscreenBackend* host, Point at, int button) {
  host->inject_pointer(at.x, at.y);
  std::this_thread::sleep_for(50ms);
  host->inject_button(button, true);
  std::this_thread::sleep_for(50ms);
  host->inject_button(button, false);
}

// The frame against the picture painted where the video would be, outside
// the cursor's box.
void check_frame(Point pointer) {
  const auto video = testsupport::read_png("../guiRes/tarsaRes/layout/startmenu/video.png");
  const testsupport::RgbPicture frame = testsupport::screen_area(Rect{0, 0, 1024, 768});
  if (!video || video->width != frame.width || video->height != frame.height) return report("frame unreadable\n");
  int differ = 0, fx = -1, fy = -1;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      if (x >= pointer.x && x < pointer.x + kVideoCursor && y >= pointer.y && y < pointer.y + kVideoCursor) continue;
      if (std::equal(frame.at(x, y), frame.at(x, y) + 3, video->at(x, y))) continue;
      if (differ++ == 0) fx = x, fy = y;
    }
  if (differ == 0) return report("frame video\n");
  report("frame differs %d %d %d\n", differ, fx, fy);
}

void drive_off_screen(const std::string& popup_file) {
  wait_for("host", [] { return host::OffscreenBackend::active() != nullptr; });
  host::OffscreenBackend* host = host::OffscreenBackend::active();
  wait_for_question();
  const Point no = question_no_button();
  click(host, no, host::kButtonLeft);
  wait_for("prompts", prompts_over);
  wait_for("live view painted", [] { return caught_up(live_view()) && caught_up(desktop_window()); });
  check_frame(no);

  click(host, Point{512, 384}, host::kButtonRight);
  Rect r{};
  wait_for("popup", [&] { return popup_rect(r); });
  host->inject_pointer(4, 4);  // off the menu: no row lit
  wait_for("pointer off the menu", [] {
    Point at{};
    GetCursorPos(&at);
    return at.x == 4 && at.y == 4 && caught_up(desktop_window());
  });
  report("popup %d %d %d %d\n", r.left, r.top, r.right, r.bottom);
  std::string error;
  const testsupport::RgbPicture shot = testsupport::screen_area(r);
  if (!popup_file.empty() && !host::write_png(popup_file, shot.width, shot.height, shot.rgb, error))
    report("popup unsaved %s\n", error.c_str());
  host->inject_key(KEY_CODE_ESCAPE, true);
  host->inject_key(KEY_CODE_ESCAPE, false);
  wait_for("popup closed", [] { return GetMenuPopup() == 0; });
  PostMessage(live_view(), MSG_CLOSE_REQUEST, 0, 0);
}

// The maintenance menu once its first page stands: its exit's centre,
// whether its first item is enabled, the page's and the content's rectangles.
void report_maintenance() {
  Point exit{};
  wait_for("maintenance menu", [&] {
    return shown(maintenancemenu_window) && shown(maintenancemenu_page) && caught_up(maintenancemenu_page) &&
           takes_clicks(GetDlgItem(maintenancemenu_window, MAINTENANCEMENU_EXIT_ID), exit);
  });
  Rect page{}, content{};
  GetWindowRect(maintenancemenu_page, &page);
  maintenancemenu_content_rect(maintenancemenu_window, &content);
  report("maintenance %d %d %d %d %d %d %d %d %d %d %d\n", exit.x, exit.y,
         IsWindowEnabled(GetDlgItem(maintenancemenu_window, MAINTENANCEMENU_FIRST_ID)), page.left, page.top, page.right,
         page.bottom, content.left, content.top, content.right, content.bottom);
}

// Follows the flow the test drives: the right-click menu, the main menu, its
// maintenance menu, back, the maintenance menu again and its exit.
void report_for_x11() {
  wait_for("live view", [] { return live_view() != 0 && x11probe::host_window() != 0; });
  report("ready %lu 0 0 1024 768\n", x11probe::host_window());
  wait_for_question();
  const Point no = question_no_button();
  report("box %d %d\n", no.x, no.y);
  wait_for("prompts", prompts_over);
  report("live\n");
  report_menus_down_to(kMaintenanceItem);
  report_maintenance();
  wait_for("back", [] { return maintenancemenu_window == HWND_INVALID && shown(mainmenu_window); });
  report("back\n");
  report_maintenance();
  wait_for("all closed", [] { return maintenancemenu_window == HWND_INVALID && mainmenu_window == HWND_INVALID; });
  report("closed\n");
}

}  // namespace

#ifndef NVRSIM_PROBE_MODE
#define NVRSIM_PROBE_MODE ""
#endif

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : NVRSIM_PROBE_MODE;
  std::string file = argc > 2 ? argv[2] : "";
  if (mode == "real") {
    startup_steps = startup_fakes::recording_real_steps();
    std::thread(answer_no_and_close).detach();
    int status = nvrsim_main();
    std::printf("steps:");
    for (const std::string& step : startup_fakes::calls()) std::printf(" %s", step.c_str());
    std::printf("\n");
    return status;
  }
  if (mode == "x11wizard") {
    if (file.empty()) return 2;
    make_private_resource_tree(file);
    startup_steps = startup_fakes::recording_real_steps();
    start_x11_wizard_watcher();
    return nvrsim_main();
  }
  if (mode == "x11focus") {
    if (file.empty()) return 2;
    make_private_resource_tree(file);
    startup_steps = startup_fakes::recording_real_steps();
    std::vector<int> watched;
    for (int i = 3; i < argc; ++i) watched.push_back(static_cast<int>(std::strtol(argv[i], nullptr, 0)));
    start_x11_focus_watcher(std::move(watched));
    return nvrsim_main();
  }
  if (mode == "focuswalk") {
    if (file.empty()) return 2;
    make_private_resource_tree(file);
    startup_steps = startup_fakes::recording_real_steps();
    start_focus_walk(argc > 3 ? std::atoi(argv[3]) : 0, argc > 4 ? argv[4] : "");
    return nvrsim_main();
  }
  if (mode == "x11keys") {
    if (file.empty()) return 2;
    make_private_resource_tree(file);
    startup_steps = startup_fakes::recording_real_steps();
    start_x11_keys_watcher();
    return nvrsim_main();
  }
  if (mode == "x11playback" || mode == "x11toolbar" || mode == "x11instant" || mode == "x11ptz" || mode == "x11zoom" ||
      mode == "x11protocols" || mode == "x11ptztip" || mode == "x11camlive" || mode == "x11ipckeys") {
    startup_steps = startup_fakes::recording_real_steps();
    if (mode == "x11playback")
      start_x11_playback_watcher();
    else if (mode == "x11toolbar")
      start_x11_toolbar_watcher();
    else if (mode == "x11instant")
      start_x11_instant_watcher();
    else if (mode == "x11ptz")
      start_x11_ptz_watcher();
    else if (mode == "x11zoom")
      start_x11_zoom_watcher();
    else if (mode == "x11ptztip")
      start_x11_ptz_tip_watcher();
    else if (mode == "x11camlive")
      start_x11_camlive_watcher();
    else if (mode == "x11ipckeys")
      start_x11_ipc_keys_watcher();
    else
      start_x11_protocols_watcher();
    return nvrsim_main();
  }
  if (mode == "x11languages") {
    if (file.empty()) return 2;
    make_private_resource_tree(file);
    startup_steps = startup_fakes::recording_real_steps();
    start_x11_languages_watcher(file);
    return nvrsim_main();
  }
  if (mode == "x11soak") {
    if (file.empty()) return 2;
    make_private_resource_tree(file);
    startup_steps = startup_fakes::recording_real_steps();
    start_x11_soak_watcher();
    return nvrsim_main();
  }
  if (mode == "x11menukeys" || mode == "x11typing" || mode == "x11shot" || mode == "x11power" || mode == "x11periods") {
    startup_steps = startup_fakes::recording_real_steps();
    if (mode == "x11menukeys")
      start_x11_menu_keys_watcher();
    else if (mode == "x11typing")
      start_x11_typing_watcher();
    else if (mode == "x11power")
      start_x11_power_watcher();
    else if (mode == "x11periods")
      start_x11_periods_watcher();
    else
      start_x11_shot_watcher();
    return nvrsim_main();
  }
  if (mode == "live" || mode == "x11live") {
    startup_steps = startup_fakes::recording_real_steps();
    if (mode == "live")
      std::thread(drive_off_screen, file).detach();
    else
      std::thread(report_for_x11).detach();
    return nvrsim_main();
  }
  startup_steps = startup_fakes::recording_steps("", true);
  if (mode == "headless") {
    // Runs inside InitGUI, after main has filled the capabilities.
    startup_steps.InitLanguageSupport = [] { GetAppServices().device_caps->local_outputs = 0; };
  } else if (mode == "started") {
    std::thread(answer_no_and_close).detach();
  } else {
    return 2;
  }
  return nvrsim_main();
}
