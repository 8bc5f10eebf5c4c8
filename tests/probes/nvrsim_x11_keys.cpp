// The keys run of the whole program on the X11 host: the watcher says where
// the focus and the dropped lists stand, the test drives with real keys and
// clicks. Lines:
//   "ready <X window> 0 0 w h"
//   "prompt ..." as the wizard run reports it, each time another window over
//     the live view comes to the top
//   "focus <id>" the top window's focused control, when it changes
//   "text <id> <hex bytes>" the focused edit's text, when it changes ("-"
//     for empty)
//   "list <combo id> <selected row> <top row> <shown rows> <rows>" a combo
//     box's dropped list, when it shows or its selection or scrolling
//     changes
//   "listclosed <combo id>" the list hidden again
//   "live" the prompts over, the live view the user's
// then "popup l t r b", "mainmenu l t r b <x> <y>" (System's centre) and,
// once the system menu's first page stands, "combo <id> <x> <y> <text>": the
// centre of its time zone box's edit and what the box shows; after each
// of that list's closings "page open <text>" once the page has taken the
// keys that followed, or "page closed" when the menu went.
#include "probes/nvrsim_x11_keys.h"

#include <strings.h>

#include <cstdio>
#include <string>
#include <thread>

#include "core/live/mainmenu.h"
#include "core/pages/menu_page_slots.h"
#include "probes/nvrsim_watch.h"
#include "probes/nvrsim_x11_flows.h"
#include "system/displayset.h"

namespace {

using namespace std::chrono_literals;
using namespace nvrsim_watch;
using x11probe::report;

constexpr int kSystemItem = MAINMENU_FIRST_ID + 6;

std::string hex(const std::string& bytes) {
  if (bytes.empty()) return "-";
  std::string out;
  char pair[3];
  for (unsigned char c : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", c);
    out += pair;
  }
  return out;
}

bool is_class(HWND w, const char* name) {
  const char* cls = GetClassName(w);
  return cls && strcasecmp(cls, name) == 0;
}

// What was last said about a dropped list.
struct ListState {
  bool shown = false;
  LRESULT selected = -9, top = -9;
};

// Reports the combo box's list as it drops, moves and closes; true on the
// report of its closing.
bool report_list(HWND combo, ListState& was) {
  const HWND list = GetDlgItem(combo, COMBOBOX_LIST_ID);
  const int id = static_cast<int>(GetDlgCtrlID(combo));
  if (!shown(list)) {
    if (!was.shown) return false;
    was = ListState{};
    report("listclosed %d\n", id);
    return true;
  }
  if (!caught_up(list)) return false;
  const LRESULT selected = SendMessage(list, MSG_LB_GET_CUR_SEL, 0, 0);
  const LRESULT top = SendMessage(list, MSG_LB_GET_TOP_INDEX, 0, 0);
  if (was.shown && selected == was.selected && top == was.top) return false;
  // A box that shows its list while it waits on the desktop answers before
  // it has selected the entry: told once it holds still.
  std::this_thread::sleep_for(50ms);
  if (SendMessage(list, MSG_LB_GET_CUR_SEL, 0, 0) != selected || SendMessage(list, MSG_LB_GET_TOP_INDEX, 0, 0) != top)
    return false;
  Rect client{};
  GetClientRect(list, &client);
  const LRESULT row = SendMessage(list, MSG_LB_GET_ITEM_HEIGHT, 0, 0);
  const long rows = row > 0 ? (client.bottom - client.top) / row : 0;
  was = ListState{true, selected, top};
  report("list %d %ld %ld %ld %ld\n", id, static_cast<long>(selected), static_cast<long>(top), rows,
         static_cast<long>(SendMessage(list, MSG_LB_GET_COUNT, 0, 0)));
  return false;
}

// The prompts' focus, edits and lists until the live view is the user's.
void report_prompts_until_live() {
  HWND last = 0, focus = HWND_INVALID;
  std::string text = "\x01";
  ListState lists[64];
  bool disk_question_seen = false;
  while (!disk_question_seen || !prompts_over()) {
    std::this_thread::sleep_for(5ms);
    const HWND top = innermost_shown(live_view());
    if (!top || GetNextChild(top, 0) == 0) continue;
    if (top != last) {
      if (!caught_up(top) || innermost_shown(live_view()) != top) continue;
      last = top;
      focus = HWND_INVALID;
      for (ListState& list : lists) list = ListState{};
      report_prompt(top);
      disk_question_seen = disk_question_seen || disk_question() == top;
    }
    const HWND now = GetFocusChild(top);
    if (now != focus) {
      focus = now;
      text = "\x01";
      report("focus %d\n", now && now != HWND_INVALID ? static_cast<int>(GetDlgCtrlID(now)) : 0);
    }
    if (focus && focus != HWND_INVALID && is_class(focus, "sledit")) {
      if (const std::string t = text_of(focus); t != text) {
        text = t;
        report("text %d %s\n", static_cast<int>(GetDlgCtrlID(focus)), hex(t).c_str());
      }
    }
    int n = 0;
    for (HWND child = GetNextChild(top, 0); child && child != HWND_INVALID && n < 64; child = GetNextChild(top, child))
      if (is_class(child, "combobox")) report_list(child, lists[n++]);
  }
  report("live\n");
}

std::string shown_text(HWND combo) { return text_of(GetDlgItem(combo, COMBOBOX_EDIT_ID)); }

void report_menu_page_list() {
  report_menus_down_to(kSystemItem);
  HWND combo = 0;
  wait_for("system page", [&] {
    combo = shown(systemmenu_window) && shown(systemmenu_page) && caught_up(systemmenu_page)
                ? find_descendant(systemmenu_page, DISPLAYSET_TIMEZONE)
                : 0;
    return shown(combo);
  });
  const Point at = centre_of(GetDlgItem(combo, COMBOBOX_EDIT_ID));
  report("combo %d %d %d %s\n", static_cast<int>(GetDlgCtrlID(combo)), at.x, at.y, hex(shown_text(combo)).c_str());
  ListState list;
  for (;;) {
    std::this_thread::sleep_for(5ms);
    if (!shown(systemmenu_window) || !IsWindow(combo)) return report("page closed\n");
    if (!report_list(combo, list)) continue;
    // Whatever the key that closed the list does next has been done.
    std::this_thread::sleep_for(300ms);
    if (!shown(systemmenu_window) || !IsWindow(combo) || !caught_up(systemmenu_window)) return report("page closed\n");
    report("page open %s\n", hex(shown_text(combo)).c_str());
  }
}

void watch_keys() {
  wait_for("live view", [] { return live_view() != 0 && x11probe::host_window() != 0; });
  report("ready %lu 0 0 1024 768\n", x11probe::host_window());
  report_prompts_until_live();
  report_menu_page_list();
}

}  // namespace

void start_x11_keys_watcher() { std::thread(watch_keys).detach(); }
