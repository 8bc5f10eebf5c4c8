// Output ids and the per-output state pairs.
#include "core/outputs.h"

#include "core/device.h"

int32_t main_output = 3;
int32_t aux_output = 1;
int32_t current_output = 3;

OutputPair output_view_mode = {0, 0};
OutputPair output_login_id = {-1, -1};
OutputPair output_user_index = {0, 0};
OutputPair output_relogin_flag = {0, 0};
OutputPair output_idle_lock_enabled = {1, 1};
int32_t idle_handling_enabled = 1;
int32_t output_switch_ready = 0;
int32_t switch_key_pressed = 0;
int32_t resolution_change_pending = 0;

namespace {
constexpr OutputWindowPair kNoWindows = {HWND_INVALID, HWND_INVALID};
}  // namespace

OutputWindowSlots output_window_slots = {
    kNoWindows,   kNoWindows,   kNoWindows,   kNoWindows,   kNoWindows,   kNoWindows,
    HWND_INVALID, HWND_INVALID, HWND_INVALID, HWND_INVALID, HWND_INVALID,
};

OutputSession output_session[4] = {};

// Every id other than main_output selects the aux copy, even one that is neither output. The
// result is a reference, so assigning to it changes the pair itself.
int32_t& output_copy(OutputPair& pair, int output) {
  return output == main_output ? pair.main_copy : pair.aux_copy;
}

HWND output_copy(const OutputWindowPair& pair, int output) {
  return output == main_output ? pair.main_copy : pair.aux_copy;
}

// An id outside 0 to 3 gives the current output's session as it stands. A valid id first has its
// login_id refreshed from output_login_id, so the pair is the source and the session field a copy.
OutputSession* get_output_session(int output) {
  if (output < 0 || output > 3) return &output_session[current_output];
  output_session[output].login_id = output_copy(output_login_id, output);
  return &output_session[output];
}

void logout_output_if_required(int output) {
  // Called for its side effect: the session takes over the login id before the pair is set to -2
  // below, and keeps that older id until the session is next fetched.
  get_output_session(output);
  DeviceInfo info{};
  get_device_info(&info);
  if (info.status == 0) return;
  // With at most one local output the aux output has no login of its own to drop, so its state
  // stays unchanged.
  if (device_caps.local_outputs <= 1 && output == aux_output) return;
  output_copy(output_user_index, output) = -2;
  output_copy(output_login_id, output) = -2;
  output_copy(output_relogin_flag, output) = 1;
}

// An id that is neither output changes nothing but is still returned, unlike output_copy, which
// would fall through to the aux copy.
int set_output_view_mode(int output, int mode) {
  if (output == main_output)
    output_view_mode.main_copy = mode;
  else if (output == aux_output)
    output_view_mode.aux_copy = mode;
  return output;
}

int get_output_view_mode(int output) {
  if (output == main_output) return output_view_mode.main_copy;
  if (output == aux_output) return output_view_mode.aux_copy;
  return 0;
}

int reset_output_view_mode() {
  set_output_view_mode(current_output, VIEW_MODE_LIVE);
  return 1;
}

HWND get_leftmenu_window(int output) { return output_copy(output_window_slots.quick_toolbar, output); }

HWND get_instant_playback_window(int output) {
  return output_copy(output_window_slots.instant_playback, output);
}

HWND get_output_playback_window(int output) { return output_copy(output_window_slots.playback, output); }

HWND get_playback_sidebar_page(int output) {
  return output_copy(output_window_slots.playback_sidebar, output);
}

HWND get_ptz_window(int output) { return output_copy(output_window_slots.ptz, output); }

HWND ptz_status_window[4] = {HWND_INVALID, HWND_INVALID, HWND_INVALID, HWND_INVALID};

HWND get_ptz_status_window(int output) {
  return output >= 0 && output <= 3 ? ptz_status_window[output] : HWND_INVALID;
}

HWND get_current_output_window() { return output_window_slots.current_output_window.main_copy; }

int32_t video_size_flag = 0;
DeviceInfo pending_device_info{};

// Outputs 2 and 3 report the screen surface's size, or 0 by 0 while there is no surface. Other
// outputs report 704 by 480 for video standard 1 and 704 by 576 for the rest.
void get_video_image_size_copy(int* width, int* height) {
  if (current_output == 2 || current_output == 3) {
    *width = ScreenSurface ? ScreenSurface->width : 0;
    *height = ScreenSurface ? ScreenSurface->height : 0;
    return;
  }
  *width = 704;
  // The mask keeps the index within 0 to 3 whatever current_output holds.
  int output = current_output & 3;
  *height = pending_device_info.outputs[output].video_standard == 1 ? 480 : 576;
}
