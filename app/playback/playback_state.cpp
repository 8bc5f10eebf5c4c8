// The per-output playback state and its small operations.
#include "playback/playback_state.h"

#include "lumgui/combobox.h"
#include "lumgui/listview.h"
#include "lumgui/monthcalendar.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

#include "core/caption_format.h"
#include "core/channel_grid.h"
#include "core/device.h"
#include "core/message_boxes.h"
#include "core/outputs.h"
#include "core/page_framework.h"
#include "playback/playback_window.h"
#include "core/smart_condition.h"

// Keeps the playback state of the outputs in memory and derives window geometry, side-bar pages
// and the time-bar thumbnail from it. One lazily built store holds two state copies, one for the
// main output and one for the rest, plus four tables indexed by output number; playback_pair and
// playback_table are the ways in. The channel list lives in both, and set_playback_channels keeps
// the two in step. Actions such as selecting a window or hiding the controls change the state
// first and invalidate afterwards, because the repaint in draw_selection_frame reads the state
// again.
int32_t playback_result_position = 0;
int32_t slideshow_running = 0;
int32_t picture_started = 0;
// One flag serves all outputs, so the latest update_thumbnail_allowed call decides its value,
// whichever output it was made for.
int32_t thumbnail_allowed = 0;

namespace {

// There is a single request for all outputs. init_thumbnail_request sets its defaults, and
// prepare_thumbnail_request then replaces the range, channel, frame option and time for each
// popup.
struct ThumbnailRequest {
  int64_t start = 0;
  int64_t end = 0;
  int32_t kind = 0;
  int32_t login_id = 0;
  int32_t draw_frame = 0;
  uint8_t marker = 0;
  int32_t channel = 0;
  int64_t time = 0;
};

// The braces zero the plain members, so a freshly built store is also the reset state that
// reset_playback_store assigns.
struct PlaybackStore {
  playback_output_state main_copy{};
  playback_output_state aux_copy{};
  playback_output_table tables[4]{};
  record_span_list spans[4]{};
  ThumbnailRequest thumbnail{};
  bool thumbnail_loaded = false;
  Bitmap thumbnail_picture{};
};

// Built on first use, so code running during static initialisation can already call it. The object
// is never replaced, only assigned over, which keeps references and the thumbnail picture's
// address valid across a reset.
PlaybackStore& store() {
  static std::unique_ptr<PlaybackStore> s = std::make_unique<PlaybackStore>();
  return *s;
}

// Writers test this before touching a table. Without the test, playback_table would quietly hand
// them the current output's table for a number outside 0..3.
bool table_output(int output) { return output >= 0 && output <= 3; }

int max_sync_windows() { return device_caps.max_sync_playback; }

// The rectangle arrives by value, so the caller's screen coordinates stay unchanged. The corners
// are converted separately because ScreenToClient maps one point per call.
Rect to_client(HWND window, Rect r) {
  ScreenToClient(window, &r.left, &r.top);
  ScreenToClient(window, &r.right, &r.bottom);
  return r;
}

}  // namespace

// Anything other than the main output shares the auxiliary copy, including numbers that have no
// table.
playback_output_state& playback_pair(int output) {
  return output == main_output ? store().main_copy : store().aux_copy;
}

// Falls back to the current output, clamped to 0..3, so reading with a bad number still yields a
// valid table. Output 7 while output 1 is current reads table 1.
playback_output_table& playback_table(int output) {
  return store().tables[table_output(output) ? output : std::clamp(current_output, 0, 3)];
}

// Clamps the number itself instead of falling back to the current output: output 7 gets list 3
// here, whatever is current.
record_span_list& output_span_list(int output) { return store().spans[std::clamp(output, 0, 3)]; }

void reset_playback_store() {
  store() = PlaybackStore{};
  playback_result_position = 0;
  slideshow_running = 0;
  picture_started = 0;
  thumbnail_allowed = 0;
}

int get_playback_mode(int output) { return playback_pair(output).mode; }
// Writes only the mode in the state pair. The table's mode_copy, which hiding and showing the
// controls pass on, is not changed by this call.
int set_playback_mode(int mode, int output) { return playback_pair(output).mode = mode; }
int get_play_state(int output) { return playback_pair(output).state; }
void set_play_state(int state, int output) { playback_pair(output).state = state; }
int get_reverse_flag(int output) { return playback_pair(output).backward; }
int set_clip_flag(int flag, int output) { return playback_pair(output).clip = flag; }
int get_controls_hidden_flag(int output) { return playback_pair(output).controls_hidden; }
int get_digital_zoom(int output) { return playback_pair(output).digital_zoom; }
int set_digital_zoom(int flag, int output) { return playback_pair(output).digital_zoom = flag; }
int get_enlarged_window_flag(int output) { return playback_pair(output).enlarged; }
int set_enlarged_window_flag(int flag, int output) { return playback_pair(output).enlarged = flag; }
int get_enlarged_window_index(int output) { return playback_pair(output).enlarged_index; }
void set_enlarged_window_index(int index, int output) { playback_pair(output).enlarged_index = index; }

// Drops only the flag. The enlarged index keeps its old value, so it means something only while
// the flag is set.
void clear_enlarged_window(int output) {
  if (playback_pair(output).enlarged) playback_pair(output).enlarged = 0;
}

// Copies the full MAX_CHANNEL_LIST entries whatever the count is, so the buffer must have room for
// them all. A null buffer is fine when only the count is wanted.
int get_playback_channels(int32_t* out, int output) {
  const playback_output_state& s = playback_pair(output);
  if (out) std::copy_n(s.channels, MAX_CHANNEL_LIST, out);
  return s.channel_count;
}

int get_playback_channel_slots(int output, int32_t* out) {
  const playback_output_table& t = playback_table(output);
  if (out) std::copy_n(t.slots, MAX_CHANNEL_LIST, out);
  return t.slot_count;
}

// A null list changes the count and keeps the old slots. A list that is given must hold
// MAX_CHANNEL_LIST readable entries even when count is smaller.
void set_playback_channel_slots(int count, const int32_t* slots, int output) {
  if (!table_output(output)) return;
  playback_output_table& t = playback_table(output);
  t.slot_count = count;
  if (slots) std::copy_n(slots, MAX_CHANNEL_LIST, t.slots);
}

int get_selected_playback_window(int output) { return playback_table(output).selected_window; }

void set_selected_playback_window(int n, int output) {
  if (table_output(output) && n >= 1 && n <= max_sync_windows()) playback_table(output).selected_window = n;
}

// A window number outside the device's limit counts as window 1, and a window beyond the channel
// count falls back to the first slot. With slots {3, 5} and window 4 selected the result is 3.
int get_selected_window_channel(int output) {
  int n = playback_table(output).selected_window;
  if (n < 1 || n > max_sync_windows()) n = 1;
  int32_t slots[MAX_CHANNEL_LIST];
  const int count = get_playback_channel_slots(output, slots);
  return count < n ? slots[0] : slots[n - 1];
}

// Zero and negative times become the start of the output's search range, so the cursor does not
// land before it.
void set_time_cursor(int output, int64_t time) {
  if (!table_output(output)) return;
  playback_table(output).time_cursor = time > 0 ? time : output_search_state(output).start;
}

// Only 0 and -1 mean "no position" and turn into the search start. Other negative values are
// stored as they come, unlike in set_time_cursor.
void set_playback_position(int output, int64_t time) {
  playback_pair(output).position = time == 0 || time == -1 ? output_search_state(output).start : time;
}

// Leaves the target untouched for an output outside 0..3, so callers should initialise it first,
// as playback_window_at_point does.
void get_playback_video_rect(int output, Rect* out) {
  if (out && table_output(output)) *out = playback_table(output).video_rect;
}

void get_playback_video_area(int output, Rect* out) {
  if (out && table_output(output)) *out = playback_table(output).video_area;
}

void get_time_bar_rect(int output, Rect* out) {
  if (out && table_output(output)) *out = playback_table(output).time_bar_rect;
}

// The height comes from the main output's table whichever window is passed. A 1920x1080 client
// area with a bar height of 100 gives {0, 980, 1920, 1080}.
void get_bottom_bar_rect(HWND window, Rect* out) {
  if (!out) return;
  Rect client{};
  GetClientRect(window, &client);
  *out = {0, client.bottom - playback_table(main_output).bottom_bar_height, client.right, client.bottom};
}

int get_control_key_mode(int output) { return playback_table(output).control_key_mode; }
int get_segments_ready_flag(int output) { return playback_table(output).segments_ready; }

// Digit keys pick a window only in normal mode while playback is neither stopped nor ended, and
// not during digital zoom.
int can_select_by_number_key(int output) {
  const playback_output_state& s = playback_pair(output);
  return s.mode == PLAY_MODE_NORMAL && s.state != PLAY_STATE_STOPPED && s.state != PLAY_STATE_ENDED &&
                 !s.digital_zoom
             ? 1
             : 0;
}

// Prepares the flags for a new start. Digital zoom, the hidden-controls flag and the channel list
// are left alone, so a caller that wants those cleared has to do it separately.
void reset_play_state(int output) {
  if (output == main_output || output == aux_output) set_output_view_mode(output, VIEW_MODE_PLAYBACK);
  output_copy(output_idle_lock_enabled, output) = 0;
  playback_output_state& s = playback_pair(output);
  s.state = PLAY_STATE_PLAYING;
  s.backward = 0;
  s.clip = 0;
  s.enlarged = 0;
  if (table_output(output)) playback_table(output).progress_position = 0;
}

// Extents are indexed by the channel number itself, counted from 1. One non-zero end of the range
// is enough to count as a record.
int channel_has_record(int output, int channel) {
  if (!table_output(output) || channel < 1 || channel > MAX_CHANNEL_LIST) return 0;
  const channel_record_extent& e = playback_table(output).extents[channel];
  return e.start != 0 || e.end != 0 ? 1 : 0;
}

int other_channel_has_record(int channel, int output) {
  if (!table_output(output) || channel < 1 || channel > MAX_CHANNEL_LIST) return 0;
  const playback_output_state& s = playback_pair(output);
  // The stored count is taken from the caller unchecked, so it is capped here to keep the loop
  // inside the channel array.
  for (int i = 0; i < std::min(s.channel_count, MAX_CHANNEL_LIST); ++i) {
    const int other = s.channels[i];
    if (other == channel || other < 1 || other > MAX_CHANNEL_LIST) continue;
    const channel_record_extent& e = playback_table(output).extents[other];
    if (e.start != 0 || e.end != 0) return 1;
  }
  return 0;
}

void clear_record_table(int output) {
  if (!table_output(output)) return;
  channel_record_extent* extents = playback_table(output).extents;
  std::fill_n(extents, RECORD_EXTENT_COUNT, channel_record_extent{});
  for (int channel = 1; channel <= MAX_CHANNEL_LIST; ++channel) {
    channel_record_extent& e = extents[channel];
    if (static_cast<uint32_t>(e.end) < static_cast<uint32_t>(e.start)) e = {};
  }
}

// Bit 0 of the mask stands for channel 1, so mask 5 looks at channels 1 and 3. The latest end
// among them becomes the end of the output's day range; an empty mask sets it to 0.
void update_record_end_time(int output, uint64_t mask) {
  if (!table_output(output)) return;
  uint32_t latest = 0;
  for (int channel = 1; channel <= MAX_CHANNEL_LIST; ++channel) {
    // The shift binds tighter than the bitwise and, so this tests the channel's own bit.
    if (mask >> (channel - 1) & 1) {
      latest = std::max(latest, static_cast<uint32_t>(playback_table(output).extents[channel].end));
    }
  }
  output_day_range(output).end = latest;
}

// A cleared list still has one entry, which carries the search start. Code that walks the list
// therefore finds a count of 1, not 0.
void clear_record_span_list(int output) {
  if (!table_output(output)) return;
  record_span_list& list = output_span_list(output);
  list.count = 1;
  list.spans[0] = {0, output_search_state(output).start, 0};
}

// Returns 0 without a message while position is inside 0..count-1, and -1 after showing the box.
// Stepping to -1 picks the "first" texts; position 5 of 5 picks the "last" ones, as does position
// 0 of an empty list.
int show_switch_bound_error(int output, HWND window, int position, int count) {
  if (position >= 0 && position < count) return 0;
  static const value_key_item kFirst[] = {{"playback_err_switchfst_event", PLAY_MODE_EVENT_LIST},
                                          {"playback_err_switchfst_tag", PLAY_MODE_TAG_LIST},
                                          {"playback_err_switchfst_pic", PLAY_MODE_PICTURE_SHOW}};
  static const value_key_item kLast[] = {{"playback_err_switchlst_event", PLAY_MODE_EVENT_LIST},
                                         {"playback_err_switchlst_tag", PLAY_MODE_TAG_LIST},
                                         {"playback_err_switchlst_pic", PLAY_MODE_PICTURE_SHOW}};
  char text[256] = "";
  value_to_layout_text(text, position < 0 ? kFirst : kLast, 3, "playback", get_playback_mode(output), sizeof text);
  show_text_box(text, window, BOX_INFORMATION);
  return -1;
}

// Smart mode takes its channel from the first slot, other modes from the items checked in the
// side-bar list. Without a side-bar page the mask stays 0 and is still applied, which also sets
// the day range's end to 0.
void apply_playback_channel_mask(int output, HWND window) {
  uint64_t mask = 0;
  if (get_playback_mode(output) == PLAY_MODE_SMART) {
    const int channel = playback_table(output).slots[0];
    // The bound keeps the shift within the 64 bits of the mask; a larger shift would be undefined.
    if (channel >= 1 && channel <= 64) mask = uint64_t{1} << (channel - 1);
  } else if (HWND page = get_playback_sidebar_page(output); page != HWND_INVALID && page != 0) {
    mask = get_checked_items_mask(GetDlgItem(page, ID_SIDEBAR_LIST));
  }
  select_record_channels(mask);
  show_record_time_span(window, ID_RECORD_DURATION, mask);
  update_record_end_time(output, mask);
}

// Replaces the channel list but keeps the selection on the same channel where it can. With {3, 5,
// 8} and window 2 selected, channel 5 is remembered; the new list {5, 8} then selects window 1. If
// the channel is gone, the selection goes to window 1.
void set_playback_channels(int output, int count, const int32_t* list) {
  playback_output_state& s = playback_pair(output);
  const int selected = playback_table(output).selected_window;
  // A window number outside the channel list names no channel.
  const int remembered = selected >= 1 && selected <= MAX_CHANNEL_LIST ? s.channels[selected - 1] : 0;
  // The remembered channel has to be read before this point, since the copy below overwrites the
  // old list.
  s.channel_count = count;
  if (list) std::copy_n(list, MAX_CHANNEL_LIST, s.channels);
  if (table_output(output) && max_sync_windows() >= 1) playback_table(output).selected_window = 1;
  if (list && remembered != 0) {
    for (int i = 1; i <= std::min(count, MAX_CHANNEL_LIST); ++i) {
      if (list[i - 1] != remembered) continue;
      if (i <= max_sync_windows() && table_output(output)) playback_table(output).selected_window = i;
      // The first match settles the search. If it lies beyond the device's window limit, the
      // selection stays at window 1.
      break;
    }
  }
  // Passes on the stored list rather than the argument, so a null list still gives the slots the
  // channels that were kept.
  if (table_output(output)) set_playback_channel_slots(count, s.channels, output);
}

// Window numbers start at 1, and an impossible number or a count above 16 gives an empty
// rectangle. Two windows sit side by side at half height, centred vertically: in a 1920x1080 area
// at the origin, window 2 is {960, 270, 1920, 810}.
Rect playback_window_rect(int count, int n, const Rect& video) {
  const int L = video.left, T = video.top, W = video.right - video.left, H = video.bottom - video.top;
  if (count == 1) return n == 1 ? video : Rect{};
  if (count == 2) {
    if (n < 1 || n > 2) return {};
    return {L + (n - 1) * W / 2, T + H / 4, L + n * W / 2, T + 3 * H / 4};
  }
  // The smallest square grid that fits the count. Five windows use 3x3, and n may go up to 9
  // there, so unused cells have rectangles too.
  const int k = count <= 4 ? 2 : count <= 9 ? 3 : count <= 16 ? 4 : 0;
  if (k == 0 || n < 1 || n > k * k) return {};
  const int i = (n - 1) / k, j = (n - 1) % k + 1;
  // Multiplying before dividing makes neighbouring cells compute the same shared edge, so rounding
  // leaves no gap or overlap. In a 1920x1080 area on a 3x3 grid, window 5 has i = 1 and j = 2 and
  // gets {640, 360, 1280, 720}.
  return {L + (j - 1) * W / k, T + i * H / k, L + j * W / k, T + (i + 1) * H / k};
}

// Here n is the number of windows, not a window number. The result is the window hit, 0 for a
// point outside and -1 for more than 16 windows. With one window the point is not checked at all,
// and with two only its height is.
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
      // Both edges are inclusive, so a point on a shared border matches two cells; the scan order
      // gives it to the left or upper one.
      if (L + (j - 1) * W / k <= x && x <= L + j * W / k && T + i * H / k <= y && y <= T + (i + 1) * H / k) {
        return j + i * k;
      }
    }
  }
  return 0;
}

// The new number must be stored before the invalidation, because invalidate_selection_frame works
// out the new frame from it. Choosing the window that is already selected returns early and spares
// the repaint and the span list.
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

// Draws only where a choice between windows is visible: not with one channel, during zoom, with an
// enlarged window or when stopped.
void draw_selection_frame(int output, HDC dc, HWND window) {
  const playback_output_state& s = playback_pair(output);
  if (s.mode != PLAY_MODE_NORMAL || s.state == PLAY_STATE_STOPPED || s.digital_zoom || s.enlarged ||
      s.channel_count == 1) {
    return;
  }
  const Rect r = to_client(window, selected_window_screen_rect(output));
  // Two nested outlines need this much room. At 4x4 they run from 0 to 3 and from 1 to 2; in a
  // smaller area the inner one would collapse or turn inside out.
  if (r.right - r.left < 4 || r.bottom - r.top < 4) return;
  SetPenColor(dc, szExtraColors[EC_bkc_selected_frame]);
  Rectangle(dc, r.left, r.top, r.right - 1, r.bottom - 1);
  Rectangle(dc, r.left + 1, r.top + 1, r.right - 2, r.bottom - 2);
}

// On the preview window two areas are repainted, the frame remembered from last time and the
// present one, and the present one is remembered for the next call. On other windows the whole
// video area is repainted, so nothing has to be remembered.
void invalidate_selection_frame(int output, HWND window) {
  if (get_playback_mode(output) != PLAY_MODE_NORMAL) return;
  playback_output_table& t = playback_table(output);
  if (window == GetPreviewWindow(current_output)) {
    PrevInvalidateRect(window, &t.selection_frame_rect, 1);
    const Rect now = selected_window_screen_rect(output);
    PrevInvalidateRect(window, &now, 1);
    t.selection_frame_rect = now;
    return;
  }
  const Rect r = to_client(window, t.video_rect);
  InvalidateRect(window, &r, 1);
}

// An enlarged window has to be cleared before another can be chosen, and a single window cannot be
// enlarged. A result of -1 leaves the state as it was.
void enlarge_window_at_point(int output, int x, int y) {
  playback_output_state& s = playback_pair(output);
  if (s.enlarged || s.channel_count == 1) return;
  const int hit = playback_window_at_point(s.channel_count, output, x, y);
  if (hit == -1) return;
  s.enlarged = 1;
  s.enlarged_index = hit;
}

// Setting the remembered frame to the whole video area makes the invalidation below cover all of
// it, not just the old frame. The hidden flag must be set before update_thumbnail_allowed, which
// reads it.
void hide_playback_controls(int output) {
  if (table_output(output)) playback_table(output).selection_frame_rect = playback_table(output).video_rect;
  playback_pair(output).controls_hidden = 1;
  show_playback_window(output, 0);
  set_playback_video_rect(output, 1);
  invalidate_selection_frame(output, GetPreviewWindow(current_output));
  update_thumbnail_allowed(output, playback_table(output).mode_copy);
}

void show_playback_controls(int output) {
  playback_pair(output).controls_hidden = 0;
  show_playback_window(output, 1);
  set_playback_video_rect(output, 0);
  invalidate_selection_frame(output, get_output_playback_window(output));
  update_thumbnail_allowed(output, playback_table(output).mode_copy);
}

// Page numbers are relative to a sheet. Event and picture search both give 1 but mean different
// pages, because sidebar_sheet_for_mode picks another sheet for the picture modes.
int mode_sidebar_page(int mode) {
  switch (mode) {
    case PLAY_MODE_EVENT:
    case PLAY_MODE_PICTURE_SEARCH:
      return 1;
    case PLAY_MODE_TAG:
      return 3;
    case PLAY_MODE_SMART:
      return 5;
    default:
      return 0;
  }
}

int is_record_play_mode(int mode) {
  switch (mode) {
    case PLAY_MODE_NORMAL:
    case PLAY_MODE_EVENT:
    case PLAY_MODE_EVENT_LIST:
    case PLAY_MODE_TAG:
    case PLAY_MODE_TAG_LIST:
    case PLAY_MODE_SMART:
      return 1;
    default:
      return 0;
  }
}

int result_slot_for_mode(int mode) {
  switch (mode) {
    case PLAY_MODE_EVENT_LIST:
      return 5;
    case PLAY_MODE_TAG_LIST:
      return 6;
    case PLAY_MODE_PICTURE_SHOW:
      return 7;
    default:
      return 0;
  }
}

// Returns the page inside the sheet, not the sheet itself, or HWND_INVALID when the window has no
// such sheet.
HWND sidebar_sheet_for_mode(int mode, HWND window) {
  const bool picture_sheet = mode == PLAY_MODE_PICTURE_SEARCH || mode == PLAY_MODE_DEVICE_FILES;
  HWND sheet = GetDlgItem(window, picture_sheet ? ID_SIDEBAR_PIC_SHEET : PAGE_PROPSHEET_ID);
  if (sheet == HWND_INVALID || sheet == 0) return HWND_INVALID;
  return static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, static_cast<WPARAM>(mode_sidebar_page(mode)), 0));
}

// The remembered handle and the activated page come from the same index, so the two agree. The
// handle may be HWND_INVALID, which users of it have to check.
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

// Does two things: it refreshes the global thumbnail flag, and it returns whether the mode plays
// records. The return value does not tell whether thumbnails are allowed.
int update_thumbnail_allowed(int output, int mode) {
  thumbnail_allowed = mode == PLAY_MODE_NORMAL && get_output_view_mode(output) == VIEW_MODE_PLAYBACK &&
                              !get_controls_hidden_flag(output)
                          ? 1
                          : 0;
  return is_record_play_mode(mode);
}

uint32_t record_type_colour(int kind) {
  switch (kind) {
    case 0:
      return RGB2Pixel(0, 99, 125, 236);
    case 1:
      return RGB2Pixel(0, 232, 63, 66);
    default:
      return SysPixelIndex[SYSCOLOR_GREEN];
  }
}

// Adds the first search channel to the chosen marks without removing earlier ones;
// reset_smart_search_condition clears the condition first.
void fill_smart_search_condition(int output) {
  int32_t channels[MAX_CHANNEL_LIST];
  get_search_channels(channels, output);
  const int first = channels[0];
  if (first >= 1 && first <= SMART_CHANNELS) smart_condition.chosen[first - 1] = 1;
  get_search_time_range(&smart_condition.start, &smart_condition.end, output);
  if (smart_condition.kind == SMART_KIND_RULE) smart_condition.body.rule.rule_channel = first;
}

void reset_smart_search_condition(int output) {
  clear_smart_search_condition();
  fill_smart_search_condition(output);
}

void init_thumbnail_request(int output, HWND window) {
  ThumbnailRequest& r = store().thumbnail;
  const int64_t today = utc_day_start(static_cast<int64_t>(std::time(nullptr)));
  // The range covers the current UTC day up to its last second, for example 1700006400 to
  // 1700092799. It is provisional, as preparing a popup replaces it with the channel's own extent.
  r.start = today;
  r.end = today + 86399;
  r.kind = 13;
  r.login_id = output_copy(output_login_id, output);
  r.draw_frame = playback_table(output).draw_frame_option;
  r.marker = 255;
  // An already running timer is left alone, so repeated calls do not restart its interval.
  if (!IsTimerInstalled(window, TIMER_THUMBNAIL)) SetTimer(window, TIMER_THUMBNAIL, 2);
  update_thumbnail_allowed(output, playback_table(output).mode_copy);
  store().thumbnail_loaded = false;
  // Until a new popup handle is stored, showing and hiding the thumbnail do nothing.
  playback_table(output).thumbnail_popup = HWND_INVALID;
}

int prepare_thumbnail_request(int channel, int output, int draw_frame, int64_t time) {
  ThumbnailRequest& r = store().thumbnail;
  // The device would fill the picture; the simulated one leaves it empty.
  store().thumbnail_picture = Bitmap{};
  // A channel outside the table gives an empty extent instead of reading past the array, so start
  // and end both become 0.
  const channel_record_extent e =
      channel >= 0 && channel < RECORD_EXTENT_COUNT ? playback_table(output).extents[channel] : channel_record_extent{};
  r.start = e.start;
  r.end = e.end;
  r.channel = channel;
  r.draw_frame = draw_frame;
  r.time = time;
  if (r.kind == 13) store().thumbnail_loaded = true;
  return 0;
}

void show_thumbnail_popup(int output, int channel, int64_t time, int x) {
  const HWND popup = playback_table(output).thumbnail_popup;
  if (popup == HWND_INVALID || popup == 0) return;
  if (prepare_thumbnail_request(channel, output, playback_table(output).draw_frame_option, time) != 0) {
    hide_thumbnail_popup(output);
    return;
  }
  MoveWindow(popup, x, playback_table(output).thumbnail_popup_y, 128, 104, TRUE);
  SendMessage(popup, MSG_STATIC_SET_IMAGE, reinterpret_cast<WPARAM>(&store().thumbnail_picture), 0);
  if (!IsWindowVisible(popup)) ShowWindow(popup, SHOW_CMD_SHOW);
}

void hide_thumbnail_popup(int output) {
  const HWND popup = playback_table(output).thumbnail_popup;
  if (popup != HWND_INVALID && popup != 0 && IsWindowVisible(popup)) ShowWindow(popup, SHOW_CMD_HIDE);
}

// Centres the 128-pixel popup on the pointer and keeps it on the screen. On a 1024-pixel screen,
// 500 gives 436, 30 gives 0 and 1000 gives 896. Without a time bar, x is taken as a screen
// coordinate.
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

int thumbnail_loaded() { return store().thumbnail_loaded ? 1 : 0; }
const Bitmap* thumbnail_picture() { return &store().thumbnail_picture; }

// Moves left and top up to multiples of 8 and 2, then shrinks the size so the result stays within
// the given area. For x = 10 and w = 100, left is 16; a width of 96 would end at 112, beyond 110,
// so it drops to 88. Areas too small for this end up with size 0.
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

// Both conversions work in UTC, so the local time zone has no influence. 1700050000 gives
// 1700006400, and going through calendar fields also rounds times before 1970 down: -1 gives
// -86400.
int64_t utc_day_start(int64_t t) {
  const time_t value = static_cast<time_t>(t);
  tm fields{};
  gmtime_r(&value, &fields);
  fields.tm_hour = fields.tm_min = fields.tm_sec = 0;
  return static_cast<int64_t>(timegm(&fields));
}

// The hour is not limited to 0..23; 24 gives the start of the next day.
int64_t utc_day_hour(int64_t t, int hour) { return utc_day_start(t) + int64_t{hour} * 3600; }
