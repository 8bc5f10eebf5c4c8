// The all-pages focus walk, off screen: the watcher leaves the prompts,
// opens every item of every main-menu entry's side menu and every tab of its
// page with the injected pointer and keys, and presses Tab from stop to stop
// until the focus comes round. Each stop must be a shown, enabled control
// other than a label, and must look different focused than after the focus
// has left it (its focus mark). Lines:
//   "language <code>" once the prompts are left
//   "page <entry>-<item> tab<n> stops <count>" for each tab walked
//   "nofocus <entry>-<item> tab<n> <step> <what>" for a stop that fails,
//     <what> being "none", "hidden <id> <class>", "disabled <id> <class>",
//     "label <id>" or "nomark <id> <class>"
//   "lit <entry>-<item> tab<n>" for a tab whose greyed Apply the walk lit:
//     moving the focus changes nothing
//   "unreached <entry>-<item>" for a page that did not come up
//   "walked <pages>" at the end, then the program closes.
// A language code given first is chosen in the language dialog.
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/device/device.h"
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
constexpr int kMaxStops = 80;
constexpr int kLanguageList = 0x4000, kLanguageNext = 0x1010;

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

bool class_is(HWND w, const char* name) {
  const char* cls = GetClassName(w);
  return cls && strcasecmp(cls, name) == 0;
}

// The active window once it has stood still, caught up, for a while.
HWND settled_active(std::chrono::milliseconds limit = 3000ms, int reads = 10) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  HWND last = 0;
  int still = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
    const HWND active = GetActiveWindow();
    if (!active || active == HWND_INVALID || !caught_up(active)) {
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

testsupport::RgbPicture look_of(HWND control) {
  Rect r{};
  GetWindowRect(control, &r);
  const HWND parent = GetParent(control);
  ClientToScreen(parent, &r.left, &r.top);
  ClientToScreen(parent, &r.right, &r.bottom);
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

int walk_stops(HWND page, const std::string& where);

// Walks the tab's stops; the walk itself must not light a greyed Apply.
int walk_tab(HWND page, const std::string& where) {
  const HWND apply = shown_apply(page);
  const bool greyed = apply && !IsWindowEnabled(apply);
  const int stops = walk_stops(page, where);
  if (greyed && IsWindow(apply) && IsWindowEnabled(apply)) report("lit %s\n", where.c_str());
  return stops;
}

// Presses Tab from stop to stop on the active page until a stop comes round
// again; returns the number of stops.
int walk_stops(HWND page, const std::string& where) {
  std::vector<HWND> seen;
  HWND last = 0;
  testsupport::RgbPicture last_look;
  for (int step = 0; step < kMaxStops; ++step) {
    key(kKeyTab);
    if (settled_active(1500ms, 3) != page) {
      report("nofocus %s %d left the page\n", where.c_str(), step);
      return int(seen.size());
    }
    const HWND stop = focused_stop(page);
    if (last && stop != last && !last_look.rgb.empty() && IsWindowVisible(last) && look_of(last).rgb == last_look.rgb)
      report("nofocus %s %d nomark %d %s\n", where.c_str(), step, int(GetDlgCtrlID(last)), class_of(last));
    if (!stop) {
      report("nofocus %s %d none\n", where.c_str(), step);
      return int(seen.size());
    }
    const int id = int(GetDlgCtrlID(stop));
    if (!IsWindowVisible(stop)) report("nofocus %s %d hidden %d %s\n", where.c_str(), step, id, class_of(stop));
    if (!IsWindowEnabled(stop)) report("nofocus %s %d disabled %d %s\n", where.c_str(), step, id, class_of(stop));
    if (class_is(stop, "static")) report("nofocus %s %d label %d\n", where.c_str(), step, id);
    if (std::find(seen.begin(), seen.end(), stop) != seen.end()) return int(seen.size());
    seen.push_back(stop);
    last = stop;
    last_look = look_of(stop);
  }
  return int(seen.size());
}

HWND propsheet_of(HWND window) {
  for (HWND child = GetNextChild(window, 0); child && child != HWND_INVALID; child = GetNextChild(window, child)) {
    if (class_is(child, "propsheet")) return child;
    if (const HWND inner = propsheet_of(child)) return inner;
  }
  return 0;
}

void walk_page(HWND page, const std::string& name) {
  const HWND sheet = propsheet_of(page);
  const int tabs = sheet ? std::max(1, int(SendMessage(sheet, MSG_PS_GET_PAGE_COUNT, 0, 0))) : 1;
  for (int tab = 0; tab < tabs; ++tab) {
    if (tab > 0) {
      key(kNextTabKey);
      if (settled_active() != page) return report("unreached %s tab%d\n", name.c_str(), tab + 1);
    }
    const std::string where = name + " tab" + std::to_string(tab + 1);
    const int stops = walk_tab(page, where);
    report("page %s stops %d\n", where.c_str(), stops);
  }
}

bool main_menu_up() {
  for (int tries = 0; tries < 6; ++tries) {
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

void walk_all(int language) {
  wait_for("host", [] { return host_backend() != nullptr; });
  if (language) choose_language(language);
  startup_prompts::Leaver leaver;
  wait_for("question", [&] { return leaver.step(live_view()); });
  wait_for("question box", [] { return disk_question() != 0 && caught_up(disk_question()); });
  PostMessage(disk_question(), MSG_ITEM_COMMAND, DLG_ID_NO, 0);
  wait_for("prompts", prompts_over);
  report("language %d\n", app_device_info.language);
  int pages = 0;
  for (const Entry& entry : entries()) {
    for (const Item& item : entry.items) {
      const std::string name = std::string(entry.name) + "-" + item.name;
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
      walk_page(page, name);
      ++pages;
      key(kKeyEscape);
      settled_active();
    }
  }
  report("walked %d\n", pages);
  PostMessage(live_view(), MSG_CLOSE_REQUEST, 0, 0);
}

}  // namespace

void start_focus_walk(int language) { std::thread(walk_all, language).detach(); }
