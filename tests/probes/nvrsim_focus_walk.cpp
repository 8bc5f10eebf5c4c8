// The focus walk, off screen, by injected keys: the watcher leaves the
// prompts and walks one part of the screens. On every screen it presses Tab
// from stop to stop until the focus comes round, then Shift+Tab back round.
// Each stop must be a shown, enabled control other than a label, and must
// look different focused than after the focus has left it (its focus mark);
// moving the focus must not light a greyed Apply. Then, to a limited depth,
// each push button that does not end or apply its screen is pressed by
// Enter, and each list's first row gets the keys that edit it, give it
// rights and delete it; a screen that opens is walked the same way and left
// by Escape. The parts:
//   pages<k>/<n> the menu pages whose place, counted from 0, leaves k when
//              divided by n, and each of their tabs, opened by the pointer
//   page:<entry>-<item> that page alone
//   live       what a live window's quick toolbar opens by its buttons
//   playback   the playback page: full screen, left by the hide-controls key
//              and by Escape, and control-key mode, walked and left by Escape
// Lines:
//   "language <code>" once the prompts are left
//   "page <where> stops <count>" for each page's tab walked, "screen <where>
//     stops <count>" for each tab of an opened screen; <where> is
//     "<entry>-<item> tab<n>", then " d<button id>" or " l<list id>k<key>"
//     and " tab<n>" for each screen opened on the way
//   "open <where> '<button caption>'" as a screen opens
//   "nofocus <where> <step> <what>" for a stop that fails, <what> being
//     "none" (not for an opened screen without any control, such as a
//     drawing mode over the live picture, which Escape must still leave), "hidden <id> <class>", "disabled <id> <class>", "label <id>",
//     "nomark <id> <class>" or "left the screen"
//   "lit <where> leaving <id> <class>" when moving the focus lit Apply
//   "stuck <where> ..." when Tab or Shift+Tab does not go round the stops
//   "deadend <where>" for a screen Escape does not leave
//   "gone <where> '<caption>'" when a button ended its screen (no fault)
//   "lost <where>" when the walk could not get back to a screen
//   "unreached <where>" for a screen that did not come up
//   "walked <pages>" (or "walked live", "walked playback") at the end, then
//     the program closes.
// A language code given first is chosen in the language dialog.
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/device/device.h"
#include "core/device/playback_state.h"
#include "core/live/mainmenu.h"
#include "core/live/quick_toolbar.h"
#include "core/pages/page_framework.h"
#include "host/offscreen.h"
#include "lumgui/language.h"
#include "lumgui/propsheet.h"
#include "probes/nvrsim_watch.h"
#include "probes/nvrsim_x11_flows.h"
#include "support/screen_area.h"

namespace {

using namespace std::chrono_literals;
using namespace nvrsim_watch;
using x11probe::report;

constexpr int kKeyTab = 15, kKeyEscape = 1;
constexpr int kMainMenuKey = 211, kNextTabKey = 156;
constexpr int kControlKeyModeKey = 150, kHideControlsKey = 127;
constexpr LPARAM kPlaybackItem = MAINMENU_FIRST_ID + 0;
constexpr int kMaxStops = 80, kMaxDepth = 3;
constexpr int kLanguageList = 0x4000, kLanguageNext = 0x1010;
// Buttons that end their screen or apply it: besides the common ones, the
// event search's Close, the PTZ page's Back and the network detection's
// Close buttons.
constexpr int kClosingIds[] = {PAGE_ID_OK, PAGE_ID_CANCEL, PAGE_ID_APPLY, PAGE_ID_CLOSE, DLG_ID_OK, DLG_ID_YES,
                               DLG_ID_NO,  18216,          27,            63,            20998,
                               21017,      21106};
// The keys that edit, delete or give rights to a list's highlighted row.
constexpr int kRowKeys[] = {147, 155, 153};

struct Item {
  const char* name;
  Point at;
};
struct Entry {
  const char* name;
  Point at;
  std::vector<Item> items;
};

// Where the main menu's entries and their side menus' items stand on the
// 1024 x 768 screen.
std::vector<Entry> entries() {
  auto column = [](int x, int y, int step, std::vector<const char*> names) {
    std::vector<Item> items;
    for (const char* name : names) items.push_back({name, {x, y}}), y += step;
    return items;
  };
  return {
      {"export", {391, 315}, column(128, 88, 44, {"video", "event", "picture"})},
      {"manual", {511, 315}, column(128, 88, 44, {"record", "snapshot", "alarm", "diagnosis"})},
      {"disk", {631, 315}, column(128, 88, 44, {"info", "advanced"})},
      {"record", {751, 315}, column(110, 96, 52, {"schedule", "encoding", "advanced", "holiday"})},
      {"camera",
       {271, 430},
       column(122, 84, 50, {"cameras", "osd", "image", "ptz", "motion", "privacy", "tampering", "videoloss", "vca"})},
      {"system",
       {391, 430},
       column(100, 68, 50, {"display", "network", "alarm", "rs232", "liveview", "exception", "user", "hotspare"})},
      {"maintenance",
       {511, 430},
       column(128, 88, 44, {"sysinfo", "log", "config", "upgrade", "default", "netdetect", "hdd"})},
  };
}

HWND playback_page() {
  const HWND page = get_output_playback_window(main_output);
  return shown(page) ? page : 0;
}

host::OffscreenBackend* host_backend() { return host::OffscreenBackend::active(); }

void key(int code) {
  host_backend()->inject_key(code, true);
  std::this_thread::sleep_for(20ms);
  host_backend()->inject_key(code, false);
}

void click(Point at) {
  host_backend()->inject_pointer(at.x, at.y);
  std::this_thread::sleep_for(60ms);
  host_backend()->inject_button(host::kButtonLeft, true);
  std::this_thread::sleep_for(60ms);
  host_backend()->inject_button(host::kButtonLeft, false);
  std::this_thread::sleep_for(60ms);
  host_backend()->inject_pointer(1020, 760);  // off every control
}

void right_click(Point at) {
  host_backend()->inject_pointer(at.x, at.y);
  std::this_thread::sleep_for(60ms);
  host_backend()->inject_button(host::kButtonRight, true);
  std::this_thread::sleep_for(60ms);
  host_backend()->inject_button(host::kButtonRight, false);
  std::this_thread::sleep_for(60ms);
}

bool class_is(HWND w, const char* name) {
  const char* cls = GetClassName(w);
  return cls && strcasecmp(cls, name) == 0;
}

// The active window once it has stood still, caught up, for a while; a
// window whose timers keep its queue busy counts as caught up after a while.
HWND settled_active(std::chrono::milliseconds limit = 3000ms, int reads = 10) {
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + limit;
  HWND last = 0;
  int still = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
    const HWND active = GetActiveWindow();
    const bool busy_long = std::chrono::steady_clock::now() - start > 400ms;
    if (!active || active == HWND_INVALID || (!caught_up(active) && !busy_long)) {
      still = 0;
      continue;
    }
    still = active == last ? still + 1 : 0;
    last = active;
    if (still >= reads) return active;
  }
  return last;
}

// The control that holds the focus as a stop: the innermost focused window,
// or the box or address edit it is a part of.
HWND focused_stop(HWND active) {
  HWND w = active, inner = 0;
  for (int depth = 0; depth < 16; ++depth) {
    const HWND f = GetFocusChild(w);
    if (!f || f == HWND_INVALID) break;
    inner = w = f;
  }
  while (inner) {
    const HWND parent = GetParent(inner);
    if (!parent || parent == HWND_INVALID || IsMainWindow(parent)) break;
    if (!class_is(parent, "combobox") && !class_is(parent, "ipedit")) break;
    inner = parent;
  }
  return inner;
}

// A control's look takes in a ring of kMarkRing pixels round it: some
// windows mark a focused control that draws no focus of its own with an
// outline drawn round it.
constexpr int kMarkRing = 2;

testsupport::RgbPicture look_of(HWND control) {
  Rect r{};
  GetWindowRect(control, &r);
  const HWND parent = GetParent(control);
  ClientToScreen(parent, &r.left, &r.top);
  ClientToScreen(parent, &r.right, &r.bottom);
  r = Rect{r.left - kMarkRing, r.top - kMarkRing, r.right + kMarkRing, r.bottom + kMarkRing};
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, 1024);
  r.bottom = std::min(r.bottom, 768);
  if (r.right <= r.left || r.bottom <= r.top) return {};
  return testsupport::screen_area(r);
}

const char* class_of(HWND w) {
  const char* cls = GetClassName(w);
  return cls ? cls : "?";
}

// The shown Apply button under window, 0 when there is none.
HWND shown_apply(HWND window) {
  for (HWND child = GetNextChild(window, 0); child && child != HWND_INVALID; child = GetNextChild(window, child)) {
    if (!IsWindowVisible(child)) continue;
    if (GetDlgCtrlID(child) == PAGE_ID_APPLY && class_is(child, "button")) return child;
    if (const HWND inner = shown_apply(child)) return inner;
  }
  return 0;
}


// Presses Tab (with Shift when back) and waits a while for the focus to move
// off the stop it was on, as the input may lag behind; true while the
// screen stays active.
bool tab_from(HWND screen, HWND before, bool back = false) {
  if (back) host_backend()->inject_key(KEY_CODE_LEFT_SHIFT, true);
  key(kKeyTab);
  if (back) host_backend()->inject_key(KEY_CODE_LEFT_SHIFT, false);
  const auto deadline = std::chrono::steady_clock::now() + 800ms;
  while (std::chrono::steady_clock::now() < deadline && IsWindow(screen) && focused_stop(screen) == before)
    std::this_thread::sleep_for(10ms);
  return settled_active(1500ms, 3) == screen;
}

// Tab brings the focus to the stop within presses.
bool comes_to(HWND screen, HWND stop, int presses) {
  for (int step = 0; step < presses && focused_stop(screen) != stop; ++step)
    if (!tab_from(screen, focused_stop(screen))) return false;
  return focused_stop(screen) == stop;
}

// The shown, enabled controls under window that could take the focus; a
// box or address edit counts once.
int focusable_controls(HWND window) {
  int count = 0;
  for (HWND child = GetNextChild(window, 0); child && child != HWND_INVALID; child = GetNextChild(window, child)) {
    if (!IsWindowVisible(child) || class_is(child, "static") || class_is(child, "progressbar")) continue;
    const HWND inner = GetNextChild(child, 0);
    if (class_is(child, "combobox") || class_is(child, "ipedit") || !inner || inner == HWND_INVALID)
      count += IsWindowEnabled(child) ? 1 : 0;
    else
      count += focusable_controls(child);
  }
  return count;
}

// Presses Tab from stop to stop on the screen until a stop comes round
// again; returns the stops in their order. A screen opened over another
// (bare_allowed) may be a bare picture without any control.
std::vector<HWND> walk_stops(HWND screen, const std::string& where, bool bare_allowed) {
  const HWND apply = shown_apply(screen);
  bool greyed = apply && !IsWindowEnabled(apply);
  std::vector<HWND> seen;
  HWND last = 0;
  testsupport::RgbPicture last_look;
  for (int step = 0; step < kMaxStops; ++step) {
    const HWND from = last ? last : focused_stop(screen);
    if (!tab_from(screen, from)) {
      report("nofocus %s %d left the screen\n", where.c_str(), step);
      return seen;
    }
    const HWND stop = focused_stop(screen);
    if (greyed && IsWindow(apply) && IsWindowEnabled(apply)) {
      report("lit %s leaving %d %s\n", where.c_str(), int(GetDlgCtrlID(from)), from ? class_of(from) : "none");
      greyed = false;
    }
    if (last && stop != last && !last_look.rgb.empty() && IsWindowVisible(last) && look_of(last).rgb == last_look.rgb)
      report("nofocus %s %d nomark %d %s\n", where.c_str(), step, int(GetDlgCtrlID(last)), class_of(last));
    if (!stop) {
      // A bare picture (a drawing mode) has nothing to focus; leaving it by
      // Escape is checked where it was opened.
      if (!seen.empty() || focusable_controls(screen) > 0 || !bare_allowed)
        report("nofocus %s %d none\n", where.c_str(), step);
      return seen;
    }
    const int id = int(GetDlgCtrlID(stop));
    if (!IsWindowVisible(stop)) report("nofocus %s %d hidden %d %s\n", where.c_str(), step, id, class_of(stop));
    if (!IsWindowEnabled(stop)) report("nofocus %s %d disabled %d %s\n", where.c_str(), step, id, class_of(stop));
    if (class_is(stop, "static")) report("nofocus %s %d label %d\n", where.c_str(), step, id);
    if (std::find(seen.begin(), seen.end(), stop) != seen.end()) {
      if (stop != seen.front() && !comes_to(screen, seen.front(), int(seen.size()) + 1))
        report("stuck %s %d tab round to %d %s, not to %d %s\n", where.c_str(), step, id, class_of(stop),
               int(GetDlgCtrlID(seen.front())), class_of(seen.front()));
      return seen;
    }
    seen.push_back(stop);
    last = stop;
    last_look = look_of(stop);
  }
  report("stuck %s tab never comes round\n", where.c_str());
  return seen;
}

// From the first stop, Shift+Tab goes through the stops backwards.
void walk_back(HWND screen, const std::string& where, const std::vector<HWND>& stops) {
  if (stops.size() < 2 || focused_stop(screen) != stops.front()) return;
  for (size_t step = 1; step <= stops.size(); ++step) {
    if (!tab_from(screen, focused_stop(screen), true)) return report("stuck %s shift-tab left the screen\n", where.c_str());
    const HWND expected = stops[(stops.size() - step) % stops.size()];
    const HWND stop = focused_stop(screen);
    if (stop != expected) {
      return report("stuck %s shift-tab %zu at %d %s, not %d %s\n", where.c_str(), step, int(GetDlgCtrlID(stop)),
                    stop ? class_of(stop) : "none", int(GetDlgCtrlID(expected)), class_of(expected));
    }
  }
}

// A push button that may open a screen of its own: not one that ends the
// screen or applies it.
bool may_open(HWND stop) {
  if (!class_is(stop, "button") || !IsWindowEnabled(stop)) return false;
  const DWORD kind = GetWindowStyle(stop) & 0xF;
  if (kind != BUTTON_STYLE_PUSH && kind != BUTTON_STYLE_DEFAULT_PUSH && kind != BUTTON_STYLE_PICTURE_PUSH &&
      kind != BUTTON_STYLE_PUSH_HILITE && kind != BUTTON_STYLE_SKINNED)
    return false;
  const int id = int(GetDlgCtrlID(stop));
  return std::find(std::begin(kClosingIds), std::end(kClosingIds), id) == std::end(kClosingIds);
}

void walk_screen(HWND screen, const std::string& name, int depth);

// Escape leaves the screen opened over back; a screen it cannot leave is a
// dead end, closed by its own command so that the walk goes on.
void leave(HWND opened, HWND back, const std::string& where) {
  // A button of the opened screen may have closed it already.
  if (!IsWindow(opened) && settled_active() == back) return;
  for (int tries = 0; tries < 3; ++tries) {
    key(kKeyEscape);
    const HWND now = settled_active();
    if (now == back || !IsWindow(opened) || !IsWindowVisible(opened)) return;
  }
  report("deadend %s\n", where.c_str());
  for (int tries = 0; tries < 3 && IsWindow(opened) && settled_active() != back; ++tries) {
    PostMessage(opened, MSG_ITEM_COMMAND, DLG_ID_CANCEL, 0);
    if (settled_active() == opened) PostMessage(opened, MSG_CLOSE_REQUEST, 0, 0);
  }
}

// Presses the key on the focused stop; what it opens is walked and left by
// Escape, which must not light the screen's greyed Apply. False when the
// walk of the screen cannot go on.
bool open_by_key(HWND screen, const std::string& name, const std::string& caption, int code, int depth) {
  key(code);
  const HWND opened = settled_active();
  if (!IsWindow(screen)) {
    report("gone %s '%s'\n", name.c_str(), caption.c_str());
    return false;
  }
  if (opened == screen || !opened) return true;
  report("open %s '%s'\n", name.c_str(), caption.c_str());
  walk_screen(opened, name, depth + 1);
  leave(opened, screen, name);
  if (settled_active() != screen) {
    report("lost %s\n", name.c_str());
    return false;
  }
  return true;
}

// Opens what each push button among the stops opens by Enter, and what the
// row keys open on a list's first row.
void walk_opened(HWND screen, const std::string& where, const std::vector<HWND>& stops, int depth) {
  for (const HWND stop : stops) {
    if (!IsWindow(stop) || !IsWindowVisible(stop)) continue;
    const bool list = class_is(stop, "listview");
    if (!list && !may_open(stop)) continue;
    if (!comes_to(screen, stop, int(stops.size()) + 1)) continue;
    const int id = int(GetDlgCtrlID(stop));
    if (!list) {
      const std::string name = where + " d" + std::to_string(id);
      if (!open_by_key(screen, name, text_of(stop), KEY_CODE_ENTER, depth)) return;
      continue;
    }
    key(KEY_CODE_DOWN);
    for (const int row_key : kRowKeys) {
      if (focused_stop(screen) != stop && !comes_to(screen, stop, int(stops.size()) + 1)) break;
      const std::string name = where + " l" + std::to_string(id) + "k" + std::to_string(row_key);
      if (!open_by_key(screen, name, "", row_key, depth)) return;
    }
  }
}

// Walks the tab's stops both ways and what its buttons open; the walk
// itself must not light a greyed Apply.
int walk_tab(HWND screen, const std::string& where, int depth) {
  const std::vector<HWND> stops = walk_stops(screen, where, depth > 0);
  // A screen of several controls whose focus Tab does not move.
  if (depth > 0 && stops.size() == 1 && focusable_controls(screen) > 1)
    report("stuck %s one stop among %d controls\n", where.c_str(), focusable_controls(screen));
  walk_back(screen, where, stops);
  if (depth < kMaxDepth) walk_opened(screen, where, stops, depth);
  return int(stops.size());
}

HWND propsheet_of(HWND window) {
  for (HWND child = GetNextChild(window, 0); child && child != HWND_INVALID; child = GetNextChild(window, child)) {
    if (class_is(child, "propsheet")) return child;
    if (const HWND inner = propsheet_of(child)) return inner;
  }
  return 0;
}

void walk_screen(HWND screen, const std::string& name, int depth) {
  const HWND sheet = propsheet_of(screen);
  const int tabs = sheet ? std::max(1, int(SendMessage(sheet, MSG_PS_GET_PAGE_COUNT, 0, 0))) : 1;
  for (int tab = 0; tab < tabs; ++tab) {
    if (tab > 0) {
      key(kNextTabKey);
      if (settled_active() != screen) return report("unreached %s tab%d\n", name.c_str(), tab + 1);
    }
    const std::string where = name + " tab" + std::to_string(tab + 1);
    const int stops = walk_tab(screen, where, depth);
    report("%s %s stops %d\n", depth ? "screen" : "page", where.c_str(), stops);
  }
}

bool main_menu_up() {
  for (int tries = 0; tries < 12; ++tries) {
    const HWND menu = mainmenu_window;
    if (shown(menu) && settled_active() == menu) return true;
    if (!shown(menu) && prompts_over())
      key(kMainMenuKey);
    else
      key(kKeyEscape);
  }
  return false;
}

// Chooses the language (by its code) in the first-start language dialog.
void choose_language(int code) {
  HWND langsel = 0;
  wait_for("language dialog", [&] {
    langsel = startup_prompts::shown_hosted(
        live_view(), [](HWND w) { return startup_prompts::caption_is(w, "langsel", "win_langsel"); });
    return langsel && caught_up(langsel);
  });
  SendMessage(GetDlgItem(langsel, kLanguageList), MSG_CB_SET_CUR_VALUE, WPARAM(LangCodeToIndex(code) + 1), 0);
  PostMessage(langsel, MSG_ITEM_COMMAND, kLanguageNext, 0);
}

// Walks the pages whose place in the menus, counted from 0, leaves
// remainder part when divided by parts; returns how many it walked.
int walk_pages(int part, int parts, const std::string& only) {
  int pages = 0, index = -1;
  for (const Entry& entry : entries()) {
    for (const Item& item : entry.items) {
      const std::string name = std::string(entry.name) + "-" + item.name;
      if (++index % parts != part || (!only.empty() && name != only)) continue;
      if (!main_menu_up()) {
        report("unreached %s\n", name.c_str());
        continue;
      }
      click(entry.at);
      const HWND first = settled_active();
      if (first == mainmenu_window) {
        report("unreached %s\n", name.c_str());
        continue;
      }
      // The entry opens on its first page, which holds the focus; a click on
      // its side-menu item would only move the focus into the side menu.
      if (&item != &entry.items.front()) click(item.at);
      const HWND page = &item == &entry.items.front() ? first : settled_active();
      if (!page || page == mainmenu_window) {
        report("unreached %s\n", name.c_str());
        continue;
      }
      walk_screen(page, name, 0);
      ++pages;
      key(kKeyEscape);
      settled_active();
    }
  }
  return pages;
}

// The playback page from the main menu, playing: full screen, which the
// hide-controls key and Escape each leave; then control-key mode, whose stops
// are walked and which Escape leaves.
void walk_playback() {
  if (!main_menu_up()) return report("unreached playback\n");
  click(centre_of(GetDlgItem(mainmenu_window, kPlaybackItem)));
  wait_for("playback", [] { return playback_page() && settled_active() == playback_page(); });
  const HWND page = playback_page();
  for (const int back : {kHideControlsKey, kKeyEscape}) {
    key(kHideControlsKey);
    settled_active();
    if (!get_controls_hidden_flag(main_output)) report("unreached playback-full\n");
    key(back);
    settled_active();
    if (get_controls_hidden_flag(main_output)) {
      report("deadend playback-full by %d\n", back);
      right_click({512, 384});
      wait_for("controls", [] { return !get_controls_hidden_flag(main_output); });
    }
  }
  key(kControlKeyModeKey);
  if (settled_active() != page || !get_control_key_mode(main_output)) return report("unreached playback-keys\n");
  const int stops = walk_tab(page, "playback-keys", kMaxDepth);
  report("screen playback-keys stops %d\n", stops);
  key(kKeyEscape);
  if (settled_active() != page || get_control_key_mode(main_output)) report("deadend playback-keys\n");
  report("walked playback\n");
}

// What the quick toolbar of a live window opens by its buttons, clicked:
// the screen is walked by keys and left by Escape.
void walk_live() {
  const std::pair<int, const char*> buttons[] = {
      {TB_ID_COLORSET, "image"}, {TB_ID_PTZ, "ptz"}, {TB_ID_STRATEGY, "strategy"}};
  for (const auto& [id, label] : buttons) {
    const std::string name = std::string("live-") + label;
    HWND toolbar = 0;
    Point at{};
    for (int tries = 0; tries < 3 && !toolbar; ++tries) {
      click({256, 192});
      settled_active();
      toolbar = get_leftmenu_window(main_output);
      if (!shown(toolbar) || !takes_clicks(GetDlgItem(toolbar, id), at)) toolbar = 0;
    }
    if (!toolbar) {
      report("unreached %s\n", name.c_str());
      continue;
    }
    const HWND back = settled_active();
    click(at);
    const HWND opened = settled_active();
    if (!opened || opened == back || opened == live_view()) {
      report("unreached %s\n", name.c_str());
      continue;
    }
    report("open %s\n", name.c_str());
    walk_screen(opened, name, 1);
    leave(opened, back, name);
    for (int tries = 0; tries < 3 && shown(get_leftmenu_window(main_output)); ++tries) key(kKeyEscape);
  }
  report("walked live\n");
}

void leave_prompts(int language) {
  wait_for("host", [] { return host_backend() != nullptr; });
  if (language) choose_language(language);
  startup_prompts::Leaver leaver;
  wait_for("question", [&] { return leaver.step(live_view()); });
  wait_for("question box", [] { return disk_question() != 0 && caught_up(disk_question()); });
  PostMessage(disk_question(), MSG_ITEM_COMMAND, DLG_ID_NO, 0);
  wait_for("prompts", prompts_over);
  report("language %d\n", app_device_info.language);
}

void walk_part(int language, std::string part) {
  leave_prompts(language);
  int part_of = 0, parts = 1;
  if (std::sscanf(part.c_str(), "pages%d/%d", &part_of, &parts) == 2 || part.empty())
    report("walked %d\n", walk_pages(part_of, std::max(parts, 1), ""));
  else if (part == "live")
    walk_live();
  else if (part == "playback")
    walk_playback();
  else if (part.rfind("page:", 0) == 0)
    report("walked %d\n", walk_pages(0, 1, part.substr(5)));
  PostMessage(live_view(), MSG_CLOSE_REQUEST, 0, 0);
}

}  // namespace

void start_focus_walk(int language, const char* part) { std::thread(walk_part, language, std::string(part)).detach(); }
