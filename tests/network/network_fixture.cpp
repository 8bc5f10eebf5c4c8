/*
 * Drives the network pages for the tests through window messages and queued callbacks. The page
 * openers run a test's body while the menu's own loop is active, so the work is handed over before
 * the menu opens. The input helpers change a control and then send its command, as the change by
 * itself is only half of what a user's action does. The box helpers follow the same order: the
 * look at the box is queued first, then the call that may show it is made.
 */
#include "network/network_fixture.h"

#include "core/live/submenus.h"
#include "core/pages/menu_page_slots.h"
#include "lumgui/listview.h"
#include "system/systemmenu.h"

void NetworkTest::TearDown() {
  prepare_simulated_device();
  SystemTest::TearDown();
}

void NetworkTest::with_netset(const std::function<void(HWND page)>& inside) {
  with_menu([&](HWND menu) {
    SendMessage(menu, MSG_ITEM_COMMAND, SYSTEMMENU_FIRST_ITEM_ID + 1, 0);
    // A failed ASSERT leaves only this lambda, so inside is skipped while the rest of the test
    // carries on.
    ASSERT_NE(systemmenu_page, HWND_INVALID);
    inside(systemmenu_page);
  });
}

void NetworkTest::with_netda(const std::function<void(HWND netda_page)>& inside) {
  bool ran = false;
  // Queued before open_maintenancemenu, which runs it from its loop. If the lambda never gets to
  // its end, ran stays false and the check after the call reports it.
  then([&] {
    const HWND menu = maintenancemenu_window;
    ASSERT_NE(menu, HWND_INVALID);
    SendMessage(menu, MSG_ITEM_COMMAND, MAINTENANCEMENU_FIRST_ID + 5, 0);
    settle();
    ASSERT_NE(maintenancemenu_page, HWND_INVALID);
    inside(maintenancemenu_page);
    ran = true;
    // The global is read again because inside may have closed the menu; menu still holds the
    // handle taken at the start.
    if (maintenancemenu_window != HWND_INVALID) SendMessage(menu, MSG_CLOSE_REQUEST, 0, 0);
  });
  open_maintenancemenu(page());
  EXPECT_TRUE(ran);
}

void NetworkTest::type(HWND window, int id, const char* text, int code) {
  SendDlgItemMessage(window, id, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
  command(window, id, code);
}

void NetworkTest::choose(HWND window, int id, int value) {
  SendDlgItemMessage(window, id, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(value), 0);
  command(window, id, NOTIFY_CB_SEL_CHANGED);
}

bool NetworkTest::enabled(HWND window, int id) {
  const HWND control = GetDlgItem(window, id);
  // A control that does not exist also gives false, so a false result does not tell a disabled
  // control from an absent one.
  return control && (GetWindowStyle(control) & STYLE_DISABLED) == 0;
}

std::string NetworkTest::box_during(const std::function<void()>& call, int answer_id) {
  const HWND before = top_modal();
  std::string text;
  bool shown = false;
  then([&] {
    const HWND box = top_modal();
    // A window that was already on top, or one with another caption, is left unanswered and the
    // result is "".
    if (box == before || title_of(box) != caption("commons", "attention")) return;
    shown = true;
    text = box_text(box);
    last_box_style = icon_style_of(box);
    answer(box, answer_id);
  });
  call();
  // Gives the queued look its turn even when the call showed nothing; it refers to locals of this
  // function and has to run before they go.
  settle();
  return shown ? text : "";
}

std::string NetworkTest::box_of(HWND window, int id, int code, int answer_id) {
  return box_during([&] { command(window, id, code); }, answer_id);
}

std::vector<int> NetworkTest::values_of(HWND window, int id) {
  std::vector<int> values;
  const HWND box = GetDlgItem(window, id);
  const int count = static_cast<int>(SendMessage(box, MSG_CB_GET_COUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // Walks the selection through the entries to read each value, which leaves the last entry
    // selected.
    SendMessage(box, MSG_CB_SET_CUR_SEL, i, 0);
    values.push_back(static_cast<int>(SendMessage(box, MSG_CB_GET_CUR_VALUE, 0, 0)));
  }
  return values;
}

std::string NetworkTest::combo_text(HWND window, int id) {
  char text[128] = {};
  // The last byte is held back, so the text stays terminated even when it fills the buffer.
  SendDlgItemMessage(window, id, MSG_QUERY_TEXT, sizeof text - 1, reinterpret_cast<LPARAM>(text));
  return text;
}

int NetworkTest::row_count(HWND list) { return static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0)); }

LRESULT NetworkTest::row_at(HWND list, int index) {
  return SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, static_cast<WPARAM>(index), 0);
}

std::string NetworkTest::cell_text(HWND list, int index, int column) {
  char text[256] = "";
  ListViewSubItemInfo cell{};
  cell.column = column;
  cell.text = text;
  cell.text_length = sizeof text;
  SendMessage(list, MSG_LV_GET_SUBITEM_TEXT, static_cast<WPARAM>(row_at(list, index)), reinterpret_cast<LPARAM>(&cell));
  return text;
}
