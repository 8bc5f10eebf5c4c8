// Everything the playback screens know about one display output: play mode
// and state, the playback channels and windows, zoom and full-screen flags,
// record extents and spans, the video area and the thumbnail request. Main/aux
// pairs follow the output (main copy for the main output, auxiliary copy for
// any other); per-output tables hold outputs 0..3. The live view reads it
// too; what acts on the playback windows is the playback view's. GUI thread
// only.
#pragma once
#include <cstdint>

#include "core/device/search_state.h"
#include "lumgui.h"

enum PlayMode {
  PLAY_MODE_INSTANT = 1,
  PLAY_MODE_NORMAL = 2,
  PLAY_MODE_EVENT = 5,
  PLAY_MODE_EVENT_LIST = 6,
  PLAY_MODE_TAG = 8,
  PLAY_MODE_TAG_LIST = 9,
  PLAY_MODE_PICTURE_SEARCH = 10,
  PLAY_MODE_PICTURE_SHOW = 11,
  PLAY_MODE_SMALL_RECORD = 12,
  PLAY_MODE_SMALL_LOG = 14,
  PLAY_MODE_DEVICE_FILES = 15,
  PLAY_MODE_SMART = 19,
};

enum PlayState {
  PLAY_STATE_STOPPED = 6,
  PLAY_STATE_PLAYING = 7,
  PLAY_STATE_PAUSED = 8,
  PLAY_STATE_ENDED = 9,
};

// Digital zoom of an output: asked for with several windows, the live view
// waits for the window to zoom; running once a window is zoomed.
enum DigitalZoom {
  DIGITAL_ZOOM_OFF = 0,
  DIGITAL_ZOOM_REQUESTED = 1,
  DIGITAL_ZOOM_ON_WINDOW = 2,
};

constexpr int RECORD_SPAN_MAX = 4000;
constexpr int RECORD_EXTENT_COUNT = 96;

struct record_span {
  int64_t start;
  int64_t end;
  uint8_t type;  // 1 event recording, anything else normal
};

struct record_span_list {
  int32_t count;
  record_span spans[RECORD_SPAN_MAX];
};

struct channel_record_extent {
  int32_t start;
  int32_t end;
};

// The main/aux part of the state.
struct playback_output_state {
  int32_t mode = PLAY_MODE_NORMAL;
  int32_t state = PLAY_STATE_STOPPED;
  int32_t backward = 0;
  int32_t channels[MAX_CHANNEL_LIST]{};
  int32_t channel_count = 0;
  int64_t position = 0;
  int32_t clip = 0;
  int32_t controls_hidden = 0;
  int32_t digital_zoom = 0;
  int32_t enlarged = 0;
  int32_t enlarged_index = 0;
  int32_t play_handle = 0;
  int32_t dialog_open = 0;
};

// The per-output part of the state.
struct playback_output_table {
  int32_t selected_window = 0;
  int32_t slots[MAX_CHANNEL_LIST]{};
  int32_t slot_count = 0;
  int64_t time_cursor = 0;
  channel_record_extent extents[RECORD_EXTENT_COUNT]{};
  Rect video_area{};
  Rect video_rect{};
  Rect selection_frame_rect{};
  Rect time_bar_rect{};  // the record row
  Rect result_row_rect{};
  Rect strip_rect{};
  int32_t hour_start = 0;
  int32_t hour_end = 24;
  int32_t draw_frame_option = 0;
  int32_t mode_copy = PLAY_MODE_NORMAL;
  int32_t control_key_mode = 0;
  int32_t segments_ready = 0;
  int32_t progress_position = 0;
  HWND thumbnail_popup = HWND_INVALID;
  int32_t thumbnail_popup_y = 0;
  int32_t bottom_bar_height = 0;
  int32_t top_bar_height = 0;
};

// Values kept once for all outputs.
extern int32_t playback_result_position;
extern int32_t slideshow_running;
extern int32_t picture_started;
extern int32_t thumbnail_allowed;

playback_output_state& playback_pair(int output);
// The table entry of an output 0..3; above 3 that of the current output.
playback_output_table& playback_table(int output);
record_span_list& output_span_list(int output);
// Start values of every output, for a fresh run.
void reset_playback_store();

int get_playback_mode(int output);
int set_playback_mode(int mode, int output);
int get_play_state(int output);
void set_play_state(int state, int output);
int get_reverse_flag(int output);
int set_clip_flag(int flag, int output);
int get_controls_hidden_flag(int output);
int get_digital_zoom(int output);
int set_digital_zoom(int flag, int output);
int get_enlarged_window_flag(int output);
int set_enlarged_window_flag(int flag, int output);
int get_enlarged_window_index(int output);
void set_enlarged_window_index(int index, int output);
void clear_enlarged_window(int output);
int get_playback_channels(int32_t* out, int output);
int get_playback_channel_slots(int output, int32_t* out);
void set_playback_channel_slots(int count, const int32_t* slots, int output);
int get_selected_playback_window(int output);
void set_selected_playback_window(int n, int output);
int get_selected_window_channel(int output);
void set_time_cursor(int output, int64_t time);
void set_playback_position(int output, int64_t time);
void get_playback_video_rect(int output, Rect* out);
void get_playback_video_area(int output, Rect* out);
void get_time_bar_rect(int output, Rect* out);
int get_control_key_mode(int output);
int get_segments_ready_flag(int output);
int can_select_by_number_key(int output);
void reset_play_state(int output);

int channel_has_record(int output, int channel);
int other_channel_has_record(int channel, int output);
void clear_record_table(int output);
void update_record_end_time(int output, uint64_t mask);
void clear_record_span_list(int output);
void set_playback_channels(int output, int count, const int32_t* list);

void reset_smart_search_condition(int output);
void fill_smart_search_condition(int output);

// The time bar's thumbnail request and the picture it brought.
struct thumbnail_request {
  int64_t start = 0;
  int64_t end = 0;
  int32_t kind = 0;
  int32_t login_id = 0;
  int32_t draw_frame = 0;
  uint8_t marker = 0;
  int32_t channel = 0;
  int64_t time = 0;
  bool loaded = false;
  Bitmap picture{};
};
thumbnail_request& playback_thumbnail();
int prepare_thumbnail_request(int channel, int output, int draw_frame, int64_t time);
// Whether a thumbnail picture is loaded, and the picture the popup shows.
int thumbnail_loaded();
const Bitmap* thumbnail_picture();
