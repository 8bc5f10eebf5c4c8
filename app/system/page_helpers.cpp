/*
 * Wraps single window messages for the pages and sets three idle switches from one flag.
 */
#include "system/page_helpers.h"

#include "core/device/outputs.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"

void set_apply_enabled(HWND tab, bool on) { enable_item(tab, PAGE_ID_APPLY, on); }

void suspend_idle(bool suspend) {
  const int32_t on = suspend ? 0 : 1;
  idle_handling_enabled = on;
  idle_check_allowed = on;
  // Both calls of a pair must find the same current_output, whose entry is the one written.
  output_copy(output_idle_lock_enabled, current_output) = on;
}

void close_maintenance_menu() { SendMessage(maintenancemenu_window, MSG_CLOSE_REQUEST, 0, 0); }
