// Playback buttons and keys.
#include "playback/playback_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/pages/caption_format.h"
#include "core/pages/live_drawing_state.h"
#include "core/pages/message_boxes.h"
#include "core/pages/number_keys.h"
#include "core/pages/result_slots.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"
#include "lumgui/monthcalendar.h"
#include "playback/export_dialogs.h"
#include "playback/file_manage.h"
#include "playback/playback_bar.h"
#include "playback/playback_common.h"
#include "playback/playback_controls.h"
#include "playback/playback_layout_items.h"
#include "playback/playback_on_live_view.h"
#include "playback/playback_page.h"
#include "playback/playback_sidebar.h"
#include "playback/playback_start.h"
#include "playback/playback_view.h"
#include "playback/playback_window.h"
#include "playback/sidebar_pages.h"
#include "playback/smart_search.h"
#include "playback/tag_dialogs.h"
#include "playback/time_bar.h"

namespace {

// Holds up to 40 characters and the closing zero, and keeps the last name until add_default_tag
// writes again.
char default_tag_name[41] = "";

// A control the window lacks leads to SetFocusChild(0) rather than a call with an invalid handle.
void focus_playback_control(HWND window, int id) {
  const HWND control = GetDlgItem(window, id);
  SetFocusChild(valid_window(control) ? control : 0);
}

int state(int output) { return get_play_state(output); }
int mode(int output) { return get_playback_mode(output); }
bool backward_offered() { return device_caps.max_reverse_playback != 0; }

// A missing caption still opens the box, with an empty text.
void info_box_with_number(HWND window, const char* key, int value) {
  const ControlLayout* item = playback_item(main_output, "playback", key);
  char text[256] = "";
  if (item && item->caption) format_caption(text, sizeof text, item->caption, "d", value);
  show_text_box(text, window, BOX_INFORMATION);
}

// Each of the three bars has a pause button of its own, so the focus code must ask for the id that
// fits the mode; play_id_of_mode is the counterpart.
int pause_id_of_mode(int m) {
  return m == PLAY_MODE_DEVICE_FILES ? ID_DEV_PAUSE : m == PLAY_MODE_SMART ? ID_SMART_PAUSE : ID_PAUSE;
}

int play_id_of_mode(int m) {
  return m == PLAY_MODE_DEVICE_FILES ? ID_DEV_PLAY : m == PLAY_MODE_SMART ? ID_SMART_PLAY : ID_PLAY;
}

}  // namespace

const char* last_default_tag_name() { return default_tag_name; }

void on_mode_button(int output, HWND window) {
  if (output != main_output) return;
  int x = item_x(output, "playback", "playback_top_gen");
  const ControlLayout* frame = playback_item(output, "playback", "top_btn_enable_drawframe");
  // Without feature bit 0x40 the menu opens further left by the width of the draw-frame item: 500
  // becomes 380 if that item is 120 wide.
  if (!(device_caps.features & 0x40) && frame) x -= frame->w;
  Rect client{};
  GetClientRect(window, &client);
  int y = client.top + playback_table(output).top_bar_height;
  // The popup menu takes screen coordinates, while x and y have been worked out within the window,
  // with y just below the top bar.
  ClientToScreen(window, &x, &y);
  const HMENU menu = playback_mode_menu(output);
  if (menu) TrackPopupMenu(menu, 0, x, y, window);
}

void on_drawframe_toggle(int output, HWND window) {
  const bool checked = SendDlgItemMessage(window, ID_DRAW_FRAME, MSG_BTN_GET_CHECK, 0, 0) == 1;
  // The option is stored before the calendar refresh and the restart below, so both run with the
  // new value.
  playback_table(output).draw_frame_option = checked ? 3 : 0;
  if (mode(output) == PLAY_MODE_NORMAL) refresh_sidebar_calendar(output, 0, get_playback_sidebar_page(output), 0);
  // A running playback keeps going with the old option, so it is stopped and started again in its
  // mode.
  if (!playback_stopped(output)) {
    stop_playback(output, window);
    replay_current_mode(window, output);
  }
}

void toggle_voice(int output, HWND window) {
  // Bit 3 of the device's output feature bits lets the auxiliary output play sound.
  if (output != main_output && !(device_caps.event_flags & 0x8)) return;
  if (playback_stopped(output)) return;
  // Nothing changes in reverse play or during digital zoom.
  if (get_reverse_flag(output) != 1 && !get_digital_zoom(output)) {
    update_voice_buttons(output, window, get_reverse_flag(output));
  }
}

// update_voice_buttons hides the button that was just pressed, so the focus moves to its partner
// instead of staying on a hidden control.
void on_voice_off_button(int output, HWND window) {
  toggle_voice(output, window);
  focus_playback_control(window, ID_VOICE_ON);
}

void on_voice_on_button(int output, HWND window) {
  toggle_voice(output, window);
  focus_playback_control(window, ID_VOICE_OFF);
}

void show_clip_error(HWND window, int code) {
  // The value does not fit a positive int, so the code arrives as a negative number; the cast
  // makes the comparison go by its bits.
  if (static_cast<uint32_t>(code) == 0x8471000Du) {
    info_box_with_number(window, "startclip_err_exceed", 1000);
  } else if (code == 0x100002) {
    show_no_permission(window);
  } else {
    show_hint_box("playback", "startclip_err_fail", window, BOX_STOP);
  }
}

// Starting needs a playback that is neither stopped nor ended, while stopping has no such
// condition, so the flag can be cleared after the playback is over. Both are refused during
// digital zoom and on outputs other than the main one.
void set_clip_recording(HWND window, int output, int start) {
  if (output != main_output || get_digital_zoom(output)) return;
  if (start) {
    if (playback_stopped(output) || state(output) == PLAY_STATE_ENDED) return;
    export_clip_flag = 0;
    const int code = start_clip();
    // A failed start returns before the flag is set, so flag and buttons keep showing that no clip
    // is being cut.
    if (code != 0) {
      show_clip_error(window, code);
      return;
    }
    set_clip_flag(1, output);
  } else {
    set_clip_flag(0, output);
  }
  // The buttons are chosen by the clip flag, so this must come after the flag has been set or
  // cleared.
  update_clip_buttons(output, window);
}

void on_clip_start_button(int output, HWND window) {
  set_clip_recording(window, output, 1);
  focus_playback_control(window, ID_CLIP_STOP);
}

void on_clip_stop_button(int output, HWND window) {
  set_clip_recording(window, output, 0);
  focus_playback_control(window, ID_CLIP_START);
}

void on_snapshot_button(int output, HWND) {
  if ((device_caps.features & kFeatureSnapshot) && !playback_stopped(output)) export_picture_flag = 0;
}

void on_lock_button(int output, HWND window) {
  if (!playback_stopped(output)) info_box_with_number(window, "lockfile_err_exceed", 0);
}

void add_default_tag(int output, HWND) {
  if (!playback_stopped(output)) std::snprintf(default_tag_name, sizeof default_tag_name, "%s", "TAG");
}

void on_custom_tag_button(int output, HWND window) {
  if (playback_stopped(output)) return;
  // on_enter_key does nothing while dialog_open is set, so Enter cannot pause or start the
  // playback behind the dialog. This relies on open_tag_custom returning only when the dialog is
  // closed.
  playback_pair(output).dialog_open = 1;
  // Reset before opening, so that the dialog does not take over an edit state or row from an
  // earlier use.
  tag_dialog_editing = 0;
  tag_dialog_row = 0;
  open_tag_custom(window);
  playback_pair(output).dialog_open = 0;
}

void on_tag_manage_button(int output, HWND window) {
  playback_pair(output).dialog_open = 1;
  filemanage_from_playback = 1;
  open_filemanage(window);
  if (mode(output) == PLAY_MODE_TAG_LIST) {
    // The tag list comes back at the played row's page with that row lit.
    constexpr int kTagSlot = 6;
    result_slot& slot = result_slot_at(kTagSlot);
    const int row = std::max(slot.selected, 0);
    slot.page = row / RESULT_ROWS_PER_PAGE + 1;
    const HWND page = get_playback_sidebar_page(output);
    show_tag_result_page(output, page);
    // Written again after the page has been filled, so the played row stays selected whatever
    // filling the page left there.
    slot.selected = row;
    if (valid_window(page))
      SendDlgItemMessage(page, ID_SIDEBAR_LIST, MSG_LV_SELECT_ITEM, static_cast<WPARAM>(row % RESULT_ROWS_PER_PAGE), 0);
  }
  playback_pair(output).dialog_open = 0;
}

// Zooming takes place on the live view, so the playback window is hidden first. Escape leads back
// through leave_playback_zoom.
void on_digital_zoom_button(int output, HWND) {
  if (playback_stopped(output) || state(output) == PLAY_STATE_ENDED) return;
  SetCursor(GetSystemCursor(19));
  show_playback_window(output, 0);
  set_playback_video_rect(output, 1);
  // A single window zooms at once; with several the live view waits for a pick.
  if (get_playback_channels(nullptr, output) <= 1) {
    start_digital_zoom_on_tile(1, output, GetPreviewWindow(current_output));
  } else {
    set_digital_zoom(DIGITAL_ZOOM_REQUESTED, output);
  }
}

void on_smart_search_button(int output, HWND) {
  const int m = mode(output);
  if (output != main_output || m == PLAY_MODE_EVENT || m == PLAY_MODE_EVENT_LIST || m == PLAY_MODE_PICTURE_SEARCH ||
      m == PLAY_MODE_PICTURE_SHOW) {
    return;
  }
  // The search area is drawn over the live view for a single channel, so several channels, or none
  // playing, are refused.
  if (playback_stopped(output) || get_playback_channels(nullptr, output) > 1) return;
  set_output_view_mode(output, VIEW_MODE_SMART_AREA);
  open_smartsearch(GetPreviewWindow(current_output));
}

// State and direction are stored first because the three updates after them depend on these
// values. A device without reverse playback leaves at once, even when backward is 0.
void set_play_direction(HWND window, int output, int backward) {
  if (!backward_offered()) return;
  set_play_state(PLAY_STATE_PLAYING, output);
  playback_pair(output).backward = backward;
  update_speed_labels(4, output, window);
  update_play_buttons(window, output);
  update_voice_buttons(output, window, backward);
}

void play_backward(HWND window, int output) {
  const int s = state(output);
  if (s == PLAY_STATE_STOPPED) return;
  // A pause during reverse play is simply resumed. A pause during forward play is resumed and then
  // turned round by set_play_direction.
  if (s == PLAY_STATE_PAUSED) {
    const bool was_backward = get_reverse_flag(output) == 1;
    set_play_state(PLAY_STATE_PLAYING, output);
    update_play_buttons(window, output);
    if (!was_backward) set_play_direction(window, output, 1);
    return;
  }
  // Already playing backward means there is nothing to do.
  if (!get_reverse_flag(output)) set_play_direction(window, output, 1);
}

// The state decides: stopped starts the mode again, paused resumes, and playing backward turns
// round. Playing forward already, the call changes nothing. Resuming always ends in the forward
// direction, even if the pause was made during reverse play.
void play_forward(HWND window, int output) {
  const int s = state(output);
  if (s == PLAY_STATE_STOPPED) {
    replay_current_mode(window, output);
  } else if (s == PLAY_STATE_PAUSED) {
    set_play_state(PLAY_STATE_PLAYING, output);
    if (get_reverse_flag(output)) {
      update_play_buttons(window, output);
      set_play_direction(window, output, 0);
    } else {
      // Device file and smart play also arrive here after a pause, so the update has to pick the
      // buttons of their own bar.
      update_play_buttons_for_mode(window, output, mode(output));
    }
  } else if (get_reverse_flag(output) == 1) {
    set_play_direction(window, output, 0);
  }
}

void pause_playback(int output, HWND window) {
  // An ended playback is refused as well, since setting it to paused would let play_forward resume
  // it as if it had been halted midway.
  const int s = state(output);
  // A stopped playback has nothing to hold.
  if (s == PLAY_STATE_PAUSED || s == PLAY_STATE_ENDED || s == PLAY_STATE_STOPPED) return;
  set_play_state(PLAY_STATE_PAUSED, output);
  update_play_buttons_for_mode(window, output, mode(output));
}

void on_play_backward_button(int output, HWND window) {
  play_backward(window, output);
  focus_playback_control(window, ID_PAUSE_BACKWARD);
}

void on_pause_backward_button(int output, HWND window) {
  pause_playback(output, window);
  focus_playback_control(window, ID_PLAY_BACKWARD);
}

void on_play_button(int output, HWND window) {
  play_forward(window, output);
  // With nothing to play the pause button stays hidden: the focus stays too.
  if (!playback_stopped(output)) focus_playback_control(window, pause_id_of_mode(mode(output)));
}

void on_pause_button(int output, HWND window) {
  pause_playback(output, window);
  // The play button to focus depends on the bar in use, and pause_playback has just made it
  // visible in place of the pause button.
  focus_playback_control(window, play_id_of_mode(mode(output)));
}

// Stops first and then puts the time bar back to the full day, takes over a day newly chosen in
// the calendar and, in smart play, the channel selected in the side bar. The mode itself is not
// changed.
void on_stop_button(int output, HWND window) {
  stop_playback(output, window);
  bool rebuild = false;
  // A narrowed hour span needs a redraw once it is back at 0 to 24. Outputs above 3 have no stored
  // span to compare, so they are always redrawn.
  if (output > 3 || playback_table(output).hour_start != 0 || playback_table(output).hour_end != 24) {
    if (output <= 3) {
      playback_table(output).hour_start = 0;
      playback_table(output).hour_end = 24;
    }
    rebuild = true;
  }
  if (window != HWND_INVALID) {
    // This message takes the hours as text, unlike MSG_TB_GET_HOUR_SPAN in on_time_bar_notify,
    // which fills two ints.
    SendDlgItemMessage(window, ID_TIME_BAR, MSG_TB_SET_HOUR_SPAN, reinterpret_cast<WPARAM>("0"),
                       reinterpret_cast<LPARAM>("24"));
  }
  const int m = mode(output);
  const HWND page = get_playback_sidebar_page(output);
  const HWND calendar = valid_window(page) ? GetDlgItem(page, ID_SIDEBAR_CALENDAR) : HWND_INVALID;
  if ((m == PLAY_MODE_NORMAL || m == PLAY_MODE_SMART) && valid_window(calendar)) {
    tm day{};
    // The calendar gives ordinary numbers, while tm counts years from 1900 and months from 0: 5
    // March 2024 becomes 124, 2, 5.
    day.tm_year = static_cast<int>(SendMessage(calendar, MSG_MC_GET_YEAR, 0, 0)) - 1900;
    day.tm_mon = static_cast<int>(SendMessage(calendar, MSG_MC_GET_MONTH, 0, 0)) - 1;
    day.tm_mday = static_cast<int>(SendMessage(calendar, MSG_MC_GET_DAY, 0, 0));
    const time_t start = static_cast<time_t>(output_search_state(output).start);
    tm shown{};
    gmtime_r(&start, &shown);
    if (day.tm_mday != shown.tm_mday) {
      const int64_t day_start = timegm(&day);
      // The end is the day's last second, 86400 - 1, so the range does not touch the next day.
      // timegm matches the gmtime_r above; both work in UTC.
      set_search_time_range(output, day_start, day_start + 86399);
      rebuild = true;
    }
  }
  if (m == PLAY_MODE_SMART && valid_window(page)) {
    int position = -1;
    if (SendDlgItemMessage(page, ID_SIDEBAR_LIST, MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position)) &&
        position >= 0) {
      // List rows count from 0 and channels from 1, so row 2 means channel 3.
      const int channel = position + 1;
      int32_t slots[MAX_CHANNEL_LIST];
      // If this channel is already the only one set, its record spans remain valid and just the
      // video area is repainted.
      if (get_playback_channel_slots(output, slots) == 1 && slots[0] == channel) {
        InvalidateRect(window, &playback_table(output).video_area, 1);
      } else {
        slots[0] = channel;
        set_playback_channel_slots(1, slots, output);
        // The spans belong to the previous channel and must be gone before the time bar is drawn
        // again.
        clear_record_span_list(output);
        redraw_time_bar(output, window);
      }
      return;
    }
  }
  if (rebuild) {
    clear_record_span_list(output);
    redraw_time_bar(output, window);
  }
}

void on_device_stop_button(int output, HWND window) {
  // Stopped, not started afresh: the bar and the side bar show the stop.
  set_play_state(PLAY_STATE_STOPPED, output);
  update_sync_play_checks(get_playback_sidebar_page(output), output);
  SendDlgItemMessage(window, ID_DEV_PROGRESS, MSG_TB_SET_POS, 0, 0);
  // The bar reads the stored state, so it can only be refreshed after the state has been set to
  // stopped.
  refresh_device_file_bar(output, window);
}

int jump_by_key(int output) {
  if (playback_stopped(output)) return 0;
  return playback_clock_now() == -1 ? -1 : 0;
}

void on_jump_button(int output, HWND) { jump_by_key(output); }

void on_speed_button(int output, HWND window) { refresh_speed_label(output, window); }

void on_hide_controls_button(int output, HWND) {
  // The popup goes first, so that it does not remain on screen above a time bar that is no longer
  // visible.
  if (thumbnail_allowed) hide_thumbnail_popup(output);
  hide_playback_controls(output);
}

void close_playback_window(int output) {
  const HWND window = get_output_playback_window(output);
  if (valid_window(window)) SendMessage(window, MSG_CLOSE_REQUEST, 0, 0);
}

// The high 16 bits hold the notification code and the low 16 the id of the bar that sent it. The
// blocks are separate tests, not a switch, so code 9 hides the popup and still runs through the
// checks after it.
void on_time_bar_notify(WPARAM notification, int output, HWND window) {
  const int code = static_cast<int>(notification >> 16);
  const int id = static_cast<int>(notification & 0xFFFF);
  time_bar_hover& hover = time_bar_hover_state();
  const int pair = output == main_output ? 0 : 1;
  if (code == 9 && thumbnail_allowed) hide_thumbnail_popup(output);
  const int s = state(output);
  // Outside the record play modes the bar only shows progress. When stopped or paused there, its
  // position is stored and the hour and drag handling below is skipped.
  if ((s == PLAY_STATE_STOPPED || s == PLAY_STATE_PAUSED) && !is_record_play_mode(mode(output))) {
    if (output >= 0 && output <= 3) {
      playback_table(output).progress_position = static_cast<int>(SendDlgItemMessage(window, id, MSG_TB_GET_POS, 0, 0));
    }
    return;
  }
  if (((code == 1 || code == 2) && is_record_play_mode(mode(output))) || code == 10) {
    // The control reports its visible hours through these two variables; if it does not answer,
    // the full day from 0 to 24 stands.
    int first = 0, last = 24;
    SendDlgItemMessage(window, ID_TIME_BAR, MSG_TB_GET_HOUR_SPAN, reinterpret_cast<WPARAM>(&first),
                       reinterpret_cast<LPARAM>(&last));
    if (output >= 0 && output <= 3) {
      playback_table(output).hour_start = first;
      playback_table(output).hour_end = last;
    }
    // The span is stored first, so that the redraw already goes by the new hours.
    redraw_time_bar(output, window);
  }
  if (code == 4 && thumbnail_allowed) {
    hover.hovering = 1;
    hover.count = 0;
  }
  // Code 5 ends what codes 4 and 6 began: it clears the hovering and the cursor drag mark. The
  // main output uses mark 0 and the others mark 1.
  if (code == 5) {
    if (thumbnail_allowed) hover.hovering = hover.count = 0;
    if (output >= 0 && output <= 3) hover.drag_words[output][0] = hover.drag_words[output][1] = 0;
    SendDlgItemMessage(window, id, MSG_TB_GET_POS, 0, 0);
    time_bar_cursor_time(output, window);
    hover.cursor_drag[pair] = 0;
  }
  if (code == 6) {
    hover.cursor_drag[pair] = 1;
    if (thumbnail_allowed) hover.thumbnail_drag = 1;
  }
  if (code == 7) {
    if (output >= 0 && output <= 3) hover.drag_words[output][0] = hover.drag_words[output][1] = 0;
    SendDlgItemMessage(window, id, MSG_TB_GET_POS, 0, 0);
    time_bar_cursor_time(output, window);
  }
}

// Escape leaves one level at a time: during digital zoom it only ends the zoom, and a second press
// can close the window. In control key mode it does nothing here.
void on_escape_key(int output, HWND) {
  if (get_digital_zoom(output)) {
    leave_playback_zoom(output);
  } else if (!get_control_key_mode(output)) {
    close_playback_window(output);
  }
}

// Switches between playing and paused, and starts a stopped playback again. An ended playback does
// not react.
void on_enter_key(int output, HWND window) {
  if (mode(output) == PLAY_MODE_INSTANT || playback_pair(output).dialog_open) return;
  const int s = state(output);
  if (s == PLAY_STATE_PAUSED) {
    set_play_state(PLAY_STATE_PLAYING, output);
    update_play_buttons_for_mode(window, output, mode(output));
  } else if (s == PLAY_STATE_PLAYING) {
    pause_playback(output, window);
  } else if (s == PLAY_STATE_STOPPED) {
    replay_current_mode(window, output);
  }
}

void on_up_down_key(int output, HWND window) {
  const int m = mode(output);
  if (m == PLAY_MODE_INSTANT || m == PLAY_MODE_SMART || playback_stopped(output)) return;
  update_speed_labels(4, output, window);
}

namespace {

void left_or_right(int output, HWND window, int direction) {
  const int m = mode(output);
  if (m == PLAY_MODE_INSTANT || m == PLAY_MODE_DEVICE_FILES || m == PLAY_MODE_SMART) return;
  // The device's key flag decides what the arrow keys mean: stepping to the previous (0) or next
  // (1) item, or a jump within the recording.
  if (device_caps.key_flags & 1) {
    play_previous_or_next(direction, output, window);
  } else {
    jump_by_key(output);
  }
}

}  // namespace

void on_left_key(int output, HWND window) { left_or_right(output, window, 0); }
void on_right_key(int output, HWND window) { left_or_right(output, window, 1); }

void on_hide_controls_key(int output, HWND) {
  if (playback_stopped(output) || mode(output) == PLAY_MODE_INSTANT || get_digital_zoom(output)) return;
  if (get_controls_hidden_flag(output)) {
    show_playback_controls(output);
  } else {
    hide_playback_controls(output);
  }
}

void on_jump_key(int output, HWND) {
  const int m = mode(output);
  if (m != PLAY_MODE_DEVICE_FILES && m != PLAY_MODE_SMART) jump_by_key(output);
}

void on_number_key(int output, HWND window, int key) {
  if (playback_stopped(output) || get_digital_zoom(output) || !can_select_by_number_key(output)) return;
  const int number = digit_key_input(window, key);
  // No number is complete yet, so the digits typed so far must be kept; that is why the reset
  // comes only after this test.
  if (number == DIGIT_NONE) return;
  digit_key_reset(window);
  play_channel_by_number(output, window, number);
}

void on_clip_key(int output, HWND window) {
  const int m = mode(output);
  if (m == PLAY_MODE_INSTANT || m == PLAY_MODE_DEVICE_FILES || m == PLAY_MODE_SMART) return;
  // Passes the opposite of the current flag: 1 to start when no clip is running, 0 to stop.
  // set_clip_recording still applies its own checks.
  set_clip_recording(window, output, playback_pair(output).clip == 0);
}

// The mode can be entered only in normal play but left in any play mode, so a change of mode
// cannot lock the user into it.
void toggle_control_key_mode(int output) {
  int32_t& key_mode = playback_table(output).control_key_mode;
  if (key_mode == 0) {
    if (mode(output) == PLAY_MODE_NORMAL) key_mode = 1;
  } else {
    key_mode = 0;
  }
}

void on_voice_key(int output, HWND window) {
  const int m = mode(output);
  if (m != PLAY_MODE_DEVICE_FILES && m != PLAY_MODE_SMART) toggle_voice(output, window);
}

void on_tag_key(int output, HWND window) {
  const int m = mode(output);
  if (m != PLAY_MODE_INSTANT && m != PLAY_MODE_DEVICE_FILES && m != PLAY_MODE_SMART) add_default_tag(output, window);
}

void on_direction_key(HWND window, int output) {
  const int m = mode(output);
  if (!backward_offered() || m == PLAY_MODE_INSTANT || m == PLAY_MODE_DEVICE_FILES || m == PLAY_MODE_SMART ||
      get_digital_zoom(output) || playback_stopped(output)) {
    return;
  }
  // A paused playback is resumed before it is turned, so this key also ends a pause.
  if (state(output) == PLAY_STATE_PAUSED) {
    set_play_state(PLAY_STATE_PLAYING, output);
    update_play_buttons(window, output);
  }
  set_play_direction(window, output, get_reverse_flag(output) ? 0 : 1);
}

// Each press moves one step through the channels, counted from 1: with three channels it goes from
// all tiles to 1, 2, 3 and back to all tiles. A single channel already fills the area, so it is
// refused.
void on_enlarge_key(int output, HWND window) {
  const int m = mode(output);
  const int s = state(output);
  playback_output_state& p = playback_pair(output);
  if (get_control_key_mode(output) || m == PLAY_MODE_INSTANT || m == PLAY_MODE_DEVICE_FILES || m == PLAY_MODE_SMART ||
      p.digital_zoom || s == PLAY_STATE_STOPPED || s == PLAY_STATE_ENDED || p.channel_count == 1) {
    return;
  }
  if (!p.enlarged) {
    p.enlarged = 1;
    p.enlarged_index = 1;
  } else if (p.enlarged_index == p.channel_count) {
    p.enlarged = 0;
  } else {
    ++p.enlarged_index;
  }
  invalidate_selection_frame(output, window);
  if (thumbnail_allowed) hide_thumbnail_popup(output);
}

void on_speed_key(int output, HWND window) {
  const int m = mode(output);
  if (playback_stopped(output) || m == PLAY_MODE_INSTANT || m == PLAY_MODE_SMART) return;
  update_speed_labels(4, output, window);
}

void on_next_window_key(int output, HWND window) {
  const playback_output_state& p = playback_pair(output);
  if (p.state == PLAY_STATE_STOPPED || p.digital_zoom || p.enlarged || p.channel_count <= 1) return;
  const int selected = get_selected_playback_window(output);
  // Windows count from 1 and wrap round: with 4 channels, 4 is followed by 1. The >= also brings
  // back a selection that lies above the current channel count.
  select_playback_window(selected >= p.channel_count ? 1 : selected + 1, output, window);
  if (thumbnail_allowed) hide_thumbnail_popup(output);
}
