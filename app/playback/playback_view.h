// What acts on the playback screens of one output: the selection frame and
// the hidden controls, the side-bar page and the thumbnail popup of a mode,
// the channel mask of the record row, the layout of the playback windows on
// the video rect and the time bar's day hours. The state they act on is
// core/playback_state's. GUI thread only.
#pragma once
#include <cstdint>

#include "core/device/playback_state.h"
#include "core/pages/app_messages.h"
#include "lumgui.h"

constexpr int ID_SIDEBAR_LIST = 17584;
constexpr int ID_SIDEBAR_CALENDAR = 17585;
constexpr int ID_SIDEBAR_PIC_SHEET = 17587;
constexpr int ID_RECORD_DURATION = 17467;
constexpr int ID_TIME_BAR = 4608;
constexpr int ID_THUMBNAIL_POPUP = 17551;

void get_bottom_bar_rect(HWND window, Rect* out);
int show_switch_bound_error(int output, HWND window, int position, int count);
void apply_playback_channel_mask(int output, HWND window);

void select_playback_window(int n, int output, HWND window);
void draw_selection_frame(int output, HDC dc, HWND window);
void invalidate_selection_frame(int output, HWND window);
void enlarge_window_at_point(int output, int x, int y);
void show_playback_controls(int output);
void hide_playback_controls(int output);

int mode_sidebar_page(int mode);
int is_record_play_mode(int mode);
int result_slot_for_mode(int mode);
HWND sidebar_sheet_for_mode(int mode, HWND window);
void show_sidebar_page_for_mode(int mode, HWND window, int output);
int update_thumbnail_allowed(int output, int mode);
uint32_t record_type_colour(int kind);

void init_thumbnail_request(int output, HWND window);
void show_thumbnail_popup(int output, int channel, int64_t time, int x);
void hide_thumbnail_popup(int output);
int thumbnail_popup_x(HWND window, int x);

// The playback window n of count windows on the video rect (1-based): the
// cells the hit test uses. An empty rectangle for n outside the layout.
Rect playback_window_rect(int count, int n, const Rect& video);
// Window number 1..n under the screen point, 0 for none, -1 when n > 16.
int playback_window_at_point(int n, int output, int x, int y);

// The video rect of a video area at screen (x, y) of w x h: left up to a
// multiple of 8, top up to even, width and height cut to stay inside.
Rect align_playback_video_rect(int x, int y, int w, int h);

// The start of the UTC day of t, and that day at hour h (24 is the next
// day's start).
int64_t utc_day_start(int64_t t);
int64_t utc_day_hour(int64_t t, int hour);
