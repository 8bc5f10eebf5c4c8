// Moving the menus from the current output to the other one, on the tick
// thread when a requested switch comes due.
#include <pthread.h>

#include "base/app_services.h"
#include "lumgui/cursor.h"
#include "lumgui/font.h"
#include "lumgui/gdi.h"
#include "lumgui/ime.h"
#include "lumgui/paint.h"
#include "lumgui/startup.h"
#include "window/desktop.h"
#include "window/desktop_handlers.h"
#include "window/menu_alpha_slots.h"

// Swaps the menus between the main and the auxiliary output. SwitchDispDev checks its gates, of
// which this flag is one and starts open, then closes the menu, puts the soft keyboard away and
// has switch_to_output store the new output and tell the desktop. Refused or carried out, a
// request is cleared from OutputSwitchAsked, so it is not retried by itself.
SwitchDispDevFlag EnableSwitchDispDev{1};

namespace {

constexpr int kMainOutputFont = 1;
constexpr int kAuxOutputFont = 6;

bool extra_window_visible() {
  HWND extra = GetExtraWindow();
  return extra != HWND_INVALID && IsWindowVisible(extra);
}

void put_soft_keyboard_away() {
  // Cleared even when no keyboard is registered or visible; only the hiding below depends on that.
  for (int32_t& word : SoftKeyboardState) std::atomic_ref<int32_t>(word).store(0);
  HWND keyboard = RegisteredSoftKeyboard();
  if (!keyboard || !IsWindowVisible(keyboard)) return;
  ShowWindow(keyboard, SHOW_CMD_HIDE);
  PostMessage(keyboard, MSG_SOFT_KEYBOARD_HIDE, 0, 0);
}

void switch_to_output(int output) {
  // Stored before the messages below go out, so their handlers run with the new output in place.
  WriteAppWord(*App().current_output, static_cast<int32_t>(output));
  if (MenusToCloseOnSwitch.exchange(0)) {
    PostMessage(desktop_window(), MSG_DESK_CLOSE_MENUS, 0, 0);
    if (HWND preview = PreviewWindowOrNone(output)) InvalidateRect(preview, nullptr, 1);
  }
  // On a screen from 0,0 to 1280,720 the cursor lands at 640,360.
  SetCursorPos((g_rcScr.right - g_rcScr.left) / 2, (g_rcScr.bottom - g_rcScr.top) / 2);
  LogFont* font = g_SysLogFont[output == AuxOutput() ? kAuxOutputFont : kMainOutputFont];
  SendMessage(desktop_window(), kDeskOutputSwitched, 0, reinterpret_cast<LPARAM>(font));
}

}  // namespace

void SwitchDispDev() {
  if (!ReadAppWord(*App().output_switch_ready) || !EnableSwitchDispDev.load() || extra_window_visible()) {
    OutputSwitchAsked.store(0);
    return;
  }
  pthread_mutex_lock(&OutputSwitchLock);
  if (ReadAppWord(*App().idle_handling_enabled)) {
    SendMessage(desktop_window(), MSG_DESK_CLOSE_MENU, 0, 0);
    put_soft_keyboard_away();
    // Read once, so the second test cannot see the output just switched to and switch back.
    int current = CurrentOutput();
    if (current == MainOutput())
      switch_to_output(AuxOutput());
    else if (current == AuxOutput())
      switch_to_output(MainOutput());
    SetCursorEx(GetSystemCursor(0), 0);
  }
  OutputSwitchAsked.store(0);
  pthread_mutex_unlock(&OutputSwitchLock);
}
