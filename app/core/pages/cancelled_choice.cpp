/*
 * Remembers whether Apply was enabled when a drop-down list opened and, if the choice is
 * cancelled, disables it again. Opening stores the state under the list's handle; either way of
 * closing takes it out.
 */
#include "core/pages/cancelled_choice.h"

#include <strings.h>

#include <map>

#include "core/pages/page_framework.h"
#include "lumgui/combobox.h"

namespace {

// Apply's state when each open list opened; the lists of one thread's pages.
std::map<HWND, bool>& apply_at_open() {
  // Each thread has its own map, so no lock is needed.
  thread_local std::map<HWND, bool> opened;
  return opened;
}

bool is_drop_down_list(HWND control) {
  const char* name = GetClassName(control);
  return name && strcasecmp(name, "combobox") == 0 && (GetWindowStyle(control) & 7) == COMBOBOX_KIND_DROPDOWN;
}

}  // namespace

void follow_cancelled_choice(HWND window, WPARAM command, LPARAM control) {
  const int code = command_code(command);
  if (code != NOTIFY_CB_DROPDOWN && code != NOTIFY_CB_SELECT_OK && code != NOTIFY_CB_SELECT_CANCEL) return;
  const auto box = reinterpret_cast<HWND>(control);
  if (!IsWindow(box) || !is_drop_down_list(box)) return;
  const HWND apply = GetDlgItem(window, PAGE_ID_APPLY);
  if (!apply || apply == HWND_INVALID) return;
  std::map<HWND, bool>& opened = apply_at_open();
  if (code == NOTIFY_CB_DROPDOWN) {
    opened[box] = IsWindowEnabled(apply);
    return;
  }
  const auto found = opened.find(box);
  if (found == opened.end()) return;
  const bool was_enabled = found->second;
  // The entry goes on selection too, so a stale state cannot meet a later cancel.
  opened.erase(found);
  // If Apply was already enabled, earlier edits still need it, so it is left alone.
  if (code == NOTIFY_CB_SELECT_CANCEL && !was_enabled) SendMessage(apply, MSG_SET_ENABLED, 0, 0);
}
