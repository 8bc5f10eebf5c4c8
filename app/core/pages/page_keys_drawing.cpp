// Area outlines on the live picture and the tab keys of settings pages.
#include "core/pages/page_framework.h"

// Fails with -1 for a null array or fewer than two points, before anything is drawn. On success
// the pen rests on the last point, which draw_shape relies on to close the outline.
int draw_polyline(int count, const Point* points, HDC dc) {
  if (!points || count < 2) return -1;
  MoveTo(dc, static_cast<int16_t>(points[0].x), static_cast<int16_t>(points[0].y));
  for (int i = 1; i < count; ++i) LineTo(dc, static_cast<int16_t>(points[i].x), static_cast<int16_t>(points[i].y));
  return 0;
}

// A double line is drawn for exactly two points; with double_line set, other counts draw nothing.
// The closing stroke follows only a successful draw_polyline, since it starts where the pen was
// left.
void draw_shape(const Point* points, HDC dc, int count, int double_line, int closed) {
  if (!points) return;
  if (double_line) {
    if (count == 2) DrawDoubleLine(dc, points[0].x, points[0].y, points[1].x, points[1].y);
    return;
  }
  if (draw_polyline(count, points, dc) == 0 && closed) LineTo(dc, points[0].x, points[0].y);
}

namespace {

// Left and Right step a focused slider and scroll a focused list that is
// wider than its view, rather than switch the tab.
bool focus_takes_left_right(HWND parent) {
  // Walks down the chain of focused children from the parent's own, at most 16 levels, and stops
  // at the first one that steps with the Right key.
  HWND w = parent;
  for (int depth = 0; depth < 16; ++depth) {
    w = GetFocusChild(w);
    if (!w || w == HWND_INVALID) return false;
    if (StepsWithArrow(w, KEY_CODE_RIGHT)) return true;
  }
  return false;
}

}  // namespace

// On the first tab the focus goes back to the menu's control, provided a menu was given. The key
// counts as used even when nothing moves.
int propsheet_prev_tab(HWND parent, HWND menu, LPARAM control_id) {
  if (SoftKeyboardState[0] || focus_takes_left_right(parent)) return -1;
  const HWND sheet = GetDlgItem(parent, PAGE_PROPSHEET_ID);
  const LRESULT active = SendMessage(sheet, MSG_PS_GET_ACTIVE_INDEX, 0, 0);
  if (active > 0) {
    SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, static_cast<WPARAM>(active - 1), 0);
  } else if (active == 0 && menu != HWND_INVALID) {
    SetActiveWindow(menu);
    SetFocusChild(GetDlgItem(menu, control_id));
  }
  return 0;
}

// There is no wrap at the end: with 3 tabs and index 2 active, 2 + 1 < 3 fails and the key is used
// without effect.
int propsheet_next_tab(HWND parent) {
  if (SoftKeyboardState[0] || focus_takes_left_right(parent)) return -1;
  const HWND sheet = GetDlgItem(parent, PAGE_PROPSHEET_ID);
  const LRESULT active = SendMessage(sheet, MSG_PS_GET_ACTIVE_INDEX, 0, 0);
  const LRESULT count = SendMessage(sheet, MSG_PS_GET_PAGE_COUNT, 0, 0);
  if (active >= 0 && active + 1 < count)
    SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, static_cast<WPARAM>(active + 1), 0);
  return 0;
}
