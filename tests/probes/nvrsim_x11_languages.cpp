// The whole program's language lists on the X11 host: the start-up language
// dialog's list, then the display page's list in each language the test
// applies. The watcher only reports, the test drives with real input, except
// that the prompts after the language dialog are left as in the live run.
// Lines:
//   "ready <X window> 0 0 w h"
//   "langsel <x> <y>" the language dialog's list box, its centre
//   "list <entries> <default> <rows>" a language list dropped: how many
//     entries it holds, 1 when one of them reads "Default String", and how
//     many entry lines follow:
//   "entry <value> <selected> l t r b <png>" an entry row wholly on the
//     screen, with its name drawn alone in its language's own font (white on
//     black) into the file
//   "live" the prompts over
//   "popup l t r b <x> <y>" the live view's menu, its first row's centre
//   "mainmenu l t r b <x> <y>" System's centre
//   "display <language code> <list x> <list y>" the display page up, its
//     language list box's centre
//   "apply <x> <y>" once the apply button takes clicks after a choice
//   "live" the language switched, the live view the user's again
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "config/language_codes.h"
#include "core/device/device.h"
#include "core/live/mainmenu.h"
#include "core/pages/language.h"
#include "core/pages/page_framework.h"
#include "gfx/font/font_name.h"
#include "host/png_file.h"
#include "probes/nvrsim_watch.h"
#include "probes/nvrsim_x11_flows.h"
#include "system/displayset.h"

namespace {

using namespace nvrsim_watch;
using x11probe::report;

constexpr int kLanguageListId = 0x4000;
constexpr int kSystemItem = MAINMENU_FIRST_ID + 6;
constexpr char kDefaultName[] = "Default String";

// Found by text: reading an entry's text would hand the list's box that
// entry's font.
int row_of(HWND list, const char* text) {
  return static_cast<int>(
      SendMessage(list, MSG_LB_FIND_STRING_EXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
}

HWND drop_list(HWND combo) { return combo ? GetDlgItem(combo, COMBOBOX_LIST_ID) : 0; }

int system_font_height() {
  char name[128] = {};
  if (GetValueFromSysConfig("systemfont", "font0", name, sizeof name) != 0) return 0;
  return fontGetHeightFromName(name);
}

// The language's own font as the list's language style defines it, made
// here from the language table rather than taken from the list.
LogFont* own_font(int index) {
  const bool double_byte = IsDoubleByteLanguage(LangIndexToCode(index));
  return CreateLogFont(double_byte ? "rbf" : "ttf", "times", LangCharsetName(index), double_byte ? 'b' : 'r', 'r', 'n',
                       'c', 'n', 'n', system_font_height(), 0);
}

// The name alone, white on black, with room above and below for any mark.
bool draw_alone(const char* name, int index, int width, const std::string& file) {
  LogFont* font = own_font(index);
  if (!font) return false;
  const int height = 3 * font->size;
  HDC dc = CreateCompatibleDCEx(0, width, height);
  bool saved = false;
  if (dc) {
    SetBrushColor(dc, RGB2Pixel(dc, 0, 0, 0));
    FillBox(dc, 0, 0, width, height);
    SetBkMode(dc, BM_TRANSPARENT);
    SetTextColor(dc, RGB2Pixel(dc, 255, 255, 255));
    SelectFont(dc, font);
    TextOutLen(dc, 4, font->size, name, static_cast<int>(std::strlen(name)));
    std::vector<uint8_t> rgb;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        uint8_t r = 0, g = 0, b = 0;
        GetPixelRGB(dc, x, y, &r, &g, &b);
        rgb.insert(rgb.end(), {r, g, b});
      }
    std::string error;
    saved = host::write_png(file, width, height, rgb, error);
    DeleteMemDC(dc);
  }
  DestroyLogFont(font);
  return saved;
}

// Once the combo box's list drops: what it holds, and each row on the screen
// with its name drawn alone into a file of folder.
void report_list(HWND combo, const std::string& folder) {
  const HWND list = drop_list(combo);
  wait_for("language list dropped", [&] { return shown(list) && caught_up(list); });
  const int count = static_cast<int>(SendMessage(list, MSG_LB_GET_COUNT, 0, 0));
  Rect client{};
  GetClientRect(list, &client);
  const int current = static_cast<int>(SendMessage(list, MSG_LB_GET_CUR_SEL, 0, 0));
  std::vector<std::string> entries;
  for (int index = 0; index < LANGUAGE_NAME_COUNT; ++index) {
    const int row = LanguageNames[index] ? row_of(list, LanguageNames[index]) : -1;
    Rect r{};
    if (row < 0 || SendMessage(list, MSG_LB_GET_ITEM_RECT, row, reinterpret_cast<LPARAM>(&r)) != 0) continue;
    if (r.top < client.top || r.bottom > client.bottom) continue;
    const std::string file = folder + "/name" + std::to_string(index + 1) + ".png";
    if (!draw_alone(LanguageNames[index], index, r.right - r.left, file)) continue;
    ClientToScreen(list, &r.left, &r.top);
    ClientToScreen(list, &r.right, &r.bottom);
    char line[128];
    std::snprintf(line, sizeof line, "entry %d %d %d %d %d %d ", index + 1, row == current ? 1 : 0, r.left, r.top,
                  r.right, r.bottom);
    entries.push_back(line + file + "\n");
  }
  report("list %d %d %d\n", count, row_of(list, kDefaultName) >= 0 ? 1 : 0, static_cast<int>(entries.size()));
  for (const std::string& line : entries) report("%s", line.c_str());
  wait_for("language list closed", [&] { return !shown(list); });
}

void report_langsel(const std::string& folder) {
  HWND combo = 0;
  Point centre{};
  wait_for("language dialog", [&] {
    const HWND dialog = startup_prompts::shown_hosted(
        live_view(), [](HWND w) { return startup_prompts::caption_is(w, "langsel", "win_langsel"); });
    combo = dialog ? GetDlgItem(dialog, kLanguageListId) : 0;
    return combo && takes_clicks(combo, centre);
  });
  report("langsel %d %d\n", centre.x, centre.y);
  report_list(combo, folder);
}

void leave_prompts() {
  startup_prompts::Leaver leaver;
  wait_for("question", [&] { return leaver.step(live_view()); });
  PostMessage(disk_question(), MSG_ITEM_COMMAND, DLG_ID_NO, 0);
  wait_for("prompts", prompts_over);
  report("live\n");
}

void report_popup_row() {
  Rect r{};
  wait_for("popup", [&] { return popup_rect(r) && caught_up(desktop_window()); });
  const MenuTrackRecord* popup = DesktopFirstTrackedMenu();
  for (const PopupRow& row : popup ? popup_rows(popup) : std::vector<PopupRow>{})
    if (!row.title)
      return report("popup %d %d %d %d %d %d\n", r.left, r.top, r.right, r.bottom, (row.box.left + row.box.right) / 2,
                    (row.box.top + row.box.bottom) / 2);
  report("popup none\n");
}

void report_main_menu() {
  Point centre{};
  wait_for("main menu",
           [&] { return shown(mainmenu_window) && takes_clicks(GetDlgItem(mainmenu_window, kSystemItem), centre); });
  Rect r{};
  GetWindowRect(mainmenu_window, &r);
  report("mainmenu %d %d %d %d %d %d\n", r.left, r.top, r.right, r.bottom, centre.x, centre.y);
}

// The display page in one language: its list as the test drops it, then the
// apply button once a choice enables it; back in the live view after the
// switch.
void report_display_page(const std::string& folder) {
  HWND combo = 0;
  Point centre{};
  wait_for("display page", [&] {
    combo = shown(systemmenu_page) ? find_descendant(systemmenu_page, DISPLAYSET_LANGUAGE) : 0;
    return combo && takes_clicks(combo, centre);
  });
  report("display %d %d %d\n", app_device_info.language, centre.x, centre.y);
  report_list(combo, folder);
  const HWND apply = find_descendant(systemmenu_page, PAGE_ID_APPLY);
  Point at{};
  wait_for("apply enabled", [&] { return IsWindowEnabled(apply) && takes_clicks(apply, at); });
  report("apply %d %d\n", at.x, at.y);
  wait_for("switched", [] {
    return systemmenu_window == HWND_INVALID && !language_switch_pending && LangSwitchState == 0 && prompts_over() &&
           caught_up(live_view()) && caught_up(desktop_window());
  });
  report("live\n");
}

void watch_languages(std::string folder) {
  wait_for("live view", [] { return live_view() != 0 && x11probe::host_window() != 0; });
  report("ready %lu 0 0 1024 768\n", x11probe::host_window());
  report_langsel(folder);
  leave_prompts();
  for (;;) {
    report_popup_row();
    report_main_menu();
    report_display_page(folder);
  }
}

}  // namespace

void start_x11_languages_watcher(const std::string& folder) { std::thread(watch_languages, folder).detach(); }
