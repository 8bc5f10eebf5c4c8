// The live view's calls into the menus above it.
#include "core/live/live_view_menus.h"

#include "camera/ptz_patrols.h"
#include "camera/ptzset_page.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/rights.h"
#include "core/device/search_state.h"
#include "core/live/live_view_handlers.h"
#include "core/pages/allday_record.h"
#include "core/pages/message_boxes.h"
#include "network/alarmexception_dialog.h"
#include "playback/playback_skins.h"
#include "playback/playback_start.h"
#include "playback/playback_view.h"
#include "system/startup_wizard.h"
#include "system/string_check.h"

// Passes the live view's requests on to the dialogs, recording and playback that carry them out.
// Most functions are plain forwards; the others first choose by the output's view mode, the user's
// right, the motion flag, the number of local outputs or the play state. Channel selection and
// all-day playback work on current_output, while the recording, frame and language-change calls
// are told their output by the caller.
void open_startup_language(HWND live_view) { open_langsel(live_view); }
void open_startup_wizard(HWND live_view) { open_startguide(live_view); }

void open_alarm_exception_dialog(HWND live_view) { open_alarmexception(live_view); }
void open_string_check_tool() { open_string_check(); }

void preview_select_channel(HWND window, int channel) {
  const int output = current_output;
  const int mode = get_output_view_mode(output);
  if (mode == VIEW_MODE_LIVE) {
    show_chan_not_supported(window, channel);
  } else if (mode == VIEW_MODE_PLAYBACK && can_select_by_number_key(output)) {
    play_channel_by_number(output, 0, channel);
  }
}

// The output goes to live mode before the right is checked, so a refused user is also left on the
// live picture.
void preview_play_all_day(HWND window, int channel) {
  const int output = current_output;
  set_output_view_mode(output, VIEW_MODE_LIVE);
  if (user_has_right(RIGHT_LOCAL_PLAYBACK, channel)) {
    // The old search kind and position are reset before playback opens, so the new one does not
    // start with what an earlier search left behind.
    clear_playback_search_kind(output);
    set_playback_position(output, -1);
    open_playback_for_channel(channel, output);
    return;
  }
  show_hint_box("commons", "permission", window, BOX_INFORMATION);
  PowerKeyDownFlag = 0;
  logout_output_user(output, output_copy(output_login_id, output));
}

void preview_record_all_day(HWND window, int output, int motion) {
  if (motion) {
    start_allday_motion_record(window, output);
  } else {
    start_allday_timing_record(window, output);
  }
}

void open_ptzset_over_live_view(HWND live_view) { open_ptzset_from_ptzplay(live_view); }
void clear_ptz_patrols() { clear_ptz_patrol_store(); }

void load_playback_pictures() {
  load_playback_bitmaps();
  // The auxiliary set is loaded only when local_outputs is 2 or more.
  if (device_caps.local_outputs > 1) load_playback_bitmaps_aux();
}

void forget_playback_pictures() { forget_playback_bitmaps(); }

void draw_playback_selection_frame(int output, HDC dc, HWND live_view) { draw_selection_frame(output, dc, live_view); }

void stop_playback_on_language_change(int output) {
  if (get_play_state(output) != PLAY_STATE_STOPPED) set_play_state(PLAY_STATE_STOPPED, output);
  // Runs even when the state was already stopped; only the state change above is conditional.
  stop_playback(output, get_output_playback_window(output));
}
