// Where things stand on the screen.
#include "support/screen_points.h"

#include "window/menu_records.h"
#include "window/window_access.h"

namespace testsupport {

Point centre_of(HWND control) {
  Rect r{};
  GetWindowRect(control, &r);
  // The rectangle is taken as relative to the parent, which therefore converts the centre.
  Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(GetParent(control), &p.x, &p.y);
  return p;
}

bool popup_rect(Rect& r) {
  if (!GetMenuPopup()) return false;
  // The answer is not used: SendMessage returns once the desktop has handled the message, and only
  // then is its menu record read.
  SendMessage(desktop_window(), MSG_DESK_GET_CAPTURE, 0, 0);
  const MenuTrackRecord* popup = DesktopFirstTrackedMenu();
  if (!popup) return false;
  r = popup->rect;
  return true;
}

}  // namespace testsupport
