// The whole program's longer runs on the X11 host: the watcher only says
// where things stand and where their controls are, the test drives with
// real input. Lines:
//   "ready <X window> 0 0 w h"
//   "prompt <kind> l t r b [<id> <x> <y>]..." each time another window over
//     the live view comes to the top: a wizard step by its section
//     (langsel, startguide, startpasswd, starttime, startnetset, startdisk,
//     startcamera, startrecord), "leave"
//     (the wizard's leave question), "wrongpassword", "diskcheck" or
//     "other"; then its controls' ids and centres
//   "droplist <x> <y>" the language list dropped, the centre of Russian's row
//   "chosen <row>" the row of the language the list's box shows, after a
//     change
//   "live" the prompts over, the live view the user's
// then, for the wizard run: "popup l t r b", "mainmenu l t r b <x> <y>"
// (System's centre), "systemmenu <x> <y>" (its display page up; the user
// item's centre), "users <rows>".
#include "probes/nvrsim_x11_flows.h"

#include <filesystem>
#include <string>
#include <thread>

#include "core/device/settings_getters.h"
#include "core/live/mainmenu.h"
#include "core/pages/menu_page_slots.h"
#include "ime/soft_keyboard_window.h"
#include "lumgui/listview.h"
#include "probes/nvrsim_watch.h"
#include "system/systemmenu.h"
#include "system/users.h"

namespace {

using namespace std::chrono_literals;
using namespace nvrsim_watch;
using x11probe::report;

constexpr int kLanguageListId = 0x4000;
constexpr int kRussian = 20;
constexpr int kSystemItem = MAINMENU_FIRST_ID + 6;
constexpr int kUserItem = SYSTEMMENU_FIRST_ITEM_ID + 6;

const char* prompt_kind(HWND w) {
  static constexpr const char* kSteps[] = {"langsel",     "startguide", "startpasswd", "starttime",
                                           "startnetset", "startdisk",  "startcamera", "startrecord"};
  for (const char* section : kSteps)
    if (startup_prompts::caption_is(w, section, ("win_" + std::string(section)).c_str())) return section;
  if (startup_prompts::shows_text(w, "commons", "guideexit")) return "leave";
  if (startup_prompts::shows_text(w, "preview", "checkdisk_hint")) return "diskcheck";
  if (startup_prompts::shows_text(w, "startpasswd", "setpasswd_clue2")) return "wrongpassword";
  return "other";
}

// The language list's drop-down, once shown: the centre of Russian's row.
void report_drop_list(HWND langsel, bool& reported) {
  const HWND combo = GetDlgItem(langsel, kLanguageListId);
  const HWND list = combo ? GetDlgItem(combo, COMBOBOX_LIST_ID) : 0;
  if (!shown(list)) {
    reported = false;
    return;
  }
  if (reported) return;
  const char* name = LanguageNames[LangCodeToIndex(kRussian)];
  const LRESULT row = name ? SendMessage(list, MSG_LB_FIND_STRING_EXACT, static_cast<WPARAM>(-1), LPARAM(name)) : -1;
  Rect r{};
  if (row < 0 || SendMessage(list, MSG_LB_GET_ITEM_RECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r)) != 0)
    return;
  Point c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(list, &c.x, &c.y);
  report("droplist %d %d\n", c.x, c.y);
  reported = true;
}

// The row of the language list's entry that the list's box shows, -1 for
// none. The box's own value query first makes the entry equal to the shown
// text current: asked between a press on the dropped list and the box taking
// the list's change, it would put the old entry back. The watcher only reads.
LRESULT shown_language_row(HWND langsel) {
  const HWND combo = GetDlgItem(langsel, kLanguageListId);
  const HWND edit = combo ? GetDlgItem(combo, COMBOBOX_EDIT_ID) : 0;
  const HWND list = combo ? GetDlgItem(combo, COMBOBOX_LIST_ID) : 0;
  if (!edit || !list) return -1;
  char text[128] = {};
  SendMessage(edit, MSG_QUERY_TEXT, sizeof text - 1, reinterpret_cast<LPARAM>(text));
  const LRESULT row =
      SendMessage(list, MSG_LB_FIND_STRING_EXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  return row < 0 ? -1 : row;
}

// Reports each prompt as it comes to the top until, after the disk
// question (the last of them), the live view is the user's.
void report_prompts_until_live() {
  HWND last = 0;
  bool list_reported = false;
  LRESULT language = -2;
  const SoftKeyboard* keyboard = nullptr;
  bool disk_question_seen = false;
  while (!disk_question_seen || !prompts_over()) {
    std::this_thread::sleep_for(5ms);
    report_keyboard(keyboard);
    const HWND top = innermost_shown(live_view());
    if (!top || GetNextChild(top, 0) == 0) continue;
    if (top != last) {
      // Told once its start handler is done and it has painted.
      if (!caught_up(top) || innermost_shown(live_view()) != top) continue;
      last = top;
      report_prompt(top);
      disk_question_seen = disk_question_seen || std::string(prompt_kind(top)) == "diskcheck";
      language = shown_language_row(top);
    }
    if (std::string(prompt_kind(top)) != "langsel" || !GetDlgItem(top, kLanguageListId)) continue;
    report_drop_list(top, list_reported);
    if (const LRESULT now = shown_language_row(top); now != language) {
      language = now;
      report("chosen %ld\n", static_cast<long>(now));
    }
  }
  report("live\n");
}

void report_menus_down_to_users() {
  report_menus_down_to(kSystemItem);
  wait_for("system menu", [] { return shown(systemmenu_window) && shown(systemmenu_page); });
  const Point users = centre_of(GetDlgItem(systemmenu_window, kUserItem));
  report("systemmenu %d %d\n", users.x, users.y);
  HWND list = 0;
  wait_for("user list", [&] {
    list = shown(systemmenu_page) ? find_descendant(systemmenu_page, USERSET_LIST) : 0;
    return shown(list);
  });
  report("users %ld\n", static_cast<long>(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0)));
}

// 2026-03-14 10:20:30 UTC: the pages that show the clock look the same on
// every run.
int64_t fixed_clock() { return 1773483630; }

void watch_wizard() {
  wait_for("live view", [] { return live_view() != 0 && x11probe::host_window() != 0; });
  report("ready %lu 0 0 1024 768\n", x11probe::host_window());
  report_prompts_until_live();
  report_menus_down_to_users();
}

}  // namespace

// The soft keyboard's keys on the screen once it shows: "keyboard <index>
// [<character code> <x> <y>]..." with the Enter key as code 13; "nokeyboard"
// once it hides.
void report_keyboard(const SoftKeyboard*& reported) {
  const HWND window = SoftKeyboardWindow;
  const auto* data = shown(window) ? reinterpret_cast<const ImeWindowData*>(GetWindowAdditionalData(window)) : nullptr;
  const SoftKeyboard* now = data ? data->current : nullptr;
  if (now == reported) return;
  reported = now;
  if (!now || !now->key_window) return report("nokeyboard\n");
  std::string line = "keyboard " + std::to_string(now->index);
  for (const SoftKey& key : now->key_window->keys) {
    const int code = key.key_code == KEY_CODE_ENTER ? 13 : key.character;
    if (code != 13 && (code <= 0x20 || code >= 0x7F)) continue;
    Point c{(key.left + key.right) / 2, (key.top + key.bottom) / 2};
    ClientToScreen(window, &c.x, &c.y);
    line += " " + std::to_string(code) + " " + std::to_string(c.x) + " " + std::to_string(c.y);
  }
  report("%s\n", line.c_str());
}

void report_prompt(HWND w) {
  Rect r{};
  GetWindowRect(w, &r);
  std::string line = std::string("prompt ") + prompt_kind(w);
  for (int v : {r.left, r.top, r.right, r.bottom}) line += " " + std::to_string(v);
  for (HWND child = GetNextChild(w, 0); child && child != HWND_INVALID; child = GetNextChild(w, child)) {
    if (!IsWindowVisible(child)) continue;
    const Point c = centre_of(child);
    line += " " + std::to_string(static_cast<int>(GetDlgCtrlID(child))) + " " + std::to_string(c.x) + " " +
            std::to_string(c.y);
  }
  report("%s\n", line.c_str());
}

void make_private_resource_tree(const std::string& root) {
  namespace fs = std::filesystem;
  const fs::path resources = fs::canonical("../guiRes/tarsaRes");
  const fs::path copy = fs::path(root) / "guiRes" / "tarsaRes";
  fs::create_directories(copy);
  fs::create_directories(fs::path(root) / "bin");
  for (const fs::directory_entry& entry : fs::directory_iterator(resources)) {
    const fs::path to = copy / entry.path().filename();
    if (entry.path().filename() == "conf")
      fs::copy(entry.path(), to, fs::copy_options::recursive);
    else
      fs::create_directory_symlink(entry.path(), to);
  }
  fs::current_path(fs::path(root) / "bin");
}

void start_x11_wizard_watcher() {
  set_calendar_clock(fixed_clock);
  std::thread(watch_wizard).detach();
}
