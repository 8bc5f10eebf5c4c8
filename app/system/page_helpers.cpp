#include "system/page_helpers.h"

#include "core/menu_page_slots.h"
#include "core/outputs.h"
#include "core/page_framework.h"

int item_checked(HWND window, int id) { return SendDlgItemMessage(window, id, MSG_BTN_GET_CHECK, 0, 0) == 1 ? 1 : 0; }

void set_item_check(HWND window, int id, bool on) { SendDlgItemMessage(window, id, MSG_BTN_SET_CHECK, on ? 1 : 0, 0); }

void enable_item(HWND window, int id, bool on) { SendDlgItemMessage(window, id, MSG_SET_ENABLED, on ? 1 : 0, 0); }

int item_value(HWND window, int id) {
  return static_cast<int>(SendDlgItemMessage(window, id, MSG_CB_GET_CUR_VALUE, 0, 0));
}

void set_item_text(HWND window, int id, const char* text) { SetWindowText(GetDlgItem(window, id), text); }

void set_apply_enabled(HWND tab, bool on) { enable_item(tab, PAGE_ID_APPLY, on); }

void suspend_idle(bool suspend) {
  const int32_t on = suspend ? 0 : 1;
  idle_handling_enabled = on;
  idle_check_allowed = on;
  output_copy(output_idle_lock_enabled, current_output) = on;
}

void close_maintenance_menu() { SendMessage(maintenancemenu_window, MSG_CLOSE_REQUEST, 0, 0); }
