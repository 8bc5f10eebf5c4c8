/*
 * Clears the current output's menu out of the way while the user is asked about switching outputs.
 * ask_output_switch hides the menu window, runs the question and then closes that window whatever
 * the answer. Both passes go through hide_output_menus, which picks the window afresh from the
 * output's view mode.
 */
#include "core/live/output_switch.h"

#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/live/live_view.h"
#include "core/pages/message_boxes.h"

namespace {

bool is_live_main_window(HWND window) { return window != HWND_INVALID && IsMainWindow(window); }

// Closing is posted, so the window handles it after the caller has gone on; hiding takes effect at
// once. The word travels only with a close request.
void hide_or_close(HWND window, int close, WPARAM word = 0) {
  if (!is_live_main_window(window)) return;
  if (close)
    PostMessage(window, MSG_CLOSE_REQUEST, word, 0);
  else
    ShowWindow(window, SHOW_CMD_HIDE);
}

bool is_single_slot_dialog(HWND window) {
  const OutputWindowSlots& s = output_window_slots;
  return window == s.image_settings || window == s.copy_image || window == s.output_mode || window == s.strategy ||
         window == s.ip_camera_add;
}

// The window over which the output-switch question is asked.
HWND switch_question_owner(HWND window) {
  const int output = current_output;
  HWND owner = window;
  if (window == HWND_INVALID || window == get_leftmenu_window(output) || is_single_slot_dialog(window))
    owner = GetPreviewWindow(output);
  // Over playback in mode 1 the instant playback window takes the live view's place as owner.
  if (output == main_output && get_output_view_mode(output) == VIEW_MODE_PLAYBACK && get_playback_mode(output) == 1 &&
      owner == GetPreviewWindow(output))
    owner = get_instant_playback_window(output);
  if (owner != HWND_INVALID && owner == get_playback_sidebar_page(output)) owner = get_output_playback_window(output);
  return owner;
}

}  // namespace

void hide_output_menus(int close) {
  const int output = current_output;
  if (preview_region_visible(output)) return;  // the add-camera button comes with the live view
  OutputWindowSlots& s = output_window_slots;
  if (s.ip_camera_add != HWND_INVALID && IsWindow(s.ip_camera_add)) {
    hide_or_close(s.ip_camera_add, close);
    return;
  }
  switch (get_output_view_mode(output)) {
    case VIEW_MODE_IMAGE_SETTINGS: hide_or_close(s.image_settings, close); return;
    case VIEW_MODE_COPY_IMAGE:
      // Hiding touches only the copy window, while closing also closes the image settings, whose
      // request carries the word 1.
      hide_or_close(s.copy_image, close, 0);
      if (close) hide_or_close(s.image_settings, close, 1);
      return;
    case VIEW_MODE_OUTPUT_MODE: hide_or_close(s.output_mode, close); return;
    case VIEW_MODE_STRATEGY: hide_or_close(s.strategy, close); return;
    case VIEW_MODE_PLAYBACK:
      if (get_playback_mode(output) == 1) return;
      [[fallthrough]];
    default: hide_or_close(get_leftmenu_window(output), close);
  }
}

// The owner is worked out after the hiding pass.
int ask_output_switch(HWND window) {
  if (!idle_handling_enabled) return 0;
  hide_output_menus(0);
  const int answer = ask_yes_no("preview", "outputswitch_hint", switch_question_owner(window));
  hide_output_menus(1);
  return answer == DLG_ID_YES ? 1 : 0;
}
