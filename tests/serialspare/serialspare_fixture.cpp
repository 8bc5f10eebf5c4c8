/*
 * Opens a page from the system menu for the tests and reads back what its controls show.
 * with_item_tab goes through the menu command, as a user would, and hands the page's first tab to
 * the caller's function while the menu is open. The readers ask the controls by message, so they
 * need live windows and are meant to be called from inside that function.
 */
#include "serialspare/serialspare_fixture.h"

#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/menu_page_slots.h"
#include "lumgui/listview.h"
#include "system/systemmenu.h"

void SystemPageTest::TearDown() {
  set_output_login(-1, 0, main_output);
  NetworkTest::TearDown();
}

void SystemPageTest::with_item_tab(int item, const std::function<void(HWND tab)>& inside) {
  with_menu([&](HWND menu) {
    command(menu, SYSTEMMENU_FIRST_ITEM_ID + item);
    ASSERT_NE(systemmenu_page, HWND_INVALID);
    const HWND tab = tab_of(systemmenu_page, 0);
    // A fatal assertion leaves just this lambda: inside is then not run, and the caller continues
    // after with_item_tab.
    ASSERT_TRUE(tab && tab != HWND_INVALID);
    inside(tab);
  });
}

std::vector<std::string> SystemPageTest::entries_of(HWND window, int id) {
  std::vector<std::string> texts;
  const HWND list = GetDlgItem(window, id);
  const int count = static_cast<int>(SendMessage(list, MSG_CB_GET_COUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // The message carries no buffer length, so an entry has to fit into 64 bytes with its
    // terminator.
    char text[64] = {};
    SendMessage(list, MSG_CB_GET_TEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    texts.push_back(text);
  }
  return texts;
}

bool SystemPageTest::shown(HWND window, int id) {
  const HWND control = GetDlgItem(window, id);
  return control && IsWindowVisible(control);
}

std::string SystemPageTest::cell_text(HWND list, int row, int column) {
  char text[256] = "";
  ListViewSubItemInfo cell{};
  cell.column = column;
  cell.text = text;
  cell.text_length = sizeof text;
  // Cell text is asked for by item handle, so the row index is first turned into one.
  const LRESULT handle = SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, static_cast<WPARAM>(row), 0);
  SendMessage(list, MSG_LV_GET_SUBITEM_TEXT, static_cast<WPARAM>(handle), reinterpret_cast<LPARAM>(&cell));
  return text;
}

int SystemPageTest::row_count(HWND list) { return static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0)); }
