// What the desktop tells many main windows at once: close the menus (on a
// command, at the idle time-out and on a language change) and broadcasts.
#include "lumgui/desktop.h"
#include "lumgui/paint.h"
#include "window/desktop.h"
#include "window/desktop_handlers.h"
#include "window/menu_alpha_slots.h"
#include "window/menu_records.h"

namespace {

// lParam of the close requests the desktop sends.
constexpr LPARAM kClosedByDesktop = 10;
constexpr int kViewModePlayback = 9;

// The soft keyboard and the tip window are asked to hide, not to close. All three requests are
// posted, so the desktop does not wait for them.
void tell_topmost_to_go(HWND window) {
  if (window == desktop_state.soft_keyboard_window)
    PostMessage(window, MSG_SOFT_KEYBOARD_HIDE, 0, 0);
  else if (window == desktop_state.tip_window)
    PostMessage(window, MSG_TIP_HIDE, 0, 0);
  else
    PostMessage(window, MSG_CLOSE_REQUEST, 0, kClosedByDesktop);
}

}  // namespace

LRESULT DesktopCloseMenus() {
  LRESULT told = 0;
  // The loop runs over a returned copy of the list, so changes to the stacking order do not
  // disturb it.
  for (WindowFields* w : DesktopTopmostMainWindows()) {
    tell_topmost_to_go(handle_of(w));
    ++told;
  }
  for (WindowFields* w : DesktopOutputMainWindows(CurrentOutput())) {
    // The preview window stays open and is not counted.
    if (w->ex_style & EXSTYLE_PREVIEW) continue;
    SendNotifyMessage(handle_of(w), MSG_CLOSE_REQUEST, 0, kClosedByDesktop);
    ++told;
  }
  DesktopCloseTrackedMenus();
  return told;
}

LRESULT DesktopBroadcast(int message, WPARAM wParam, LPARAM lParam) {
  int current = CurrentOutput();
  LRESULT posts = 0;
  for (const auto& windows :
       {DesktopTopmostMainWindows(), DesktopOutputMainWindows(current), DesktopOutputMainWindows(OtherOutput(current))})
    for (WindowFields* w : windows)
      if (PostMessage(handle_of(w), message, wParam, lParam) == 0) ++posts;
  // PostMessage answers 0 on success, so this is the number of windows whose queue took the
  // message.
  return posts;
}

LRESULT DesktopWindowsOverPreview(int output) {
  for (const WindowFields* w : DesktopOutputMainWindows(output))
    if ((w->style & STYLE_VISIBLE) && !(w->ex_style & EXSTYLE_PREVIEW)) return 1;
  return 0;
}

int IsNoWinsOnPreview(int output) {
  if (IsOutputViewModeListed(output)) return 0;
  // The stacking lists belong to the desktop thread, so the question is sent there and the caller
  // waits for the answer.
  return SendMessage(desktop_window(), kDeskWindowsOverPreview, static_cast<WPARAM>(output), 0) == 0 ? 1 : 0;
}

int CloseAllWinsByChangeLang() {
  int current = CurrentOutput();
  int other = OtherOutput(current);
  HWND preview = PreviewWindowOrNone(current);
  // Output switching is held off until the menus are told and the preview is active again; the
  // store of 1 below must be reached on every path.
  EnableSwitchDispDev.store(0);
  if (OutputViewMode(other) == kViewModePlayback) App().stop_playback_on_language_change(other);
  // Sent rather than posted, so the close requests are out before the preview is activated.
  SendMessage(desktop_window(), MSG_DESK_CLOSE_MENUS, 0, 0);
  if (preview) {
    // In the camera-steering view the preview is activated without a repaint.
    if (OutputViewMode(current) != kViewModePtz) InvalidateRect(preview, nullptr, 1);
    SendMessage(desktop_window(), MSG_DESK_ACTIVATE_WINDOW, preview, 0);
  }
  EnableSwitchDispDev.store(1);
  ClearMenuAlphaSlots(current);
  ClearMenuAlphaSlots(other);
  MenusToCloseOnSwitch.store(1);
  App().set_output_view_mode(current, 0);
  App().set_output_view_mode(other, 0);
  return MainOutput();
}
