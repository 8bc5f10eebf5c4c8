// The desktop window's procedure: input to route, and every request that
// changes the stacking lists, the regions, the capture, the class registry,
// the hooks or the desktop's session arrives here, on the desktop thread.
#include "base/app_services.h"
#include "lumgui/gdi.h"
#include "lumgui/paint.h"
#include "lumgui/timer.h"
#include "window/control_classes.h"
#include "window/desktop.h"
#include "window/desktop_handlers.h"
#include "window/invalidation.h"
#include "window/menu_records.h"

namespace {

// A live main window or control named by a message; null otherwise.
WindowFields* window_arg(WPARAM handle) {
  // The desktop's own handle gives null as well, so a message that names it in wParam is answered
  // by parent_gone and does not reach window_message.
  LiveWindow live(static_cast<HWND>(handle));
  if (!live || live->kind == kKindDesktop) return nullptr;
  return static_cast<WindowFields*>(live.get());
}

// A handle of a main window gives null here, so the link and unlink handlers receive nothing but
// controls.
ControlWindow* control_arg(LPARAM handle) {
  WindowFields* w = window_arg(static_cast<WPARAM>(handle));
  return w && w->kind == kKindControl ? static_cast<ControlWindow*>(w) : nullptr;
}

// A control's parent that is gone takes no new child, while a control that
// outlived it still leaves the desktop's lists.
LRESULT parent_gone(int message, LPARAM lParam) {
  if (message == MSG_DESK_CONTROL_CREATED) return -1;
  if (message != MSG_DESK_CONTROL_DESTROYED) return 0;
  ControlWindow* control = control_arg(lParam);
  // The handle in wParam no longer leads to the parent, so the parent is taken from the control's
  // own field.
  return control ? DesktopUnlinkControl(static_cast<WindowFields*>(control->parent), control) : 0;
}

LRESULT as_result(HWND window) { return static_cast<LRESULT>(window); }

// The caller gets back the old procedure but not its context. Whoever wants to put the old hook
// back must have kept that context. A null procedure removes the hook, since call_hook then
// answers 0.
MSGHOOK replace_hook(DesktopHook& hook, WPARAM context, LPARAM proc) {
  MSGHOOK old = hook.proc;
  hook = DesktopHook{reinterpret_cast<void*>(context), reinterpret_cast<MSGHOOK>(proc)};
  return old;
}

// Without a hook the answer is 0, which lets the input go on. The two routers read other answers
// differently: key routing stops on any nonzero value, pointer routing under the cursor only on
// exactly 1.
int call_hook(const DesktopHook& hook, HWND window, int message, WPARAM wParam, LPARAM lParam) {
  return hook.proc ? hook.proc(hook.context, window, message, wParam, lParam) : 0;
}

bool is_pointer_input(int message) {
  return message >= MSG_FIRST_POINTER_MESSAGE && message <= MSG_LAST_POINTER_MESSAGE;
}

bool is_key_input(int message) { return message >= MSG_KEY_PRESSED && message <= 31; }

LRESULT repaint_preview() {
  if (HWND preview = PreviewWindowOrNone(CurrentOutput())) InvalidateRect(preview, nullptr, 1);
  return 0;
}

// Changes of the stacking lists (adding, removing, raising, showing and
// hiding a window) take the tracked popup menus down first.
bool closes_menus(int message) {
  // This is a range test on message numbers, so a new message numbered between the two ends closes
  // the menus too unless it is excluded here. Activating a window and asking for the active one
  // lie outside the rule because neither alters the lists.
  return message >= MSG_DESK_ADD_MAIN_WINDOW && message <= MSG_DESK_HIDE_WINDOW &&
         message != MSG_DESK_ACTIVATE_WINDOW && message != MSG_DESK_GET_ACTIVE_WINDOW;
}

LRESULT menu_message(int message, LPARAM lParam) {
  auto* record = reinterpret_cast<MenuTrackRecord*>(lParam);
  switch (message) {
    case MSG_DESK_TRACK_POPUP_MENU: return DesktopTrackPopupMenu(record);
    case MSG_DESK_END_MENU_TRACKING: return DesktopEndMenuTracking(record);
    // Reached for MSG_DESK_CLOSE_MENU, which takes down the whole chain and ignores the record.
    default: return DesktopCloseTrackedMenus();
  }
}

// Several cases read lParam as a pointer to the sender's data, so that memory must stay valid
// until the message has been handled. The meaning of the result also differs by message: a window
// handle, a count or flag, or -1 for a control that could not be found.
LRESULT window_message(int message, WindowFields* w, LPARAM lParam) {
  // The popups go before the switch runs, so the recomputation made while closing them still sees
  // the old lists, and the change below starts without tracked menus.
  if (closes_menus(message)) DesktopCloseTrackedMenus();
  switch (message) {
    case MSG_DESK_ADD_MAIN_WINDOW: return as_result(DesktopAddWindow(w, reinterpret_cast<ZOrderNode*>(lParam)));
    case MSG_DESK_REMOVE_MAIN_WINDOW: return as_result(DesktopRemoveWindow(w));
    case MSG_DESK_SHOW_AND_ACTIVATE:
      if (!(w->ex_style & EXSTYLE_PREVIEW)) DesktopRaiseWindow(w, kRaiseByCommand, 0);
      return 0;
    case MSG_DESK_SHOW_WINDOW: return as_result(DesktopShowWindow(w));
    case MSG_DESK_HIDE_WINDOW: {
      // The order matters: the window is hidden, then the pointer state that may refer to it is
      // reset, and the active window is read last so that the sender learns which one is active
      // after the hiding.
      DesktopHideWindow(w);
      DesktopResetPointerFor(w);
      return as_result(DesktopActiveWindow());
    }
    case MSG_DESK_MOVE_WINDOW: return DesktopMoveWindow(w, reinterpret_cast<const Rect*>(lParam));
    case MSG_DESK_SCROLL_WINDOW:
      DesktopScrollWindow(handle_of(w), reinterpret_cast<const ScrollRequest*>(lParam));
      return 0;
    case MSG_DESK_ENABLE_WINDOW: return DesktopEnableWindow(w, static_cast<int>(lParam));
    case MSG_DESK_IS_WINDOW_ENABLED: return !(w->style & STYLE_DISABLED);
    case MSG_DESK_SET_WINDOW_CURSOR:
      return static_cast<LRESULT>(DesktopSetWindowCursor(w, static_cast<HCURSOR>(lParam)));
    case MSG_DESK_CONTROL_CREATED:
      // Here w is the parent from wParam and lParam names the child. A child that is not a live
      // control gives -1, the same answer parent_gone gives for a creation under a missing parent.
      if (ControlWindow* control = control_arg(lParam)) return DesktopLinkControl(w, control);
      return -1;
    case MSG_DESK_CONTROL_DESTROYED:
      if (ControlWindow* control = control_arg(lParam)) return DesktopUnlinkControl(w, control);
      return -1;
    case MSG_DESK_SHOW_FLOATING_CONTROL: return w->kind == kKindControl ? DesktopShowFloatingControl(w) : 0;
    case MSG_DESK_HIDE_FLOATING_CONTROL: return w->kind == kKindControl ? DesktopHideFloatingControl(w) : 0;
    default: return 0;
  }
}

// Decides which messages have wParam resolved to a window before they are handled. It must be kept
// in step with the cases of window_message: a message handled there but not listed here never gets
// to it.
bool names_a_window(int message) {
  switch (message) {
    case MSG_DESK_ADD_MAIN_WINDOW:
    case MSG_DESK_REMOVE_MAIN_WINDOW:
    case MSG_DESK_SHOW_AND_ACTIVATE:
    case MSG_DESK_SHOW_WINDOW:
    case MSG_DESK_HIDE_WINDOW:
    case MSG_DESK_MOVE_WINDOW:
    case MSG_DESK_SCROLL_WINDOW:
    case MSG_DESK_ENABLE_WINDOW:
    case MSG_DESK_IS_WINDOW_ENABLED:
    case MSG_DESK_SET_WINDOW_CURSOR:
    case MSG_DESK_CONTROL_CREATED:
    case MSG_DESK_CONTROL_DESTROYED:
    case MSG_DESK_SHOW_FLOATING_CONTROL:
    case MSG_DESK_HIDE_FLOATING_CONTROL: return true;
    default: return false;
  }
}

// Only the class-info request uses wParam; the others find all they need through lParam. A class
// lookup returns the pointer itself as the result, so a null pointer arrives as 0.
LRESULT class_message(int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DESK_REGISTER_CLASS: return AddNewControlClass(reinterpret_cast<const WindowClassInfo*>(lParam));
    case MSG_DESK_UNREGISTER_CLASS: return RemoveControlClass(reinterpret_cast<const char*>(lParam));
    case MSG_DESK_FIND_CLASS: return reinterpret_cast<LRESULT>(FindControlClass(reinterpret_cast<const char*>(lParam)));
    case MSG_DESK_CLASS_INFO:
      return ControlClassInfo(reinterpret_cast<WindowClassInfo*>(lParam), static_cast<int>(wParam));
    default: return 0;
  }
}

}  // namespace

int DesktopCallKeyHook(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  return call_hook(desktop_state.key_hook, window, message, wParam, lParam);
}

int DesktopCallMouseHook(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  return call_hook(desktop_state.mouse_hook, window, message, wParam, lParam);
}

// Input is sorted out first, then the special-window messages, then those that name a window, and
// the rest goes through the switch. A message number claimed by an earlier test never reaches a
// later one.
LRESULT DesktopWindowProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_INVALID) return 0;
  if (is_pointer_input(message)) return DesktopRoutePointer(message, wParam, lParam);
  if (is_key_input(message)) return DesktopRouteKey(message, wParam, lParam);
  if (IsDesktopSpecialWindowMessage(message)) return DesktopSpecialWindowMessage(message, wParam, lParam);
  if (names_a_window(message)) {
    WindowFields* w = window_arg(wParam);
    // A main window on its way out is no longer live when it leaves the list.
    if (!w && message == MSG_DESK_REMOVE_MAIN_WINDOW)
      w = static_cast<WindowFields*>(destroyed_main_window(static_cast<HWND>(wParam)));
    if (w) return window_message(message, w, lParam);
    return parent_gone(message, lParam);
  }
  switch (message) {
    case MSG_DESK_REPAINT_PREVIEW: return repaint_preview();
    case MSG_DESK_ERASE: return DesktopErase(reinterpret_cast<const Rect*>(lParam));
    case MSG_DRAW_CLIENT: return DesktopRepaintScreen(wParam, lParam);
    case MSG_DESK_START_SESSION: return DesktopStartSession();
    case MSG_DESK_END_SESSION: return DesktopEndSession();
    case MSG_DESK_RESTART_SESSION: return DesktopRestartSession(wParam);
    case MSG_TIMER_FIRED:
      CheckTimers();
      DesktopCaretTick();
      return 0;
    case MSG_DESK_CARET_ACTIVE: return DesktopCaretActive(static_cast<HWND>(wParam));
    case MSG_DESK_CARET_REMOVED: return DesktopCaretRemoved();
    case MSG_DESK_INPUT_TIMEOUT: DesktopBroadcast(MSG_NO_INPUT_TICK, wParam, 0); return 0;
    // Not the same request as MSG_DESK_CLOSE_MENU below: this one runs DesktopCloseMenus, which
    // the idle time-out also calls, while the other ends the tracked popup chain.
    case MSG_DESK_CLOSE_MENUS: return DesktopCloseMenus();
    case MSG_DESK_TRACK_POPUP_MENU:
    case MSG_DESK_END_MENU_TRACKING:
    case MSG_DESK_CLOSE_MENU: return menu_message(message, lParam);
    case MSG_DESK_BROADCAST: {
      const auto* info = reinterpret_cast<const BroadcastInfo*>(lParam);
      return info ? DesktopBroadcast(info->message, info->wParam, info->lParam) : 0;
    }
    // The handle is passed on without window_arg, because 0 is a request of its own: a button
    // press outside all windows activates 0 in the same way.
    case MSG_DESK_ACTIVATE_WINDOW: return as_result(DesktopActivateWindow(static_cast<HWND>(wParam)));
    case MSG_DESK_GET_ACTIVE_WINDOW: return as_result(DesktopActiveWindow());
    case MSG_DESK_SET_CAPTURE: return as_result(DesktopSetCapture(static_cast<HWND>(wParam)));
    case MSG_DESK_GET_CAPTURE: return as_result(PointerCapture.load());
    case MSG_DESK_NEXT_MAIN_WINDOW: return as_result(DesktopNextMainWindow(static_cast<HWND>(wParam)));
    case kDeskFindMainWindowAtPoint:
      // The point comes as two separate values, x in wParam and y in lParam, unlike pointer input,
      // which packs both into the 16-bit halves of lParam.
      return as_result(FindMainWindowAtPoint(static_cast<int>(wParam), static_cast<int>(lParam)));
    case kDeskWindowsOverPreview: return DesktopWindowsOverPreview(static_cast<int>(wParam));
    case kDeskOutputSwitched:
      SelectFont(0, reinterpret_cast<LogFont*>(lParam));
      DesktopRecomputeAll();
      return 0;
    case MSG_DESK_SET_KEY_HOOK: return reinterpret_cast<LRESULT>(replace_hook(desktop_state.key_hook, wParam, lParam));
    case MSG_DESK_SET_MOUSE_HOOK:
      return reinterpret_cast<LRESULT>(replace_hook(desktop_state.mouse_hook, wParam, lParam));
    case MSG_DESK_REGISTER_CLASS:
    case MSG_DESK_UNREGISTER_CLASS:
    case MSG_DESK_FIND_CLASS:
    case MSG_DESK_CLASS_INFO: return class_message(message, wParam, lParam);
    // An unknown message gets 0, which many handled ones return as well, so the sender cannot tell
    // from 0 that nothing was done.
    default: return 0;
  }
}
