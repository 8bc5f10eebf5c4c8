// The playback window's areas and the state of its bars.
#include "playback/playback_bar.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/pages/caption_format.h"
#include "core/pages/page_framework.h"
#include "core/pages/result_slots.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"
#include "lumgui/monthcalendar.h"
#include "playback/playback_common.h"
#include "playback/playback_layout_items.h"
#include "playback/playback_sidebar.h"
#include "playback/playback_skins.h"
#include "playback/playback_view.h"
#include "playback/time_bar.h"

namespace {

// Turns the 0 that GetDlgItem gives for a missing item into HWND_INVALID, so the helpers below
// need just one test before they touch a control.
HWND control_of(HWND window, int id) {
  const HWND control = GetDlgItem(window, id);
  return control == 0 ? HWND_INVALID : control;
}

void enable_bar_item(HWND window, int id, bool on) {
  if (const HWND c = control_of(window, id); c != HWND_INVALID) EnableWindow(c, on ? TRUE : FALSE);
}

void show_bar_item(HWND window, int id, bool on) {
  const HWND c = control_of(window, id);
  if (c == HWND_INVALID) return;
  if (on) {
    show_control(c);
  } else {
    ShowWindow(c, SHOW_CMD_HIDE);
  }
}

// The text travels as a bare pointer and callers pass stack buffers, so this has to stay a send
// that finishes before it returns, not a post.
void set_bar_text(HWND window, int id, const char* text) {
  SendDlgItemMessage(window, id, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
}

// Both ends are included. Ids in the range that the window has no control for are passed over, but
// a new control numbered inside a range is shown and hidden along with it.
void show_bar_range(HWND window, int first, int last, int show_command) {
  for (int id = first; id <= last; ++id) show_bar_item(window, id, show_command != 0);
}

}  // namespace

void show_control(HWND control) {
  if (IsMainWindow(control)) {
    SendMessage(__gui_hwnd_desktop, MSG_DESK_SHOW_AND_ACTIVATE, static_cast<WPARAM>(control), 0);
  } else {
    ShowWindow(control, SHOW_CMD_SHOW);
    SendMessage(control, MSG_DRAW_FRAME, 0, 0);
    InvalidateRect(control, nullptr, 1);
  }
  SendMessage(control, MSG_SHOW_STATE, 256, 0);
}

// Computes what the bars leave free. The bottom item's y counts up from the window's lower edge.
// In a 1280 by 720 client area with a top area 60 high at x 0, a bottom area 100 high at y 0 and a
// side bar 280 wide, the height is 720 - 0 - 100 - 60 = 560 and the width 1280 - 280 - 0 = 1000,
// so the area is {0, 60, 1000, 620}. A missing bottom or side bar item leaves that dimension at 0.
void layout_playback_areas(int output, HWND window, int mode) {
  Rect client{};
  GetClientRect(window, &client);
  const int left = client.left + item_x(output, "playback", "playback_top_area");
  const int top = client.top + item_height(output, "playback", "playback_top_area");
  // These three modes have a bottom bar of their own, whose height may differ, so the video height
  // must come from its layout item.
  const bool picture_modes =
      mode == PLAY_MODE_PICTURE_SEARCH || mode == PLAY_MODE_PICTURE_SHOW || mode == PLAY_MODE_DEVICE_FILES;
  const char* bottom_key = picture_modes ? "playback_pic_bottom_area" : "playback_bottom_area";
  int height = 0;
  if (const ControlLayout* bottom = playback_item(output, "playback", bottom_key)) {
    height = client.bottom - bottom->y - bottom->h - top;
  }
  int width = 0;
  if (const ControlLayout* sidebar = playback_item(output, "sidebar", "win_sidebar")) {
    width = client.right - sidebar->w - left;
  }
  // The table has entries for outputs 0 to 3 only; any other output must leave before it is
  // indexed.
  if (output < 0 || output > 3) return;
  playback_output_table& t = playback_table(output);
  // The area is kept twice: video_area in client coordinates, which redraw_time_bar invalidates,
  // and video_rect in screen coordinates after alignment. ClientToScreen changes x and y in place,
  // so the client version is stored first.
  t.video_area = {left, top, left + width, top + height};
  int x = left, y = top;
  ClientToScreen(window, &x, &y);
  t.video_rect = align_playback_video_rect(x, y, width, height);
}

// While stopped, the voice button is shown disabled, and only in the record play modes; other
// modes are left untouched. While running, the volume is enabled, but the voice button only when
// backward is 0, so reverse play cannot use it.
void update_voice_buttons(int output, HWND window, int backward) {
  if (playback_stopped(output)) {
    if (!is_record_play_mode(get_playback_mode(output))) return;
    show_bar_item(window, ID_VOICE_OFF, false);
    show_bar_item(window, ID_VOICE_ON, true);
    enable_bar_item(window, ID_VOICE_ON, false);
    enable_bar_item(window, ID_VOLUME, false);
    return;
  }
  enable_bar_item(window, ID_VOLUME, true);
  show_bar_item(window, ID_VOICE_OFF, false);
  show_bar_item(window, ID_VOICE_ON, true);
  enable_bar_item(window, ID_VOICE_ON, backward == 0);
}

// The clip flag of the output decides which of the two clip buttons is visible, so callers must
// set the flag before calling. When stopped, the start button is shown disabled, whatever the flag
// says.
void update_clip_buttons(int output, HWND window) {
  if (playback_stopped(output)) {
    if (!is_record_play_mode(get_playback_mode(output))) return;
    show_bar_item(window, ID_CLIP_STOP, false);
    show_bar_item(window, ID_CLIP_START, true);
    enable_bar_item(window, ID_CLIP_START, false);
    return;
  }
  const bool clip = playback_pair(output).clip != 0;
  show_bar_item(window, clip ? ID_CLIP_START : ID_CLIP_STOP, false);
  show_bar_item(window, clip ? ID_CLIP_STOP : ID_CLIP_START, true);
  // The stopped branch leaves the start button disabled, so it has to be enabled again here. The
  // stop button is never disabled by this method and needs no such step.
  if (!clip) enable_bar_item(window, ID_CLIP_START, true);
}

// Tagging needs a running playback, and it is also off while the tag list itself is being played.
void update_tag_buttons(int output, HWND window) {
  const bool on = !playback_stopped(output) && get_playback_mode(output) != PLAY_MODE_TAG_LIST;
  enable_bar_item(window, ID_TAG_DEFAULT, on);
  enable_bar_item(window, ID_TAG_CUSTOM, on);
}

void update_lock_button(int output, HWND window) { enable_bar_item(window, ID_LOCK, !playback_stopped(output)); }
void update_snapshot_button(int output, HWND window) {
  enable_bar_item(window, ID_SNAPSHOT, !playback_stopped(output));
}
void update_zoom_button(int output, HWND window) {
  enable_bar_item(window, ID_DIGITAL_ZOOM, !playback_stopped(output));
}

// Handles two pairs of buttons, one for each direction, from the stored state and the backward
// flag. Playing forward shows play-backward and pause; playing backward shows pause-backward and
// play; paused shows both play buttons. Callers must therefore store the state and direction
// first.
void update_play_buttons(HWND window, int output) {
  const playback_output_state& s = playback_pair(output);
  const int mode = s.mode;
  if (s.state == PLAY_STATE_STOPPED) {
    if (is_record_play_mode(mode)) {
      show_bar_item(window, ID_PAUSE_BACKWARD, false);
      show_bar_item(window, ID_PLAY_BACKWARD, true);
      enable_bar_item(window, ID_PLAY_BACKWARD, false);
      show_bar_item(window, ID_PAUSE, false);
      show_bar_item(window, ID_PLAY, true);
    }
    // When stopped, the play button serves to start again through replay_current_mode, and only
    // these four modes offer that.
    const bool play_allowed = mode == PLAY_MODE_NORMAL || mode == PLAY_MODE_EVENT_LIST || mode == PLAY_MODE_TAG_LIST ||
                              mode == PLAY_MODE_PICTURE_SHOW;
    enable_bar_item(window, ID_PLAY, play_allowed);
    return;
  }
  const bool paused = s.state == PLAY_STATE_PAUSED;
  // Tested before the direction, so the limit holds in pause as well. With a limit of 4, five
  // channels disable the backward button; with a limit of 0, a single channel already does.
  if (s.channel_count > device_caps.max_reverse_playback) {
    show_bar_item(window, ID_PAUSE_BACKWARD, false);
    show_bar_item(window, ID_PLAY_BACKWARD, true);
    enable_bar_item(window, ID_PLAY_BACKWARD, false);
  } else if (paused || !s.backward) {
    show_bar_item(window, ID_PAUSE_BACKWARD, false);
    show_bar_item(window, ID_PLAY_BACKWARD, true);
    enable_bar_item(window, ID_PLAY_BACKWARD, true);
  } else {
    show_bar_item(window, ID_PLAY_BACKWARD, false);
    show_bar_item(window, ID_PAUSE_BACKWARD, true);
  }
  // Only PLAY_STATE_PAUSED counts as paused here, so a forward playback that has ended still shows
  // the pause button until it is stopped.
  const bool forward_playing = !paused && !s.backward;
  show_bar_item(window, forward_playing ? ID_PLAY : ID_PAUSE, false);
  show_bar_item(window, forward_playing ? ID_PAUSE : ID_PLAY, true);
}

// An ended playback counts as running, so the pause button stays up until the state becomes
// stopped or paused.
void update_device_play_buttons(HWND window, int output) {
  const int state = get_play_state(output);
  const bool running = state == PLAY_STATE_PLAYING || state == PLAY_STATE_ENDED;
  show_bar_item(window, running ? ID_DEV_PLAY : ID_DEV_PAUSE, false);
  show_bar_item(window, running ? ID_DEV_PAUSE : ID_DEV_PLAY, true);
}

void update_smart_play_buttons(HWND window, int output) {
  const int state = get_play_state(output);
  const bool running = state == PLAY_STATE_PLAYING || state == PLAY_STATE_ENDED;
  show_bar_item(window, running ? ID_SMART_PLAY : ID_SMART_PAUSE, false);
  show_bar_item(window, running ? ID_SMART_PAUSE : ID_SMART_PLAY, true);
}

// Device file and smart play have their own button ids, so using update_play_buttons for them
// would change controls of the wrong bar.
void update_play_buttons_for_mode(HWND window, int output, int mode) {
  if (mode == PLAY_MODE_DEVICE_FILES) {
    update_device_play_buttons(window, output);
  } else if (mode == PLAY_MODE_SMART) {
    update_smart_play_buttons(window, output);
  } else {
    update_play_buttons(window, output);
  }
}

// Brings the whole record bar in line with the stored state, so it belongs after any change of
// state. The clip, tag, lock, snapshot and zoom buttons are handled for the main output only.
void refresh_playback_bar(HWND window, int output) {
  const bool running = !playback_stopped(output);
  enable_bar_item(window, ID_HIDE_CONTROLS, running);
  update_voice_buttons(output, window, get_reverse_flag(output));
  if (output == main_output) {
    update_clip_buttons(output, window);
    update_tag_buttons(output, window);
    update_lock_button(output, window);
    update_snapshot_button(output, window);
    update_zoom_button(output, window);
  }
  update_play_buttons(window, output);
  // update_play_buttons does not touch these five, so they simply follow whether a playback is
  // running.
  for (int id : {ID_STOP, ID_JUMP_BACKWARD, ID_JUMP_FORWARD, ID_SPEED_DOWN, ID_SPEED_UP})
    enable_bar_item(window, id, running);
  update_prev_next_buttons(output, playback_result_position, window);
}

void refresh_device_file_bar(int output, HWND window) {
  const bool running = !playback_stopped(output);
  for (int id : {ID_HIDE_CONTROLS, ID_DEV_STOP, ID_DEV_SPEED_DOWN, ID_DEV_SPEED_UP})
    enable_bar_item(window, id, running);
  update_device_play_buttons(window, output);
  // Index 4 has no case in format_speed_label and comes out as X1, so the two speed buttons show
  // X1 and the separate speed text is blank.
  update_speed_labels(4, output, window);
}

void refresh_smart_bar(HWND window, int output) {
  const bool running = !playback_stopped(output);
  enable_bar_item(window, ID_HIDE_CONTROLS, running);
  enable_bar_item(window, ID_SMART_SEARCH, running);
  update_smart_play_buttons(window, output);
  enable_bar_item(window, ID_SMART_STOP, running);
}

// The order of the tests matters: normal mode enables both buttons even when stopped, then a
// stopped playback disables both, and smart search hits enable both whatever the position. Only
// after that does the place in the result list count.
void update_prev_next_buttons(int output, int position, HWND window) {
  const int mode = get_playback_mode(output);
  if (mode == PLAY_MODE_NORMAL) {
    enable_bar_item(window, ID_PREV, true);
    enable_bar_item(window, ID_NEXT, true);
  } else if (playback_stopped(output)) {
    enable_bar_item(window, ID_PREV, false);
    enable_bar_item(window, ID_NEXT, false);
  } else if (get_smart_search_hit_count(output) > 0) {
    enable_bar_item(window, ID_PREV, true);
    enable_bar_item(window, ID_NEXT, true);
  } else {
    const int count = get_search_result_count(output);
    // With 5 results, position 0 enables only next, position 2 enables both and position 4 only
    // previous. A count of -1, 0 or 1 disables both.
    if (count > 1 && position > 0) {
      enable_bar_item(window, ID_PREV, true);
      enable_bar_item(window, ID_NEXT, position < count - 1);
    } else {
      enable_bar_item(window, ID_PREV, false);
      enable_bar_item(window, ID_NEXT, count > 1);
    }
  }
  update_prev_next_labels(output, window, mode);
}

// On the main output, smart search hits override the mode's own captions. The other outputs use
// the plain captions in every mode.
void update_prev_next_labels(int output, HWND window, int mode) {
  static const value_key_item kPrev[] = {{"playback_prev", 0},
                                         {"playback_prev_allday", 2},
                                         {"playback_prev_event", 6},
                                         {"playback_prev_tag", 9},
                                         {"playback_prev_pic", 11}};
  static const value_key_item kNext[] = {{"playback_next", 0},
                                         {"playback_next_allday", 2},
                                         {"playback_next_event", 6},
                                         {"playback_next_tag", 9},
                                         {"playback_next_pic", 11}};
  char prev[256] = "", next[256] = "";
  if (output == main_output) {
    if (get_smart_search_hit_count(output) > 0) {
      const ControlLayout* p = playback_item(output, "playback", "playback_prev_smartsearch");
      const ControlLayout* n = playback_item(output, "playback", "playback_next_smartsearch");
      // The caption is tested before use because a null pointer must not reach %s; a missing item
      // gives an empty label.
      std::snprintf(prev, sizeof prev, "%s", p && p->caption ? p->caption : "");
      std::snprintf(next, sizeof next, "%s", n && n->caption ? n->caption : "");
    } else {
      value_to_layout_text(prev, kPrev, 5, "playback", mode, sizeof prev);
      value_to_layout_text(next, kNext, 5, "playback", mode, sizeof next);
    }
  } else {
    static const value_key_item kPlainPrev[] = {{"playback_prev", 0}};
    static const value_key_item kPlainNext[] = {{"playback_next", 0}};
    playback_value_to_text(kPlainPrev, output, 0, prev);
    playback_value_to_text(kPlainNext, output, 0, next);
  }
  set_bar_text(window, ID_PREV, prev);
  set_bar_text(window, ID_NEXT, next);
}

// Indexes 6 to 8 are the faster speeds and 10 to 12 the slower ones. An index without a case, such
// as 4 or 9, gives X1. The text for 13 comes from the main output's layout and is cut at 31
// characters.
void format_speed_label(int index, char* buffer) {
  const char* text = "X1";
  switch (index) {
    case 0: text = "XMAX"; break;
    case 6: text = "X8"; break;
    case 7: text = "X4"; break;
    case 8: text = "X2"; break;
    case 10: text = "X1/2"; break;
    case 11: text = "X1/4"; break;
    case 12: text = "X1/8"; break;
    case 13: {
      const ControlLayout* item = playback_item(main_output, "playback", "speed_osd_single");
      text = item && item->caption ? item->caption : "";
      break;
    }
    default: break;
  }
  std::snprintf(buffer, 32, "%s", text);
}

// The speed buttons carry the speed behind their caption: index 7 with the caption "Slow" gives
// "Slow(X4)". When stopped they go back to the bare caption and the speed text is cleared. An
// output that is neither main nor auxiliary has no captions to look up, so only its speed text
// changes.
void update_speed_labels(int index, int output, HWND window) {
  const int mode = get_playback_mode(output);
  const int text_id = mode == PLAY_MODE_DEVICE_FILES ? ID_DEV_SPEED_TEXT : ID_SPEED_TEXT;
  const bool known_output = output == main_output || output == aux_output;
  const ControlLayout* down = known_output ? playback_item(output, "playback", "playback_speeddown") : nullptr;
  const ControlLayout* up = known_output ? playback_item(output, "playback", "playback_speedup") : nullptr;
  const char* down_caption = down && down->caption ? down->caption : "";
  const char* up_caption = up && up->caption ? up->caption : "";
  if (playback_stopped(output)) {
    if (known_output) {
      set_bar_text(window, ID_SPEED_DOWN, down_caption);
      set_bar_text(window, ID_SPEED_UP, up_caption);
    }
    set_bar_text(window, text_id, "");
    return;
  }
  char label[32];
  // Smart play has no choice of speed here: index 9 stands in for whatever was passed and gives
  // X1.
  format_speed_label(mode == PLAY_MODE_SMART ? 9 : index, label);
  char text[64];
  if (known_output) {
    std::snprintf(text, sizeof text, "%s(%s)", down_caption, label);
    set_bar_text(window, ID_SPEED_DOWN, text);
    std::snprintf(text, sizeof text, "%s(%s)", up_caption, label);
    set_bar_text(window, ID_SPEED_UP, text);
  }
  // Normal speed is shown as an empty text; only other speeds appear beside the bar.
  set_bar_text(window, text_id, std::strcmp(label, "X1") == 0 ? "" : label);
}

// While stopped this changes nothing, unlike update_speed_labels, which would reset the captions
// and clear the text.
void refresh_speed_label(int output, HWND window) {
  if (!playback_stopped(output)) update_speed_labels(4, output, window);
}

// Hides all six mode buttons and then shows one, so two can never be visible together. The ids
// must stay consecutive and in this order: smart play is 17488 + 3 = 17491. A mode without a case
// gets the normal button.
void show_mode_tool_buttons(HWND window, int mode) {
  for (int id = ID_MODE_NORMAL; id <= ID_MODE_PICTURE; ++id) show_bar_item(window, id, false);
  int id = ID_MODE_NORMAL;
  switch (mode) {
    case PLAY_MODE_EVENT: id = ID_MODE_NORMAL + 1; break;
    case PLAY_MODE_TAG: id = ID_MODE_NORMAL + 2; break;
    case PLAY_MODE_SMART: id = ID_MODE_NORMAL + 3; break;
    case PLAY_MODE_DEVICE_FILES: id = ID_MODE_NORMAL + 4; break;
    case PLAY_MODE_PICTURE_SEARCH: id = ID_MODE_NORMAL + 5; break;
    default: break;
  }
  show_bar_item(window, id, true);
}

// Showing the first range brings up both voice buttons and both clip buttons at once, so
// refresh_playback_bar has to choose between them afterwards. The second range ends at ID_NEXT,
// just before the two pause buttons, which are left to update_play_buttons.
void show_normal_controls(int show_command, HWND window) {
  show_bar_range(window, ID_VOICE_OFF, ID_CLIP_STOP, show_command);
  show_bar_range(window, ID_PLAY_BACKWARD, ID_NEXT, show_command);
  for (int id :
       {int{ID_RECORD_DURATION}, int{ID_TIME_BAR}, int{ID_LEGEND_NORMAL}, int{ID_LEGEND_EVENT}, int{ID_VOLUME}}) {
    show_bar_item(window, id, show_command != 0);
  }
}

void show_picture_mode_controls(int show_command, HWND window) {
  show_bar_range(window, ID_PIC_FIRST, ID_PIC_LAST, show_command);
}

// The range holds both the play and the pause button, so update_device_play_buttons must then hide
// one of them. ID_DEV_SPEED_TEXT lies just past the end and is not affected.
void show_device_file_controls(int show_command, HWND window) {
  show_bar_range(window, ID_DEV_PROGRESS, ID_DEV_SPEED_UP, show_command);
}

// The record duration and the time bar also belong to the normal controls. When switching between
// the two sets, hide the old one before showing the new one, or these two disappear.
void show_smart_controls(int show_command, HWND window) {
  for (int id : {int{ID_RECORD_DURATION}, int{ID_TIME_BAR}}) show_bar_item(window, id, show_command != 0);
  show_bar_range(window, ID_SMART_SEARCH, ID_SMART_PAUSE, show_command);
  show_bar_range(window, ID_SMART_LEGEND, ID_SMART_LEGEND + 2, show_command);
}

// The array order fixes the menu: entry i gets the id ID_MENU_NORMAL + i and the picture
// mode_menu_picture(i), so a key may not be moved alone. For example, entry 3 is ID_MENU_SMART,
// 17507.
HMENU create_mode_popup_menu() {
  static const char* const kKeys[] = {"playback_top_gen",   "playback_top_event",  "playback_top_tag",
                                      "playback_top_smart", "playback_top_device", "playback_top_pic"};
  MenuItemInfo header{};
  header.type_data = const_cast<char*>("");
  const HMENU menu = CreatePopupMenu(&header);
  const bool picture_item = device_caps.field_692 & 1;
  for (int i = 0; i < 6; ++i) {
    // The picture entry is the last one, so leaving the loop drops it alone on a device without
    // that bit.
    if (i == 5 && !picture_item) break;
    const ControlLayout* item = playback_item(main_output, "playback", kKeys[i]);
    MenuItemInfo info{};
    info.id = ID_MENU_NORMAL + i;
    info.type_data = const_cast<char*>(item && item->caption ? item->caption : "");
    info.picture = mode_menu_picture(i);
    // A plain text item would leave its picture undrawn.
    info.type = info.picture ? MENU_TYPE_BITMAP_TEXT : MENU_TYPE_TEXT;
    InsertMenuItem(menu, 1000, MENU_BY_POSITION, &info);
  }
  // The menu has no title: kept, its empty head would draw as a blank band.
  return StripPopupHead(menu);
}

// The marks are rebuilt before the areas are invalidated, so that the repaint finds the new ones.
// Outputs outside 0 to 3 have no stored areas to invalidate.
void redraw_time_bar(int output, HWND window) {
  build_smart_search_marks();
  if (output >= 0 && output <= 3) {
    const playback_output_table& t = playback_table(output);
    InvalidateRect(window, &t.strip_rect, 1);
    InvalidateRect(window, &t.time_bar_rect, 1);
    InvalidateRect(window, &t.video_area, 1);
  }
  if (thumbnail_allowed) hide_thumbnail_popup(output);
}

// Adds the cursor's seconds to the start of the output's day: a cursor at 01:30:00 adds 5400.
// Other modes than record play return 0. If the control does not answer, seconds stays 0 and the
// result is the start of the day.
int64_t time_bar_cursor_time(int output, HWND window) {
  if (!is_record_play_mode(get_playback_mode(output))) return 0;
  int seconds = 0;
  char text[32] = "";
  SendDlgItemMessage(window, ID_TIME_BAR, MSG_TB_GET_TIME, reinterpret_cast<WPARAM>(text),
                     reinterpret_cast<LPARAM>(&seconds));
  return utc_day_start(output_day_range(output).start) + seconds;
}

// An ended playback has no current time and gives 0. A stopped one gives the start of the searched
// day, because the cursor only counts while playing or paused.
int64_t current_play_time(int output, HWND window) {
  const int state = get_play_state(output);
  if (state == PLAY_STATE_ENDED) return 0;
  if (state == PLAY_STATE_STOPPED) return utc_day_start(output_search_state(output).start);
  return time_bar_cursor_time(output, window);
}

// Positions count from 0 over the whole result, pages from 1. If a page held 10 rows, position 23
// with page 3 open would lie in 20 to 29 and select row 3 directly. With another page open, the
// page becomes 23 / 10 + 1 = 3 and the list is filled again. A negative position goes to page 1.
void select_result_item(int position, int slot, int output) {
  const HWND page = get_playback_sidebar_page(output);
  if (page == HWND_INVALID || page == 0) return;
  result_slot& s = result_slot_at(slot > 11 ? 0 : slot);
  const int first = (s.page - 1) * RESULT_ROWS_PER_PAGE;
  if (position >= first && position <= first + RESULT_ROWS_PER_PAGE - 1) {
    SendDlgItemMessage(page, ID_SIDEBAR_LIST, MSG_LV_SELECT_ITEM, static_cast<WPARAM>(position % RESULT_ROWS_PER_PAGE),
                       0);
    return;
  }
  result_slot_at(slot).page = position < 0 ? 1 : position / RESULT_ROWS_PER_PAGE + 1;
  refresh_sidebar_result_list(output, get_output_playback_window(output));
}

// The kind in the output's search state settles the fixed answers first; only the remaining kinds
// ask for the number found. Callers must expect -1, which update_prev_next_buttons treats like a
// list without neighbours.
int get_search_result_count(int output) {
  switch (output_search_state(output).kind) {
    case 1:
    case 5: return -1;
    case 6:
    case 8: return 0;
    case 2: return 1;
    default: break;
  }
  const int kind = get_search_kind(output);
  if (kind == 9 || kind == 10) return 0;
  return get_search_found_count(output);
}
