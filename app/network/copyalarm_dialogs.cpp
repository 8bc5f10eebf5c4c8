/*
 * Runs two modal check lists through one set of functions, with a CopyKind value carrying
 * everything that differs between inputs and outputs. Opening stores the source and empties the
 * mask, the start message builds and fills the list, OK turns the checked rows into the mask, and
 * Cancel empties it again. The open functions return 0 after either button, so the answer lies in
 * the globals, where an empty mask means that nothing was picked. The keyboard helper at the end
 * also serves the check lists of other pages and dialogs.
 */
#include "network/copyalarm_dialogs.h"

#include <cstdio>
#include <cstring>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/pages/channel_grid.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "lumgui/listview.h"
#include "network/alarmset_page.h"
#include "network/dialog_items.h"
#include "network/handleset_dialog.h"

// Counted from 1, like the row numbers it is compared with.
int32_t copyalarmin_source = 0;
uint64_t copyalarmin_mask = 0;
uint64_t copyalarmin_extra_masks[2] = {};
int32_t copyalarmout_source = 0;
uint64_t copyalarmout_mask = 0;
copyalarm_extra copyalarmout_extra_mask{};

namespace {

constexpr DWORD kCopyListStyle = 0x484C4008;
constexpr int kKeyToggleRow = 154;
constexpr int kKeyToggleAll = 155;

// What differs between the input and the output dialog.
struct CopyKind {
  const char* section;
  const char* win_key;
  const char* list_key;
  int list_id;
  const char* columns[2];
  int direction;  // 0 input "<-", 1 output "->"
  int32_t* source;
  // Empties this kind's results; runs before the dialog opens, when it starts and on Cancel.
  void (*clear)();
  // Turns the list's checks into this kind's mask, so the list must still exist when it is called.
  void (*take)(HWND list);
};

void clear_in() {
  copyalarmin_mask = 0;
  copyalarmin_extra_masks[0] = copyalarmin_extra_masks[1] = 0;
}
void clear_out() {
  copyalarmout_mask = 0;
  copyalarmout_extra_mask = copyalarm_extra{};
}
// Clears first, so the extra masks are zero after OK too and nothing of an earlier answer remains.
void take_in(HWND list) {
  clear_in();
  get_checked_alarmin_mask(nullptr, nullptr, &copyalarmin_mask, list);
}
void take_out(HWND list) {
  clear_out();
  get_checked_alarmout_mask(nullptr, nullptr, &copyalarmout_mask, list);
}

const CopyKind kInputs{"copyalarmin",
                       "win_copyalarmin",
                       "copy_alarmin_listv",
                       COPYALARMIN_LIST_ID,
                       {"copy_alarmin_listv_ipaddr", "copy_alarmin_listv_name"},
                       0,
                       &copyalarmin_source,
                       clear_in,
                       take_in};
const CopyKind kOutputs{"copyalarmout",
                        "win_copyalarmout",
                        "copy_alarmout_listv",
                        COPYALARMOUT_LIST_ID,
                        {"copy_alarmout_listv_ipaddr", "copy_alarmout_listv_name"},
                        1,
                        &copyalarmout_source,
                        clear_out,
                        take_out};

// The row's position holds the 1-based number, not the row's index. The two part when an input is
// skipped: if input 2 cannot be read, the second row has position 3.
void add_row(HWND list, const CopyKind& kind, int number, const char* name) {
  ListViewItemInfo item{};
  item.position = number;
  item.height = list_row_height(current_output);
  // The source row is marked as not checkable, so the shown input or output cannot become its own
  // copy target.
  item.flags = number == *kind.source ? LVIF_NOT_CHECKABLE | LVCF_CHECKBOX : LVCF_CHECKBOX;
  const LRESULT row = SendMessage(list, MSG_LV_ADD_ITEM, 0, reinterpret_cast<LPARAM>(&item));
  // Both -1 and 0 count as failure; without a row there is nothing to put cells in.
  if (row == -1 || row == 0) return;
  char texts[2][128] = {};
  format_local_alarm_name(texts[0], 80, kind.direction, number);
  std::snprintf(texts[1], 33, "%s", name);
  for (int column = 0; column < 2; ++column) {
    ListViewSubItemInfo cell{};
    // The box belongs to the first column, and the source row goes without one.
    cell.flags = column == 0 && number != *kind.source ? LVCF_CHECKBOX : 0;
    cell.column = column;
    cell.text = texts[column];
    cell.text_colour = SysPixelIndex[SYSCOLOR_LIGHTWHITE];
    SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
  }
}

void fill_list(HWND list, const CopyKind& kind) {
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  if (kind.direction == 0) {
    for (int i = 0; i < device_caps.alarm_inputs; ++i) {
      alarm_in_record record{};
      // An input that cannot be read is left out and the others keep their own numbers.
      if (read_alarm_in(i, &record) != 0) continue;
      char name[33] = {};
      // A name may fill all 32 bytes without a terminator. The length is capped at 32, and the
      // zeroed 33rd byte ends the copy.
      std::memcpy(name, record.name, strnlen(record.name, 32));
      add_row(list, kind, i + 1, name);
    }
  } else {
    // The device keeps no output names.
    for (int n = 0; n < device_caps.alarm_outputs; ++n) add_row(list, kind, n + 1, "");
  }
}

void copyalarm_start(HWND dialog, const CopyKind& kind) {
  kind.clear();
  const HWND list = create_item_control(dialog, kind.section, kind.list_key, "ListView", kCopyListStyle, kind.list_id);
  if (list != HWND_INVALID) {
    SetWindowText(list, "List View");
    SetNotificationCallback(list, ignore_notification);
    list_column_def named[2] = {{"", 16, nullptr}, {"", 0, nullptr}};
    // The keys sit in arrays inside the column definitions, so they are copied in here and cut to
    // the array's size.
    for (int c = 0; c < 2; ++c) std::snprintf(named[c].key, sizeof named[c].key, "%s", kind.columns[c]);
    // Columns come before rows, because add_row sets cells by column index.
    fill_list_columns(named, 2, dialog, kind.list_id, kind.section);
    fill_list(list, kind);
  }
  // The buttons are made even when the list could not be, so the dialog can still be closed.
  create_bottom_button(dialog, kind.section, "ok", PAGE_ID_OK, kPushButton);
  const HWND cancel = create_bottom_button(dialog, kind.section, "cancel", DLG_ID_CANCEL, kPushButton);
  // With the focus on Cancel, list_check_key ignores its keys until the user moves to the list.
  if (cancel != HWND_INVALID) SetFocusChild(cancel);
}

void copyalarm_command(HWND dialog, const CopyKind& kind, int id) {
  if (id == PAGE_ID_OK) {
    // The checks are read before the close request, since the list goes away with its dialog.
    kind.take(GetDlgItem(dialog, kind.list_id));
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  } else if (id == DLG_ID_CANCEL) {
    kind.clear();
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  }
}

LRESULT copy_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam, const CopyKind& kind) {
  // When the shared handler answers a message, that answer is final and nothing below sees it.
  if (auto answer = modal_dialog_basics(dialog, message, wParam, lParam)) return *answer;
  switch (message) {
    case MSG_DIALOG_START: copyalarm_start(dialog, kind); break;
    // The key goes on to BaseDialogProc even when the list has used it.
    case MSG_KEY_PRESSED: list_check_key(dialog, kind.list_id, static_cast<int>(wParam)); break;
    case MSG_ITEM_COMMAND: copyalarm_command(dialog, kind, static_cast<int>(wParam & 0xFFFF)); return 0;
    case MSG_ERASE_BACKGROUND:
      erase_dialog_background(dialog, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

// The source must be set before the dialog opens, because the rows are built while it runs. The
// call returns only once the dialog has closed.
int run(const CopyKind& kind, HWND owner, int source) {
  *kind.source = source;
  kind.clear();
  DialogTemplate dialog = centred_dialog_template(kind.section, kind.win_key);
  // The procedure is chosen by the address of kind, so only kInputs and kOutputs themselves may be
  // passed; a copy of kInputs would get the output procedure.
  DialogBoxIndirectParam(&dialog, owner, &kind == &kInputs ? copyalarmin_proc : copyalarmout_proc, 0);
  return 0;
}

}  // namespace

int open_copyalarmin(HWND owner) { return run(kInputs, owner, alarmset_current_input); }
int open_copyalarmout(HWND owner) { return run(kOutputs, owner, alarmset_current_output); }

LRESULT copyalarmin_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  return copy_proc(dialog, message, wParam, lParam, kInputs);
}
LRESULT copyalarmout_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  return copy_proc(dialog, message, wParam, lParam, kOutputs);
}

bool list_check_key(HWND owner, int list_id, int key) {
  const HWND list = GetDlgItem(owner, list_id);
  // Keys count only while the list has the focus, so the same keys stay free for the owner's other
  // controls.
  if (!list || GetFocusChild(owner) != list) return false;
  if (key == kKeyToggleRow) {
    int position = -1;
    const LRESULT row = SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position));
    // With no row selected the key still counts as used, but nothing changes and the apply button
    // is left alone.
    if (!row) {
      show_hint_box("commons", "itemselect", owner, BOX_INFORMATION);
      return true;
    }
    if (SendMessage(list, MSG_LV_GET_CHECK, 0, row) == 1) {
      // A checked heading stands for every row being checked, so clearing one row clears the
      // heading as well. Checking a row does not set it.
      SendMessage(list, MSG_LV_SET_HEADER_CHECK, 0, 0);
      SendMessage(list, MSG_LV_CLEAR_CHECK, 0, row);
    } else {
      SendMessage(list, MSG_LV_SET_CHECK, 0, row);
    }
  } else if (key == kKeyToggleAll) {
    SendMessage(list, MSG_LV_TOGGLE_HEADER_CHECK, 0, 0);
  } else {
    return false;
  }
  enable_apply_button(owner);
  return true;
}
