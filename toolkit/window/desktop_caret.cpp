// The desktop's side of the caret: which window's caret blinks, and the
// tick it posts at the blink interval while that window's main window is
// the active one.
#include <strings.h>

#include "lumgui/msgnum.h"
#include "window/caret.h"
#include "window/desktop.h"
#include "window/desktop_handlers.h"

namespace {

constexpr int kTimerTickMs = 100;

// A list view keeps its caret still.
bool never_blinks(HWND window) {
  const char* name = GetClassName(window);
  return name && strcasecmp(name, "listview") == 0;
}

}  // namespace

LRESULT DesktopCaretActive(HWND window) {
  desktop_state.caret_window = window;
  desktop_state.caret_blink_time = GetCaretBlinkTime(window);
  return 0;
}

LRESULT DesktopCaretRemoved() {
  desktop_state.caret_window = 0;
  return 0;
}

void DesktopCaretTick() {
  DesktopState& d = desktop_state;
  d.caret_counter += kTimerTickMs;
  HWND caret = d.caret_window;
  if (!caret || !IsWindow(caret) || d.caret_counter < d.caret_blink_time) return;
  if (GetMainWindowHandle(caret) != DesktopActiveWindow() || never_blinks(caret)) return;
  PostMessage(caret, MSG_CARET_TICK, 0, 0);
  d.caret_counter = 0;
}
