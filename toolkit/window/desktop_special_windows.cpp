// The special main windows the desktop knows by name (soft keyboard, bubble
// tip, extra window) and the soft-keyboard settings it relays.
#include <atomic>
#include <cstring>

#include "lumgui/ime.h"
#include "window/desktop.h"
#include "window/desktop_handlers.h"

namespace {

// The setters and getters below answer this while no soft keyboard is registered, except
// get_keyboard for kind 0, where the absence of a keyboard is itself the answer.
constexpr LRESULT kNoKeyboard = -17;
constexpr LRESULT kBadKind = -13;

bool is_main_window(HWND handle) {
  LiveWindow live(handle);
  return live && live->kind == kKindMainWindow;
}

// Null means that no keyboard is registered; the tip and extra window slots use HWND_INVALID for
// the same state.
HWND keyboard() { return desktop_state.soft_keyboard_window; }

// Main-window threads read the registrations while the desktop changes them.
void publish_window(HWND& slot, HWND window) { std::atomic_ref<HWND>(slot).store(window); }

// An existing registration is tested first, so registering the same window twice gives -15 and not
// 0. The new keyboard starts hidden and is told the currently active window as its target.
LRESULT register_soft_keyboard(HWND window) {
  if (keyboard()) return -15;
  if (!is_main_window(window)) return -1;
  publish_window(desktop_state.soft_keyboard_window, window);
  publish_window(SoftKeyboardWindow, window);
  SendNotifyMessage(window, MSG_SOFT_KEYBOARD_HIDE, 0, 0);
  SendNotifyMessage(window, MSG_SOFT_KEYBOARD_SET_TARGET, DesktopActiveWindow(), 0);
  return 0;
}

LRESULT unregister_soft_keyboard(HWND window) {
  // Null has to be refused by itself: with nothing registered keyboard() is null too, and the
  // comparison alone would accept it.
  if (!window || window != keyboard()) return -16;
  publish_window(desktop_state.soft_keyboard_window, 0);
  // The two slots have different empty values, 0 here and HWND_INVALID in SoftKeyboardWindow, so
  // they can't be cleared with one shared constant.
  publish_window(SoftKeyboardWindow, HWND_INVALID);
  return 0;
}

// The tip window and the extra window follow one rule: one at a time.
LRESULT register_named(HWND& slot, HWND window) {
  if (!is_main_window(window) || slot != HWND_INVALID) return -1;
  publish_window(slot, window);
  return 0;
}

LRESULT unregister_named(HWND& slot, HWND window) {
  // HWND_INVALID is the empty mark of the slot, so without the first test it would match an empty
  // slot and report success.
  if (window == HWND_INVALID || window != slot) return -1;
  publish_window(slot, HWND_INVALID);
  return 0;
}

bool is_relayed_kind(WPARAM kind, WPARAM first) { return kind >= first && kind <= 32; }

LRESULT set_keyboard(WPARAM kind, LPARAM value) {
  if (!keyboard()) return kNoKeyboard;
  switch (kind) {
    case 0: return 0;
    case 1:
      // The value is kept as given, while the message depends only on whether it is 1: a value of
      // 2 hides the keyboard but is read back as 2.
      desktop_state.keyboard_shown = static_cast<LRESULT>(value);
      SendNotifyMessage(keyboard(), value == 1 ? MSG_SOFT_KEYBOARD_SHOW : MSG_SOFT_KEYBOARD_HIDE, 0, 0);
      return 0;
    case 2: desktop_state.keyboard_value = static_cast<LRESULT>(value); return 0;
    // Kind 5 lies inside the relayed range of 3 to 32, so it needs its own case to be refused;
    // get_keyboard does relay it.
    case 5: return kBadKind;
    default: return is_relayed_kind(kind, 3) ? SendMessage(keyboard(), MSG_SOFT_KEYBOARD_SET, kind, value) : kBadKind;
  }
}

LRESULT get_keyboard(WPARAM kind, LPARAM lParam) {
  // Kind 0 asks whether a keyboard is registered, so it gets 0 or 1 and no error code.
  if (!keyboard()) return kind == 0 ? 0 : kNoKeyboard;
  switch (kind) {
    case 0: return 1;
    case 1: return desktop_state.keyboard_shown;
    case 2: return desktop_state.keyboard_value;
    default: return is_relayed_kind(kind, 3) ? SendMessage(keyboard(), MSG_SOFT_KEYBOARD_GET, kind, lParam) : kBadKind;
  }
}

LRESULT set_target_info(LPARAM info) {
  if (!keyboard()) return kNoKeyboard;
  // The data is copied into desktop_state because the message below is posted: the pointer it
  // carries must stay good after the caller's own buffer is gone. With a null info the last stored
  // copy is announced again.
  if (info) std::memcpy(&desktop_state.keyboard_target, reinterpret_cast<const void*>(info), sizeof(ImeTargetInfo));
  // Only a nonzero value set through kind 2 lets the announcement out; the copy above is stored
  // either way.
  if (desktop_state.keyboard_value)
    PostMessage(keyboard(), MSG_SOFT_KEYBOARD_SET_TARGET_INFO, 0,
                reinterpret_cast<LPARAM>(&desktop_state.keyboard_target));
  return 0;
}

LRESULT get_target_info(LPARAM info) {
  if (!keyboard()) return kNoKeyboard;
  if (info) std::memcpy(reinterpret_cast<void*>(info), &desktop_state.keyboard_target, sizeof(ImeTargetInfo));
  return 0;
}

}  // namespace

// The atomic load pairs with the store in publish_window, since other threads call this while the
// desktop changes the slot.
HWND RegisteredSoftKeyboard() { return std::atomic_ref<HWND>(desktop_state.soft_keyboard_window).load(); }

HWND GetTipWindow() { return std::atomic_ref<HWND>(desktop_state.tip_window).load(); }

HWND GetExtraWindow() { return std::atomic_ref<HWND>(desktop_state.extra_window).load(); }

// Keep this list in step with the switch in DesktopSpecialWindowMessage: a message named only here
// would be answered there with a plain 0.
bool IsDesktopSpecialWindowMessage(int message) {
  switch (message) {
    case MSG_DESK_REGISTER_SOFT_KEYBOARD:
    case MSG_DESK_UNREGISTER_SOFT_KEYBOARD:
    case MSG_SOFT_KEYBOARD_SET:
    case MSG_SOFT_KEYBOARD_GET:
    case MSG_SOFT_KEYBOARD_SET_TARGET_INFO:
    case MSG_SOFT_KEYBOARD_GET_TARGET_INFO:
    case MSG_DESK_REGISTER_TIP_WINDOW:
    case MSG_DESK_UNREGISTER_TIP_WINDOW:
    case MSG_DESK_REGISTER_EXTRA_WINDOW:
    case MSG_DESK_UNREGISTER_EXTRA_WINDOW: return true;
    default: return false;
  }
}

LRESULT DesktopSpecialWindowMessage(int message, WPARAM wParam, LPARAM lParam) {
  // Only the register and unregister messages carry a window in wParam; for the keyboard's set and
  // get messages it is the kind, and they take wParam itself.
  HWND window = static_cast<HWND>(wParam);
  switch (message) {
    case MSG_DESK_REGISTER_SOFT_KEYBOARD: return register_soft_keyboard(window);
    case MSG_DESK_UNREGISTER_SOFT_KEYBOARD: return unregister_soft_keyboard(window);
    case MSG_SOFT_KEYBOARD_SET: return set_keyboard(wParam, lParam);
    case MSG_SOFT_KEYBOARD_GET: return get_keyboard(wParam, lParam);
    case MSG_SOFT_KEYBOARD_SET_TARGET_INFO: return set_target_info(lParam);
    case MSG_SOFT_KEYBOARD_GET_TARGET_INFO: return get_target_info(lParam);
    case MSG_DESK_REGISTER_TIP_WINDOW: return register_named(desktop_state.tip_window, window);
    case MSG_DESK_UNREGISTER_TIP_WINDOW: return unregister_named(desktop_state.tip_window, window);
    case MSG_DESK_REGISTER_EXTRA_WINDOW: return register_named(desktop_state.extra_window, window);
    case MSG_DESK_UNREGISTER_EXTRA_WINDOW: return unregister_named(desktop_state.extra_window, window);
    default: return 0;
  }
}
