// The playback run of the whole program on the X11 host: the watcher says
// where the page's controls are and how playback stands, the test drives
// with real input. Lines, after "ready", the disk question's "prompt",
// "live", "popup" and "mainmenu" (Playback's centre):
//   "playback <video l t r b>" the page up
//   "places <stop x y> <row x y>... <day x y>" the centres of Stop, of the
//     side bar's first four channel rows and of the calendar's current day
//   "tools <zoom x y> <hide x y> <mode x y>" the centres of the digital
//     zoom, hide-controls and mode buttons
//   "state <play state> <window channels> <selected window> <pause shown>"
//     at first and on every change
//   "view <page shown> <digital zoom> <zoom window> <controls hidden>
//     <enlarged> <play mode>" at first and on every change
//   "menu <shown> [l t r b]" whether a popup menu is up and where, at first
//     and on every change
//   "box <ok x y> <text>" a message box over the page; "nobox" once it went
//   "mainmenu" Escape has left the page
// The clocks stand still at 2026-03-14 10:20:30 UTC, so that the calendar,
// the day played and the time bar look the same on every run.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <thread>

#include "core/device/playback_state.h"
#include "core/device/settings_getters.h"
#include "core/live/live_view_drawing.h"
#include "core/live/mainmenu.h"
#include "core/pages/live_drawing_state.h"
#include "lumgui/monthcalendar.h"
#include "lumgui/sysres.h"
#include "playback/playback_bar.h"
#include "playback/playback_start.h"
#include "playback/playback_view.h"
#include "probes/nvrsim_watch.h"
#include "probes/nvrsim_x11_flows.h"
#include "window/desktop_handlers.h"

namespace {

using namespace std::chrono_literals;
using namespace nvrsim_watch;
using x11probe::report;

constexpr int kPlaybackItem = MAINMENU_FIRST_ID + 0;
constexpr int kTickedRows = 4;

int64_t fixed_clock() { return 1773483630; }

HWND playback_page() {
  const HWND page = get_output_playback_window(main_output);
  return shown(page) ? page : 0;
}

Point screen_point(HWND window, int x, int y) {
  ClientToScreen(window, &x, &y);
  return {x, y};
}

// The centre of a row of the side bar's channel list, scrolled to its top
// and without heading: rows are 1.5 font heights high.
Point row_centre(HWND list, int row) {
  const int height = list_row_height(main_output);
  return screen_point(list, 40, row * height + height / 2);
}

int band_height(const char* picture) {
  const Bitmap* b = GetStockBitmap(picture, -1, -1);
  return b ? static_cast<int>(b->height) : 0;
}

// The centre of the calendar's current day: seven columns across the
// client width under the year and weekday bands, one day band per week.
Point day_centre(HWND calendar) {
  Rect client{};
  GetClientRect(calendar, &client);
  const int width = client.right - client.left, column = width / 7, left = client.left + (width % 7) / 2;
  const int top = client.top + band_height("calendar_bk_year") + band_height("calendar_bk_week");
  const int row_height = band_height("calendar_bk_day");
  const int first = std::max(static_cast<int>(SendMessage(calendar, MSG_MC_GET_FIRST_WEEKDAY, 0, 0)), 0);
  const int cell = static_cast<int>(SendMessage(calendar, MSG_MC_GET_DAY, 0, 0)) + first - 1;
  return screen_point(calendar, left + (cell % 7) * column + column / 2,
                      top + (cell / 7) * row_height + row_height / 2);
}

void report_places(HWND page) {
  const HWND sidebar = get_playback_sidebar_page(main_output);
  const HWND list = GetDlgItem(sidebar, ID_SIDEBAR_LIST), calendar = GetDlgItem(sidebar, ID_SIDEBAR_CALENDAR);
  std::string line = "places";
  auto add = [&](Point p) { line += " " + std::to_string(p.x) + " " + std::to_string(p.y); };
  add(centre_of(GetDlgItem(page, ID_STOP)));
  for (int row = 0; row < kTickedRows; ++row) add(row_centre(list, row));
  add(day_centre(calendar));
  report("%s\n", line.c_str());
  line = "tools";
  for (int id : {ID_DIGITAL_ZOOM, ID_HIDE_CONTROLS, ID_MODE_NORMAL}) add(centre_of(GetDlgItem(page, id)));
  report("%s\n", line.c_str());
}

std::array<int, 4> play_state_now(HWND page) {
  const int o = main_output;
  return {get_play_state(o), get_playback_channel_slots(o, nullptr), get_selected_playback_window(o),
          shown(GetDlgItem(page, ID_PAUSE)) ? 1 : 0};
}

std::array<int, 6> view_now(HWND page) {
  const int o = main_output;
  return {shown(page) ? 1 : 0,         get_digital_zoom(o),         playback_zoom_window[o],
          get_controls_hidden_flag(o), get_enlarged_window_flag(o), get_playback_mode(o)};
}

// The first shown window the page hosts, or one of those hosts.
HWND box_over(HWND host) {
  for (HWND w = GetFirstHosted(host); w && w != HWND_INVALID; w = GetNextHosted(host, w)) {
    if (!IsWindowVisible(w)) continue;
    const HWND inner = box_over(w);
    return inner ? inner : w;
  }
  return 0;
}

// The longest text among the box's controls: its message.
std::string box_text(HWND box) {
  std::string text;
  for (HWND child = GetNextChild(box, 0); child && child != HWND_INVALID; child = GetNextChild(box, child)) {
    const char* caption = GetWindowCaption(child);
    if (caption && std::strlen(caption) > text.size()) text = caption;
  }
  return text;
}

// Reports state changes and boxes until Escape has left the page.
void follow_page(HWND page) {
  std::array<int, 4> last{-1, -1, -1, -1};
  std::array<int, 6> last_view{-1, -1, -1, -1, -1, -1};
  int last_menu = -1;
  HWND last_box = 0;
  while (get_output_playback_window(main_output) == page) {
    if (const auto now = play_state_now(page); now != last) {
      last = now;
      report("state %d %d %d %d\n", now[0], now[1], now[2], now[3]);
    }
    if (const auto now = view_now(page); now != last_view) {
      last_view = now;
      report("view %d %d %d %d %d %d\n", now[0], now[1], now[2], now[3], now[4], now[5]);
    }
    Rect menu{};
    if (const int now = popup_rect(menu) && caught_up(desktop_window()) ? 1 : 0; now != last_menu) {
      last_menu = now;
      if (now)
        report("menu 1 %d %d %d %d\n", menu.left, menu.top, menu.right, menu.bottom);
      else
        report("menu 0\n");
    }
    const HWND box = box_over(page);
    // A box is told once a click on its OK would reach it.
    Point ok{};
    if (box != last_box && (!box || takes_clicks(GetDlgItem(box, DLG_ID_OK), ok))) {
      if (box)
        report("box %d %d %s\n", ok.x, ok.y, box_text(box).c_str());
      else
        report("nobox\n");
      last_box = box;
    }
    std::this_thread::sleep_for(10ms);
  }
}

// Leaves the language dialog and the wizard by messages; the disk question
// and what follows are the test's.
void watch_playback() {
  report_ready_then_question();
  report_prompt(disk_question());
  wait_for("prompts", prompts_over);
  report("live\n");
  report_menus_down_to(kPlaybackItem);
  wait_for("playback page", [] {
    const HWND page = playback_page(), sidebar = get_playback_sidebar_page(main_output);
    return page && caught_up(page) && shown(sidebar) && caught_up(sidebar);
  });
  const HWND page = playback_page();
  Rect video{};
  get_playback_video_rect(main_output, &video);
  report("playback %d %d %d %d\n", video.left, video.top, video.right, video.bottom);
  report_places(page);
  follow_page(page);
  wait_for("back in the main menu", [] { return playback_page() == 0 && shown(mainmenu_window); });
  report("mainmenu\n");
}

}  // namespace

void start_x11_playback_watcher() {
  set_calendar_clock(fixed_clock);
  set_playback_clock(fixed_clock);
  SetDesktopCalendarClock(fixed_clock);
  std::thread(watch_playback).detach();
}
