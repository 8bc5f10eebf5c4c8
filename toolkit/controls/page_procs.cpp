// The default procedure of property-sheet pages and the dialog-style keys of
// containers: Escape, Enter, Tab and the arrows move between the controls
// the way they do in a dialog.
#include "lumgui/controls.h"
#include "lumgui/dialog.h"
#include "lumgui/input.h"
#include "lumgui/message.h"
#include "lumgui/msgnum.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"
#include "lumgui/window.h"
#include "window/dialog_internal.h"

namespace {

constexpr int kControlDefault = 2;  // entry of __gui_def_proc
constexpr DWORD kShiftKeys = 0x3;
constexpr DWORD kDefaultButtonStyle = 0x1;
constexpr DWORD kWantsArrows = KEY_HANDLING_NOT_TARGET;

enum class Host { kPage, kContainer };

LRESULT PassOn(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = __gui_def_proc[kControlDefault];
  return proc ? proc(window, message, wParam, lParam) : 0;
}

DWORD KeyHandling(HWND control) {
  return IsWindow(control) ? DWORD(SendMessage(control, MSG_QUERY_KEY_HANDLING, 0, 0)) : 0;
}

bool IsPushButton(HWND control) { return KeyHandling(control) & KEY_HANDLING_PUSH_BUTTON; }

// The window a page's Escape closes: the page's grandparent (page, property
// sheet, window), or the menu window hosting it; 0 when that is no main
// window.
HWND PageWindow(HWND page) {
  HWND window = GetParent(GetParent(page));
  if (!IsMainWindow(window)) return 0;
  HWND hosting = GetHosting(window);
  if (IsMainWindow(hosting) && (GetWindowExStyle(hosting) & EXSTYLE_SUBMENU)) return hosting;
  return window;
}

void Escape(HWND host, Host kind) {
  if (kind == Host::kContainer) {
    SendMessage(host, MSG_ITEM_COMMAND, DLG_ID_CANCEL, 0);
    return;
  }
  HWND window = PageWindow(host);
  if (!window) return;
  if (GetDlgItem(window, DLG_ID_CANCEL))
    SendMessage(window, MSG_ITEM_COMMAND, DLG_ID_CANCEL, 0);
  else
    SendMessage(window, MSG_CLOSE_REQUEST, 0, 0);
}

void FocusIfOther(HWND found, HWND focused) {
  if (found && found != focused) SetFocusChild(found);
}

// A page shown in a property sheet among a dialog's other controls hands
// Tab on past its last stop (Shift+Tab before its first) to the dialog's
// next stop, so the walk goes round the whole dialog.
bool LeaveSheet(HWND page, HWND focused, bool previous) {
  if (!focused || focused != EndTabStop(page, !previous)) return false;
  const HWND sheet = GetParent(page);
  const HWND dialog = GetParent(sheet);
  if (!IsWindow(dialog) || !SendMessage(dialog, MSG_QUERY_IS_DIALOG, 0, 0)) return false;
  const HWND outside = NextTabStop(dialog, sheet, previous);
  if (!outside || outside == sheet) return false;
  FocusTabStop(outside, previous);
  return true;
}

// Tab leaves even a control that takes every other key, unless it asks for
// Tab itself; without tab stops it walks the items the arrows walk.
void Tab(HWND host, Host kind, HWND focused, LPARAM status) {
  const bool previous = (status & kShiftKeys) != 0;
  if (kind == Host::kPage && LeaveSheet(host, focused, previous)) return;
  FocusIfOther(NextTabStop(host, focused, previous), focused);
}

LRESULT KeyPressed(HWND host, Host kind, WPARAM key, LPARAM status) {
  HWND focused = GetFocusChild(host);
  if (focused == HWND_INVALID) focused = 0;
  DWORD handling = KeyHandling(focused);
  if (key == KEY_CODE_TAB && !(handling & KEY_HANDLING_TAB)) {
    Tab(host, kind, focused, status);
    return 0;
  }
  if (handling & (KEY_HANDLING_ALL_KEYS | KEY_HANDLING_ENTER_ESCAPE)) return PassOn(host, MSG_KEY_PRESSED, key, status);
  switch (key) {
    case KEY_CODE_ESCAPE: Escape(host, kind); return 0;
    case KEY_CODE_ENTER: {
      HWND button = (handling & KEY_HANDLING_PUSH_BUTTON) ? 0 : GetDlgDefPushButton(host);
      if (!button) break;
      SendMessage(host, MSG_ITEM_COMMAND, GetDlgCtrlID(button), 0);
      return 0;
    }
    case KEY_CODE_UP:
    case KEY_CODE_LEFT:
    case KEY_CODE_RIGHT:
    case KEY_CODE_DOWN:
      if (StepsWithArrow(focused, int(key))) break;
      if (!(handling & kWantsArrows)) {
        bool previous = key == KEY_CODE_UP || key == KEY_CODE_LEFT;
        FocusIfOther(GetNextDlgGroupItem(host, focused, previous), focused);
      }
      return 0;
  }
  return PassOn(host, MSG_KEY_PRESSED, key, status);
}

LRESULT SetDefaultButton(HWND host, Host kind, WPARAM id, LPARAM lParam) {
  HWND button = GetDlgItem(host, LPARAM(id));
  if (!IsPushButton(button)) return PassOn(host, MSG_SET_DEFAULT_BUTTON, id, lParam);
  HWND old = GetDlgDefPushButton(host);
  if (old) {
    ExcludeWindowStyle(old, kDefaultButtonStyle);
    InvalidateRect(old, nullptr, TRUE);
  }
  IncludeWindowStyle(button, kDefaultButtonStyle);
  if (kind == Host::kPage) InvalidateRect(button, nullptr, TRUE);
  return LRESULT(old);
}

LRESULT DialogKeys(HWND host, Host kind, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_KEY_PRESSED: return KeyPressed(host, kind, wParam, lParam);
    case MSG_WINDOW_DESTROYING: DestroyAllControls(host); break;
    case MSG_DRAW_CLIENT:
      if (kind == Host::kContainer) break;
      // Nothing of the page's own is drawn; the paint only validates.
      if (HDC dc = BeginPaint(host)) EndPaint(host, dc);
      return 0;
    case MSG_GET_DEFAULT_BUTTON_ID: {
      HWND button = GetDlgDefPushButton(host);
      return button ? LRESULT(GetDlgCtrlID(button)) : 0;
    }
    case MSG_SET_DEFAULT_BUTTON: return SetDefaultButton(host, kind, wParam, lParam);
  }
  return PassOn(host, message, wParam, lParam);
}

}  // namespace

LRESULT DefaultPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return DialogKeys(page, Host::kPage, message, wParam, lParam);
}

LRESULT ContainerDialogKeys(HWND container, int message, WPARAM wParam, LPARAM lParam) {
  return DialogKeys(container, Host::kContainer, message, wParam, lParam);
}
