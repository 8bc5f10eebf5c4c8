/*
 * Wraps the messages of list views, property sheets and keys in plain calls for the alarm page
 * tests, and closes pages that a test left open. Callers name a row by its index; reading a cell,
 * checking and selecting turn it into the list's own handle through row_handle first. Message
 * boxes are handled by running the call that raises them under in_modal and answering from its
 * callback.
 */
#include "alarms/alarm_fixture.h"

#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"

void AlarmPageTest::TearDown() {
  // Closing and pumping come before the slots are reset, since the handles are needed to reach the
  // pages; the base teardown runs last.
  for (HWND* slot : {&systemmenu_page, &manualmenu_page})
    if (IsWindow(*slot)) SendMessage(*slot, MSG_CLOSE_REQUEST, 0, 0);
  pump();
  systemmenu_page = HWND_INVALID;
  manualmenu_page = HWND_INVALID;
  RecordPageTest::TearDown();
}

int AlarmPageTest::row_count(HWND list) { return static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0)); }

LRESULT AlarmPageTest::row_handle(HWND list, int row) {
  return SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, static_cast<WPARAM>(row), 0);
}

std::string AlarmPageTest::cell_text(HWND list, int row, int column) {
  // Starts empty, so a message that writes nothing yields an empty string.
  char text[256] = "";
  ListViewSubItemInfo cell{};
  cell.column = column;
  cell.text = text;
  cell.text_length = sizeof text;
  SendMessage(list, MSG_LV_GET_SUBITEM_TEXT, static_cast<WPARAM>(row_handle(list, row)),
              reinterpret_cast<LPARAM>(&cell));
  return text;
}

bool AlarmPageTest::row_checked(HWND list, int row) {
  return SendMessage(list, MSG_LV_GET_CHECK, 0, row_handle(list, row)) == 1;
}

void AlarmPageTest::set_row_checked(HWND list, int row, bool on) {
  SendMessage(list, on ? MSG_LV_SET_CHECK : MSG_LV_CLEAR_CHECK, 0, row_handle(list, row));
}

void AlarmPageTest::select_row(HWND list, int row) { SendMessage(list, MSG_LV_SELECT_ITEM, 0, row_handle(list, row)); }

SeenBox AlarmPageTest::answer_box(const std::function<void()>& call, int id) {
  SeenBox seen;
  const HWND before = GetActiveWindow();
  in_modal(call, [&](HWND box) {
    // Only a dialog that was not already active counts; otherwise shown stays false and nothing is
    // answered.
    if (!box || box == before || !IsDialog(box)) return;
    seen.shown = true;
    seen.title = title_of(box);
    seen.texts = texts_of(box);
    answer(box, id);
  });
  return seen;
}

void AlarmPageTest::key(HWND window, int code) { SendMessage(window, MSG_KEY_PRESSED, static_cast<WPARAM>(code), 0); }

std::string AlarmPageTest::text_of(HWND window, int id) {
  char text[256] = "";
  GetWindowText(GetDlgItem(window, id), text, sizeof text);
  return text;
}

std::string AlarmPageTest::caption(const char* section, const char* key) {
  const char* text = layout_caption(section, key);
  // A std::string must not be built from a null pointer, so a missing caption becomes an empty
  // one.
  return text ? text : "";
}

HWND AlarmPageTest::sheet_page(HWND page, int index) {
  return static_cast<HWND>(SendMessage(GetDlgItem(page, PAGE_PROPSHEET_ID), MSG_PS_GET_PAGE, index, 0));
}
