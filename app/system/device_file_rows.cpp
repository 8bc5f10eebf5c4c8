/*
 * Creates the controls for choosing a removable device and listing its files on the caller's tab,
 * and brings the device list's selection in line with its edit text.
 */
#include "system/device_file_rows.h"

#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_procs.h"
#include "system/control_styles.h"

void create_device_file_rows(HWND tab, const char* section) {
  create_item_labelled(tab, section, "device", "combobox", kDropList, DEVICE_FILES_DEVICE_ID, 0);
  create_item_control(tab, section, "refresh", "button", kPushButton, DEVICE_FILES_REFRESH_ID);
  const HWND list = create_item_control(tab, section, "devlist", "ListView", kListStyle, DEVICE_FILES_LIST_ID);
  // Without the list there is nothing to give columns or a callback to.
  if (list == HWND_INVALID) return;
  static const list_column_def kColumns[] = {
      {"listv_filename", 0, compare_rows_text},
      {"listv_filesize", 5, compare_rows_size},
      {"listv_filetype", 0, compare_rows_text},
      {"listv_modify", 0, compare_rows_text},
      {"listv_delete", 0, nullptr},
      {"listv_play", 0, nullptr},
  };
  // The 6 has to match the number of entries in kColumns.
  fill_list_columns(kColumns, 6, tab, DEVICE_FILES_LIST_ID, section);
  SetNotificationCallback(list, ignore_notification);
}

void select_device_entry(HWND tab) { SendDlgItemMessage(tab, DEVICE_FILES_DEVICE_ID, MSG_CB_SELECT_EDIT_TEXT, 0, 0); }
