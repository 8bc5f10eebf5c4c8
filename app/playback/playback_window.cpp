// Playback window visibility and video placement.
#include "playback/playback_window.h"

#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "playback/picture_playback.h"
#include "playback/playback_common.h"
#include "playback/playback_view.h"

namespace {}  // namespace

void show_playback_window(int output, int show) {
  if (get_digital_zoom(output)) return;
  const HWND window = get_output_playback_window(output);
  if (!show) {
    // A window that is already hidden or no longer valid is left alone, but the preview below is
    // enabled and activated all the same.
    if (valid_window(window) && IsWindowVisible(window)) {
      EnableWindow(window, FALSE);
      ShowWindow(window, SHOW_CMD_HIDE);
    }
    const HWND preview = GetPreviewWindow(current_output);
    if (valid_window(preview)) {
      EnableWindow(preview, TRUE);
      SetActiveWindow(preview);
    }
    return;
  }
  if (get_controls_hidden_flag(output) || !valid_window(window)) return;
  if (!IsWindowVisible(window)) {
    // The desktop shows and activates the window; it must be enabled as well because hiding
    // disabled it.
    SendMessage(__gui_hwnd_desktop, MSG_DESK_SHOW_AND_ACTIVATE, static_cast<WPARAM>(window), 0);
    EnableWindow(window, TRUE);
  }
  SetActiveWindow(window);
}

void set_playback_video_rect(int output, int full) {
  if (output < 0 || output > 3) return;
  playback_output_table& t = playback_table(output);
  if (full) {
    t.video_rect = {0, 0, ScreenSurface ? ScreenSurface->width : 1024, ScreenSurface ? ScreenSurface->height : 768};
    return;
  }
  const Rect& area = t.video_area;
  int x = area.left, y = area.top;
  const HWND window = get_output_playback_window(output);
  // The video area is in client coordinates, so its corner is moved to the screen first. With no
  // valid window it is used as it stands.
  if (valid_window(window)) ClientToScreen(window, &x, &y);
  // A corner at (101, 51) becomes left 104, top 52.
  t.video_rect = align_playback_video_rect(x, y, area.right - area.left, area.bottom - area.top);
  // Runs after the new rectangle is stored; the full-screen branch returns before this.
  if (get_playback_mode(output) == PLAY_MODE_PICTURE_SHOW) start_picture_playback(output, window);
}
