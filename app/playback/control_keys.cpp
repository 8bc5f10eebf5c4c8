// Playback's control-key mode: one walk over the window's own controls and
// those of its side bar's page, which would otherwise keep Tab to itself;
// and the focus mark of the bars that draw none.
#include "playback/control_keys.h"

#include <algorithm>
#include <vector>

#include "core/device/playback_state.h"
#include "lumgui/propsheet.h"
#include "lumgui/trackbar.h"
#include "playback/playback_commands.h"
#include "playback/playback_bar.h"
#include "playback/playback_view.h"

namespace {

constexpr LPARAM kShiftKeys = 0x3;
constexpr int kBarOutline = 2;
constexpr int kBarOutputs = 4;

// The bar each output's window outlines, 0 for none.
int outlined_bar[kBarOutputs]{};

Rect outline_rect(HWND window, int id) {
  Rect r{};
  GetWindowRect(GetDlgItem(window, id), &r);
  return Rect{r.left - kBarOutline, r.top - kBarOutline, r.right + kBarOutline, r.bottom + kBarOutline};
}

DWORD key_handling(HWND control) { return static_cast<DWORD>(SendMessage(control, MSG_QUERY_KEY_HANDLING, 0, 0)); }

bool is_stop(HWND child) {
  if (!(GetWindowStyle(child) & STYLE_VISIBLE) || !IsWindowEnabled(child)) return false;
  if (IsControlOfClass(child, "static")) return false;
  return !(key_handling(child) & KEY_HANDLING_NOT_TARGET);
}

// In sibling order; a shown property sheet stands for the stops of its
// shown page.
void add_stops(HWND parent, std::vector<HWND>& stops) {
  for (HWND child = GetNextChild(parent, 0); child && child != HWND_INVALID; child = GetNextChild(parent, child)) {
    if (IsControlOfClass(child, "propsheet")) {
      if (!(GetWindowStyle(child) & STYLE_VISIBLE)) continue;
      const auto page = static_cast<HWND>(SendMessage(child, MSG_PS_GET_ACTIVE_PAGE, 0, 0));
      if (page && page != HWND_INVALID) add_stops(page, stops);
    } else if (is_stop(child)) {
      stops.push_back(child);
    }
  }
}

HWND innermost_focus(HWND window) {
  HWND inner = 0;
  for (HWND w = GetFocusChild(window); w && w != HWND_INVALID; w = GetFocusChild(w)) inner = w;
  return inner;
}

bool is_ancestor(HWND ancestor, HWND control) {
  for (HWND w = GetParent(control); w && w != HWND_INVALID; w = GetParent(w))
    if (w == ancestor) return true;
  return false;
}

// The stop that holds the focus, or the one a part of which holds it.
HWND current_stop(HWND window, const std::vector<HWND>& stops) {
  for (HWND w = innermost_focus(window); w && w != window; w = GetParent(w))
    if (std::find(stops.begin(), stops.end(), w) != stops.end()) return w;
  return 0;
}

// The page left behind keeps no focused control, so that only one control
// looks focused.
void move_focus(HWND window, HWND from, HWND to) {
  if (from)
    for (HWND w = GetParent(from); w && w != HWND_INVALID && w != window; w = GetParent(w))
      if (!is_ancestor(w, to)) SetNullFocus(w);
  SetFocusChild(to);
}

void walk(HWND window, bool previous) {
  std::vector<HWND> stops;
  add_stops(window, stops);
  if (stops.empty()) return;
  const HWND from = current_stop(window, stops);
  auto at = std::find(stops.begin(), stops.end(), from);
  size_t next = 0;
  if (at == stops.end()) {
    next = previous ? stops.size() - 1 : 0;
  } else {
    const size_t i = static_cast<size_t>(at - stops.begin());
    next = previous ? (i + stops.size() - 1) % stops.size() : (i + 1) % stops.size();
  }
  if (stops[next] != from) move_focus(window, from, stops[next]);
}

}  // namespace

bool control_mode_key(HWND window, int output, int key, LPARAM status) {
  if (!get_control_key_mode(output)) return false;
  if (key == KEY_CODE_TAB) {
    walk(window, (status & kShiftKeys) != 0);
    return true;
  }
  if (key != KEY_CODE_ESCAPE) return false;
  const HWND focused = innermost_focus(window);
  if (focused && (key_handling(focused) & (KEY_HANDLING_ALL_KEYS | KEY_HANDLING_ENTER_ESCAPE))) return false;
  toggle_control_key_mode(output);
  return true;
}

void note_bar_focus(HWND window, int output, int id, int code) {
  if (output < 0 || output >= kBarOutputs || (id != ID_TIME_BAR && id != ID_DEV_PROGRESS)) return;
  if (code != NOTIFY_TB_FOCUS_IN && code != NOTIFY_TB_FOCUS_OUT) return;
  // The pointer leaving a bar that keeps the focus is no loss of it.
  if (code == NOTIFY_TB_FOCUS_OUT && GetFocusChild(window) == GetDlgItem(window, id)) return;
  int& outlined = outlined_bar[output];
  if (outlined) {
    const Rect old = outline_rect(window, outlined);
    InvalidateRect(window, &old, 1);
  }
  outlined = code == NOTIFY_TB_FOCUS_IN ? id : 0;
  if (outlined) {
    const Rect now = outline_rect(window, outlined);
    InvalidateRect(window, &now, 1);
  }
}

void draw_bar_focus(HWND window, int output, HDC dc) {
  if (output < 0 || output >= kBarOutputs || !outlined_bar[output]) return;
  const HWND bar = GetDlgItem(window, outlined_bar[output]);
  if (!bar || bar == HWND_INVALID || !(GetWindowStyle(bar) & STYLE_VISIBLE) || GetFocusChild(window) != bar) return;
  const Rect r = outline_rect(window, outlined_bar[output]);
  SetBrushColor(dc, GetWindowElementColorEx(window, WE_wec_frame_control_hilite));
  const int width = r.right - r.left, height = r.bottom - r.top;
  FillBox(dc, r.left, r.top, width, kBarOutline);
  FillBox(dc, r.left, r.bottom - kBarOutline, width, kBarOutline);
  FillBox(dc, r.left, r.top, kBarOutline, height);
  FillBox(dc, r.right - kBarOutline, r.top, kBarOutline, height);
}
