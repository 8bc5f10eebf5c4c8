// Handing the soft keyboard to the control the user works on: which control
// gets it, where it stands, and telling the desktop to show or hide it. The
// keyboard runs on a thread of its own, so it hears everything as a
// notification except the question of its target.
#include "window/soft_keyboard_hand_off.h"

#include <atomic>

#include "lumgui/controls.h"
#include "lumgui/edit.h"
#include "lumgui/ime.h"
#include "lumgui/message.h"
#include "window/desktop.h"

namespace {

// Edits of these styles get the numeric keyboard.
constexpr DWORD kEditNumeric = EDIT_STYLE_DIGITS | EDIT_STYLE_PASSWORD | EDIT_STYLE_NUM_KEYBOARD;
// Low style bits that keep the keyboard up when a static is pressed.
constexpr DWORD kStaticKindMask = 0x000F;
// Settings of MSG_SOFT_KEYBOARD_SET.
constexpr int kSettingShown = 1;
constexpr int kSettingEditKind = 7;

bool wants_keyboard(LRESULT answer) { return answer == SOFT_KEYBOARD_TEXT || answer == SOFT_KEYBOARD_NUMERIC; }

bool refuses_keyboard(HWND control, HWND keyboard) {
  HWND main = GetMainWindowHandle(control);
  return main == HWND_INVALID || main == keyboard || (GetWindowExStyle(main) & EXSTYLE_NO_SOFT_KEYBOARD);
}

Rect client_rect_on_screen(HWND window) {
  Rect r{};
  GetClientRect(window, &r);
  ClientToScreen(window, &r.left, &r.top);
  ClientToScreen(window, &r.right, &r.bottom);
  return r;
}

void clear_keyboard_state() {
  for (int32_t& word : SoftKeyboardState) std::atomic_ref<int32_t>(word).store(0);
}

bool is_edit(HWND control) { return IsControlOfClass(control, "sledit") || IsControlOfClass(control, "ipedit"); }

// An address edit's style bits mean other things than an edit's: it says
// itself which keyboard it wants.
bool wants_numeric_keyboard(HWND edit, DWORD style) {
  if (IsControlOfClass(edit, "ipedit"))
    return CallWindowProcDirect(edit, MSG_QUERY_SOFT_KEYBOARD, 0, 0) == SOFT_KEYBOARD_NUMERIC;
  return style & kEditNumeric;
}

// Property sheets and statics of kind 0xF leave the keyboard as it is.
bool keeps_keyboard(HWND control) {
  if (IsControlOfClass(control, "propsheet")) return true;
  return IsControlOfClass(control, "static") && (GetWindowStyle(control) & kStaticKindMask) == kStaticKindMask;
}

void hand_to_edit(HWND edit, int message, HWND target) {
  bool left = message == MSG_LEFT_BUTTON_PRESSED;
  if (left) {
    // An edit inside a combo box leaves the pointer to the combo box.
    int host = GetEditHostKind(edit);
    if (host != EDIT_HOST_COMBOBOX_KIND1 && host != EDIT_HOST_COMBOBOX) SetCapture(edit);
  }
  HWND keyboard = RegisteredSoftKeyboard();
  if (!keyboard || !left) return;
  DWORD style = GetWindowStyle(edit);
  if (!(style & EDIT_STYLE_READONLY))
    SendNotifyMessage(keyboard, MSG_SOFT_KEYBOARD_SET, kSettingEditKind, wants_numeric_keyboard(edit, style) ? 1 : 0);
  if (!IsWindowVisible(keyboard))
    clear_keyboard_state();
  else if (!target || edit == target)
    return;
  ShowImeForControl(0, edit, 1);
}

}  // namespace

void ShowImeForControl(HWND placement, HWND control, int show) {
  HWND keyboard = RegisteredSoftKeyboard();
  if (!keyboard || !control || refuses_keyboard(control, keyboard)) return;
  LRESULT wanted = CallWindowProcDirect(control, MSG_QUERY_SOFT_KEYBOARD, 0, 0);
  int shown = 0;
  if (show && wants_keyboard(wanted)) {
    SendNotifyMessage(keyboard, MSG_SOFT_KEYBOARD_HIDE, 0, 0);
    ImeTargetInfo info{static_cast<int>(wanted), 0, 0, client_rect_on_screen(placement ? placement : control)};
    SetIMETargetInfo(&info);
    SendNotifyMessage(keyboard, MSG_SOFT_KEYBOARD_SET_TARGET, control, 0);
    shown = 1;
  }
  SetIMEStatus(kSettingShown, shown);
}

bool SoftKeyboardVisible() {
  HWND keyboard = RegisteredSoftKeyboard();
  return keyboard && IsWindowVisible(keyboard);
}

HWND SoftKeyboardTarget() {
  HWND keyboard = RegisteredSoftKeyboard();
  if (!keyboard) return 0;
  auto target = static_cast<HWND>(SendMessage(keyboard, MSG_SOFT_KEYBOARD_GET_TARGET, 0, 0));
  // -1, a main window or a failed send name no control.
  return IsControl(target) ? target : 0;
}

void HandOffKeyboardOnPress(HWND control, int message, HWND target) {
  if (target && control == target && SoftKeyboardVisible()) return;
  if (is_edit(control))
    hand_to_edit(control, message, target);
  else if (!keeps_keyboard(control))
    ShowImeForControl(0, control, 0);
}
