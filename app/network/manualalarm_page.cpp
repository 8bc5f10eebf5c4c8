/*
 * Shows the alarm outputs in a list, with an on or off state that the user can flip for one row or
 * set for every row. open_manualalarm checks the right and opens the page under manualalarm_proc,
 * whose start handler adds one tab run by manualalarm_base_proc. That tab creates its controls,
 * fills the list, and passes button commands to manualalarm_command. Each row's item data holds
 * its state; the state column and the trigger button's caption are derived from it, so a change
 * must write the data first and refresh the texts after.
 */
#include "network/manualalarm_page.h"

#include <cstdio>

#include "core/device/device.h"
#include "core/device/rights.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_open.h"
#include "core/pages/page_procs.h"
#include "lumgui/listview.h"
#include "network/dialog_items.h"

namespace {

constexpr char kManualAlarmSection[] = "manualalarm";
constexpr int kStateColumn = 2;
const value_key_item kStates[] = {{"state_off", 0}, {"state_on", 1}};

// Rewrites only the text of the state column, by looking the number up in kStates. The row data is
// left alone, so a caller that changes the state goes through set_state to keep the two equal.
void set_state_cell(HWND list, LRESULT row, int state) {
  char text[128] = {};
  value_to_layout_text(text, kStates, 2, kManualAlarmSection, state, sizeof text);
  ListViewSubItemInfo cell{};
  cell.column = kStateColumn;
  cell.text = text;
  cell.text_colour = SysPixelIndex[SYSCOLOR_LIGHTWHITE];
  SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

// The reply is the row's handle, and callers take 0 as nothing selected. The position is filled
// for the message's sake and dropped.
LRESULT selected_row(HWND list) {
  int position = -1;
  return SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position));
}

// A row's state is kept as its data: the device keeps none.
void set_state(HWND list, LRESULT row, int state) {
  SendMessage(list, MSG_LV_SET_ITEM_DATA, static_cast<WPARAM>(row), state);
  set_state_cell(list, row, state);
}
// Any data other than 0 reads as 1. The row travels in lParam here, while setting the data takes
// it in wParam.
int state_of(HWND list, LRESULT row) { return SendMessage(list, MSG_LV_GET_ITEM_DATA, 0, row) ? 1 : 0; }

// Every output in state; the page shows what it set.
void fill_manualalarm_list(HWND tab, int state) {
  const HWND list = GetDlgItem(tab, MANUALALARM_LIST_ID);
  if (!list) return;
  // Deleting the rows drops their data too, so the state is written again for each new row below.
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  LRESULT first = 0;
  for (int n = 0; n < device_caps.alarm_outputs; ++n) {
    // The texts lie one after another in column order and are handed over as a pointer to the
    // first; the middle column stays empty.
    char cells[3][128] = {};
    format_local_alarm_name(cells[0], 80, 1, n + 1);
    value_to_layout_text(cells[2], kStates, 2, kManualAlarmSection, state, sizeof cells[2]);
    // Row keys and alarm numbers count from 1: with 4 outputs, n runs 0 to 3 and the keys are 1 to
    // 4.
    const LRESULT row = list_add_row(list, n + 1, 3, cells[0]);
    // Neither value is a usable row handle, so the data is not set and the row cannot become the
    // first selection.
    if (row == -1 || row == 0) continue;
    SendMessage(list, MSG_LV_SET_ITEM_DATA, static_cast<WPARAM>(row), state);
    if (!first) first = row;
  }
  // Gives the trigger button a target from the start. With no outputs, nothing is selected and the
  // button answers with a hint.
  if (first) SendMessage(list, MSG_LV_SELECT_ITEM, 0, first);
}

// When the layout has no caption for the key, the button keeps the text it has.
void set_trigger_caption(HWND tab, const char* key) {
  if (const char* text = layout_caption(kManualAlarmSection, key))
    SetWindowText(GetDlgItem(tab, MANUALALARM_TRIGGER_ID), text);
}

// The button says what it does to the selected output.
void follow_selected_row(HWND tab) {
  const HWND list = GetDlgItem(tab, MANUALALARM_LIST_ID);
  const LRESULT row = list ? selected_row(list) : 0;
  // With no row selected the caption falls back to "trigger", and state_of is not asked about row
  // 0.
  set_trigger_caption(tab, row && state_of(list, row) ? "clear_single" : "trigger");
}

// The list moves its selection after it reports a key or a click: the
// caption follows once it has.
LRESULT list_notified(HWND list, LPARAM, int, DWORD) {
  // Sent under the list's own id, which manualalarm_command turns into follow_selected_row.
  PostMessage(GetParent(list), MSG_ITEM_COMMAND, MANUALALARM_LIST_ID, 0);
  return 0;
}

void create_manualalarm_tab(HWND tab) {
  create_bottom_button(tab, kManualAlarmSection, "clearall", MANUALALARM_CLEAR_ALL_ID, kPushButton, kScaled);
  create_bottom_button(tab, kManualAlarmSection, "close", PAGE_ID_CLOSE, kPushButton, kScaled);
  const HWND list =
      create_item_control(tab, kManualAlarmSection, "output", "ListView", 0x484C4000, MANUALALARM_LIST_ID);
  if (list != HWND_INVALID) {
    SetWindowText(list, "List View");
    SetNotificationCallback(list, list_notified);
    const list_column_def columns[] = {
        {"list_ipaddr", 0, nullptr}, {"list_alarmname", 0, nullptr}, {"list_trigger", 0, nullptr}};
    // The columns must exist before the fill further down puts three cells in each row.
    fill_list_columns(columns, 3, tab, MANUALALARM_LIST_ID, kManualAlarmSection);
  }
  create_bottom_button(tab, kManualAlarmSection, "trigger", MANUALALARM_TRIGGER_ID, kPushButton, kScaled);
  create_bottom_button(tab, kManualAlarmSection, "triggerall", MANUALALARM_TRIGGER_ALL_ID, kPushButton, kScaled);
  fill_manualalarm_list(tab, 0);
  if (list != HWND_INVALID && SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0) > 0) {
    set_trigger_caption(tab, "trigger");
    // Writes the same "off" text again, this time with the light text colour that set_state_cell
    // applies.
    if (const LRESULT row = selected_row(list)) set_state_cell(list, row, 0);
  }
}

// Triggers the selected output, or clears it when it is triggered.
void toggle_selected(HWND tab) {
  const HWND list = GetDlgItem(tab, MANUALALARM_LIST_ID);
  const LRESULT row = list ? selected_row(list) : 0;
  if (!row) {
    show_hint_box("commons", "itemselect", tab, BOX_INFORMATION);
    return;
  }
  set_state(list, row, state_of(list, row) ? 0 : 1);
  // Selects the row again so that the caption is worked out from the row just changed.
  SendMessage(list, MSG_LV_SELECT_ITEM, 0, row);
  follow_selected_row(tab);
}

void set_all(HWND tab, const char* question, int state) {
  // Only the answer 6 goes on; any other reply leaves the rows and their states as they were.
  if (ask_yes_no(kManualAlarmSection, question, tab) != 6) return;
  // The list is rebuilt, so the selection returns to the first row: with row 3 selected before,
  // row 1 is selected after.
  fill_manualalarm_list(tab, state);
  follow_selected_row(tab);
}

void manualalarm_command(HWND tab, int id, int) {
  switch (id) {
    case MANUALALARM_TRIGGER_ID: toggle_selected(tab); break;
    case MANUALALARM_TRIGGER_ALL_ID: set_all(tab, "triggerall_hint", 1); break;
    case MANUALALARM_CLEAR_ALL_ID: set_all(tab, "clearall_hint", 0); break;
    case MANUALALARM_LIST_ID: follow_selected_row(tab); break;
    // Asks the whole manual menu window to close, not just this page.
    case PAGE_ID_CLOSE: SendMessage(manualmenu_window, MSG_CLOSE_REQUEST, 0, 0); break;
    default: break;
  }
}

void manualalarm_start(HWND page) {
  const HWND sheet = create_item_sheet(page, kManualAlarmSection, "tab_manualalarm");
  if (sheet == HWND_INVALID) return;
  // Without this layout item the sheet stays empty, since the tab's caption comes from it.
  if (const ControlLayout* item = layout_item(kManualAlarmSection, "tab_manualalarm_base")) {
    DialogTemplate tab{};
    tab.caption = item->caption ? item->caption : "";
    tab.additional_data = static_cast<LPARAM>(page);
    SendMessage(sheet, MSG_PS_ADD_PAGE, reinterpret_cast<WPARAM>(&tab),
                reinterpret_cast<LPARAM>(manualalarm_base_proc));
    SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
  }
}

// Ties the page to the manual menu's page slot, its tab key handling and the routine that destroys
// it; menu_page_proc works from these.
const menu_page_kind kManualPage{&manualmenu_page, manual_page_tab_key, destroy_manual_page};

}  // namespace

int open_manualalarm(HWND menu) {
  if (!user_has_right(RIGHT_LOCAL_ADVANCE, -1)) {
    show_no_permission(menu);
    return -1;
  }
  // Turns the window handle into the 0 or -1 that callers expect.
  return open_manual_page(menu, kManualAlarmSection, "win_manualalarm", MANUALALARM_VISIT, manualalarm_proc) !=
                 HWND_INVALID
             ? 0
             : -1;
}

LRESULT manualalarm_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return menu_page_proc(page, message, wParam, lParam, manualalarm_start, kManualPage);
}

LRESULT manualalarm_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return record_tab_proc(tab, message, wParam, lParam, create_manualalarm_tab, manualalarm_command, nullptr);
}
