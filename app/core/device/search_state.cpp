// The per-output search store.
#include "core/device/search_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/device/smart_condition.h"

int32_t pre_event_seconds = 0;
int32_t post_event_seconds = 0;
record_table_entry record_table[MAX_CHANNEL_LIST];

namespace {

// Outputs other than the main one share the auxiliary copy and the second filter entries, while
// day ranges are kept separately for outputs 0-3.
struct SearchStore {
  search_state main_copy{};
  search_state aux_copy{};
  day_range days[4]{};
  int32_t record_type[2]{255, 255};
  int32_t file_status[2]{255, 255};
};

SearchStore& search_store() {
  static SearchStore s;
  return s;
}

int copy_index(int output) { return output == main_output ? 0 : 1; }

}  // namespace

search_state& output_search_state(int output) {
  return output == main_output ? search_store().main_copy : search_store().aux_copy;
}

// An output outside 0-3 gets the nearest entry, so the reference is always valid.
day_range& output_day_range(int output) { return search_store().days[std::clamp(output, 0, 3)]; }

void set_search_time_range(int output, int64_t start, int64_t end) {
  search_state& s = output_search_state(output);
  s.start = start;
  s.end = end;
  // Checked rather than clamped: output 5 updates the auxiliary copy but must not overwrite output
  // 3's day range.
  if (output >= 0 && output <= 3) search_store().days[output] = {start, end};
}

void get_search_time_range(int64_t* start, int64_t* end, int output) {
  const search_state& s = output_search_state(output);
  if (start) *start = s.start;
  if (end) *end = s.end;
}

void set_search_channels(const int32_t* list, int count, int output) {
  search_state& s = output_search_state(output);
  s.channel_count = count;
  // The list must have room for all 18 entries even when the count is smaller. A null list changes
  // the count alone.
  if (list) std::copy_n(list, MAX_CHANNEL_LIST, s.channels);
}

int get_search_channels(int32_t* list, int output) {
  const search_state& s = output_search_state(output);
  if (list) std::copy_n(s.channels, MAX_CHANNEL_LIST, list);
  return s.channel_count;
}

void set_search_found_count(int count, int output) {
  if (count >= 0) output_search_state(output).found_count = count;
}

int get_search_found_count(int output) { return output_search_state(output).found_count; }

int mark_search_done(int output) {
  // The 1 replaces any stored count and is a marker, not a number of results.
  output_search_state(output).found_count = 1;
  idle_handling_enabled = 1;
  EnableSwitchDispDev(1);
  return 0;
}

void set_smart_search_hit_count(int count, int output) { output_search_state(output).smart_hit_count = count; }

int get_smart_search_hit_count(int output) { return output_search_state(output).smart_hit_count; }

int get_search_kind(int output) { return output_search_state(output).kind; }
void clear_playback_search_kind(int output) { output_search_state(output).kind = SEARCH_KIND_NONE; }

int32_t& record_type_filter(int output) { return search_store().record_type[copy_index(output)]; }

int32_t& file_status_filter(int output) { return search_store().file_status[copy_index(output)]; }

int32_t event_play_end_time(event_record event) {
  // In this case the end comes from the shared event search condition, not from the event.
  // Otherwise an event ending at 1000 with 30 seconds after it plays to 1030.
  if (post_event_seconds == POST_EVENT_TO_RANGE_END) return static_cast<int32_t>(event_search_condition.end);
  return static_cast<int32_t>(event.end + post_event_seconds);
}

int has_play_right_on_channels(uint64_t mask) {
  int allowed = 0;
  for (int channel = 1; channel <= MAX_CHANNEL_LIST; ++channel) {
    if (!(mask >> (channel - 1) & 1)) continue;
    // The counter rises only for channels with the right, and the loop stops at the second. Mask
    // 0x5 with the right on channel 1 but not 3 gives 0.
    if (user_has_right(RIGHT_LOCAL_PLAYBACK, channel) && ++allowed == 2) return 1;
  }
  return 0;
}

void select_record_channels(uint64_t mask) {
  // Clearing first drops channels left from an earlier selection. Mask 0x5 then marks entries 0
  // and 2, channels 1 and 3, with zero times.
  std::fill(std::begin(record_table), std::end(record_table), record_table_entry{});
  const int passes = device_caps.features & 0x40 ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (int channel = 1; channel <= MAX_CHANNEL_LIST; ++channel) {
      if (mask >> (channel - 1) & 1) record_table[channel - 1] = {1, 0, 0};
    }
  }
}

void reset_search_state_store() {
  // Assigns into the existing store, so references handed out earlier stay valid and now see the
  // start values; both filters return to 255.
  search_store() = SearchStore{};
  pre_event_seconds = 0;
  post_event_seconds = 0;
  std::fill(std::begin(record_table), std::end(record_table), record_table_entry{});
}
