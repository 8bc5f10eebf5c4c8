// What the record and disk pages share for their controls: the helpers
// reaching a control by its id, and the menus' Exit row. The files name what
// they use with using-declarations. GUI thread of the page.
#pragma once
#include "lumgui.h"

namespace record_dialog_items {

// The Exit row's distance above a menu's bottom edge.
constexpr int kExitRowOffset = 40;

inline LRESULT send(HWND dialog, int id, int message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}
inline void set_text(HWND dialog, int id, const char* text) { SetWindowText(GetDlgItem(dialog, id), text); }
inline bool checked(HWND dialog, int id) { return SendDlgItemMessage(dialog, id, MSG_BTN_GET_CHECK, 0, 0) == 1; }
inline void set_check(HWND dialog, int id, bool on) {
  SendDlgItemMessage(dialog, id, MSG_BTN_SET_CHECK, on ? 1 : 0, 0);
}

}  // namespace record_dialog_items
