// The playback page.
#include "playback/playback_page.h"

#include <algorithm>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/smart_condition.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/number_keys.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_visits.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"
#include "lumgui/monthcalendar.h"
#include "playback/control_keys.h"
#include "playback/picture_playback.h"
#include "playback/playback_bar.h"
#include "playback/playback_commands.h"
#include "playback/playback_common.h"
#include "playback/playback_controls.h"
#include "playback/playback_layout_items.h"
#include "playback/playback_messages.h"
#include "playback/playback_sidebar.h"
#include "playback/playback_skins.h"
#include "playback/playback_start.h"
#include "playback/playback_view.h"
#include "playback/time_bar.h"

// Runs the playback page from opening to closing and routes its messages. playback_proc serves the
// main output: at dialog start init_playback_output fills the output's table, the controls are
// created, and layout_playback_page sizes the rows and sends the start request, in that order, as
// the later steps use what the earlier ones set up. playback_shared_message and
// playback_shared_command take the output as an argument and so are not bound to the main one.
// Painting, clicks, keys and timers read the per-output state. close_playback_page stops playback
// and clears the window slots before it ends the window.
int32_t filemanage_from_playback = 0;
int32_t export_busy = 0;
int32_t export_cancelled = 0;

// The low 16 bits of wParam are the control's id, the high 16 its notification code. True means
// the command was dealt with, so playback_page_command looks no further.
bool playback_shared_command(HWND window, int output, WPARAM wParam) {
  switch (static_cast<int>(wParam & 0xFFFF)) {
    case 2: close_playback_window(output); return true;
    case ID_TAG_DEFAULT: add_default_tag(output, window); return true;
    case ID_TAG_CUSTOM: on_custom_tag_button(output, window); return true;
    case ID_TAG_MANAGE: on_tag_manage_button(output, window); return true;
    case ID_DIGITAL_ZOOM: on_digital_zoom_button(output, window); return true;
    case ID_PREV: play_previous_or_next(0, output, window); return true;
    case ID_NEXT: play_previous_or_next(1, output, window); return true;
    case ID_HIDE_CONTROLS: on_hide_controls_button(output, window); return true;
    case ID_DRAW_FRAME:
      // Other notifications of this button are swallowed: they answer true without toggling.
      if ((wParam >> 16) == 0) on_drawframe_toggle(output, window);
      return true;
    default: return false;
  }
}

namespace {

bool picture_modes(int output) {
  const int mode = get_playback_mode(output);
  return mode == PLAY_MODE_PICTURE_SEARCH || mode == PLAY_MODE_PICTURE_SHOW;
}

void set_playback_window_slot(int output, HWND window) {
  if (output == main_output) {
    output_window_slots.playback.main_copy = window;
  } else {
    output_window_slots.playback.aux_copy = window;
  }
}

void set_sidebar_slot(int output, HWND page) {
  if (output == main_output) {
    output_window_slots.playback_sidebar.main_copy = page;
  } else {
    output_window_slots.playback_sidebar.aux_copy = page;
  }
}

// The point of a packed client position in screen coordinates.
void screen_point(HWND window, LPARAM position, int* x, int* y) {
  *x = static_cast<int>(position & 0xFFFF);
  *y = static_cast<int>((position >> 16) & 0xFFFF);
  // Converts in place; the video rectangle and the window hit test are compared in screen
  // coordinates.
  ClientToScreen(window, x, y);
}

bool in_video_rect(int output, int x, int y) {
  Rect video{};
  get_playback_video_rect(output, &video);
  return x >= video.left && x < video.right && y >= video.top && y < video.bottom;
}

void playback_page_command(HWND window, int output, WPARAM wParam) {
  if (playback_shared_command(window, output, wParam)) return;
  const int id = static_cast<int>(wParam & 0xFFFF);
  const int code = static_cast<int>(wParam >> 16);
  switch (id) {
    case ID_TIME_BAR:
    case ID_DEV_PROGRESS:
      note_bar_focus(window, output, id, code);
      on_time_bar_notify(wParam, output, window);
      return;
    case ID_VOICE_OFF: on_voice_off_button(output, window); return;
    case ID_CLIP_START: on_clip_start_button(output, window); return;
    case ID_SNAPSHOT: on_snapshot_button(output, window); return;
    case ID_LOCK: on_lock_button(output, window); return;
    case ID_VOICE_ON: on_voice_on_button(output, window); return;
    case ID_CLIP_STOP: on_clip_stop_button(output, window); return;
    case ID_VOLUME:
      if (code == 5 || code == 7) SendDlgItemMessage(window, ID_VOLUME, MSG_TB_GET_POS, 0, 0);
      return;
    case ID_PLAY_BACKWARD: on_play_backward_button(output, window); return;
    case ID_STOP:
    case ID_SMART_STOP: on_stop_button(output, window); return;
    case ID_PLAY:
    case ID_DEV_PLAY:
    case ID_SMART_PLAY: on_play_button(output, window); return;
    case ID_JUMP_BACKWARD:
    case ID_JUMP_FORWARD: on_jump_button(output, window); return;
    case ID_SPEED_DOWN:
    case ID_SPEED_UP:
    case ID_DEV_SPEED_DOWN:
    case ID_DEV_SPEED_UP: on_speed_button(output, window); return;
    case ID_PAUSE_BACKWARD: on_pause_backward_button(output, window); return;
    case ID_PAUSE:
    case ID_DEV_PAUSE:
    case ID_SMART_PAUSE: on_pause_button(output, window); return;
    case ID_DEV_STOP:
      if (get_play_state(main_output) != PLAY_STATE_STOPPED) on_device_stop_button(output, window);
      return;
    case ID_SMART_SEARCH: on_smart_search_button(output, window); return;
    default: break;
  }
  if (id >= ID_MODE_NORMAL && id <= ID_MODE_PICTURE) {
    on_mode_button(output, window);
  } else if (id >= ID_MENU_NORMAL && id <= ID_MENU_PICTURE) {
    // Indexed by id - ID_MENU_NORMAL, so the order must follow the menu ids: ID_MENU_NORMAL + 3
    // gives PLAY_MODE_SMART. The same offset picks the page-visit counter, so moving an entry
    // shifts both.
    static const int kModes[] = {PLAY_MODE_NORMAL, PLAY_MODE_EVENT,        PLAY_MODE_TAG,
                                 PLAY_MODE_SMART,  PLAY_MODE_DEVICE_FILES, PLAY_MODE_PICTURE_SEARCH};
    count_page_visit(output, kPlaybackPageVisit + (id - ID_MENU_NORMAL));
    switch_playback_mode(output, window, kModes[id - ID_MENU_NORMAL]);
  }
  if (id >= ID_PIC_FIRST && id <= ID_PIC_LAST && code == 0) on_picture_bar_command(window, output, id);
}

}  // namespace

// The item's w and h are margins to the right and bottom screen edges, not a size. On a screen
// 1024 pixels wide, x = 10 and w = 200 give a width of 814. The defaults apply when there is no
// screen surface; without an item the rectangle stays zero.
DialogTemplate playback_window_template(const ControlLayout* item, int default_width, int default_height) {
  DialogTemplate dialog{};
  dialog.style = 0x08400000;
  dialog.ex_style = 0x20000000;
  dialog.caption = "";
  if (item) {
    const int width = ScreenSurface ? ScreenSurface->width : default_width;
    const int height = ScreenSurface ? ScreenSurface->height : default_height;
    dialog.x = item->x;
    dialog.y = item->y;
    dialog.w = width - item->w - item->x;
    dialog.h = height - item->h - item->y;
  }
  return dialog;
}

DialogTemplate playback_dialog_template() {
  ControlLayout* item = nullptr;
  // A failed lookup may have left something in item, so it is set back to null and the template
  // keeps its zero rectangle.
  if (!GetControlLayout("playback", "playback_rect", &item)) item = nullptr;
  return playback_window_template(item, 1024, 768);
}

// Counts a visit to the normal mode, the one the page starts in, then runs the dialog modally: the
// call returns after close_playback_page has ended it.
int open_playback(HWND host) {
  const DialogTemplate dialog = playback_dialog_template();
  count_page_visit(main_output, kPlaybackPageVisit);
  return DialogBoxIndirectParam(&dialog, host, playback_proc, 0);
}

void init_playback_output(int output, HWND window) {
  set_playback_window_slot(output, window);
  set_output_view_mode(output, VIEW_MODE_PLAYBACK);
  output_copy(output_idle_lock_enabled, output) = 0;
  playback_output_table& t = playback_table(output);
  if (output >= 0 && output <= 3) {
    t.draw_frame_option = 0;
    if (device_caps.max_sync_playback >= 1) t.selected_window = 1;
  }
  t.mode_copy = PLAY_MODE_NORMAL;
  set_playback_mode(PLAY_MODE_NORMAL, output);
  t.hour_start = 0;
  t.hour_end = 24;
  if (output >= 0 && output <= 3) t.segments_ready = 1;
  clear_record_span_list(output);
  reset_play_state(output);
  playback_pair(output).controls_hidden = 0;
  digit_key_reset(window);
  layout_playback_areas(output, window, PLAY_MODE_NORMAL);
  t.control_key_mode = 0;
  t.top_bar_height = bitmap_height_of(output, "playback_top_bg_bmp");
  t.bottom_bar_height = bitmap_height_of(output, "playback_bt_bg_bmp");
  // The same feature bit guards the thumbnail clean-up in close_playback_page; the two tests have
  // to stay alike.
  if (device_caps.features & 0x80) init_thumbnail_request(output, window);
  // These flags are shared by the outputs, so opening the page on one of them resets them for all.
  filemanage_from_playback = 0;
  export_busy = 0;
  export_cancelled = 0;
}

void layout_playback_page(int output, HWND window, WPARAM wParam, LPARAM lParam) {
  int left = 0, right = 0;
  get_time_bar_x_range(output, &left, &right);
  Rect client{};
  GetClientRect(window, &client);
  playback_output_table& t = playback_table(output);
  // An item's y counts up from the bottom of the client area. With a bottom of 768, y = 100 and h
  // = 20 the row runs from 668 to 688. A missing item gives an empty row at the bottom edge, which
  // no clip rectangle meets when the page is erased.
  const auto row = [&](const char* key) {
    const ControlLayout* item = playback_item(output, "playback", key);
    const int top = item ? client.bottom - item->y : client.bottom;
    return Rect{left, top, right, item ? top + item->h : client.bottom};
  };
  t.time_bar_rect = row("playback_record_type");
  t.result_row_rect = row("playback_dynamic_result");
  // Spans both rows and what lies between them, so it has to follow the two assignments above.
  t.strip_rect = {left, t.time_bar_rect.top, right, t.result_row_rect.bottom};
  SendDlgItemMessage(window, ID_VOLUME, MSG_TB_SET_RANGE, 1, 5);
  SendDlgItemMessage(window, ID_VOLUME, MSG_TB_SET_POS, 1, 0);
  show_mode_tool_buttons(window, t.mode_copy);
  show_sidebar_page_for_mode(t.mode_copy, window, output);
  clear_record_table(output);
  apply_playback_channel_mask(output, window);
  refresh_playback_bar(window, output);
  // Unless it was opened from the menu, the page asks itself to start: playback_shared_message
  // answers this with restart_day_playback. The channel mask and the bar are set up before the
  // request goes out.
  if (!playback_opened_from_menu[output]) SendNotifyMessage(window, MSG_APP_PLAYBACK_START, wParam, lParam);
  clear_smart_search_condition();
  fill_smart_search_condition(output);
}

void paint_playback_page(int output, HWND window) {
  const HDC dc = BeginPaint(window);
  draw_selection_frame(output, dc, window);
  draw_bar_focus(window, output, dc);
  const int mode = get_playback_mode(output);
  // The legend's places are worked out with its texts, which only the main
  // page has: the auxiliary window would get boxes without words at places
  // meant for another screen.
  const bool legend = output == main_output;
  if (legend && mode != PLAY_MODE_PICTURE_SEARCH && mode != PLAY_MODE_PICTURE_SHOW && mode != PLAY_MODE_DEVICE_FILES) {
    static const char* const kKeys[] = {"playback_record_type_normal", "playback_record_type_event",
                                        "playback_record_type_smart"};
    Rect client{};
    GetClientRect(window, &client);
    // The third box, for smart records, belongs to smart mode alone.
    for (int i = 0; i < (mode == PLAY_MODE_SMART ? 3 : 2); ++i) {
      const ControlLayout* item = playback_item(output, "playback", kKeys[i]);
      if (!item) continue;
      SetBrushColor(dc, record_type_colour(i));
      FillBox(dc, playback_legend(i).x, client.bottom - item->y, kLegendBoxSize, kLegendBoxSize);
    }
  }
  EndPaint(window, dc);
}

// Repaints the background within the update rectangle, or the whole client area when update is
// null. A context passed in belongs to the caller and is left open; one fetched here is released
// at the end.
void erase_playback_page(const Rect* update, HWND window, int output, HDC given) {
  const HDC dc = given ? given : GetClientDC(window);
  Rect client{};
  GetClientRect(window, &client);
  Rect clip = client;
  if (update) {
    const Rect local = update_rect_in_client(window, *update);
    IncludeClipRect(dc, &local);
    IntersectRect(&clip, &client, &local);
  }
  const playback_output_table& t = playback_table(output);
  Rect video{};
  // Filled with the transparent system colour before the bars are drawn, so the bars win wherever
  // they overlap the video area.
  if (IntersectRect(&video, &clip, &t.video_area)) {
    SetBrushColor(dc, SysPixelIndex[SYSCOLOR_TRANSPARENT]);
    FillBox(dc, video.left, video.top, video.right - video.left, video.bottom - video.top);
  }
  if (const Bitmap* top = playback_bitmap_of(output, "playback_top_bg_bmp"); top->width) {
    FillBoxWithBitampCombineEx(dc, clip.left, client.top, clip.right - clip.left, 0, top, 1, 1, 0, 0);
  }
  paint_bottom_bar_background(output, dc, clip.left, client.top, clip.right, client.bottom);
  Rect touched{};
  // The rows come after the bottom bar's background, which could otherwise cover them, and are
  // redrawn when the clip meets them.
  if (IntersectRect(&touched, &clip, &t.time_bar_rect)) paint_record_row(output, dc);
  if (IntersectRect(&touched, &clip, &t.result_row_rect)) {
    paint_smart_search_marks(output, dc);
    paint_result_row(output, dc);
  }
  paint_smart_rule_overlay(output, window, dc);
  if (!given) ReleaseDC(dc);
}

void close_playback_page(HWND window, int output) {
  // The picture modes just mark the output stopped. The others first end a digital zoom, so the
  // cursor is normal again, and then call stop_playback.
  if (picture_modes(output)) {
    set_play_state(PLAY_STATE_STOPPED, output);
  } else {
    if (get_digital_zoom(output)) {
      SetCursor(GetSystemCursor(0));
      set_digital_zoom(0, output);
    }
    stop_playback(output, window);
  }
  digit_key_reset(window);
  if (device_caps.features & 0x80) {
    // The timer goes while the window still exists, and the popup's handle is forgotten with it so
    // that a later page finds no stale one.
    if (IsTimerInstalled(window, TIMER_THUMBNAIL)) KillTimer(window, TIMER_THUMBNAIL);
    thumbnail_allowed = 0;
    playback_table(output).thumbnail_popup = HWND_INVALID;
  }
  // Both slots are emptied before the window goes, so no one picks up a dead handle from them.
  set_playback_window_slot(output, HWND_INVALID);
  set_sidebar_slot(output, HWND_INVALID);
  // A reference, so setting it to 0 clears the stored handle and a second close can't destroy the
  // same menu twice.
  if (HMENU& menu = playback_mode_menu(output); menu) {
    DestroyMenu(menu);
    menu = 0;
  }
  if (output == main_output) {
    EndDialog(window, 0);
  } else {
    // The auxiliary window is a main window of its own, not a dialog.
    DestroyMainWindow(window);
    MainWindowThreadCleanup(window);
  }
  leave_playback_view(output);
}

void on_playback_click(LPARAM position, int output, HWND window) {
  const playback_output_state& s = playback_pair(output);
  // An ended playback still lets a window be selected, unlike the double click below, which
  // refuses it.
  if (s.state == PLAY_STATE_STOPPED || s.dialog_open || s.digital_zoom || s.enlarged) return;
  int x = 0, y = 0;
  screen_point(window, position, &x, &y);
  if (!in_video_rect(output, x, y)) return;
  const int n = get_playback_channels(nullptr, output);
  const int hit = playback_window_at_point(n, output, x, y);
  if (hit == -1 || hit > n || hit == get_selected_playback_window(output)) return;
  select_playback_window(hit, output, window);
  if (thumbnail_allowed) hide_thumbnail_popup(output);
}

// Steps through the views. With four windows and the controls shown, the first double click
// enlarges the window under the pointer, the second hides the controls, and the third brings the
// controls back and ends the enlargement. A single window just switches the controls off and on.
void on_playback_double_click(LPARAM position, int output, HWND window) {
  const playback_output_state& s = playback_pair(output);
  if (s.state == PLAY_STATE_STOPPED || s.state == PLAY_STATE_ENDED || s.digital_zoom) return;
  int x = 0, y = 0;
  screen_point(window, position, &x, &y);
  if (!in_video_rect(output, x, y)) return;
  const int n = s.channel_count;
  if (s.controls_hidden) {
    if (s.enlarged) {
      show_playback_controls(output);
      clear_enlarged_window(output);
    } else if (n == 1) {
      show_playback_controls(output);
    } else {
      enlarge_window_at_point(output, x, y);
    }
  } else if (s.enlarged || n == 1) {
    hide_playback_controls(output);
  } else {
    enlarge_window_at_point(output, x, y);
  }
  invalidate_selection_frame(output, window);
  if (thumbnail_allowed) hide_thumbnail_popup(output);
}

void playback_key(int key, HWND window, int output) {
  const bool digit = (key >= 131 && key <= 146) || (key >= 194 && key <= 203);
  // Any other key drops a half-typed number, so later digits start a new one.
  if (!digit && digit_entry().keys_typed > 0) digit_key_reset(window);
  // The arrow, enter and hide keys act here while the mode is 0; otherwise they are left to
  // control_mode_key, which playback_shared_message calls next.
  const bool keys_free = get_control_key_mode(output) == 0;
  const int mode = get_playback_mode(output);
  if (digit) return on_number_key(output, window, key);
  switch (key) {
    case 1: on_escape_key(output, window); break;
    case 28:
      if (keys_free) on_enter_key(output, window);
      break;
    case 103:
    case 108:
      if (keys_free) on_up_down_key(output, window);
      break;
    case 105:
      if (keys_free) on_left_key(output, window);
      break;
    case 106:
      if (keys_free) on_right_key(output, window);
      break;
    case 127:
      if (keys_free) on_hide_controls_key(output, window);
      break;
    case 129:
    case 130:
    case 178:
    case 179:
      if (mode != PLAY_MODE_INSTANT) on_jump_key(output, window);
      break;
    case 147:
      if (output == main_output) on_clip_key(output, window);
      break;
    // Not bound to keys_free: the key has to work in both modes, or it could not switch the mode
    // back.
    case 150: toggle_control_key_mode(output); break;
    case 151:
      if (mode != PLAY_MODE_INSTANT) on_voice_key(output, window);
      break;
    case 152: on_lock_button(output, window); break;
    case 154:
      if (output == main_output) on_tag_key(output, window);
      break;
    case 155: on_direction_key(window, output); break;
    case 156: on_enlarge_key(output, window); break;
    case 162:
    case 163:
    case 164:
    case 166:
    case 168:
    case 169:
    case 171:
    case 173:
    case 175:
    case 177: on_speed_key(output, window); break;
    case 184: on_next_window_key(output, window); break;
    default: break;
  }
}

// 0 means the key is finished; -1 lets playback_shared_message pass it on to control_mode_key as
// well.
int on_playback_key(HWND window, int output, int key) {
  if (picture_modes(output)) {
    picture_mode_key(window, key, output);
  } else {
    playback_key(key, window, output);
  }
  // Read after the key has run, so a key that toggles the mode is judged by the new mode. Key 156
  // ends here in either mode.
  if (get_control_key_mode(output) == 0 || key == 156) return 0;
  return -1;
}

void on_playback_timer(int id, HWND window, int output) {
  if (id == TIMER_DIGIT_ENTRY) {
    if (!can_select_by_number_key(output)) return;
    const int number = digit_key_expire(window);
    if (number != DIGIT_NONE) play_channel_by_number(output, window, number);
    return;
  }
  if (id != TIMER_THUMBNAIL || !thumbnail_allowed) return;
  time_bar_hover& hover = time_bar_hover_state();
  // A pending hover is shown on the next tick and then cleared, so one hover gives one popup
  // update and restarts the idle count.
  if (hover.hovering == 1) {
    SendMessage(window, MSG_APP_THUMBNAIL_SHOW, 0, 0);
    hover.hovering = 0;
    hover.count = 0;
    return;
  }
  // The count rises on each tick without a hover, whatever the play state. Paused for 30 ticks, it
  // passes 10 without hiding anything; the first such tick after play resumes, with no drag going
  // on, hides the popup and starts the count again.
  if (++hover.count >= 10 && get_play_state(output) == PLAY_STATE_PLAYING && hover.thumbnail_drag == 0) {
    hover.count = 0;
    hide_thumbnail_popup(output);
  }
}

// True ends the message: playback_proc returns 0. False sends it on to BaseDialogProc, even where
// work was done here, as for drawing and the application messages.
bool playback_shared_message(HWND window, int output, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_KEY_PRESSED:
      return on_playback_key(window, output, static_cast<int>(wParam)) == 0 ||
             control_mode_key(window, output, static_cast<int>(wParam), lParam);
    case MSG_WINDOW_DESTROYING: DestroyAllControls(window); return true;
    case MSG_CLOSE_REQUEST:
      close_playback_page(window, output);
      ResetPreviewArea(HWND_INVALID, 0);
      return true;
    case MSG_ERASE_BACKGROUND:
      erase_playback_page(reinterpret_cast<const Rect*>(lParam), window, output, static_cast<HDC>(wParam));
      return true;
    case MSG_DRAW_CLIENT: paint_playback_page(output, window); return false;
    case MSG_APP_TIMEBAR_CURSOR:
      // Going through uint32_t keeps a value with the top bit set positive: 0x80000000 becomes
      // 2147483648 instead of a negative number.
      set_time_bar_cursor(static_cast<int64_t>(static_cast<uint32_t>(lParam)), static_cast<int>(wParam), window);
      return false;
    case MSG_APP_PLAYBACK_START: restart_day_playback(window, output); return false;
    case MSG_APP_PLAYBACK_DAY_STEP: step_to_recorded_day(static_cast<int>(wParam), window); return false;
    default: return false;
  }
}

LRESULT playback_proc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  const int o = main_output;
  switch (message) {
    case MSG_LEFT_BUTTON_PRESSED:
      if (!picture_modes(o)) on_playback_click(lParam, o, window);
      break;
    case MSG_LEFT_BUTTON_DOUBLE_CLICK:
      if (!picture_modes(o)) on_playback_double_click(lParam, o, window);
      break;
    case MSG_ITEM_COMMAND:
      playback_page_command(window, o, wParam);
      // Command 2 has closed the window, so the message must not go on to BaseDialogProc with it.
      if ((wParam & 0xFFFF) == 2) return 0;
      break;
    case MSG_DIALOG_START:
      init_playback_output(o, window);
      create_playback_controls(window, o);
      layout_playback_page(o, window, wParam, lParam);
      break;
    case MSG_TIMER_FIRED:
      if (!picture_modes(o)) {
        on_playback_timer(static_cast<int>(wParam), window, o);
      } else if (static_cast<int>(wParam) == TIMER_SLIDESHOW) {
        slideshow_step(o, window);
      }
      break;
    case MSG_APP_THUMBNAIL_SHOW: update_thumbnail_popup(o, window); break;
    case MSG_APP_PLAYBACK_SET_DAY:
      set_time_bar_day(static_cast<int64_t>(lParam), window, static_cast<int>(wParam));
      break;
    default:
      if (playback_shared_message(window, o, message, wParam, lParam)) return 0;
      break;
  }
  return BaseDialogProc(window, message, wParam, lParam);
}
