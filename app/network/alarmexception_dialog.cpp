/*
 * Runs a modal dialog with a two-column list, an exit button and, on the main output, a button
 * that leads to the event settings. open_alarmexception blocks in the dialog, whose messages go
 * through alarmexception_proc to the shared record_dialog_proc. That procedure is given
 * alarmexception_start to build the controls and alarmexception_command to handle the buttons.
 * Positions, widths and captions come from the layout section, and an item missing there is left
 * out.
 */
#include "network/alarmexception_dialog.h"

#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "lumgui/listview.h"
#include "network/dialog_items.h"
#include "network/exceptionset_page.h"

namespace {

constexpr char kAlarmExceptionSection[] = "alarmexception";

bool on_main_output() { return current_output == main_output; }

// The column takes its width and heading from the layout item of that key; without the item no
// column is added. A missing caption becomes an empty heading rather than a null pointer.
void add_column(HWND list, const char* key) {
  ControlLayout* title = nullptr;
  if (!GetControlLayout(kAlarmExceptionSection, key, &title) || !title) return;
  ListViewColumnInfo column{};
  column.index = -1;
  column.width = title->w;
  column.heading = title->caption ? title->caption : const_cast<char*>("");
  SendMessage(list, MSG_LV_ADD_COLUMN, 0, reinterpret_cast<LPARAM>(&column));
}

// Refreshing is suspended around the deletion so that the list is redrawn for the finished change.
void clear_alarmexception_list(HWND list) {
  SendMessage(list, MSG_LV_SUSPEND_REFRESH, 0, 0);
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  SendMessage(list, MSG_LV_RESUME_REFRESH, 0, 0);
}

void alarmexception_start(HWND dialog) {
  if (const ControlLayout* item = layout_item(kAlarmExceptionSection, "listview")) {
    const HWND list = CreateWindowEx("ListView", "List View", 0x484C4000, 0, ALARMEXCEPTION_LIST_ID, item->x, item->y,
                                     item->w, item->h, dialog, 0);
    if (list != HWND_INVALID) {
      add_column(list, "alarmexcep_event");
      add_column(list, "alarmexcep_info");
      clear_alarmexception_list(list);
    }
  }
  if (on_main_output()) create_bottom_button(dialog, kAlarmExceptionSection, "set", ALARMEXCEPTION_SET_ID, kPushButton);
  const HWND exit = create_bottom_button(dialog, kAlarmExceptionSection, "exit", DLG_ID_CANCEL, kPushButton);
  if (exit != HWND_INVALID) SetFocusChild(exit);
}

// The output goes to live mode before the right is checked, so this happens even when the user is
// then refused.
void open_event_list(HWND dialog) {
  set_output_view_mode(current_output, VIEW_MODE_LIVE);
  if (!user_has_right(RIGHT_LOCAL_PARAM, -1)) {
    show_no_permission(dialog);
    return;
  }
  // The range check keeps the index within 0 to 3.
  if (current_output >= 0 && current_output < 4) eventset_use_hidden[current_output] = 0;
  open_eventset(dialog);
}

void alarmexception_command(HWND dialog, int id, int code) {
  if (code != 0) return;
  if (id == DLG_ID_CANCEL)
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  else if (id == ALARMEXCEPTION_SET_ID)
    open_event_list(dialog);
}

}  // namespace

int open_alarmexception(HWND owner) {
  DialogTemplate dialog = centred_dialog_template(kAlarmExceptionSection, "win_alarmexception");
  // Counted before the dialog opens, because the next call returns only once it has closed.
  count_page_visit(current_output, ALARMEXCEPTION_VISIT);
  DialogBoxIndirectParam(&dialog, owner, alarmexception_proc, 0);
  return 0;
}

LRESULT alarmexception_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  return record_dialog_proc(dialog, message, wParam, lParam, alarmexception_start, alarmexception_command);
}
