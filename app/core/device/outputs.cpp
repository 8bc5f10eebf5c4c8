// Output ids and the per-output state pairs.
#include "core/device/outputs.h"

#include <algorithm>
#include <atomic>

#include "core/device/device.h"
#include "core/device/video_output.h"

// main_output decides which half of a pair output_copy picks, so changing it gives the stored
// halves to other outputs without moving their values.
int32_t main_output = 3;
int32_t aux_output = 1;
int32_t current_output = 3;

OutputPair output_view_mode = {0, 0};
// Starts at -1, which stays distinct from the -2 that logout_output_if_required writes.
OutputPair output_login_id = {-1, -1};
OutputPair output_user_index = {0, 0};
OutputPair output_relogin_flag = {0, 0};
// enter_disk_busy clears one copy and leave_disk_busy writes the starting 1 back.
OutputPair output_idle_lock_enabled = {1, 1};
int32_t idle_handling_enabled = 1;
int32_t idle_check_allowed = 1;
int32_t output_switch_ready = 0;
int32_t switch_key_pressed = 0;
int32_t resolution_change_pending = 0;

namespace {
constexpr OutputWindowPair kNoWindows = {HWND_INVALID, HWND_INVALID};
}  // namespace

// Filled by position, so a slot added to the struct needs its entry at the same place here.
OutputWindowSlots output_window_slots = {
    kNoWindows,   kNoWindows,   kNoWindows,   kNoWindows,   kNoWindows,   kNoWindows,
    HWND_INVALID, HWND_INVALID, HWND_INVALID, HWND_INVALID, HWND_INVALID,
};

OutputSession output_session[4] = {};

// Any id other than main_output, even an invalid one, selects the aux copy. The result is a
// reference, so callers assign through it.
int32_t& output_copy(OutputPair& pair, int output) { return output == main_output ? pair.main_copy : pair.aux_copy; }

HWND output_copy(const OutputWindowPair& pair, int output) {
  return output == main_output ? pair.main_copy : pair.aux_copy;
}

// Copies the login id into the session on each call, so a session read without this call may hold
// an older id. An id outside 0 to 3 gives the current output's session as it stands.
OutputSession* get_output_session(int output) {
  if (output < 0 || output > 3) return &output_session[current_output];
  output_session[output].login_id = output_copy(output_login_id, output);
  return &output_session[output];
}

void logout_output_if_required(int output) {
  // Called for its effect: the session takes the login id held before -2 is written below, and
  // keeps it until the next get_output_session.
  get_output_session(output);
  DeviceInfo info{};
  get_device_info(&info);
  if (info.status == 0) return;
  // With at most one local output, the aux output keeps its login.
  if (device_caps.local_outputs <= 1 && output == aux_output) return;
  output_copy(output_user_index, output) = -2;
  output_copy(output_login_id, output) = -2;
  output_copy(output_relogin_flag, output) = 1;
}

namespace {

// The event thread and the desktop read the modes, and the output ids, while
// pages set them.
int32_t load(int32_t& word) { return std::atomic_ref<int32_t>(word).load(std::memory_order_relaxed); }
// Relaxed order keeps each word whole but orders nothing between words, so a reader must not infer
// other state from a new mode.
void store(int32_t& word, int32_t value) { std::atomic_ref<int32_t>(word).store(value, std::memory_order_relaxed); }

}  // namespace

int set_output_view_mode(int output, int mode) {
  if (output == load(main_output)) {
    // Read before the store, because the video layer is told only when the main output enters or
    // leaves playback; playback to playback makes no call. An aux change never does.
    const bool was_playback = load(output_view_mode.main_copy) == VIEW_MODE_PLAYBACK;
    store(output_view_mode.main_copy, mode);
    if (was_playback != (mode == VIEW_MODE_PLAYBACK)) show_video_layer_for_view_mode(mode);
  } else if (output == load(aux_output))
    store(output_view_mode.aux_copy, mode);
  return output;
}

// An id that is neither main nor aux gives 0, where output_copy would fall back to the aux copy.
int get_output_view_mode(int output) {
  if (output == load(main_output)) return load(output_view_mode.main_copy);
  if (output == load(aux_output)) return load(output_view_mode.aux_copy);
  return 0;
}

int reset_output_view_mode() {
  set_output_view_mode(current_output, VIEW_MODE_LIVE);
  return 1;
}

HWND get_leftmenu_window(int output) { return output_copy(output_window_slots.quick_toolbar, output); }

HWND get_instant_playback_window(int output) { return output_copy(output_window_slots.instant_playback, output); }

HWND get_output_playback_window(int output) { return output_copy(output_window_slots.playback, output); }

HWND get_playback_sidebar_page(int output) { return output_copy(output_window_slots.playback_sidebar, output); }

HWND get_ptz_window(int output) { return output_copy(output_window_slots.ptz, output); }

HWND ptz_status_window[4] = {HWND_INVALID, HWND_INVALID, HWND_INVALID, HWND_INVALID};

HWND get_ptz_status_window(int output) { return output >= 0 && output <= 3 ? ptz_status_window[output] : HWND_INVALID; }

HWND get_current_output_window() { return output_window_slots.current_output_window.main_copy; }

int32_t video_size_flag = 0;
// While this is still zeroed, get_video_image_size_copy gives a height of 576, since only standard
// 1 gives 480.
DeviceInfo pending_device_info{};

void get_video_image_size_copy(int* width, int* height) {
  if (current_output == 2 || current_output == 3) {
    *width = ScreenSurface ? ScreenSurface->width : 0;
    *height = ScreenSurface ? ScreenSurface->height : 0;
    return;
  }
  *width = 704;
  int output = current_output & 3;
  *height = pending_device_info.outputs[output].video_standard == 1 ? 480 : 576;
}

int screen_width() { return ScreenSurface ? ScreenSurface->width : 0; }
int screen_height() { return ScreenSurface ? ScreenSurface->height : 0; }

int get_output_font_height(int output) {
  const LogFont* font = g_SysLogFont[output == main_output ? 1 : 6];
  return font ? font->size : 0;
}

// The margin is half the text height, at most 9: a font of 12 gives 12 + 6 = 18, one of 32 gives
// 32 + 9 = 41.
int list_row_height(int output) {
  constexpr int kLatinRowMargin = 9;  // an 18-row Latin line in a 27-row list row
  const int text = get_output_font_height(output);
  return text + std::min(text / 2, kLatinRowMargin);
}

// Works like get_video_image_size_copy for a given output and record. The result is 0 even for a
// null size, so it tells nothing about success.
int get_video_image_size(DeviceInfo info, int output, int size[2]) {
  if (!size) return 0;
  if (output == 2 || output == 3) {
    size[0] = ScreenSurface ? ScreenSurface->width : 0;
    size[1] = ScreenSurface ? ScreenSurface->height : 0;
    return 0;
  }
  size[0] = 704;
  size[1] = info.outputs[output & 3].video_standard == 1 ? 480 : 576;
  return 0;
}

// Compares entry 1 of the stored record, whichever output is current.
int is_video_standard(int standard) {
  get_output_session(current_output);
  DeviceInfo info{};
  get_device_info(&info);
  return info.outputs[1].video_standard == standard ? 1 : 0;
}

// Either pointer may be null, but not both.
int get_view_box_size(int* height, int output, int* width) {
  if (!height && !width) return -1;
  const bool large = output >= 0 && output <= 4;
  if (width) *width = large ? 336 : 232;
  if (height) *height = large ? 240 : 192;
  return 0;
}

void align_video_rect(int* x, HWND window, int* y, int* width, int* height, int screen) {
  (void)height;  // kept as it is
  int sx = x ? *x : 0, sy = y ? *y : 0;
  ClientToScreen(window, &sx, &sy);
  // Rounds down to a multiple of 8 in screen coordinates, which is why the point is converted
  // first: x 10 in a window whose client area starts at 13 gives 23, then 16, and 3 back in the
  // window.
  sx &= ~7;
  if (!screen) ScreenToClient(window, &sx, &sy);
  if (x) *x = sx < 0 ? 0 : sx;
  if (y) *y = sy < 0 ? 0 : sy;
  // Rounds down too, so a width of 350 becomes 344 and the picture never grows past the space
  // asked for.
  if (width) *width &= ~7;
}

void refresh_output_desktop() {
  const HWND preview = GetPreviewWindow(current_output);
  const HWND desktop = __gui_hwnd_desktop;
  // The desktop is not asked to activate itself, nor a preview that is not a main window; menus
  // close and the preview repaints in either case.
  if (preview != desktop && IsMainWindow(preview)) SendMessage(desktop, MSG_DESK_ACTIVATE_WINDOW, preview, 0);
  SendMessage(desktop, MSG_DESK_CLOSE_MENUS, 0, 0);
  SendMessage(desktop, MSG_DESK_REPAINT_PREVIEW, 0, 0);
}
