/*
 * Runs the export of search results and logs through three modal dialogs: the device dialog, a box
 * of options and a progress window. export_source must be set before open_export, since it decides
 * the captions, the buttons and which of the other two dialogs Export opens. The dialogs hand
 * their answers on through the globals below, read once the modal call has returned. The progress
 * window publishes its handle in exporting_window and waits for MSG_APP_WORKER_DONE, then turns
 * export_result into text.
 */
#include "playback/export_dialogs.h"

#include "core/device/outputs.h"
#include "core/pages/app_messages.h"
#include "core/pages/copy_and_folder_dialogs.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/disk_format.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"
#include "playback/playback_common.h"
#include "playback/search_pages.h"

int32_t export_source = EXPORT_SOURCE_RECORD_RESULTS;
// The answer of the options box: 1 for OK, 0 for Cancel. on_export_start reads it after the box
// has closed.
int32_t export_options_confirmed = 0;
int32_t export_include_player = 0;
int32_t export_clip_flag = 0;
int32_t export_picture_flag = 0;
// Set to -1 when the progress window starts; it must hold the final code before
// MSG_APP_WORKER_DONE arrives, because the closing text is made from it.
int32_t export_result = 0;
// HWND_INVALID whenever no progress window is open.
HWND exporting_window = HWND_INVALID;

namespace {

constexpr DWORD kCheckStyle = 0x48000003;
constexpr int kExportVisit = 41;
constexpr int kFormatVisit = 43;
constexpr int kFormatBackupDevice = 2;

// Both log sources take their captions from the "logsearch" section and share the button rules.
bool log_kind() { return export_source == EXPORT_SOURCE_LOG_RESULTS || export_source == EXPORT_SOURCE_LOG_SEARCH; }

// A missing control is passed over, and one already visible is not shown a second time.
void show_export_item(HWND dialog, int id) {
  const HWND control = GetDlgItem(dialog, id);
  if (control && !IsWindowVisible(control)) ShowWindow(control, SHOW_CMD_SHOW);
}

void hide(HWND dialog, int id) {
  if (const HWND control = GetDlgItem(dialog, id)) ShowWindow(control, SHOW_CMD_HIDE);
}

void focus_export_item(HWND dialog, int id) {
  const HWND control = GetDlgItem(dialog, id);
  if (control && control != HWND_INVALID) SetFocusChild(control);
}

void close_self(HWND dialog) { SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0); }

// The shared tail of the export and progress procedures. Destruction ends here once the controls
// are gone, while painting still goes on to the base procedure.
LRESULT export_dialog_common(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    case MSG_DRAW_CLIENT: EndPaint(dialog, BeginPaint(dialog)); break;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

// ---- 'export' ----------------------------------------------------------------

constexpr char kExport[] = "export";

// Run after anything that may have changed the device or its contents. Format is created hidden,
// so this is what first brings it up.
void update_export_buttons(HWND dialog) {
  show_export_item(dialog, EXPORT_NEW_ID);
  show_export_item(dialog, EXPORT_FORMAT_ID);
  hide(dialog, EXPORT_ERASE_ID);
  if (log_kind()) show_export_item(dialog, EXPORT_START_ID);
}

void refresh_export_dialog(HWND dialog) {
  update_export_buttons(dialog);
  // Other sources keep the caption that the button got from the "export" section.
  if (!log_kind()) return;
  if (const char* caption = layout_caption("logsearch", "export"))
    SendDlgItemMessage(dialog, EXPORT_START_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(caption));
}

// Attached to the file list as its notification callback; it takes every notification without
// acting on it.
LRESULT ignore_files(HWND, LPARAM, int, DWORD) { return 0; }

void create_export_controls(HWND dialog) {
  create_item_labelled(dialog, kExport, "device", "combobox", 0x4800000b, EXPORT_DEVICE_ID, 0);
  create_item_control(dialog, kExport, "refresh", "button", kButtonStyle, EXPORT_REFRESH_ID);
  if (const HWND list = create_item_control(dialog, kExport, "listv_dev", "ListView", 0x484c0000, EXPORT_FILES_ID);
      list != HWND_INVALID) {
    // The third member is the comparer of the column; the delete and play columns have none.
    static const list_column_def kColumns[] = {
        {"listv_filename", 0, compare_rows_text},
        {"listv_filesize", 5, compare_rows_size},
        {"listv_filetype", 0, compare_rows_text},
        {"listv_modify", 0, compare_rows_text},
        {"listv_delete", 0, nullptr},
        {"listv_play", 0, nullptr},
    };
    fill_list_columns(kColumns, 6, dialog, EXPORT_FILES_ID, kExport);
    SetNotificationCallback(list, ignore_files);
  }
  create_item_labelled(dialog, kExport, "free", "static", 0x48000000, EXPORT_FREE_ID, 0);
  create_bottom_button(dialog, kExport, "new", EXPORT_NEW_ID, kButtonStyle, kBottomButtonExStyle);
  create_bottom_button(dialog, kExport, "erase", EXPORT_ERASE_ID, kHiddenButtonStyle, kBottomButtonExStyle);
  create_bottom_button(dialog, kExport, "format", EXPORT_FORMAT_ID, kHiddenButtonStyle, kBottomButtonExStyle);
  create_bottom_button(dialog, kExport, "export", EXPORT_START_ID, kButtonStyle, kBottomButtonExStyle);
  create_bottom_button(dialog, kExport, "cancel", PAGE_ID_CANCEL, kButtonStyle, kBottomButtonExStyle);
  // The focus starts on Cancel, so a stray Enter does not begin an export.
  focus_export_item(dialog, PAGE_ID_CANCEL);
}

void select_device(HWND dialog) { SendDlgItemMessage(dialog, EXPORT_DEVICE_ID, MSG_CB_SELECT_EDIT_TEXT, 0, 0); }

void format_device(HWND dialog) {
  select_device(dialog);
  count_page_visit(main_output, kFormatVisit);
  // The owner and the kind are put in place before open_format, which receives nothing but the
  // parent window.
  format_owner_window = dialog;
  format_kind = kFormatBackupDevice;
  open_format(dialog);
  set_system_cursor(13);
  // The buttons are brought up to date after the format dialog returns, with the cursor changed
  // for that time and then set back to 0.
  update_export_buttons(dialog);
  set_system_cursor(0);
}

// With no backup device listed nothing can be written: says so instead of
// reporting an export or waiting on one that never runs.
bool backup_device_listed_or_tell(HWND dialog) {
  // A count of 0 and a negative answer both mean that there is no device.
  if (SendDlgItemMessage(dialog, EXPORT_DEVICE_ID, MSG_CB_GET_COUNT, 0, 0) > 0) return true;
  char text[256];
  // One call gives both parts of the message: the text goes into the buffer and the box style is
  // the return value.
  const int style = export_error_text(text, EXPORT_RESULT_NO_DEVICE);
  show_text_box(text, dialog, style);
  return false;
}

void on_export_start(HWND dialog) {
  select_device(dialog);
  // Tested before the source is looked at, so no kind of export goes on without a device.
  if (!backup_device_listed_or_tell(dialog)) return;
  switch (export_source) {
    case EXPORT_SOURCE_LOG_RESULTS:
      set_system_cursor(13);
      set_system_cursor(0);
      show_hint_box("logsearch", "logexportok", dialog, BOX_INFORMATION);
      break;
    case EXPORT_SOURCE_LOG_SEARCH:
      // This source skips the options box, so a choice left from an earlier export has to be
      // cleared here.
      export_include_player = 0;
      open_exporting(dialog);
      break;
    case EXPORT_SOURCE_PICTURE_RESULTS: open_exporting(dialog); break;
    default:
      open_export_child(dialog);
      // A cancelled options box leaves the export dialog as it was: no progress window and no
      // button update.
      if (export_options_confirmed == 0) return;
      open_exporting(dialog);
      break;
  }
  set_system_cursor(13);
  update_export_buttons(dialog);
  set_system_cursor(0);
}

void export_dialog_command(HWND dialog, int id, int code) {
  switch (id) {
    case EXPORT_DEVICE_ID:
      // The combo box sends other notifications too; only a changed selection touches the buttons.
      if (code == NOTIFY_CB_SEL_CHANGED) {
        select_device(dialog);
        update_export_buttons(dialog);
      }
      break;
    case EXPORT_REFRESH_ID: refresh_export_dialog(dialog); break;
    case EXPORT_NEW_ID:
      open_newfolder(dialog);
      update_export_buttons(dialog);
      break;
    case EXPORT_FORMAT_ID:
    case EXPORT_ERASE_ID: format_device(dialog); break;
    case EXPORT_START_ID: on_export_start(dialog); break;
    case PAGE_ID_CANCEL: close_self(dialog); break;
    default: break;
  }
}

LRESULT export_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START:
      // The idle lock of the main output is off while this dialog is open; MSG_CLOSE_REQUEST turns
      // it on again.
      output_copy(output_idle_lock_enabled, main_output) = 0;
      create_export_controls(dialog);
      refresh_export_dialog(dialog);
      break;
    case MSG_ITEM_COMMAND:
      // The low 16 bits of wParam are the control's id and the bits above them its notification
      // code.
      export_dialog_command(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16));
      // Cancel has already ended the dialog inside the call above, so the message goes no further.
      if ((wParam & 0xFFFF) == PAGE_ID_CANCEL) return 0;
      break;
    case MSG_CLOSE_REQUEST:
      // In playback view the lock stays off after the dialog closes; in the other view modes it
      // goes back to 1.
      if (get_output_view_mode(main_output) != VIEW_MODE_PLAYBACK)
        output_copy(output_idle_lock_enabled, main_output) = 1;
      EndDialog(dialog, 0);
      return 0;
    case MSG_ERASE_BACKGROUND:
      erase_dialog_background_band(reinterpret_cast<const Rect*>(lParam), dialog, static_cast<HDC>(wParam));
      return 0;
    default: break;
  }
  return export_dialog_common(dialog, message, wParam, lParam);
}

// ---- 'export_child' ----------------------------------------------------------

constexpr char kChild[] = "export_child";

int check_of(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessage(dialog, id, MSG_BTN_GET_CHECK, 0, 0)); }

void set_check(HWND dialog, int id, int state) { SendDlgItemMessage(dialog, id, MSG_BTN_SET_CHECK, state, 0); }

// The two boxes are a pair: exactly one is checked. The clicked box has
// already turned itself; its partner takes the opposite state.
void toggle_pair(HWND dialog, int id) {
  const int other = id == EXPORT_CHILD_VIDEOLOG_ID ? EXPORT_CHILD_PLAYER_ID : EXPORT_CHILD_VIDEOLOG_ID;
  // If the player box was just checked, the video log box gets 0; if a click cleared the player
  // box, the video log box gets 1, so the pair is never left empty.
  set_check(dialog, other, check_of(dialog, id) == 1 ? 0 : 1);
}

void child_start(HWND dialog) {
  create_item_labelled(dialog, kChild, "videolog", "button", kCheckStyle, EXPORT_CHILD_VIDEOLOG_ID, 0);
  create_item_labelled(dialog, kChild, "player", "button", kCheckStyle, EXPORT_CHILD_PLAYER_ID, 0);
  create_bottom_button(dialog, kChild, "ok", PAGE_ID_OK, kButtonStyle, kBottomButtonExStyle);
  create_bottom_button(dialog, kChild, "cancel", PAGE_ID_CANCEL, kButtonStyle, kBottomButtonExStyle);
  focus_export_item(dialog, PAGE_ID_CANCEL);
  export_include_player = 0;
  // Checking one box here sets up the state that toggle_pair then keeps, and it agrees with
  // export_include_player being 0.
  set_check(dialog, EXPORT_CHILD_VIDEOLOG_ID, 1);
}

LRESULT export_child_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  // The shared handling comes first, and a message it answers does not reach the switch below.
  if (auto answer = modal_dialog_basics(dialog, message, wParam, lParam)) return *answer;
  switch (message) {
    case MSG_DIALOG_START: child_start(dialog); break;
    case MSG_ITEM_COMMAND: {
      const int id = static_cast<int>(wParam & 0xFFFF);
      if (id == EXPORT_CHILD_VIDEOLOG_ID || id == EXPORT_CHILD_PLAYER_ID) {
        // Other notifications of the boxes must not flip the partner, as the clicked box changes
        // its own state only on a click.
        if ((wParam >> 16) == NOTIFY_BTN_CLICKED) toggle_pair(dialog, id);
      } else if (id == PAGE_ID_OK) {
        export_options_confirmed = 1;
        // The box is read before the dialog closes, because its controls are destroyed with it.
        export_include_player = check_of(dialog, EXPORT_CHILD_PLAYER_ID) == 1 ? 1 : 0;
        close_self(dialog);
      } else if (id == PAGE_ID_CANCEL) {
        export_options_confirmed = 0;
        close_self(dialog);
        return 0;
      }
      break;
    }
    case MSG_ERASE_BACKGROUND:
      erase_dialog_background_band(reinterpret_cast<const Rect*>(lParam), dialog, static_cast<HDC>(wParam));
      return 0;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

// ---- 'exporting' -------------------------------------------------------------

constexpr char kExporting[] = "exporting";

void exporting_start(HWND dialog) {
  // Published before the controls are made and withdrawn in exporting_close, so the handle covers
  // the whole life of the window.
  exporting_window = dialog;
  // Clears the code of an earlier export, which could otherwise be taken for the result of this
  // one.
  export_result = -1;
  create_item_control(dialog, kExporting, "exporting", "static", 0x48000000, EXPORTING_TEXT_ID);
  if (const HWND bar =
          create_item_control(dialog, kExporting, "progress", "progressbar", 0x48000000, EXPORTING_PROGRESS_ID);
      bar != HWND_INVALID) {
    // The position is a percentage, from 0 to 100.
    SendMessage(bar, MSG_PB_SET_RANGE, 0, 100);
    SendMessage(bar, MSG_PB_SET_POS, 0, 0);
  }
  // OK stays hidden while the export runs; exporting_done shows it for one of the results.
  create_bottom_button(dialog, kExporting, "ok", PAGE_ID_OK, kHiddenButtonStyle, kBottomButtonExStyle);
  create_bottom_button(dialog, kExporting, "cancel", PAGE_ID_CANCEL, kButtonStyle, kBottomButtonExStyle);
  focus_export_item(dialog, PAGE_ID_CANCEL);
}

void exporting_done(HWND dialog) {
  char text[256] = "";
  export_error_text(text, export_result);
  SendDlgItemMessage(dialog, EXPORTING_TEXT_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
  // When space runs out, OK appears beside Cancel. For other results the Cancel button takes the
  // OK caption, so a single button is left to close the window; its id remains PAGE_ID_CANCEL.
  if (export_result == EXPORT_RESULT_NO_SPACE) {
    show_export_item(dialog, PAGE_ID_OK);
    focus_export_item(dialog, PAGE_ID_OK);
  } else {
    if (const char* caption = layout_caption(kExporting, "ok"))
      SendDlgItemMessage(dialog, PAGE_ID_CANCEL, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(caption));
    focus_export_item(dialog, PAGE_ID_CANCEL);
  }
  set_system_cursor(0);
}

// Both buttons reach this through MSG_CLOSE_REQUEST, so idle handling and display switching are on
// again however the window is left. The handle is withdrawn first, before the window goes.
void exporting_close(HWND dialog) {
  exporting_window = HWND_INVALID;
  KillTimer(dialog, TIMER_PROGRESS);
  SetPowerKeyDownFlag(0);
  idle_handling_enabled = 1;
  EnableSwitchDispDev(1);
  EndDialog(dialog, 0);
}

LRESULT exporting_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: exporting_start(dialog); break;
    case MSG_ITEM_COMMAND: {
      const int id = static_cast<int>(wParam & 0xFFFF);
      // The two buttons do the same thing here; which of them was pressed is not passed on.
      if (id == PAGE_ID_CANCEL || id == PAGE_ID_OK) {
        close_self(dialog);
        return 0;
      }
      break;
    }
    case MSG_APP_WORKER_DONE: exporting_done(dialog); return 0;
    case MSG_CLOSE_REQUEST: exporting_close(dialog); return 0;
    case MSG_ERASE_BACKGROUND:
      // This window has an eraser of its own, unlike the other two dialogs, which draw the common
      // background band.
      erase_exporting_background(static_cast<HDC>(wParam), dialog, reinterpret_cast<const Rect*>(lParam));
      return 0;
    default: break;
  }
  return export_dialog_common(dialog, message, wParam, lParam);
}

}  // namespace

// Returns after the dialog has closed, and with 0 in every case: the result tells nothing about
// whether an export took place.
int open_export(HWND parent) {
  DialogTemplate dialog = centred_dialog_template(kExport, "win_export");
  // The title is replaced in the template before the window is made; without the log caption the
  // one from the "export" section stays.
  if (log_kind())
    if (const char* caption = layout_caption("logsearch", "export")) dialog.caption = caption;
  count_page_visit(main_output, kExportVisit);
  DialogBoxIndirectParam(&dialog, parent, export_proc, 0);
  return 0;
}

// The answer is left in export_options_confirmed and export_include_player, as the return value is
// a plain 0.
int open_export_child(HWND parent) {
  DialogTemplate dialog = centred_dialog_template(kChild, "win_export_child");
  DialogBoxIndirectParam(&dialog, parent, export_child_proc, 0);
  return 0;
}

int open_exporting(HWND parent) {
  DialogTemplate dialog = centred_dialog_template(kExporting, "win_exporting");
  // Of the two log sources only the log search gets this title, since on_export_start answers the
  // other with a message box and opens no progress window.
  if (export_source == EXPORT_SOURCE_LOG_SEARCH)
    if (const char* caption = layout_caption("logsearch", "export")) dialog.caption = caption;
  DialogBoxIndirectParam(&dialog, parent, exporting_proc, 0);
  return 0;
}
