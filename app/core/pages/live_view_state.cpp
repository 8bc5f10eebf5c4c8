/*
 * Keeps one state record for the main output and one for the auxiliary output, and works out where
 * the quick toolbar and its live window lie on the screen. Getters and setters pick the record by
 * comparing the output with main_output and aux_output at each call. The geometry is taken for
 * current_output, and hiding the toolbar uses the stored window number with that geometry to find
 * the area to repaint.
 */
#include "core/pages/live_view_state.h"

#include "core/device/live_windows.h"
#include "core/device/outputs.h"
#include "core/device/settings_getters.h"
#include "core/pages/app_messages.h"
#include "core/pages/layout_text.h"
#include "core/pages/window_basics.h"

DragRecord leftmenu_drag{};
Rect instant_playback_rect{};

namespace {

struct live_view_state {
  int32_t selected_window = TILE_NO_CAMERA;
  int32_t right_click_window = 1;
  int32_t toolbar_shown = 0;
  int32_t toolbar_tile = 0;
  Rect zoom_overview{};
  HMENU right_menu = 0;
};
live_view_state main_state, aux_state;

// An output that is neither main nor auxiliary reads the auxiliary record, while writable_state()
// drops its writes, so a value set for such an output cannot be read back.
const live_view_state& live_state_of(int output) { return output == main_output ? main_state : aux_state; }
live_view_state* writable_state(int output) {
  if (output == main_output) return &main_state;
  return output == aux_output ? &aux_state : nullptr;
}

// The member pointer lets one function serve the int32_t fields. The answer is the output whether
// or not anything was written, so callers cannot tell a dropped write from it.
template <class Field>
int write_state(int output, Field field, int32_t value) {
  if (live_view_state* s = writable_state(output)) s->*field = value;
  return output;
}

}  // namespace

int set_preview_tile_value(int output, int value) {
  return write_state(output, &live_view_state::selected_window, value);
}
int get_preview_tile_value(int output) { return live_state_of(output).selected_window; }
int set_right_click_tile(int output, int value) {
  return write_state(output, &live_view_state::right_click_window, value);
}
int get_right_click_tile(int output) { return live_state_of(output).right_click_window; }
int set_quick_toolbar_shown(int output, int flag) { return write_state(output, &live_view_state::toolbar_shown, flag); }
int get_quick_toolbar_shown(int output) { return live_state_of(output).toolbar_shown; }
int set_quick_toolbar_tile(int output, int window) {
  return write_state(output, &live_view_state::toolbar_tile, window);
}
int get_quick_toolbar_tile(int output) { return live_state_of(output).toolbar_tile; }

int set_zoom_overview_rect(int output, int left, int top, int right, int bottom) {
  if (live_view_state* s = writable_state(output)) s->zoom_overview = Rect{left, top, right, bottom};
  return output;
}
Rect* get_zoom_overview_rect(Rect* rect, int output) {
  if (rect) *rect = live_state_of(output).zoom_overview;
  return rect;
}

HMENU get_right_menu(int output) { return live_state_of(output).right_menu; }
void set_right_menu(int output, HMENU menu) {
  if (live_view_state* s = writable_state(output)) s->right_menu = menu;
}

int get_toolbar_and_tile_rect(Rect* toolbar_rect, Rect* tile_rect, int window) {
  if (!tile_rect) return -1;
  int tw = 1, th = 1;
  // The toolbar is measured on current_output, so a caller interested in another output gets the
  // wrong window's size unless that output is current.
  const HWND toolbar = get_leftmenu_window(current_output);
  Rect r{};
  if (is_live(toolbar) && GetWindowRect(toolbar, &r)) {
    tw = r.right - r.left;
    th = r.bottom - r.top;
  } else if (ControlLayout* item = layout_item("leftmenu", "leftmenu_rect")) {
    // Without a live toolbar window the size comes from the layout item, at half its height;
    // without the item as well it stays 1 by 1.
    tw = item->w;
    th = item->h / 2;
  }
  int32_t request[6] = {window, 0, 0, 0, 0, 0};
  // A failed query zeroes place and size. The toolbar's lower edge then falls back to the screen
  // height, and its negative left is moved to 0 below.
  if (get_output_resolution(request, current_output) != 0) request[1] = request[2] = request[3] = request[4] = 0;
  const int x = request[1], y = request[2], w = request[3], h = request[4];
  *tile_rect = Rect{x, y, x + w - 2, y + h};
  if (toolbar_rect) {
    const int screen_w = screen_width(), screen_h = screen_height();
    // The whole-screen window puts it just above the screen's lower edge, a
    // window of a split just above its own.
    const int lower_edge = w > 0 && h > 0 ? y + h : screen_h;
    // Centred in the window, with half a toolbar height left free below it. For a window at (0, 0)
    // of 960 by 540 and a toolbar of 400 by 40, left is (958 - 400) / 2 = 279 and top is 540 - 60
    // = 480, so the bottom at 520 stays 20 above the edge.
    Rect t{x + ((w - 2) - tw) / 2, lower_edge - (3 * th) / 2, 0, 0};
    t.right = t.left + tw;
    t.bottom = t.top + th;
    // A toolbar wider than a narrow split window would stick out at the screen's side, so it is
    // shifted back with its width kept.
    if (t.left < 0) {
      t.left = 0;
      t.right = tw;
    } else if (t.right > screen_w) {
      t.right = screen_w;
      t.left = screen_w - tw;
    }
    *toolbar_rect = t;
  }
  return 0;
}

Rect live_tile_rect(int window) {
  Rect tile{};
  get_toolbar_and_tile_rect(nullptr, &tile, window);
  return tile;
}

void hide_quick_toolbar(HWND live_view) {
  const int output = current_output;
  // Runs before the shown check, so it takes effect even when the toolbar is already hidden.
  ClosePrevScrShow();
  if (!get_quick_toolbar_shown(output)) return;
  set_quick_toolbar_shown(output, 0);
  const HWND toolbar = get_leftmenu_window(output);
  if (is_live(toolbar) && IsWindowVisible(toolbar)) {
    for (int id : {12304, 12306})
      if (HWND control = GetDlgItem(toolbar, id)) ShowWindow(control, SHOW_CMD_HIDE);
    // Hiding a window does not stop its timer, so the timer is ended here.
    if (IsTimerInstalled(toolbar, TIMER_TOOLBAR_INFO)) KillTimer(toolbar, TIMER_TOOLBAR_INFO);
    ShowWindow(toolbar, SHOW_CMD_HIDE);
    SetNullFocus(toolbar);
  }
  // The toolbar's own window number is used, since the selected window may have changed while the
  // toolbar was up.
  const Rect tile = live_tile_rect(get_quick_toolbar_tile(output));
  InvalidateRect(live_view, &tile, 1);
}
