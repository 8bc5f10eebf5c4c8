// The quick toolbar's instant playback, its camera information line and its
// mouse handling (selecting a live window under the strip, right and double
// clicks, the drag by the handle).
#include <cinttypes>
#include <cstdio>

#include "core/device/device.h"
#include "core/device/live_windows.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/rights.h"
#include "core/device/search_state.h"
#include "core/live/live_view.h"
#include "core/live/quick_toolbar.h"
#include "core/pages/caption_format.h"
#include "core/pages/formatting.h"
#include "core/pages/live_view_state.h"
#include "core/pages/page_visits.h"
#include "core/pages/search_fields.h"
#include "core/pages/window_basics.h"
#include "playback/instant_playback.h"
#include "playback/playback_start.h"

namespace {

constexpr int kInstantPlaybackVisit = 18;
constexpr int kPartSize = 64;
constexpr int kLineSize = 256;

// The byte count at the last information line, from which the next line works out its rate. Zero
// stands for no earlier reading, so the first line after a reset shows a rate of 0. It is one
// value for the whole file, not one for each output or channel.
uint64_t previous_bytes = 0;

IpcStreamStats zero_stats(int) { return IpcStreamStats{}; }

// The position's halves read unsigned, as the press and the release do.
Point unsigned_point_of(LPARAM position) {
  // The low 16 bits are x and the next 16 are y, so 0x00100020 gives x 32 and y 16. A half of
  // 0xFFFF becomes 65535, not -1, and so falls outside the handle and the client area.
  return Point{static_cast<int>(position & 0xFFFF), static_cast<int>((position >> 16) & 0xFFFF)};
}

void show_action_child(HWND window, int id, int command) {
  if (HWND control = GetDlgItem(window, id)) ShowWindow(control, command);
}

// Left and top belong to the rectangle, right and bottom do not, so a point on the border of two
// adjoining rectangles is in one of them only, and an empty rectangle holds no point.
bool in_rect(const Rect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool in_handle(Point p) {
  return p.x >= 0 && p.x < leftmenu_handle_width() && p.y >= 0 && p.y < leftmenu_strip_height();
}

// Tells whether a click on the toolbar window is meant for the live picture beneath. A visible
// information line rules out the whole area, a visible volume slider only its own rectangle.
bool under_strip(HWND window, Point p) {
  Rect client{};
  GetClientRect(window, &client);
  client.top += leftmenu_strip_height();
  if (!in_rect(client, p)) return false;
  const HWND info = GetDlgItem(window, TB_ID_INFO);
  if (info && IsWindowVisible(info)) return false;
  const HWND volume = GetDlgItem(window, TB_ID_VOLUME);
  if (volume && IsWindowVisible(volume)) {
    Rect slider{};
    GetWindowRect(volume, &slider);
    // The slider's rectangle arrives in screen coordinates while the point is in the toolbar's
    // client coordinates, so both corners are converted before the comparison.
    ScreenToClient(window, &slider.left, &slider.top);
    ScreenToClient(window, &slider.right, &slider.bottom);
    if (in_rect(slider, p)) return false;
  }
  return true;
}

// Undoes the toolbar's hiding after a failed instant playback.
void bring_back(int output) {
  // The caller disabled both windows, the toolbar before its search and the live view for the
  // error box. Leaving out either call here would leave that window without input.
  EnableWindow(GetPreviewWindow(current_output), 1);
  leftmenu_show();
  EnableWindow(get_leftmenu_window(output), 1);
}

// Gives the bits received since the previous call in units of 1024, so it is a rate per second
// only when calls come a second apart. For example, 128000 more bytes are 1024000 bits, shifted
// right by 10 to 1000.
void format_bit_rate(char* part, uint64_t bytes) {
  long long kbps = 0;
  if (previous_bytes != 0 && bytes > previous_bytes)
    kbps = static_cast<long long>(((bytes - previous_bytes) * 8) >> 10);
  // A counter that started again lower counts as no traffic, not as a wrap.
  char rate[kPartSize - 2];
  // The buffer is two characters shorter than a part, which leaves room for the brackets added
  // next.
  format_kbps_text(rate, sizeof rate, kbps);
  std::snprintf(part, kPartSize, "[%s]", rate);
  // Stored even when the counter went down, so after a restart of the stream only one reading
  // shows 0.
  previous_bytes = bytes;
}

}  // namespace

IpcStreamStats (*ipc_stream_stats)(int channel) = zero_stats;

// Fills three bracketed parts (frame rate, bit rate, picture size) and sends them as one line to
// the information control. Window values up to the analog channel count have no IP stream and show
// N/A in all three.
void show_leftinfo_text(int output, HWND toolbar, int window_value, int reset) {
  char parts[3][kPartSize];
  if (window_value <= device_caps.analog_channels) {
    for (auto& part : parts) std::snprintf(part, kPartSize, "[N/A]");
  } else {
    if (reset) previous_bytes = 0;
    const IpcStreamStats stats = ipc_stream_stats(window_value);
    const uint32_t f = stats.frame_rate;
    // A nonzero upper half marks a fraction: 0x00020001 reads as 1/2fps, while a plain 25 reads as
    // 25fps.
    if (f >> 16)
      std::snprintf(parts[0], kPartSize, "[%d/%dfps]", static_cast<int>(f & 0xFF), static_cast<int>(f >> 16));
    else
      std::snprintf(parts[0], kPartSize, "[%dfps]", static_cast<int>(f));
    format_bit_rate(parts[1], stats.bytes);
    std::snprintf(parts[2], kPartSize, "[%dx%d]", stats.width, stats.height);
  }
  char line[kLineSize];
  // Three parts of at most 63 characters and eight spaces make 197, which fits the line buffer.
  std::snprintf(line, sizeof line, output == main_output ? "%s    %s    %s" : "%s%s%s", parts[0], parts[1], parts[2]);
  if (HWND info = GetDlgItem(toolbar, TB_ID_INFO))
    SendMessage(info, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(line));
}

// The upper half of wParam carries the notification code. Gaining focus only closes the slider and
// the information line. A click checks the right, searches, starts playback and then opens the
// playback dialog, with each failure returning before the next stage.
void leftmenu_instant_playback(WPARAM wParam, int output, HWND toolbar) {
  const int code = static_cast<int>(wParam >> 16);
  if (code == NOTIFY_BTN_FOCUS_IN) {
    show_action_child(toolbar, TB_ID_VOLUME, SHOW_CMD_HIDE);
    show_action_child(toolbar, TB_ID_INFO, SHOW_CMD_HIDE);
    return;
  }
  if (code != NOTIFY_BTN_CLICKED) return;
  const int selected = get_preview_tile_value(output);
  if (!user_has_right(RIGHT_LOCAL_PLAYBACK, selected)) {
    leftmenu_refuse(toolbar);
    return;
  }
  // Disabled before the search, so the strip takes no further clicks while search and start run.
  // Each way out below has to enable it again.
  EnableWindow(get_leftmenu_window(output), 0);
  const HWND live_view = GetPreviewWindow(current_output);
  const int found = search_instant_playback(selected, output);
  // SEARCH_ERR_EXCEED does not stop the attempt; playback is started with what the search left.
  if (found != 0 && found != SEARCH_ERR_EXCEED) {
    leftmenu_hide();
    EnableWindow(live_view, 0);
    show_instant_play_search_error(toolbar, found);
    bring_back(output);
    return;
  }
  const int started = start_instant_playback(output);
  if (started != 0) {
    leftmenu_hide();
    EnableWindow(live_view, 0);
    show_playback_error(toolbar, started, output);
    bring_back(output);
    return;
  }
  // The modes change only once playback has started, so a failed attempt leaves the output's view
  // mode as it was.
  set_output_view_mode(output, VIEW_MODE_PLAYBACK);
  set_playback_mode(PLAY_MODE_INSTANT, output);
  const HWND own = get_leftmenu_window(output);
  // The successful path does not pass through bring_back, so the toolbar is enabled here before it
  // is hidden and becomes the dialog's host.
  EnableWindow(own, 1);
  ShowWindow(own, SHOW_CMD_HIDE);
  open_playback_instant(own);
}

int open_playback_instant(HWND host) {
  DialogTemplate dialog{};
  dialog.style = STYLE_VISIBLE;
  dialog.ex_style = 0x20000000;
  dialog.caption = "";
  Rect place{}, tile{};
  get_toolbar_and_tile_rect(&place, &tile, get_quick_toolbar_tile(main_output));
  ControlLayout* entry = nullptr;
  // The layout entry serves only as a condition: the position and size come from the toolbar
  // rectangle, and without the entry they stay zero.
  if (GetControlLayout("playback_instant", "playback_instant_rect", &entry)) {
    dialog.x = place.left;
    dialog.y = place.top;
    dialog.w = place.right - place.left;
    dialog.h = place.bottom - place.top;
  }
  instant_playback_rect = Rect{dialog.x, dialog.y, dialog.x + dialog.w, dialog.y + dialog.h};
  count_page_visit(main_output, kInstantPlaybackVisit);
  return DialogBoxIndirectParam(&dialog, host, playback_instant_proc, 0);
}

void leftmenu_on_lbutton_down(HWND window, LPARAM position) {
  const Point p = unsigned_point_of(position);
  // A press outside the handle does nothing yet; selecting a window waits for the release.
  if (!in_handle(p)) return;
  int x = p.x, y = p.y;
  ClientToScreen(window, &x, &y);
  drag_begin(leftmenu_drag, window, Point{x, y});
}

void leftmenu_on_mouse_move(HWND window, LPARAM position, int output) {
  if (!leftmenu_drag.dragging) {
    const Point p = point_of(position);
    if (in_handle(p)) {
      if (Cursor* cursor = GetSystemCursor(4)) SetCursor(cursor);
      show_action_child(window, TB_ID_VOLUME, SHOW_CMD_HIDE);
      show_action_child(window, TB_ID_INFO, SHOW_CMD_HIDE);
    }
  }
  drag_pointer_moved(leftmenu_drag, window, position, output);
}

// Sorts a release into the end of a drag, the second half of a double click, a click on a tile
// without camera, or the selection of another window, in that order.
void leftmenu_on_lbutton_up(int output, HWND window, WPARAM, LPARAM position) {
  const Point p = unsigned_point_of(position);
  if (leftmenu_drag.dragging || !under_strip(window, p)) {
    drag_release(leftmenu_drag, window, position, output);
    return;
  }
  int x = p.x, y = p.y;
  ClientToScreen(window, &x, &y);
  const int t = refresh_preview_config_if_idle(output, Point{x, y});
  // The double click handler only sets the flag and this release acts on it. It must be cleared
  // here, or the next single click would also count as a double one.
  if (leftmenu_double_click) {
    if (t != TILE_NO_CAMERA) {
      leftmenu_hide();
      logout_output_user(output, get_output_login_id(output));
    }
    leftmenu_double_click = 0;
    return;
  }
  const HWND live_view = GetPreviewWindow(current_output);
  if (t == TILE_NO_CAMERA) {
    leftmenu_hide();
    // The old value is kept for the call because the global is reset before it.
    const int previous = add_camera_window;
    add_camera_window = 0;
    show_tile_add_button(previous, live_view);
    return;
  }
  if (t == get_preview_tile_value(output)) return;
  set_quick_toolbar_shown(output, 0);
  Rect old{};
  // The old tile's rectangle must be fetched before set_quick_toolbar_tile stores the new tile, or
  // the wrong area would be repainted.
  get_toolbar_and_tile_rect(nullptr, &old, get_quick_toolbar_tile(output));
  InvalidateRect(live_view, &old, 1);
  set_preview_tile_value(output, t);
  set_quick_toolbar_shown(output, 1);
  set_quick_toolbar_tile(output, t);
  // Comes last because it places the toolbar by the selection made just above.
  leftmenu_show();
}

void leftmenu_on_double_click(HWND toolbar, LPARAM position, int output) {
  const Point p = unsigned_point_of(position);
  if (!under_strip(toolbar, p)) return;
  int x = p.x, y = p.y;
  ClientToScreen(toolbar, &x, &y);
  if (refresh_preview_config_if_idle(output, Point{x, y}) != TILE_NO_CAMERA) leftmenu_double_click = 1;
}

void leftmenu_on_rbutton_up(HWND toolbar, WPARAM wParam, LPARAM position) {
  const Point p = unsigned_point_of(position);
  if (!under_strip(toolbar, p)) return;
  int x = p.x, y = p.y;
  ClientToScreen(toolbar, &x, &y);
  // Hands the click on to the live view with the point in screen coordinates, since the toolbar's
  // client coordinates mean nothing to another window.
  SendNotifyMessage(GetPreviewWindow(current_output), MSG_RIGHT_BUTTON_RELEASED, wParam, MAKE_POINT_PARAM(x, y));
}
