// Reaching a page's control by its id: the helpers every page folder uses,
// over the toolkit's SendDlgItemMessage. GUI thread of the page.
#pragma once
#include "lumgui.h"

inline LRESULT send_item(HWND dialog, int id, int message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendDlgItemMessage(dialog, id, message, wParam, lParam);
}
inline bool item_checked(HWND dialog, int id) { return send_item(dialog, id, MSG_BTN_GET_CHECK) == 1; }
inline void set_item_check(HWND dialog, int id, bool on) { send_item(dialog, id, MSG_BTN_SET_CHECK, on ? 1 : 0); }
inline void enable_item(HWND dialog, int id, bool on) { send_item(dialog, id, MSG_SET_ENABLED, on ? 1 : 0); }
// The combobox child's current value.
inline int item_value(HWND dialog, int id) { return static_cast<int>(send_item(dialog, id, MSG_CB_GET_CUR_VALUE)); }
inline void set_item_text(HWND dialog, int id, const char* text) { SetWindowText(GetDlgItem(dialog, id), text); }
