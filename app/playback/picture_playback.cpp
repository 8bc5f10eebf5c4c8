// Picture mode of the playback page.
#include "playback/picture_playback.h"

#include <algorithm>
#include <cstdio>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/search_state.h"
#include "core/pages/message_boxes.h"
#include "core/pages/result_slots.h"
#include "playback/playback_bar.h"
#include "playback/playback_commands.h"
#include "playback/playback_common.h"
#include "playback/playback_layout_items.h"
#include "playback/playback_view.h"

int picture_request_code = 0;

namespace {

constexpr DWORD kSlideshowPeriod = 10;  // ticks of 100 ms

// A window without the control is skipped quietly, so callers need not check which buttons exist.
void show_picture_control(HWND window, int id, bool on) {
  const HWND control = GetDlgItem(window, id);
  if (!valid_window(control)) return;
  if (on) {
    show_control(control);
  } else {
    ShowWindow(control, SHOW_CMD_HIDE);
  }
}

void enable_id(HWND window, int id, bool on) {
  const HWND control = GetDlgItem(window, id);
  if (valid_window(control)) EnableWindow(control, on ? TRUE : FALSE);
}

void focus_picture_control(HWND window, int id) {
  const HWND control = GetDlgItem(window, id);
  if (valid_window(control)) SetFocusChild(control);
}

// What the device answers a picture request shown on the video rectangle.
int request_picture(int output) {
  Rect place{};
  get_playback_video_rect(output, &place);
  return picture_request_code;
}

// Returns a reference into the shared result slot, so assigning to it moves the row held for the
// picture list. That row can differ from playback_result_position, the row last shown, for
// instance after the user picks another entry.
int& selected_row() { return result_slot_at(PICTURE_RESULT_SLOT).selected; }

// The row is stored before the request because start_picture_playback takes its position from the
// slot. The buttons and the list selection are brought up to date after a successful start alone.
void show_selected_picture(int output, HWND window, int row) {
  selected_row() = std::max(row, 0);
  playback_result_position = row;
  if (start_picture_playback(output, window) == 0) {
    refresh_picture_controls(output);
    select_result_item(playback_result_position, PICTURE_RESULT_SLOT, output);
  }
}

void on_picture_enter_key(HWND window, int output) {
  if (playback_stopped(output)) return;
  if (slideshow_running) {
    stop_slideshow(window, output);
  } else {
    start_slideshow(window, output);
  }
}

void on_picture_hide_key(int output) {
  if (playback_stopped(output)) return;
  if (get_controls_hidden_flag(output)) {
    show_playback_controls(output);
  } else {
    hide_playback_controls(output);
  }
}

}  // namespace

// Serves the first picture as well as later steps. On success the position follows the selected
// row and the output counts as playing.
int start_picture_playback(int output, HWND window) {
  if (get_search_kind(output) == SEARCH_KIND_PICTURE) return -1;
  // Remembers whether this call raised picture_started. A failed first request lowers it again,
  // while a failed step within a running picture mode leaves it set.
  const bool set_here = picture_started == 0;
  if (set_here) picture_started = 1;
  const int code = request_picture(output);
  if (code != 0) {
    if (set_here) picture_started = 0;
    // During a slide show the error is returned without a box, since otherwise a box could open on
    // one timer step after another.
    if (!slideshow_running) show_picture_error(code, window);
    return code;
  }
  playback_result_position = selected_row();
  set_play_state(PLAY_STATE_PLAYING, output);
  return 0;
}

// Leaves picture mode altogether. An invalid window skips just the timer, and the flags and the
// play state are reset in either case.
void stop_picture_playback(HWND window, int output) {
  if (valid_window(window) && IsTimerInstalled(window, TIMER_SLIDESHOW)) KillTimer(window, TIMER_SLIDESHOW);
  slideshow_running = 0;
  picture_started = 0;
  set_play_state(PLAY_STATE_STOPPED, output);
}

// Touches neither the timer nor the buttons. A timer still installed fires without effect, because
// slideshow_step returns while the flag is 0.
void reset_slideshow(int output) {
  slideshow_running = 0;
  playback_pair(output).backward = 0;
}

// Each direction has a start and a stop button of which one is visible. With the show running
// forward, the user sees stop for forward and start for backward, and pressing the latter turns
// the show round. A stopped output takes the first branch even if the running flag is set, and its
// two start buttons are then disabled.
void show_picture_controls(int output, HWND window) {
  const bool backward = get_reverse_flag(output) != 0;
  if (playback_stopped(output) || !slideshow_running) {
    show_picture_control(window, ID_SLIDESHOW_STOP_BACKWARD, false);
    show_picture_control(window, ID_SLIDESHOW_STOP_FORWARD, false);
    show_picture_control(window, ID_SLIDESHOW_BACKWARD, true);
    show_picture_control(window, ID_SLIDESHOW_FORWARD, true);
    enable_id(window, ID_SLIDESHOW_BACKWARD, !playback_stopped(output));
    enable_id(window, ID_SLIDESHOW_FORWARD, !playback_stopped(output));
  } else if (!backward) {
    show_picture_control(window, ID_SLIDESHOW_STOP_BACKWARD, false);
    show_picture_control(window, ID_SLIDESHOW_FORWARD, false);
    show_picture_control(window, ID_SLIDESHOW_BACKWARD, true);
    show_picture_control(window, ID_SLIDESHOW_STOP_FORWARD, true);
    enable_id(window, ID_SLIDESHOW_BACKWARD, true);
    enable_id(window, ID_SLIDESHOW_FORWARD, true);
  } else {
    show_picture_control(window, ID_SLIDESHOW_BACKWARD, false);
    show_picture_control(window, ID_SLIDESHOW_STOP_FORWARD, false);
    show_picture_control(window, ID_SLIDESHOW_STOP_BACKWARD, true);
    show_picture_control(window, ID_SLIDESHOW_FORWARD, true);
    enable_id(window, ID_SLIDESHOW_FORWARD, true);
  }
}

// Manual stepping is off during a slide show and on a stopped output. Otherwise the ends of the
// list decide: with 5 pictures, position 0 enables next alone, position 2 enables both, and
// position 4 enables previous alone since 4 < 4 fails. A negative position counts as the first
// row.
void update_prev_next_picture(int output, HWND window, int position) {
  if (playback_stopped(output) || slideshow_running) {
    enable_id(window, ID_PICTURE_PREV, false);
    enable_id(window, ID_PICTURE_NEXT, false);
    return;
  }
  const int count = get_search_result_count(output);
  if (count < 2) {
    enable_id(window, ID_PICTURE_PREV, false);
    enable_id(window, ID_PICTURE_NEXT, false);
  } else if (position > 0) {
    enable_id(window, ID_PICTURE_PREV, true);
    enable_id(window, ID_PICTURE_NEXT, position < count - 1);
  } else {
    enable_id(window, ID_PICTURE_PREV, false);
    enable_id(window, ID_PICTURE_NEXT, true);
  }
}

void refresh_picture_controls(int output) {
  const HWND window = get_output_playback_window(output);
  if (!valid_window(window)) return;
  show_picture_controls(output, window);
  update_prev_next_picture(output, window, playback_result_position);
}

void set_picture_button_labels(HWND window) {
  static const struct {
    int id;
    const char* key;
  } kLabels[] = {{ID_PICTURE_PREV, "playback_prev_pic"}, {ID_PICTURE_NEXT, "playback_next_pic"}};
  for (const auto& label : kLabels) {
    const ControlLayout* item = playback_item(main_output, "playback", label.key);
    const HWND control = GetDlgItem(window, label.id);
    // A button keeps the caption it has when the layout names none.
    if (item && item->caption && valid_window(control)) SetWindowCaption(control, item->caption);
  }
}

// A non-zero next steps forward and 0 steps back. The new row may lie outside the list, such as -1
// from row 0, so the bound check has to come before the row is stored or shown.
void step_picture(HWND window, int output, int next) {
  if (playback_stopped(output) || get_playback_mode(output) != PLAY_MODE_PICTURE_SHOW || slideshow_running) return;
  const int row = selected_row() + (next ? 1 : -1);
  if (show_switch_bound_error(output, window, row, get_search_result_count(output)) != 0) return;
  show_selected_picture(output, window, row);
}

// Also called while a show is running, by reverse_slideshow. The timer is therefore installed only
// if it is absent, and the buttons are refreshed each time.
void start_slideshow(HWND window, int output) {
  if (!IsTimerInstalled(window, TIMER_SLIDESHOW)) SetTimer(window, TIMER_SLIDESHOW, kSlideshowPeriod);
  // slideshow_step moves before it shows, so the start row is set one step short. If row 2 is
  // shown and the user picked row 6, a forward show starts from 5 and a backward one from 7, and
  // both show 6 first.
  if (selected_row() != playback_result_position) {
    // The first step then lands on the row the user picked.
    selected_row() = std::max(selected_row() + (get_reverse_flag(output) ? 1 : -1), 0);
  }
  // Set before the two refreshes, which both read it to choose the buttons.
  slideshow_running = 1;
  show_picture_controls(output, window);
  update_prev_next_picture(output, window, playback_result_position);
}

// Ends the automatic stepping but not picture mode: picture_started and the play state stay, so
// the current picture can still be stepped by hand.
void stop_slideshow(HWND window, int output) {
  if (IsTimerInstalled(window, TIMER_SLIDESHOW)) KillTimer(window, TIMER_SLIDESHOW);
  slideshow_running = 0;
  show_picture_controls(output, window);
  update_prev_next_picture(output, window, playback_result_position);
}

// Flips the direction and starts the show if it was not running. The flip comes first because
// start_slideshow reads the direction.
void reverse_slideshow(int output, HWND window) {
  if (playback_stopped(output)) return;
  playback_output_state& s = playback_pair(output);
  s.backward = s.backward ? 0 : 1;
  start_slideshow(window, output);
}

// Runs one step in the current direction. At either end it returns with the show still marked as
// running, so reversing continues from there. An empty list stops the forward case too, since row
// 0 is not below -1.
void slideshow_step(int output, HWND window) {
  if (!slideshow_running) return;
  const int row = selected_row();
  int next = row;
  if (get_reverse_flag(output)) {
    if (row == 0) return;
    next = row - 1;
  } else {
    if (row >= get_search_result_count(output) - 1) return;
    next = row + 1;
  }
  // The row advances before the request and is not taken back on failure. If row 3 fails, the next
  // forward step tries row 4, so one bad picture does not hold up the show.
  selected_row() = std::max(next, 0);
  if (start_picture_playback(output, window) == 0) {
    select_result_item(playback_result_position, PICTURE_RESULT_SLOT, output);
  }
}

int show_picture_error(int code, HWND window) {
  const auto caption = [](const char* key) {
    const ControlLayout* item = playback_item(main_output, "playback", key);
    return item && item->caption ? item->caption : "";
  };
  // Compared as unsigned because the code has its top bit set and is negative as an int.
  if (static_cast<uint32_t>(code) == 0x84710001u) {
    return show_text_box(caption("playback_err_nores"), window, BOX_INFORMATION);
  }
  if (code == PICTURE_ERR_FAIL) return show_text_box(caption("playback_err_fail"), window, BOX_STOP);
  char text[256] = "";
  // Other codes are added to the failure text so the user can report them. Code 5 is put after the
  // text as (5), or before it in a right-to-left language.
  if (is_rtl_language()) {
    std::snprintf(text, sizeof text, "(%d)%s", code, caption("playback_err_fail"));
  } else {
    std::snprintf(text, sizeof text, "%s(%d)", caption("playback_err_fail"), code);
  }
  return show_text_box(text, window, BOX_STOP);
}

// Some keys work only while the control key mode is 0, and the others work in any mode. Key 150
// must be among the latter, as it switches the mode and would otherwise offer no way back.
void picture_mode_key(HWND window, int key, int output) {
  const bool free = get_control_key_mode(output) == 0;
  switch (key) {
    case 1:
      if (free) close_playback_window(output);
      break;
    case 28:
      if (free) on_picture_enter_key(window, output);
      break;
    case 103:
    case 105:
    case 129:
      if (free) step_picture(window, output, 0);
      break;
    case 179: step_picture(window, output, 0); break;
    case 106:
    case 108:
    case 130:
      if (free) step_picture(window, output, 1);
      break;
    case 178: step_picture(window, output, 1); break;
    case 127:
      if (free) on_picture_hide_key(output);
      break;
    case 150: toggle_control_key_mode(output); break;
    case 155: reverse_slideshow(output, window); break;
    default: break;
  }
}

void on_picture_bar_command(HWND window, int output, int id) {
  playback_output_state& s = playback_pair(output);
  switch (id) {
    case ID_SLIDESHOW_BACKWARD:
      // The play state and the direction are set before the show starts. With a stopped state,
      // show_picture_controls would take its idle branch and disable both start buttons.
      set_play_state(PLAY_STATE_PLAYING, output);
      s.backward = 1;
      start_slideshow(window, output);
      // Starting hides the button just pressed, so the focus moves to the stop button that
      // replaces it. The stop commands below move it back the same way.
      focus_picture_control(window, ID_SLIDESHOW_STOP_BACKWARD);
      break;
    case ID_SLIDESHOW_FORWARD:
      set_play_state(PLAY_STATE_PLAYING, output);
      s.backward = 0;
      start_slideshow(window, output);
      focus_picture_control(window, ID_SLIDESHOW_STOP_FORWARD);
      break;
    case ID_PICTURE_PREV: step_picture(window, output, 0); break;
    case ID_PICTURE_NEXT: step_picture(window, output, 1); break;
    case ID_SLIDESHOW_STOP_BACKWARD:
      stop_slideshow(window, output);
      focus_picture_control(window, ID_SLIDESHOW_BACKWARD);
      break;
    case ID_SLIDESHOW_STOP_FORWARD:
      stop_slideshow(window, output);
      focus_picture_control(window, ID_SLIDESHOW_FORWARD);
      break;
    default: break;
  }
}
