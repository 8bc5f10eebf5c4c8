// Playback's share of the live view's pointer while the page stands aside.
#include "playback/playback_on_live_view.h"

#include "core/pages/live_drawing_state.h"
#include "core/pages/message_boxes.h"
#include "core/pages/window_basics.h"
#include "playback/instant_playback.h"
#include "playback/playback_common.h"
#include "playback/playback_page.h"
#include "playback/playback_view.h"
#include "playback/playback_window.h"

namespace {

// Handles the pointer and keys of playback while the live view is the window that receives them. A
// press is read against the output's playback state: it either picks the window for a requested
// digital zoom or changes the selection. Right click and Escape undo one layer per call, the zoom
// before the hidden controls, and Escape can go on to close an instant playback. Leaving the zoom
// is one shared path, leave_playback_zoom, so mode, cursor, page and video rectangle are put back
// together.
constexpr int kZoomCursor = 19;

bool playing_or_paused(int state) { return state == PLAY_STATE_PLAYING || state == PLAY_STATE_PAUSED; }

void select_window_at(int output, HWND live_view, Point p) {
  const int count = playback_pair(output).channel_count;
  const int hit = playback_window_at_point(count, output, p.x, p.y);
  // Windows count from 1, so 0, negative results and tiles past the channel count are all misses.
  if (hit < 1 || hit > count) return;
  if (hit != get_selected_playback_window(output)) select_playback_window(hit, output, live_view);
}

// One window zooms at once: the one under the point, or the enlarged one.
void pick_zoom_window(int output, HWND live_view, Point p) {
  const playback_output_state& s = playback_pair(output);
  const int window = s.enlarged ? 1 : playback_window_at_point(s.channel_count, output, p.x, p.y);
  if (window < 1 || window > s.channel_count) {
    // The message box gets the normal cursor. The zoom cursor comes back afterwards because the
    // request is still pending and the next press may pick again.
    set_system_cursor(0);
    show_hint_box("playback", "zoomin_err_order", live_view, BOX_INFORMATION);
    set_system_cursor(kZoomCursor);
    return;
  }
  start_digital_zoom_on_tile(window, output, live_view);
}

}  // namespace

void leave_playback_zoom(int output) {
  set_digital_zoom(DIGITAL_ZOOM_OFF, output);
  if (output >= 0 && output <= 3) playback_zoom_window[output] = 0;
  set_system_cursor(0);
  show_playback_window(output, 1);
  set_playback_video_rect(output, 0);
}

void playback_press_on_live_view(int output, HWND live_view, LPARAM position) {
  const playback_output_state& s = playback_pair(output);
  if (s.dialog_open) return;
  const Point p = point_of(position);
  if (playing_or_paused(s.state)) {
    if (s.digital_zoom == DIGITAL_ZOOM_REQUESTED) {
      pick_zoom_window(output, live_view, p);
    } else if (s.digital_zoom == DIGITAL_ZOOM_OFF && !s.enlarged) {
      select_window_at(output, live_view, p);
    }
  } else if (s.state == PLAY_STATE_ENDED) {
    if (s.digital_zoom == DIGITAL_ZOOM_OFF) {
      select_window_at(output, live_view, p);
      return;
    }
    // Once playback has ended the zoom is given up: it is switched off before the message box
    // opens, and leave_playback_zoom then restores the page.
    set_digital_zoom(DIGITAL_ZOOM_OFF, output);
    set_system_cursor(0);
    show_hint_box("playback", "zoomin_err_fail", live_view, BOX_STOP);
    leave_playback_zoom(output);
  }
}

void playback_double_click_on_live_view(int output, HWND live_view, LPARAM position) {
  if (get_playback_mode(output) != PLAY_MODE_INSTANT) {
    on_playback_double_click(position, output, live_view);
  } else if (MsgBoxState.load() == 0) {
    restore_instant_window(output);
  }
}

void playback_right_click_on_live_view(int output) {
  if (get_digital_zoom(output) != DIGITAL_ZOOM_OFF) {
    leave_playback_zoom(output);
  } else if (get_controls_hidden_flag(output)) {
    show_playback_controls(output);
  }
}

bool playback_escape_on_live_view(int output) {
  if (get_digital_zoom(output) != DIGITAL_ZOOM_OFF) {
    leave_playback_zoom(output);
    return true;
  }
  if (playback_select_on_live_view(output)) return true;
  return get_playback_mode(output) == PLAY_MODE_INSTANT && close_instant_playback(output);
}

// The page is hidden in full screen, so its own key never reaches it there.
bool playback_select_on_live_view(int output) {
  // Answering false while a zoom is active leaves that case to Escape and the right click.
  if (!get_controls_hidden_flag(output) || get_digital_zoom(output) != DIGITAL_ZOOM_OFF) return false;
  show_playback_controls(output);
  return true;
}
