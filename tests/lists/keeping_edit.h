// A stand-in for the single-line edit under the name "sledit": it keeps the
// text, caret and limit it is given, moves the caret with Home and End and
// draws its text plainly. The combo boxes of the tests and of the X11 lists
// probe build their fields from it.
#pragma once
#include <cstring>
#include <map>

#include "controls/combobox_data.h"
#include "controls/control_conventions.h"
#include "lumgui.h"

namespace keeping_edit {

struct State {
  int caret = 0;
  int limit = -1;
};

inline std::map<HWND, State>& states() {
  static std::map<HWND, State> all;
  return all;
}

inline LRESULT Proc(HWND edit, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_EDIT_GET_CARET_POS:
      if (lParam) *reinterpret_cast<int*>(lParam) = states()[edit].caret;
      return states()[edit].caret;
    case MSG_EDIT_SET_CARET_POS: return states()[edit].caret = int(lParam);
    case MSG_EDIT_SET_LIMIT: states()[edit].limit = int(wParam); return 0;
    case MSG_KEY_PRESSED: {
      const char* text = GetWindowCaption(edit);
      if (int(wParam & 0xFFFF) == 102) states()[edit].caret = 0;
      if (int(wParam & 0xFFFF) == 107) states()[edit].caret = text ? int(std::strlen(text)) : 0;
      return 0;
    }
    case MSG_REPLACE_TEXT:
      SetWindowCaption(edit, lParam ? reinterpret_cast<const char*>(lParam) : "");
      InvalidateRect(edit, nullptr, TRUE);
      return 0;
    case MSG_DRAW_CLIENT: {
      HDC dc = BeginPaint(edit);
      SelectFont(dc, GetWindowFont(edit));
      SetBkMode(dc, BM_TRANSPARENT);
      SetTextColor(dc, WinElementColors[WE_fc_control_normal]);
      if (const char* text = GetWindowCaption(edit)) TextOutLen(dc, 4, 4, text, -1);
      EndPaint(edit, dc);
      return 0;
    }
    case MSG_WINDOW_DESTROYING: states().erase(edit); break;
  }
  return DefaultControlProc(edit, message, wParam, lParam);
}

inline int Register() { return RegisterControlClass("sledit", 1, WinElementColors[WE_bkc_control_normal], Proc); }

}  // namespace keeping_edit
