// How a control tells its parent what happened to it.
#include "lumgui/message.h"
#include "lumgui/msgnum.h"
#include "lumgui/skin.h"
#include "lumgui/window.h"

namespace {

// 0 for a null, invalid or desktop handle and for a window without parent.
HWND parent_of(HWND control) {
  HWND parent = GetParent(control);
  return parent == HWND_INVALID ? 0 : parent;
}

bool main_window_disabled(HWND window) {
  HWND main = GetMainWindowHandle(window);
  return main != HWND_INVALID && (GetWindowStyle(main) & STYLE_DISABLED);
}

}  // namespace

LRESULT NotifyParentEx(HWND control, LPARAM id, int code, DWORD additional_data) {
  HWND parent = parent_of(control);
  if (parent && main_window_disabled(parent)) return 0;
  if (NOTIFPROC callback = GetNotificationCallback(control)) return callback(control, id, code, additional_data);
  if (!parent) return 0;
  DWORD command = DWORD(code) << 16 | DWORD(id & 0xFFFF);
  SendNotifyMessage(parent, MSG_ITEM_COMMAND, command, static_cast<LPARAM>(control));
  return 0;
}
