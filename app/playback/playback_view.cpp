// What acts on the playback windows, and the layout helpers they share.
#include "playback/playback_view.h"

#include <algorithm>
#include <ctime>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/search_state.h"
#include "core/pages/caption_format.h"
#include "core/pages/channel_grid.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/search_fields.h"
#include "playback/playback_window.h"

namespace {

// Turns the stored playback state into what the user sees: the split of the video area into
// windows, the selection frame, the side-bar page and the thumbnail popup. It keeps no state of
// its own and reads and writes the output's state through playback_pair and playback_table.
// Geometry runs both ways, from a window number to a rectangle for drawing and from a point to a
// window number for enlarging. Functions that change what is shown update the state before they
// invalidate, since the next paint works from the state alone.
bool table_output(int output) { return output >= 0 && output <= 3; }

int max_sync_windows() { return device_caps.max_sync_playback; }

Rect to_client(HWND window, Rect r) {
  ScreenToClient(window, &r.left, &r.top);
  ScreenToClient(window, &r.right, &r.bottom);
  return r;
}

}  // namespace

// Uses the bar height of the main output for whatever window is given, and does nothing when there
// is no target rectangle.
void get_bottom_bar_rect(HWND window, Rect* out) {
  if (!out) return;
  Rect client{};
  GetClientRect(window, &client);
  *out = {0, client.bottom - playback_table(main_output).bottom_bar_height, client.right, client.bottom};
}

// Callers can use the result as a stop signal: 0 means the position exists, -1 means the user has
// already been told. A negative position selects the "first" texts; one at or past count selects
// the "last" texts.
int show_switch_bound_error(int output, HWND window, int position, int count) {
  if (position >= 0 && position < count) return 0;
  static const value_key_item kFirst[] = {{"playback_err_switchfst_event", PLAY_MODE_EVENT_LIST},
                                          {"playback_err_switchfst_tag", PLAY_MODE_TAG_LIST},
                                          {"playback_err_switchfst_pic", PLAY_MODE_PICTURE_SHOW}};
  static const value_key_item kLast[] = {{"playback_err_switchlst_event", PLAY_MODE_EVENT_LIST},
                                         {"playback_err_switchlst_tag", PLAY_MODE_TAG_LIST},
                                         {"playback_err_switchlst_pic", PLAY_MODE_PICTURE_SHOW}};
  char text[256] = "";
  // The text depends on the current play mode, and the 3 is the number of entries in either table,
  // so it has to change when a mode is added.
  value_to_layout_text(text, position < 0 ? kFirst : kLast, 3, "playback", get_playback_mode(output), sizeof text);
  show_text_box(text, window, BOX_INFORMATION);
  return -1;
}

// Record selection, duration display and the day range's end all get the same mask, so they
// describe the same channels. Channel 3 in smart mode gives mask 4; a channel outside 1..64 gives
// an empty mask.
void apply_playback_channel_mask(int output, HWND window) {
  uint64_t mask = 0;
  if (get_playback_mode(output) == PLAY_MODE_SMART) {
    const int channel = playback_table(output).slots[0];
    if (channel >= 1 && channel <= 64) mask = uint64_t{1} << (channel - 1);
  } else if (HWND page = get_playback_sidebar_page(output); page != HWND_INVALID && page != 0) {
    mask = get_checked_items_mask(GetDlgItem(page, ID_SIDEBAR_LIST));
  }
  select_record_channels(mask);
  show_record_time_span(window, ID_RECORD_DURATION, mask);
  update_record_end_time(output, mask);
}

// Gives the screen area of window n when count windows share the video. In an 800x600 area at the
// origin, window 1 of 2 is {0, 150, 400, 450}, and window 4 of 4 is {400, 300, 800, 600}.
Rect playback_window_rect(int count, int n, const Rect& video) {
  const int L = video.left, T = video.top, W = video.right - video.left, H = video.bottom - video.top;
  if (count == 1) return n == 1 ? video : Rect{};
  if (count == 2) {
    if (n < 1 || n > 2) return {};
    return {L + (n - 1) * W / 2, T + H / 4, L + n * W / 2, T + 3 * H / 4};
  }
  const int k = count <= 4 ? 2 : count <= 9 ? 3 : count <= 16 ? 4 : 0;
  if (k == 0 || n < 1 || n > k * k) return {};
  // Row i counts from 0 but column j from 1, so that j * W / k is the right edge. Window 6 on a
  // 4x4 grid has i = 1 and j = 2.
  const int i = (n - 1) / k, j = (n - 1) % k + 1;
  return {L + (j - 1) * W / k, T + i * H / k, L + j * W / k, T + (i + 1) * H / k};
}

// The inverse of playback_window_rect, using the same divisions so that hits agree with the drawn
// cells. On a grid it can return a cell beyond the number of windows, such as 9 when five windows
// use 3x3.
int playback_window_at_point(int n, int output, int x, int y) {
  Rect v{};
  get_playback_video_rect(output, &v);
  const int L = v.left, T = v.top, W = v.right - v.left, H = v.bottom - v.top;
  if (n == 1) return 1;
  if (n == 2) {
    if (y < T + H / 4 || y > T + 3 * H / 4) return 0;
    return x <= L + W / 2 ? 1 : 2;
  }
  const int k = n <= 4 ? 2 : n <= 9 ? 3 : n <= 16 ? 4 : 0;
  if (k == 0) return -1;
  for (int i = 0; i < k; ++i) {
    for (int j = 1; j <= k; ++j) {
      if (L + (j - 1) * W / k <= x && x <= L + j * W / k && T + i * H / k <= y && y <= T + (i + 1) * H / k) {
        // With j counted from 1, row 1 and column 2 of a 3x3 grid give 2 + 1 * 3 = 5.
        return j + i * k;
      }
    }
  }
  return 0;
}

// Works only in normal mode while playback is not stopped. The span list is reset and the time bar
// repainted only after the number has really changed.
void select_playback_window(int n, int output, HWND window) {
  const playback_output_state& s = playback_pair(output);
  if (s.mode != PLAY_MODE_NORMAL || s.state == PLAY_STATE_STOPPED) return;
  if (n < 1 || n > max_sync_windows() || n == playback_table(output).selected_window) return;
  set_selected_playback_window(n, output);
  invalidate_selection_frame(output, window);
  clear_record_span_list(output);
  if (table_output(output)) InvalidateRect(window, &playback_table(output).time_bar_rect, 1);
}

namespace {

Rect selected_window_screen_rect(int output) {
  const playback_output_table& t = playback_table(output);
  return playback_window_rect(playback_pair(output).channel_count, t.selected_window, t.video_rect);
}

}  // namespace

// The stored rectangles are in screen coordinates, so the frame is converted to the window's
// client area before drawing.
void draw_selection_frame(int output, HDC dc, HWND window) {
  const playback_output_state& s = playback_pair(output);
  if (s.mode != PLAY_MODE_NORMAL || s.state == PLAY_STATE_STOPPED || s.digital_zoom || s.enlarged ||
      s.channel_count == 1) {
    return;
  }
  const Rect r = to_client(window, selected_window_screen_rect(output));
  if (r.right - r.left < 4 || r.bottom - r.top < 4) return;
  SetPenColor(dc, szExtraColors[EC_bkc_selected_frame]);
  Rectangle(dc, r.left, r.top, r.right - 1, r.bottom - 1);
  Rectangle(dc, r.left + 1, r.top + 1, r.right - 2, r.bottom - 2);
}

void invalidate_selection_frame(int output, HWND window) {
  if (get_playback_mode(output) != PLAY_MODE_NORMAL) return;
  playback_output_table& t = playback_table(output);
  if (window == GetPreviewWindow(current_output)) {
    // The old frame has to be repainted as well, or it would stay visible beside the new one.
    PrevInvalidateRect(window, &t.selection_frame_rect, 1);
    const Rect now = selected_window_screen_rect(output);
    PrevInvalidateRect(window, &now, 1);
    t.selection_frame_rect = now;
    return;
  }
  const Rect r = to_client(window, t.video_rect);
  InvalidateRect(window, &r, 1);
}

// Only records which window to enlarge; nothing is repainted here, so that is left to the caller.
void enlarge_window_at_point(int output, int x, int y) {
  playback_output_state& s = playback_pair(output);
  if (s.enlarged || s.channel_count == 1) return;
  const int hit = playback_window_at_point(s.channel_count, output, x, y);
  if (hit == -1) return;
  s.enlarged = 1;
  s.enlarged_index = hit;
}

// The remembered frame is widened to the video area before set_playback_video_rect runs, so it is
// the area as it was with the controls still visible that gets repainted.
void hide_playback_controls(int output) {
  if (table_output(output)) playback_table(output).selection_frame_rect = playback_table(output).video_rect;
  playback_pair(output).controls_hidden = 1;
  show_playback_window(output, 0);
  set_playback_video_rect(output, 1);
  invalidate_selection_frame(output, GetPreviewWindow(current_output));
  update_thumbnail_allowed(output, playback_table(output).mode_copy);
}

// Mirrors hide_playback_controls but invalidates the output's own playback window. The flag is
// cleared first because the thumbnail check at the end depends on it.
void show_playback_controls(int output) {
  playback_pair(output).controls_hidden = 0;
  show_playback_window(output, 1);
  set_playback_video_rect(output, 0);
  invalidate_selection_frame(output, get_output_playback_window(output));
  update_thumbnail_allowed(output, playback_table(output).mode_copy);
}

int mode_sidebar_page(int mode) {
  switch (mode) {
    case PLAY_MODE_EVENT:
    case PLAY_MODE_PICTURE_SEARCH: return 1;
    case PLAY_MODE_TAG: return 3;
    case PLAY_MODE_SMART: return 5;
    default: return 0;
  }
}

int is_record_play_mode(int mode) {
  switch (mode) {
    case PLAY_MODE_NORMAL:
    case PLAY_MODE_EVENT:
    case PLAY_MODE_EVENT_LIST:
    case PLAY_MODE_TAG:
    case PLAY_MODE_TAG_LIST:
    case PLAY_MODE_SMART: return 1;
    default: return 0;
  }
}

// Only the three list and show modes have a result slot of their own; 0 stands for the rest.
int result_slot_for_mode(int mode) {
  switch (mode) {
    case PLAY_MODE_EVENT_LIST: return 5;
    case PLAY_MODE_TAG_LIST: return 6;
    case PLAY_MODE_PICTURE_SHOW: return 7;
    default: return 0;
  }
}

// The picture modes live in a separate property sheet. Device files has no page number of its own
// and so gets page 0 of that sheet.
HWND sidebar_sheet_for_mode(int mode, HWND window) {
  const bool picture_sheet = mode == PLAY_MODE_PICTURE_SEARCH || mode == PLAY_MODE_DEVICE_FILES;
  HWND sheet = GetDlgItem(window, picture_sheet ? ID_SIDEBAR_PIC_SHEET : PAGE_PROPSHEET_ID);
  if (sheet == HWND_INVALID || sheet == 0) return HWND_INVALID;
  return static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, static_cast<WPARAM>(mode_sidebar_page(mode)), 0));
}

void show_sidebar_page_for_mode(int mode, HWND window, int output) {
  const HWND page = sidebar_sheet_for_mode(mode, window);
  if (output == main_output) {
    output_window_slots.playback_sidebar.main_copy = page;
  } else {
    output_window_slots.playback_sidebar.aux_copy = page;
  }
  const bool picture_sheet = mode == PLAY_MODE_PICTURE_SEARCH || mode == PLAY_MODE_DEVICE_FILES;
  SendDlgItemMessage(window, picture_sheet ? ID_SIDEBAR_PIC_SHEET : PAGE_PROPSHEET_ID, MSG_PS_SET_ACTIVE_INDEX,
                     static_cast<WPARAM>(mode_sidebar_page(mode)), 0);
}

// Thumbnails need normal mode, the playback view and visible controls together, so this has to be
// called again after one of them changes.
int update_thumbnail_allowed(int output, int mode) {
  thumbnail_allowed = mode == PLAY_MODE_NORMAL && get_output_view_mode(output) == VIEW_MODE_PLAYBACK &&
                              !get_controls_hidden_flag(output)
                          ? 1
                          : 0;
  return is_record_play_mode(mode);
}

uint32_t record_type_colour(int kind) {
  switch (kind) {
    case 0: return RGB2Pixel(0, 99, 125, 236);
    case 1: return RGB2Pixel(0, 232, 63, 66);
    default: return SysPixelIndex[SYSCOLOR_GREEN];
  }
}

// The popup handle is cleared here, so a popup created earlier must be stored in the table again
// before thumbnails can appear.
void init_thumbnail_request(int output, HWND window) {
  thumbnail_request& r = playback_thumbnail();
  const int64_t today = utc_day_start(static_cast<int64_t>(std::time(nullptr)));
  r.start = today;
  r.end = today + 86399;
  r.kind = 13;
  r.login_id = output_copy(output_login_id, output);
  r.draw_frame = playback_table(output).draw_frame_option;
  r.marker = 255;
  if (!IsTimerInstalled(window, TIMER_THUMBNAIL)) SetTimer(window, TIMER_THUMBNAIL, 2);
  update_thumbnail_allowed(output, playback_table(output).mode_copy);
  r.loaded = false;
  playback_table(output).thumbnail_popup = HWND_INVALID;
}

// The popup gets the address of the shared picture, so the picture must outlive its use there. A
// request that fails hides the popup, so it does not go on showing the previous picture.
void show_thumbnail_popup(int output, int channel, int64_t time, int x) {
  const HWND popup = playback_table(output).thumbnail_popup;
  if (popup == HWND_INVALID || popup == 0) return;
  if (prepare_thumbnail_request(channel, output, playback_table(output).draw_frame_option, time) != 0) {
    hide_thumbnail_popup(output);
    return;
  }
  MoveWindow(popup, x, playback_table(output).thumbnail_popup_y, 128, 104, TRUE);
  SendMessage(popup, MSG_STATIC_SET_IMAGE, reinterpret_cast<WPARAM>(&playback_thumbnail().picture), 0);
  if (!IsWindowVisible(popup)) ShowWindow(popup, SHOW_CMD_SHOW);
}

void hide_thumbnail_popup(int output) {
  const HWND popup = playback_table(output).thumbnail_popup;
  if (popup != HWND_INVALID && popup != 0 && IsWindowVisible(popup)) ShowWindow(popup, SHOW_CMD_HIDE);
}

// Subtracting 64, half the popup's width, centres it. On a 1280-pixel screen, 1250 would run over
// the right edge, so the result is 1280 - 128 = 1152.
int thumbnail_popup_x(HWND window, int x) {
  Rect bar{};
  const HWND time_bar = GetDlgItem(window, ID_TIME_BAR);
  int bar_x = 0;
  if (time_bar != HWND_INVALID && time_bar != 0 && GetWindowRect(time_bar, &bar)) bar_x = bar.left;
  const int left = bar_x + x;
  const int screen_width = ScreenSurface ? ScreenSurface->width : 1024;
  if (left <= 64) return 0;
  if (left + 64 > screen_width) return screen_width - 128;
  return left - 64;
}

// Vertically, y = 5 and h = 50 give top 6; a bottom of 56 would pass the even limit 54, so the
// height becomes 48 and the bottom 54.
Rect align_playback_video_rect(int x, int y, int w, int h) {
  const int left = (x + 7) / 8 * 8;
  const int top = (y + 1) / 2 * 2;
  int width = w / 8 * 8;
  if (left + width > x + w) width -= 8;
  int height = h;
  if (top + height > (y + h) / 2 * 2) height -= 2;
  height = height / 2 * 2;
  return {left, top, left + std::max(width, 0), top + std::max(height, 0)};
}

int64_t utc_day_start(int64_t t) {
  const time_t value = static_cast<time_t>(t);
  tm fields{};
  gmtime_r(&value, &fields);
  fields.tm_hour = fields.tm_min = fields.tm_sec = 0;
  return static_cast<int64_t>(timegm(&fields));
}

// The offset is added to midnight, not to t itself: hour 13 is always 46800 seconds after the
// start of the day that contains t.
int64_t utc_day_hour(int64_t t, int hour) { return utc_day_start(t) + int64_t{hour} * 3600; }
