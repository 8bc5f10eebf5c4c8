// The auxiliary output's playback window.
#include "playback/playback_aux.h"

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/pages/page_visits.h"
#include "playback/control_keys.h"
#include "playback/playback_bar.h"
#include "playback/playback_commands.h"
#include "playback/playback_common.h"
#include "playback/playback_controls.h"
#include "playback/playback_layout_items.h"
#include "playback/playback_messages.h"
#include "playback/playback_page.h"
#include "playback/playback_sidebar.h"
#include "playback/playback_skins.h"
#include "playback/playback_start.h"
#include "playback/playback_view.h"
#include "playback/time_bar.h"

namespace {

// The device's output feature bit that gives the auxiliary window its voice button.
constexpr uint32_t kAuxVoiceBit = 0x8;

// The shared handler gets each command first, and what it takes ends here. For the rest, the low
// 16 bits of wParam carry the control id and the high 16 bits the notification code, which only
// the time bar case uses. Ids without a case are dropped.
void aux_command(HWND window, int o, WPARAM wParam) {
  if (playback_shared_command(window, o, wParam)) return;
  const int id = static_cast<int>(wParam & 0xFFFF);
  switch (id) {
    case ID_TIME_BAR:
      note_bar_focus(window, o, id, static_cast<int>(wParam >> 16));
      on_time_bar_notify(wParam, o, window);
      return;
    case ID_VOICE_OFF:
    case ID_VOICE_ON: toggle_voice(o, window); return;
    // set_clip_recording returns at once for an output other than main_output, so this case starts
    // nothing while o is a separate auxiliary output.
    case ID_CLIP_START: set_clip_recording(window, o, 1); return;
    case ID_CLIP_STOP:
      // Clips are cut on the main output only.
      if (o == main_output && !get_digital_zoom(o)) {
        set_clip_flag(0, o);
        update_clip_buttons(o, window);
      }
      return;
    case ID_PLAY_BACKWARD: play_backward(window, o); return;
    case ID_STOP: on_stop_button(o, window); return;
    case ID_PLAY: play_forward(window, o); return;
    case ID_JUMP_BACKWARD:
    case ID_JUMP_FORWARD: jump_by_key(o); return;
    case ID_SPEED_DOWN:
    case ID_SPEED_UP: refresh_speed_label(o, window); return;
    case ID_PAUSE_BACKWARD:
    case ID_PAUSE: pause_playback(o, window); return;
    default: return;
  }
}

}  // namespace

DialogTemplate playback_aux_template() {
  return playback_window_template(playback_item(aux_output, "playback", "playback_rect"), 720, 576);
}

// The visit is counted before the window is made, so an attempt that ends in HWND_INVALID is
// counted too.
HWND open_playback_aux(HWND host) {
  const DialogTemplate dialog = playback_aux_template();
  count_page_visit(aux_output, kPlaybackPageVisit);
  return CreateMainWindowIndirectParam(&dialog, host, playback_aux_proc, 0);
}

// Works from left to right: x starts after the margin, moves past the voice button if there is
// one, and reaches create_centre_buttons as the first free place. With left 0, a margin of 10 and
// a picture 40 wide, the centre buttons get x = 50, or x = 10 on a device without the voice bit.
void create_aux_tool_buttons(HWND window, int left, int right, int bottom) {
  const int o = aux_output;
  // The auxiliary bar sits closer to the bottom edge than the main one.
  const int y = bottom - bitmap_height_of(o, "playback_left_voice_off") - 2;
  int x = left + item_width(o, "playback", "playback_margin_left");
  if (device_caps.event_flags & kAuxVoiceBit) {
    // Both voice buttons take the same place, so only one may be visible at a time; the second is
    // created hidden. On a device without the bit neither exists, and update_voice_buttons then
    // passes over them.
    make_bar_button(window, o, "playback_voice_off", ID_VOICE_OFF, kBarButton, x, y, "playback_left_voice_off");
    make_bar_button(window, o, "playback_voice_on", ID_VOICE_ON, kHiddenBarButton, x, y, "playback_left_voice_on");
    x += bitmap_width_of(o, "playback_left_voice_off");
  }
  create_centre_buttons(window, o, x, left, right, y);
}

// All positions come from a single reading of the client area, so the window must already have its
// final size when this runs.
void create_aux_playback_controls(HWND window) {
  const int o = aux_output;
  Rect client{};
  GetClientRect(window, &client);
  create_top_bar_buttons(window, o, client.right, 1);
  create_sidebar_aux(window, client);
  create_output_labels(window, o, client.bottom);
  create_output_time_bar(window, o, client.left, client.right, client.bottom);
  create_aux_tool_buttons(window, client.left, client.right, client.bottom);
}

void erase_aux_playback_window(const Rect* update, HWND window, HDC dc) {
  erase_playback_page(update, window, aux_output, dc);
}

void paint_aux_playback_window(HWND window) { paint_playback_page(aux_output, window); }

LRESULT playback_aux_proc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  const int o = aux_output;
  switch (message) {
    case MSG_LEFT_BUTTON_PRESSED: on_playback_click(lParam, o, window); break;
    case MSG_LEFT_BUTTON_DOUBLE_CLICK: on_playback_double_click(lParam, o, window); break;
    case MSG_ITEM_COMMAND:
      aux_command(window, o, wParam);
      // A command with id 2 stops here; the others still go on to DefaultWindowProc after
      // aux_command has handled them.
      if ((wParam & 0xFFFF) == 2) return 0;
      break;
    case MSG_DIALOG_START:
      // The output's state is set up before any control is made, and the layout runs last, when
      // the controls it may have to arrange exist.
      init_playback_output(o, window);
      create_aux_playback_controls(window);
      layout_playback_page(o, window, wParam, lParam);
      break;
    case MSG_TIMER_FIRED: on_playback_timer(static_cast<int>(wParam), window, o); break;
    default:
      // A message the shared handler takes is answered with 0 and does not reach the default
      // handling.
      if (playback_shared_message(window, o, message, wParam, lParam)) return 0;
      break;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}
