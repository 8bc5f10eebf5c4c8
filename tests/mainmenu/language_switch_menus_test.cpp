// A language switch to each language the display page offers, and back to
// English: every menu opened after it, and the right-click menus, show no
// text of the language before it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "config/language_strings.h"
#include "config/layout_store.h"
#include "core/device/device.h"
#include "core/live/mainmenu.h"
#include "core/live/right_menus.h"
#include "core/pages/language.h"
#include "mainmenu/menu_fixture.h"
#include "system/systemmenu.h"

namespace {

// The test goes through every offered language and back to English, and after each switch collects
// the texts that the menus show. layout_texts is taken before and after the switch; captions found
// only in the earlier set are stale, and no menu may show one. The collecting helpers walk menus
// and windows recursively into one flat list. The language is global state, so TearDown returns to
// English and loads the right-click menu resources again.
constexpr int kEnglish = 1;

using Texts = std::set<std::string>;

// The window and control captions of the current language.
Texts layout_texts() {
  Texts texts;
  layout::LayoutStore* store = layout::loaded_store();
  if (!store) return texts;
  for (const WindowLayout& window : store->WindowLayouts) texts.insert(window.caption);
  for (const ControlLayout& control : store->ControlLayouts)
    if (control.caption) texts.insert(control.caption);
  // Without this, a window that has no caption could count as showing a stale text.
  texts.erase("");
  return texts;
}

// The codes of the offered languages whose texts exist, English first.
std::vector<int> offered_languages() {
  std::vector<int> codes;
  for (int index = 0; index < LANGUAGE_NAME_COUNT; ++index) {
    // The shift binds tighter than the &, so this tests bit number index: a mask of 0x5 offers
    // indexes 0 and 2.
    if (!(LanguageMask >> index & 1) || !LanguageNames[index]) continue;
    char path[LAYOUT_PATH_MAX];
    layout::string_file_path(index, path);
    // Index 0 is taken without looking for its file; the others need a readable one. The list
    // holds language codes, not indexes.
    if (index == 0 || access(path, R_OK) == 0) codes.push_back(LangIndexToCode(index));
  }
  return codes;
}

void menu_texts(HMENU menu, std::vector<std::string>& out) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    MenuItemInfo info{};
    info.mask = MENU_INFO_TYPE | MENU_INFO_SUBMENU;
    info.type_data = text;
    info.text_length = sizeof text;
    GetMenuItemInfo(menu, i, MENU_BY_POSITION, &info);
    out.push_back(text);
    // A submenu's texts follow directly after those of the item that opens it, at any depth.
    if (info.submenu) menu_texts(info.submenu, out);
  }
}

// The window's caption and those of all windows inside it, and of the
// windows it hosts.
void window_texts(HWND window, std::vector<std::string>& out) {
  if (const char* caption = GetWindowCaption(window)) out.push_back(caption);
  for (HWND child = GetNextChild(window, 0); child && child != HWND_INVALID; child = GetNextChild(window, child))
    window_texts(child, out);
  // Hosted windows are not among the children, so they need a walk of their own.
  for (HWND hosted = GetFirstHosted(window); hosted && hosted != HWND_INVALID; hosted = GetNextHosted(window, hosted))
    window_texts(hosted, out);
}

class LanguageSwitchMenusTest : public MenuTest {
 protected:
  void TearDown() override {
    switch_to(kEnglish);
    load_right_menu_resources();
    MenuTest::TearDown();
  }
  static void switch_to(int code) {
    app_device_info.language = code;
    begin_language_switch();
    finish_language_switch();
  }
  std::vector<std::string> right_menu_texts() {
    std::vector<std::string> texts;
    for (HMENU menu : {build_main_right_menu(), build_aux_right_menu()}) {
      menu_texts(menu, texts);
      DestroyMenu(menu);
    }
    return texts;
  }
  std::vector<std::string> opened_texts(int (*opener)(HWND)) {
    std::vector<std::string> texts;
    with_menu(opener, [&](HWND menu) {
      // Messages still waiting after the menu opened are handled before its texts are read.
      pump();
      window_texts(menu, texts);
    });
    return texts;
  }
};

TEST_F(LanguageSwitchMenusTest, NoMenuKeepsTheLanguageBeforeTheSwitch) {
  load_right_menu_resources();
  std::vector<int> codes = offered_languages();
  ASSERT_GT(codes.size(), 1u) << "English and at least one other";
  // English stands first in the list too, but is skipped there while it is the current language;
  // this second entry makes the switch back.
  codes.push_back(kEnglish);
  int switches = 0;
  for (int code : codes) {
    if (code == app_device_info.language) continue;
    SCOPED_TRACE("language " + std::to_string(code));
    const Texts before = layout_texts();
    switch_to(code);
    ++switches;
    const Texts after = layout_texts();
    Texts old;
    // A text that both languages share is in both sets and so does not count as old. The call
    // needs sorted input, which std::set gives.
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::inserter(old, old.end()));
    const struct {
      const char* where;
      std::vector<std::string> texts;
    } shown[] = {{"right-click menus", right_menu_texts()},
                 {"main menu", opened_texts(open_mainmenu)},
                 {"system menu", opened_texts(open_systemmenu)}};
    for (const auto& s : shown) {
      // An empty list would pass the loop below without checking anything.
      EXPECT_FALSE(s.texts.empty()) << s.where;
      for (const std::string& text : s.texts) EXPECT_FALSE(old.contains(text)) << s.where << ": " << text;
    }
  }
  // The least possible is one switch to another language and one back.
  EXPECT_GE(switches, 2);
}

}  // namespace
