// The per-output playback state and its small operations.
#include "core/device/playback_state.h"

#include <algorithm>
#include <memory>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/smart_condition.h"

// Keeps the playback state of the display outputs in one store and wraps it in small reads and
// writes. Play mode, play state, channels and zoom flags go through playback_pair, which picks a
// copy by role, so outputs that are not main share the auxiliary copy. Windows, slots, extents and
// rectangles go through playback_table, which picks by output number. Because that lookup
// redirects a foreign id to the current output, functions that write a table test table_output
// first. set_playback_channels keeps the channel list, the slots and the selected window in step.
int32_t playback_result_position = 0;
int32_t slideshow_running = 0;
int32_t picture_started = 0;
int32_t thumbnail_allowed = 0;

namespace {

struct PlaybackStore {
  playback_output_state main_copy{};
  playback_output_state aux_copy{};
  playback_output_table tables[4]{};
  record_span_list spans[4]{};
  thumbnail_request thumbnail{};
};

// Built on first use and kept on the heap: the four span lists alone take 4 x 4000 records.
PlaybackStore& playback_store() {
  static std::unique_ptr<PlaybackStore> s = std::make_unique<PlaybackStore>();
  return *s;
}

bool table_output(int output) { return output >= 0 && output <= 3; }

// The highest window number a selection may take, read from the device capabilities at each call.
int max_sync_windows() { return device_caps.max_sync_playback; }

}  // namespace

// The copy follows the role, not the number: when main_output changes from 0 to 1, output 1 reads
// what output 0 wrote before.
playback_output_state& playback_pair(int output) {
  return output == main_output ? playback_store().main_copy : playback_store().aux_copy;
}

// An id below 0 is redirected as well. With current_output 2, id 7 gives tables[2]; the clamp
// keeps the index valid whatever current_output holds.
playback_output_table& playback_table(int output) {
  return playback_store().tables[table_output(output) ? output : std::clamp(current_output, 0, 3)];
}

// Unlike playback_table this clamps the id itself, so 7 gives the list of output 3, not that of
// the current output.
record_span_list& output_span_list(int output) { return playback_store().spans[std::clamp(output, 0, 3)]; }

void reset_playback_store() {
  // Assigns into the existing store, so references handed out earlier stay valid and then read the
  // start values.
  playback_store() = PlaybackStore{};
  playback_result_position = 0;
  slideshow_running = 0;
  picture_started = 0;
  thumbnail_allowed = 0;
}

int get_playback_mode(int output) { return playback_pair(output).mode; }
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

void clear_enlarged_window(int output) {
  if (playback_pair(output).enlarged) playback_pair(output).enlarged = 0;
}

// Copies the whole array whatever the count, so out needs room for MAX_CHANNEL_LIST values and
// only the first channel_count of them count. A null out asks for the count alone.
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

// A null slots changes only the count and keeps the stored slots; otherwise the source must hold
// MAX_CHANNEL_LIST values, even for a small count.
void set_playback_channel_slots(int count, const int32_t* slots, int output) {
  if (!table_output(output)) return;
  playback_output_table& t = playback_table(output);
  t.slot_count = count;
  if (slots) std::copy_n(slots, MAX_CHANNEL_LIST, t.slots);
}

int get_selected_playback_window(int output) { return playback_table(output).selected_window; }

// Window numbers start at 1; one out of range leaves the earlier selection standing.
void set_selected_playback_window(int n, int output) {
  if (table_output(output) && n >= 1 && n <= max_sync_windows()) playback_table(output).selected_window = n;
}

// Falls back to the first slot when the selection names no filled window. With slots 3, 5 and
// count 2, window 2 gives 5, while window 4, or the start value 0, gives 3.
int get_selected_window_channel(int output) {
  int n = playback_table(output).selected_window;
  if (n < 1 || n > max_sync_windows()) n = 1;
  int32_t slots[MAX_CHANNEL_LIST];
  const int count = get_playback_channel_slots(output, slots);
  return count < n ? slots[0] : slots[n - 1];
}

void set_time_cursor(int output, int64_t time) {
  if (!table_output(output)) return;
  // Zero and every negative time mean the start of the search range here, whereas
  // set_playback_position replaces only 0 and -1 and stores other negative values as given.
  playback_table(output).time_cursor = time > 0 ? time : output_search_state(output).start;
}

void set_playback_position(int output, int64_t time) {
  playback_pair(output).position = time == 0 || time == -1 ? output_search_state(output).start : time;
}

// For an output outside 0..3 the caller's rectangle stays untouched, so it needs a value
// beforehand; the next two getters do the same.
void get_playback_video_rect(int output, Rect* out) {
  if (out && table_output(output)) *out = playback_table(output).video_rect;
}

void get_playback_video_area(int output, Rect* out) {
  if (out && table_output(output)) *out = playback_table(output).video_area;
}

void get_time_bar_rect(int output, Rect* out) {
  if (out && table_output(output)) *out = playback_table(output).time_bar_rect;
}

int get_control_key_mode(int output) { return playback_table(output).control_key_mode; }
int get_segments_ready_flag(int output) { return playback_table(output).segments_ready; }

// Needs normal mode with zoom fully off, a merely requested zoom included; a paused playback still
// qualifies.
int can_select_by_number_key(int output) {
  const playback_output_state& s = playback_pair(output);
  return s.mode == PLAY_MODE_NORMAL && s.state != PLAY_STATE_STOPPED && s.state != PLAY_STATE_ENDED && !s.digital_zoom
             ? 1
             : 0;
}

// Puts the output into forward playback. Digital zoom, hidden controls and the enlarged window's
// index are not reset here.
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

// Extents are indexed by the channel number itself, not by number minus one. An entry with both
// times 0 means no record.
int channel_has_record(int output, int channel) {
  if (!table_output(output) || channel < 1 || channel > MAX_CHANNEL_LIST) return 0;
  const channel_record_extent& e = playback_table(output).extents[channel];
  return e.start != 0 || e.end != 0 ? 1 : 0;
}

int other_channel_has_record(int channel, int output) {
  if (!table_output(output) || channel < 1 || channel > MAX_CHANNEL_LIST) return 0;
  const playback_output_state& s = playback_pair(output);
  // Only channels in the output's playback list are looked at; the limit keeps a larger stored
  // count inside the array.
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

// Bit 0 of the mask stands for channel 1. Mask 0x5 with ends 1000 for channel 1 and 2000 for
// channel 3 sets the day's end to 2000; an empty mask sets it to 0.
void update_record_end_time(int output, uint64_t mask) {
  if (!table_output(output)) return;
  uint32_t latest = 0;
  for (int channel = 1; channel <= MAX_CHANNEL_LIST; ++channel) {
    if (mask >> (channel - 1) & 1) {
      // The ends are stored signed but compared unsigned, so a time with the top bit set ranks as
      // late instead of negative.
      latest = std::max(latest, static_cast<uint32_t>(playback_table(output).extents[channel].end));
    }
  }
  output_day_range(output).end = latest;
}

// Leaves one normal span from 0 to the search start. Older spans stay in memory behind it, so
// readers must stop at count.
void clear_record_span_list(int output) {
  if (!table_output(output)) return;
  record_span_list& list = output_span_list(output);
  list.count = 1;
  list.spans[0] = {0, output_search_state(output).start, 0};
}

// The selection follows its channel into the new list. With channels 3, 5, 7 and window 2
// selected, the list 2, 4, 5 selects window 3 if that many windows can play in sync, else window
// 1. The old channel has to be read before the list is overwritten.
void set_playback_channels(int output, int count, const int32_t* list) {
  playback_output_state& s = playback_pair(output);
  const int selected = playback_table(output).selected_window;
  // A window number outside the channel list names no channel.
  const int remembered = selected >= 1 && selected <= MAX_CHANNEL_LIST ? s.channels[selected - 1] : 0;
  s.channel_count = count;
  if (list) std::copy_n(list, MAX_CHANNEL_LIST, s.channels);
  // Window 1 is the fallback when the remembered channel is gone or list is null.
  if (table_output(output) && max_sync_windows() >= 1) playback_table(output).selected_window = 1;
  if (list && remembered != 0) {
    for (int i = 1; i <= std::min(count, MAX_CHANNEL_LIST); ++i) {
      if (list[i - 1] != remembered) continue;
      if (i <= max_sync_windows() && table_output(output)) playback_table(output).selected_window = i;
      // The first match ends the search even when its window lies above the limit, which leaves
      // window 1 selected.
      break;
    }
  }
  // Passes the stored channels, not list, so the slots are filled from the kept channels when list
  // is null.
  if (table_output(output)) set_playback_channel_slots(count, s.channels, output);
}

// Only the first search channel is used, and chosen flags set earlier stay set. A rule search
// takes that channel even when it is too high for a chosen flag.
void fill_smart_search_condition(int output) {
  int32_t channels[MAX_CHANNEL_LIST];
  get_search_channels(channels, output);
  const int first = channels[0];
  if (first >= 1 && first <= SMART_CHANNELS) smart_condition.chosen[first - 1] = 1;
  get_search_time_range(&smart_condition.start, &smart_condition.end, output);
  if (smart_condition.kind == SMART_KIND_RULE) smart_condition.body.rule.rule_channel = first;
}

void reset_smart_search_condition(int output) {
  // Has to run before the fill, which only adds to the condition and would otherwise have its
  // values cleared again.
  clear_smart_search_condition();
  fill_smart_search_condition(output);
}

thumbnail_request& playback_thumbnail() { return playback_store().thumbnail; }

// Uses the kind already in the request, so the caller sets it through playback_thumbnail
// beforehand. A channel outside the extent table gives start and end 0.
int prepare_thumbnail_request(int channel, int output, int draw_frame, int64_t time) {
  thumbnail_request& r = playback_store().thumbnail;
  // The device would fill the picture; the simulated one leaves it empty.
  r.picture = Bitmap{};
  const channel_record_extent e =
      channel >= 0 && channel < RECORD_EXTENT_COUNT ? playback_table(output).extents[channel] : channel_record_extent{};
  r.start = e.start;
  r.end = e.end;
  r.channel = channel;
  r.draw_frame = draw_frame;
  r.time = time;
  // Other kinds leave the loaded flag as it was.
  if (r.kind == 13) r.loaded = true;
  return 0;
}

int thumbnail_loaded() { return playback_store().thumbnail.loaded ? 1 : 0; }
const Bitmap* thumbnail_picture() { return &playback_store().thumbnail.picture; }
