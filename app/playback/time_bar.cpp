// Recordings turned into pixel runs of the time bar, its painting, cursor,
// thumbnail popup and day messages.
#include "playback/time_bar.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <span>

#include "core/device/outputs.h"
#include "core/device/smart_condition.h"
#include "core/pages/formatting.h"
#include "core/pages/page_framework.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"
#include "lumgui/monthcalendar.h"
#include "playback/playback_bar.h"
#include "playback/playback_layout_items.h"
#include "playback/playback_messages.h"
#include "playback/playback_sidebar.h"
#include "playback/playback_skins.h"
#include "playback/playback_start.h"
#include "playback/playback_view.h"

namespace {

// A stretch of time in seconds before it becomes columns. The builders skip slots whose used is
// false, so the unfilled tail of a table needs no separate count.
struct Run {
  bool used;
  int32_t type;
  int64_t start;
  int64_t end;
};

// segments has a row for each of the outputs 0..3 and lasts between paints. runs and paint_copy
// exist once for all outputs, so building or painting one output overwrites what another left
// there. marks also exists once, because marks are built for the main output alone.
struct TimeBarStore {
  time_bar_segment segments[4][RECORD_SPAN_MAX]{};
  smart_mark marks[SMART_MARK_MAX]{};
  Run runs[RECORD_SPAN_MAX]{};
  Run hits[SMART_MARK_MAX]{};
  record_span_list paint_copy{};
  time_bar_hover hover{};
  // The month of the last record-days query, slot 0 for the main output and slot 1 for the others.
  // Zero, the state after a reset, matches no month and so forces a query.
  int32_t queried_year[2]{};
  int32_t queried_month[2]{};
};

TimeBarStore& time_bar_store() {
  static std::unique_ptr<TimeBarStore> s = std::make_unique<TimeBarStore>();
  return *s;
}

// An output outside 0..3 falls back to the current output, itself clamped: output 7 with current
// output 2 gives row 2, and with current output 5 gives row 3.
int table_index(int output) { return output >= 0 && output <= 3 ? output : std::clamp(current_output, 0, 3); }

// Seconds since hour h0 of the UTC wall clock of t.
int64_t seconds_of_day(int64_t t, int h0) {
  const time_t value = static_cast<time_t>(t);
  tm f{};
  gmtime_r(&value, &f);
  // The date is dropped and only the clock counts: 10:30:00 with h0 = 8 gives 9000. A time before
  // h0 comes out negative, which is why run_columns compares with t0 first.
  return int64_t{f.tm_hour - h0} * 3600 + f.tm_min * 60 + f.tm_sec;
}

// The pixel run of [start, end] within [T0, T1] on columns L..R.
void run_columns(int64_t start, int64_t end, int64_t t0, int64_t t1, int h0, int L, int R, int64_t E, int* x0,
                 int* x1) {
  const int64_t W = R - L;
  // Multiplying before dividing keeps the fraction of a column, and 64 bits hold the product. With
  // L = 0, R = 960 and E = 86400, a start at 06:00 gives 21600 * 960 / 86400 = column 240.
  int a = start < t0 ? L : static_cast<int>(L + seconds_of_day(start, h0) * W / E);
  // The start stays one column short of R so that the minimum width below still fits inside the
  // bar.
  if (a >= R) a = R - 1;
  int b = end > t1 ? R : static_cast<int>(std::min<int64_t>(L + seconds_of_day(end, h0) * W / E, R));
  // A recording shorter than a column still gets one: start and end both at column 240 become
  // 240..241. Width 0 would mean an empty slot to the painter.
  if (b - a < 1) b = a + 1;
  *x0 = a;
  *x1 = b;
}

bool time_bar_mode(int mode) { return is_record_play_mode(mode) != 0; }

// Clips a span to [d0, d1] and either extends the last run or appends a new one. A span that ends
// exactly at d0 is dropped, one that starts at d1 is kept. Only the last run is compared, so spans
// merge only when they are neighbours in the list.
void collect_run(Run* runs, int* n, int64_t s, int64_t e, int type, int64_t d0, int64_t d1, int64_t spp) {
  if (!(s <= d1 && e > d0)) return;
  const int64_t start = s > d0 ? s : d0;
  const int64_t end = e < d1 ? e : d1;
  if (*n > 0) {
    Run& prev = runs[*n - 1];
    // spp is the number of seconds in a column. With spp = 90, a run starting at second 0 absorbs
    // a span of the same type starting at second 60, since both would begin in nearly the same
    // column.
    if (prev.type == type && (start == prev.end || start <= prev.start + spp)) {
      prev.end = end;
      return;
    }
  }
  // Once the table is full further runs are dropped, though a span can still extend the last run.
  if (*n < RECORD_SPAN_MAX) runs[(*n)++] = {true, type, start, end};
}

}  // namespace

const time_bar_segment* time_bar_segments(int output) { return time_bar_store().segments[table_index(output)]; }

time_bar_hover& time_bar_hover_state() { return time_bar_store().hover; }

// This also forgets the queried months, so the next step_to_recorded_day asks for the record days
// again.
void reset_time_bar_store() { time_bar_store() = TimeBarStore{}; }

void create_time_bar_control(HWND window, int left, int right, int bottom) {
  create_output_time_bar(window, main_output, left, right, bottom);
}

void create_output_time_bar(HWND window, int o, int left, int right, int bottom) {
  const ControlLayout* margin_left = playback_item(o, "playback", "playback_time_margin_left");
  const ControlLayout* margin_right = playback_item(o, "playback", "playback_time_margin_right");
  // Without its margin item an edge becomes 0, not the left or right that was passed in.
  const int l = margin_left ? left + margin_left->w : 0;
  const int r = margin_right ? right - margin_right->w : 0;
  const ControlLayout* bar = playback_item(o, "playback", "playback_progress");
  if (!bar) return;
  // The bar is placed upwards from bottom: its layout y, its own height and the height of the
  // interval picture are all subtracted.
  const int y = bottom - bar->y - bar->h - bitmap_height_of(o, "playback_interval_bmp");
  const HWND control = CreateWindowEx("trackbar", "", 0x08004201, 0x200, ID_TIME_BAR, l, y, r - l, bar->h, window, 0);
  if (control == HWND_INVALID) return;
  // The range equals the width in pixels, so one position is one column. get_time_bar_x_range
  // relies on this when it turns the range limits into client columns.
  SendMessage(control, MSG_TB_SET_RANGE, 0, static_cast<LPARAM>(r - l));
  SendMessage(control, MSG_TB_SET_HOUR_SPAN, reinterpret_cast<WPARAM>("0"), reinterpret_cast<LPARAM>("24"));
  playback_table(o).thumbnail_popup_y = y - 117;
  const ControlLayout* zoom_in = playback_item(o, "playback", "playback_zoomin");
  const ControlLayout* zoom_out = playback_item(o, "playback", "playback_zoomout");
  if (zoom_in && zoom_out) {
    SendMessage(control, MSG_TB_SET_ZOOM_CAPTIONS, reinterpret_cast<WPARAM>(zoom_in->caption ? zoom_in->caption : ""),
                reinterpret_cast<LPARAM>(zoom_out->caption ? zoom_out->caption : ""));
  }
}

// In the record play modes the columns come from the trackbar's own range plus the left margin:
// range 0..900 with margin 30 gives 30..930. Without a bar both ends equal the margin, an empty
// range. The other modes take the layout margins, moved inwards by 8 pixels at both ends.
void get_time_bar_x_range(int output, int* left, int* right) {
  const HWND window = get_output_playback_window(output);
  Rect client{};
  GetClientRect(window, &client);
  if (time_bar_mode(get_playback_mode(output))) {
    const ControlLayout* margin = playback_item(output, "playback", "playback_time_margin_left");
    const int m = margin ? client.left + margin->w : 0;
    const HWND bar = GetDlgItem(window, ID_TIME_BAR);
    const int min = bar && bar != HWND_INVALID ? static_cast<int>(SendMessage(bar, MSG_TB_GET_MIN, 0, 0)) : 0;
    const int max = bar && bar != HWND_INVALID ? static_cast<int>(SendMessage(bar, MSG_TB_GET_MAX, 0, 0)) : 0;
    *left = min + m;
    *right = max + m;
    return;
  }
  const ControlLayout* ml = playback_item(output, "playback", "playback_prog_margin_left");
  const ControlLayout* mr = playback_item(output, "playback", "playback_prog_margin_right");
  *left = ml ? client.left + ml->w + 8 : 8;
  *right = mr ? client.right - mr->w - 8 : -8;
}

// Works in two passes: spans are first clipped and merged as times in the shared runs table, then
// turned into columns and merged again where they touch. An empty time_bar_rect returns before
// anything is cleared, so the earlier segments stay. hour_end must lie after hour_start, because E
// is the divisor in run_columns.
void build_time_bar_segments(int output, const record_span_list& list) {
  const playback_output_table& t = playback_table(output);
  const int L = t.time_bar_rect.left, R = t.time_bar_rect.right;
  if (R <= L) return;
  const int h0 = t.hour_start, h1 = t.hour_end;
  const int64_t E = int64_t{h1 - h0} * 3600;
  // Seconds per column, rounded down: 24 hours on 960 columns give 90, one hour on the same
  // columns gives 3.
  const int64_t spp = E / (R - L);
  TimeBarStore& s = time_bar_store();
  time_bar_segment* segments = s.segments[table_index(output)];
  std::fill_n(s.runs, RECORD_SPAN_MAX, Run{});
  // The slots must be emptied first, as painting goes through the whole row and knows an unused
  // slot by width 0. A mode that ends in the default case below therefore leaves the row blank.
  std::fill_n(segments, RECORD_SPAN_MAX, time_bar_segment{});
  const day_range range = output_day_range(output);
  int64_t d0 = range.start;
  const int64_t d1 = range.end;
  int n = 0;
  switch (get_playback_mode(output)) {
    case PLAY_MODE_NORMAL:
    case PLAY_MODE_SMART:
      for (int i = 0; i < std::min(list.count, RECORD_SPAN_MAX); ++i) {
        collect_run(s.runs, &n, list.spans[i].start, list.spans[i].end, list.spans[i].type, d0, d1, spp);
      }
      break;
    case PLAY_MODE_EVENT:
    case PLAY_MODE_EVENT_LIST:
    case PLAY_MODE_TAG:
    case PLAY_MODE_TAG_LIST:
      // The simulated device's results carry zero times: none lies in the day.
      for (int i = 0; i < get_search_found_count(output) && i < RECORD_SPAN_MAX; ++i) {
        collect_run(s.runs, &n, 0, 0, 0, d0, d1, spp);
      }
      break;
    default: return;
  }
  // The bar shows a single day. When the range covers several, they are tried in order and the
  // first with a visible segment wins; later days are not looked at.
  while (d0 / 86400 <= d1 / 86400) {
    const int64_t t0 = utc_day_hour(d0, h0), t1 = utc_day_hour(d0, h1);
    int k = 0;
    for (int i = 0; i < RECORD_SPAN_MAX; ++i) {
      const Run& run = s.runs[i];
      if (!run.used || run.end < t0 || run.start > t1) continue;
      int x0 = 0, x1 = 0;
      run_columns(run.start, run.end, t0, t1, h0, L, R, E, &x0, &x1);
      segments[k] = {run.type, x0, x1 - x0};
      if (k > 0) {
        time_bar_segment& prev = segments[k - 1];
        // Rounding can make runs that are apart in time touch on screen. A segment at x 100 with
        // width 10 absorbs one of the same type starting at 110 and then reaches to that one's x1.
        if (prev.width > 0 && prev.type == run.type && prev.x + prev.width >= x0) {
          prev.width = x1 - prev.x;
          // The slot was already written above and k does not advance, so a merged segment at the
          // end of the list would otherwise be painted as well.
          segments[k] = {};
          continue;
        }
      }
      ++k;
    }
    if (k > 0) return;
    d0 += 86400;
  }
}

// Returns the hit count, not the number of marks, even when the row has no width. The result is 0
// whenever the main output is not the current one, and the marks then stay as they were.
int build_smart_search_marks() {
  if (current_output != main_output) return 0;
  const int o = main_output;
  const playback_output_table& t = playback_table(o);
  const int L = t.result_row_rect.left, R = t.result_row_rect.right;
  if (L >= R) return get_smart_search_hit_count(o);
  TimeBarStore& s = time_bar_store();
  std::fill_n(s.hits, SMART_MARK_MAX, Run{});
  std::fill_n(s.marks, SMART_MARK_MAX, smart_mark{});
  const int mode = get_playback_mode(o);
  if (mode == PLAY_MODE_NORMAL || mode == PLAY_MODE_TAG_LIST || mode == PLAY_MODE_SMART) {
    const int64_t d0 = output_day_range(o).start;
    const int64_t t0 = utc_day_hour(d0, t.hour_start), t1 = utc_day_hour(d0, t.hour_end);
    const int64_t E = int64_t{t.hour_end - t.hour_start} * 3600;
    const int n = std::min(get_smart_search_hit_count(o), SMART_MARK_MAX);
    int k = 0;
    for (int i = 0; i < n; ++i) {
      const Run& hit = s.hits[i];
      if (!hit.used || hit.end < t0 || hit.start > t1) continue;
      int x0 = 0, x1 = 0;
      run_columns(hit.start, hit.end, t0, t1, t.hour_start, L, R, E, &x0, &x1);
      if (k > 0 && s.marks[k - 1].width > 0 && s.marks[k - 1].x + s.marks[k - 1].width >= x0) {
        s.marks[k - 1].width = x1 - s.marks[k - 1].x;
      } else {
        s.marks[k++] = {x0, x1 - x0};
      }
    }
  }
  return get_smart_search_hit_count(o);
}

void paint_time_bar_segments(int output, HDC dc, int y_offset) {
  const int mode = get_playback_mode(output);
  // A stopped output keeps its runs on screen in the normal and smart modes; in the other modes
  // nothing is drawn until playback starts.
  if (get_play_state(output) == PLAY_STATE_STOPPED && mode != PLAY_MODE_NORMAL && mode != PLAY_MODE_SMART) return;
  const playback_output_table& t = playback_table(output);
  const uint32_t event = RGB2Pixel(dc, 232, 63, 66), normal = RGB2Pixel(dc, 99, 125, 236);
  for (const time_bar_segment& segment : std::span(time_bar_segments(output), RECORD_SPAN_MAX)) {
    if (segment.width == 0) continue;
    SetBrushColor(dc, segment.type == 1 ? event : normal);
    FillBox(dc, segment.x, t.time_bar_rect.top + y_offset, segment.width, t.time_bar_rect.bottom - t.time_bar_rect.top);
  }
}

void paint_result_row_segments(int output, HDC dc) {
  const playback_output_table& t = playback_table(output);
  // Both rows share the same segments and columns, so only the vertical distance is passed: tops
  // of 500 and 520 give an offset of 20. The height remains that of the time bar.
  paint_time_bar_segments(output, dc, t.result_row_rect.top - t.time_bar_rect.top);
}

void paint_smart_search_marks(int output, HDC dc) {
  if (output != main_output || get_smart_search_hit_count(output) == 0) return;
  const playback_output_table& t = playback_table(output);
  SetBrushColor(dc, SysPixelIndex[SYSCOLOR_GREEN]);
  for (const smart_mark& mark : time_bar_store().marks) {
    if (mark.width != 0) {
      FillBox(dc, mark.x, t.result_row_rect.top, mark.width, t.result_row_rect.bottom - t.result_row_rect.top);
    }
  }
}

namespace {

// Shared by both rows. The spans are copied into the store's preallocated list, so the build does
// not depend on the output's own list, which is cleared at the end. An unwanted row returns early
// and leaves that list and the flag untouched.
void paint_row(int output, HDC dc, bool record_row) {
  playback_output_table& t = playback_table(output);
  record_span_list& copy = time_bar_store().paint_copy;
  copy = output_span_list(output);
  const int mode = get_playback_mode(output);
  const bool wanted = record_row ? t.slot_count > 0 &&
                                       (mode == PLAY_MODE_NORMAL || mode == PLAY_MODE_EVENT_LIST ||
                                        mode == PLAY_MODE_TAG_LIST || mode == PLAY_MODE_SMART) &&
                                       get_selected_window_channel(output) >= 1
                                 : mode == PLAY_MODE_NORMAL && t.slot_count > 1;
  if (!wanted) return;
  // The flag is 0 while building and painting and goes back to 1 below. A call that finds it at 0
  // draws nothing but sets it for the next paint.
  if (t.segments_ready == 1) {
    t.segments_ready = 0;
    build_time_bar_segments(output, copy);
    if (record_row) {
      paint_time_bar_segments(output, dc, 0);
    } else {
      paint_result_row_segments(output, dc);
    }
  }
  t.segments_ready = 1;
  clear_record_span_list(output);
}

}  // namespace

void paint_record_row(int output, HDC dc) { paint_row(output, dc, true); }
void paint_result_row(int output, HDC dc) { paint_row(output, dc, false); }

void paint_smart_rule_overlay(int output, HWND window, HDC dc) {
  const smart_search_condition* saved = saved_smart_search_condition();
  if (get_play_state(output) == PLAY_STATE_STOPPED || get_playback_mode(output) != PLAY_MODE_SMART || !saved ||
      saved->kind != SMART_KIND_RULE || get_smart_search_hit_count(output) <= 0) {
    return;
  }
  const Rect v = playback_table(output).video_rect;
  const unsigned width = static_cast<unsigned>(v.right - v.left), height = static_cast<unsigned>(v.bottom - v.top);
  const smart_rule_body& rule = saved->body.rule;
  Point points[4]{};
  // A line rule has two points and an area rule four; with any other type the count is 0 and
  // nothing is drawn.
  const int count = rule.rule_type == SMART_RULE_LINE ? 2 : rule.rule_type == SMART_RULE_AREA ? 4 : 0;
  for (int i = 0; i < count; ++i) {
    // Rule points are fractions of the video rectangle: with left 100 and width 800, x = 0.5 gives
    // 500. ScreenToClient then converts to the window's coordinates.
    int x = static_cast<int16_t>(v.left + static_cast<int>(width * rule.points[i].x));
    int y = static_cast<int16_t>(v.top + static_cast<int>(height * rule.points[i].y));
    ScreenToClient(window, &x, &y);
    points[i] = {x, y};
  }
  SetPenColor(dc, RGB2Pixel(dc, 217, 13, 176));
  if (count == 2) {
    draw_shape(points, dc, 2, 1, 0);
  } else if (count == 4 && draw_polyline(4, points, dc) == 0) {
    // The polyline leaves the side from the fourth point to the first open; this line closes it.
    LineTo(dc, points[0].x, points[0].y);
  }
}

void paint_bottom_bar_background(int output, HDC dc, int left, int top, int right, int bottom) {
  const int mode = get_playback_mode(output);
  const bool picture =
      mode == PLAY_MODE_PICTURE_SEARCH || mode == PLAY_MODE_PICTURE_SHOW || mode == PLAY_MODE_DEVICE_FILES;
  const Bitmap* skin = playback_bitmap_of(output, picture ? "playback_interval_bmp" : "playback_bt_bg_bmp");
  if (skin->width == 0) return;
  // top is a distance up from bottom here, not a coordinate: bottom 700, skin height 60 and top 10
  // paint from y = 630.
  FillBoxWithBitampCombineEx(dc, left, bottom - static_cast<int>(skin->height) - top, right - left, 0, skin, 1, 1, 0,
                             0);
}

void refresh_after_start(HWND window, int output) {
  if (get_playback_mode(output) == PLAY_MODE_SMART) {
    refresh_smart_bar(window, output);
  } else {
    refresh_playback_bar(window, output);
  }
  update_speed_labels(4, output, window);
  const int64_t t = current_play_time(output, window);
  // The play time travels in lParam as its low 32 bits, unsigned.
  SendNotifyMessage(window, MSG_APP_TIMEBAR_CURSOR, static_cast<WPARAM>(output),
                    static_cast<LPARAM>(static_cast<uint32_t>(t)));
  invalidate_selection_frame(output, window);
  clear_record_span_list(output);
  redraw_time_bar(output, window);
}

// time matters only in the record play modes, where the bar takes seconds since midnight: 01:00:05
// becomes 3605. The other modes show the stored progress position, which counts as 0 for an output
// outside 0..3.
void set_time_bar_cursor(int64_t time, int output, HWND window) {
  const int mode = get_playback_mode(output);
  const int progress = output >= 0 && output <= 3 ? playback_table(output).progress_position : 0;
  if (time_bar_mode(mode)) {
    SendDlgItemMessage(window, ID_TIME_BAR, MSG_TB_SET_TIME, 0, static_cast<LPARAM>(seconds_of_day(time, 0)));
  } else if (mode == PLAY_MODE_DEVICE_FILES) {
    SendDlgItemMessage(window, ID_DEV_PROGRESS, MSG_TB_SET_POS, static_cast<WPARAM>(progress), 0);
  } else {
    SendDlgItemMessage(window, ID_TIME_BAR, MSG_TB_SET_POS, static_cast<WPARAM>(progress), 0);
    if (mode != PLAY_MODE_INSTANT) return;
    // The instant window closes itself once the device has ended playback.
    const bool installed = IsTimerInstalled(window, TIMER_INSTANT_PLAYBACK_END);
    // The timer is set only if it is not running, so repeated cursor updates do not start it over.
    // If the state leaves ended before it fires, it is removed and the window stays open.
    if (get_play_state(output) == PLAY_STATE_ENDED) {
      if (!installed) SetTimer(window, TIMER_INSTANT_PLAYBACK_END, 200);
    } else if (installed) {
      KillTimer(window, TIMER_INSTANT_PLAYBACK_END);
    }
  }
}

void update_thumbnail_popup(int output, HWND window) {
  const int p = static_cast<int>(SendDlgItemMessage(window, ID_TIME_BAR, MSG_TB_GET_POS, 0, 0));
  const int64_t t = time_bar_cursor_time(output, window);
  show_thumbnail_popup(output, get_selected_window_channel(output), t, thumbnail_popup_x(window, p));
}

void restart_day_playback(HWND window, int output) {
  const int r = search_and_start_playback(output, PLAY_KIND_DAY);
  // On failure the calendar and play state are left alone, but the channel mask and the bar are
  // refreshed before the error is shown.
  if (r != 0) {
    apply_playback_channel_mask(output, window);
    clear_record_span_list(output);
    redraw_time_bar(output, window);
    show_playback_error(window, r, output);
    return;
  }
  refresh_sidebar_calendar(output, 0, get_playback_sidebar_page(output), 0);
  apply_playback_channel_mask(output, window);
  reset_play_state(output);
  refresh_playback_bar(window, output);
  clear_record_span_list(output);
  redraw_time_bar(output, window);
}

// Moves to the nearest recorded day after the cursor's day, or before it in reverse play. The
// search stays within the cursor's month and skips the cursor's own day; if it finds nothing,
// range and cursor do not change.
void step_to_recorded_day(int output, HWND window) {
  const int o = output > 3 ? current_output : output;
  const time_t cursor = static_cast<time_t>(playback_table(o).time_cursor);
  tm f{};
  gmtime_r(&cursor, &f);
  const int year = f.tm_year + 1900, month = f.tm_mon + 1;
  const int pair = o == main_output ? 0 : 1;
  const HWND page = get_playback_sidebar_page(o);
  bool month_changed = false;
  // The record days are queried only when the month differs from the last one asked for, so
  // stepping within a month reuses the known days.
  if (time_bar_store().queried_year[pair] != year || time_bar_store().queried_month[pair] != month) {
    prepare_record_days_query(year, page, o, month);
    time_bar_store().queried_year[pair] = year;
    time_bar_store().queried_month[pair] = month;
    month_changed = true;
  }
  const int32_t* days = record_day_states(o);
  int found = 0;
  if (get_reverse_flag(o)) {
    // days is indexed from 0, so day d is at d - 1. With the cursor on the 10th and recordings on
    // the 5th, 8th and 12th, reverse finds 8 and forward finds 12.
    for (int d = f.tm_mday - 1; d >= 1 && !found; --d) found = days[d - 1] ? d : 0;
  } else {
    for (int d = f.tm_mday + 1; d <= days_in_month(month, year) && !found; ++d) found = days[d - 1] ? d : 0;
  }
  const HWND calendar = page != HWND_INVALID && page != 0 ? GetDlgItem(page, ID_SIDEBAR_CALENDAR) : HWND_INVALID;
  const bool has_calendar = calendar != HWND_INVALID && calendar != 0;
  if (found) {
    tm day = f;
    day.tm_mday = found;
    day.tm_hour = day.tm_min = day.tm_sec = 0;
    // timegm matches the gmtime_r above, so the day starts at UTC midnight. The range includes its
    // last second, hence 86399.
    const int64_t start = timegm(&day);
    set_search_time_range(o, start, start + 86399);
    set_time_cursor(o, start);
    clear_record_table(o);
    if (has_calendar) {
      MonthCalendarDate date{year, month, found, 0};
      SendMessage(calendar, MSG_MC_SET_CUR_DATE, 0, reinterpret_cast<LPARAM>(&date));
    }
    clear_record_span_list(o);
    redraw_time_bar(o, window);
  } else if (month_changed && has_calendar) {
    MonthCalendarDate date{year, month, f.tm_mday, 0};
    SendMessage(calendar, MSG_MC_SET_CUR_DATE, 0, reinterpret_cast<LPARAM>(&date));
  }
  if (month_changed) mark_record_days(month, year, page, days);
}

void set_time_bar_day(int64_t time, HWND window, int output) {
  if (output >= 0 && output <= 3) {
    const int64_t start = utc_day_start(time);
    // Both ends lie on the same UTC day, so the day loop of build_time_bar_segments runs once. An
    // output outside 0..3 changes no range and only gets the redraw.
    output_day_range(output) = {start, start + 86399};
  }
  redraw_time_bar(output, window);
}
