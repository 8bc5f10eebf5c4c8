// Key routing on the desktop thread: a key goes to the active main window of
// the current output, or to the soft keyboard while it is shown; the Alt
// keys, the power key, the output-switch key and Ctrl+Alt combinations are
// handled on the way.
#include <unistd.h>

#include <cstdio>

#include "base/app_services.h"
#include "lumgui/cursor.h"
#include "lumgui/desktop.h"
#include "lumgui/etc.h"
#include "lumgui/language.h"
#include "lumgui/platform.h"
#include "lumgui/startup.h"
#include "window/desktop.h"
#include "window/desktop_handlers.h"
#include "window/menu_records.h"

std::atomic<int> PowerKeyDownFlag{0};
std::atomic<int> MsgBoxState{0};

int SetPowerKeyDownFlag(int value) {
  PowerKeyDownFlag.store(value);
  return value;
}

namespace {

constexpr WPARAM kKeyEscape = 1;
constexpr WPARAM kKeyBackspace = 14;
constexpr WPARAM kKeyTab = 15;
constexpr WPARAM kKeyPower = 120;
constexpr WPARAM kKeyHideSoftKeyboard = 156;
constexpr WPARAM kKeySwitch = 157;
constexpr LPARAM kCtrlBits = 0x30;
constexpr LPARAM kAltBits = 0x0C;
constexpr DWORD kMessageBoxStyle = 0x80000000u;
constexpr int kViewModeStartupPrompt = 1;
constexpr int kQuestionRepeatPresses = 5;

bool keyboard_visible() {
  HWND keyboard = desktop_state.soft_keyboard_window;
  return keyboard && (GetWindowStyle(keyboard) & STYLE_VISIBLE);
}

void hide_soft_keyboard() {
  HWND keyboard = desktop_state.soft_keyboard_window;
  ShowWindow(keyboard, SHOW_CMD_HIDE);
  SendNotifyMessage(keyboard, MSG_SOFT_KEYBOARD_HIDE, 0, 0);
}

void hide_desktop_tip() {
  if (desktop_state.tip_window != HWND_INVALID) SendNotifyMessage(desktop_state.tip_window, MSG_TIP_HIDE, 0, 0);
}

// Ctrl+Alt+Backspace. The shut-down frees the tables that this thread, its
// loop and the other threads still use, so the process ends right after it.
[[noreturn]] void emergency_exit() {
  TerminateGUI(-1);
  std::fflush(nullptr);
  _exit(1);
}

// The active window gets the key unless the key hook takes it; a disabled
// window rings the bell instead.
LRESULT deliver(int message, WPARAM code, LPARAM status) {
  HWND active = DesktopActiveWindow();
  if (!active) {
    DesktopCallKeyHook(desktop_window(), message, code, status);
    return 0;
  }
  if (DesktopCallKeyHook(active, message, code, status)) return 0;
  if (GetWindowStyle(active) & STYLE_DISABLED) {
    Ping();
    return 0;
  }
  PostMessage(active, message, code, status);
  return 0;
}

LRESULT deliver_to_keyboard(int message, WPARAM code, LPARAM status) {
  HWND keyboard = desktop_state.soft_keyboard_window;
  if (!DesktopActiveWindow()) return 0;
  if (!DesktopCallKeyHook(keyboard, message, code, status)) PostMessage(keyboard, message, code, status);
  return 0;
}

void switch_to_next_window() {
  WindowFields* next = DesktopNextEnabledWindow(DesktopActiveWindow());
  if (!next) return;
  if (!(next->ex_style & (EXSTYLE_PREVIEW | EXSTYLE_SUBMENU))) DesktopRaiseWindow(next, kRaiseBySwitchKey, 0);
  DesktopActivateWindow(handle_of(next));
}

LRESULT route_alt_key(int message, WPARAM code, LPARAM status) {
  DesktopState& s = desktop_state;
  if (message == MSG_KEY_PRESSED) {
    s.alt_held = true;
    return 0;
  }
  s.alt_held = false;
  if (s.alt_command) {
    s.alt_command = false;
    return 0;
  }
  return deliver(MSG_ALT_KEY_RELEASED, code, status);
}

LRESULT route_with_alt(int message, WPARAM code, LPARAM status) {
  DesktopState& s = desktop_state;
  bool press = message == MSG_KEY_PRESSED;
  if (press && code == kKeyTab) {
    DesktopCloseTrackedMenus();
    s.alt_command = true;
    switch_to_next_window();
    return 0;
  }
  if (press && code == kKeyEscape) {
    s.alt_command = true;
    HWND active = DesktopActiveWindow();
    if (!active) return deliver(message, code, status);
    PostMessage(active, MSG_CLOSE_REQUEST, 0, 0);
    return 0;
  }
  if (press) return deliver(MSG_ALT_KEY_PRESSED, code, status);
  if (s.alt_command) return 0;
  s.alt_held = false;
  return deliver(MSG_ALT_KEY_RELEASED, code, status);
}

// keyboard_up: the soft keyboard was shown when the key came.
LRESULT route_to_active(int message, WPARAM code, LPARAM status, bool keyboard_up) {
  bool press = message == MSG_KEY_PRESSED;
  if (press) hide_desktop_tip();
  if (press && (status & kCtrlBits) && (status & kAltBits)) {
    if (code == kKeyBackspace) emergency_exit();
    return 0;
  }
  if (code == kKeyLeftAlt || code == kKeyRightAlt) return route_alt_key(message, code, status);
  if (desktop_state.alt_held) return route_with_alt(message, code, status);
  // Tab leaves the field typed into on the soft keyboard: the keyboard goes
  // and the window moves its focus.
  if (press && code == kKeyTab && keyboard_visible()) hide_soft_keyboard();
  // The key that hid the keyboard stays the keyboard's: a page would take
  // it for its next tab.
  if (keyboard_visible() || (keyboard_up && code == kKeyHideSoftKeyboard))
    return deliver_to_keyboard(message, code, status);
  return deliver(message, code, status);
}

// An open message box of the output hands the active place back to the
// window it stands over and is asked to close.
void close_message_box(int output) {
  if (!MsgBoxState.load()) return;
  for (WindowFields* w : DesktopOutputMainWindows(output)) {
    if (!(w->style & kMessageBoxStyle) || (w->ex_style & EXSTYLE_ANY_OUTPUT)) continue;
    if (WindowRecord* hosting = static_cast<MainWindow*>(w)->hosting) DesktopActivateWindow(handle_of(hosting));
    PostMessage(handle_of(w), MSG_CLOSE_REQUEST, 0, 0);
    return;
  }
}

// The output-switch key on a device with two outputs; true when the key
// goes on to the active window.
bool ask_output_switch() {
  const AppServices& app = App();
  if (!ReadAppWord(*app.output_switch_ready) || !ReadAppWord(*app.idle_handling_enabled) || !EnableSwitchDispDev.load())
    return false;
  if (OutputSwitchAsked.load() && ++desktop_state.switch_presses <= kQuestionRepeatPresses) return false;
  desktop_state.switch_presses = 0;
  OutputSwitchAsked.store(0);
  int current = CurrentOutput();
  if (OutputViewMode(current) == kViewModePtz) return true;
  close_message_box(current);
  DesktopCloseTrackedMenus();
  PostMessage(DesktopActiveWindow(), MSG_ASK_OUTPUT_SWITCH, 0, 0);
  OutputSwitchAsked.store(1);
  return false;
}

// True when the switch key goes on to the active window.
bool handle_switch_key(int message) {
  if (message == MSG_KEY_RELEASED) return false;
  if (message != MSG_KEY_PRESSED) return true;
  if (IsDualOutput()) return ask_output_switch();
  if (OutputViewMode(CurrentOutput()) == kViewModePtz) return true;
  WriteAppWord(*App().switch_key_pressed, 1);
  return false;
}

bool power_key_ignored() {
  if (PowerKeyDownFlag.load()) return true;
  int current = CurrentOutput();
  return current == MainOutput() && ReadAppWord(*App().resolution_change_pending) &&
         OutputViewMode(current) == kViewModeStartupPrompt;
}

// True when the power key goes on like any other key.
bool handle_power_key(int message) {
  if (message == MSG_KEY_RELEASED) return false;
  if (message != MSG_KEY_PRESSED) return true;
  if (power_key_ignored()) return false;
  PowerKeyDownFlag.store(1);
  if (Cursor* cursor = GetSystemCursor(0)) SetCursorEx(cursor, 0);
  if (HWND preview = PreviewWindowOrNone(CurrentOutput())) PostMessage(preview, MSG_ASK_SHUTDOWN, 0, 0);
  return true;
}

}  // namespace

LRESULT DesktopRouteKey(int message, WPARAM code, LPARAM status) {
  if (LangSwitchState.load()) return 0;
  const bool keyboard_up = keyboard_visible();
  if (code == kKeyHideSoftKeyboard && keyboard_up) hide_soft_keyboard();
  if (code == kKeySwitch && !handle_switch_key(message)) return 0;
  if (message == MSG_CHARACTER) {
    if (HWND active = DesktopActiveWindow()) PostMessage(active, message, code, status);
    return 0;
  }
  if (code == kKeyPower && !handle_power_key(message)) return 0;
  // A tracked popup menu hears keys first.
  if (MenuTrackRecord* menu = DesktopFirstTrackedMenu()) {
    if (PopupMenuWindowProc(menu, message, code, status) == 0) {
      DesktopCallKeyHook(desktop_window(), message, code, status);
      return 0;
    }
  }
  return route_to_active(message, code, status, keyboard_up);
}
