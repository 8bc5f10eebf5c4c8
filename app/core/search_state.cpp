// The per-output search store and the search error boxes.
#include "core/search_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/caption_format.h"
#include "core/device.h"
#include "core/formatting.h"
#include "core/layout_text.h"
#include "core/message_boxes.h"
#include "core/outputs.h"
#include "core/page_framework.h"
#include "core/rights.h"
#include "core/smart_condition.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"
#include "lumgui/monthcalendar.h"

int32_t pre_event_seconds = 0;
int32_t post_event_seconds = 0;
record_table_entry record_table[MAX_CHANNEL_LIST];

namespace {

// The search states and filters have two copies, main output and everything else, while days has
// one slot for each output id from 0 to 3. Both filters start at 255, the value
// set_event_pre_post_time also puts back.
struct SearchStore {
  search_state main_copy{};
  search_state aux_copy{};
  day_range days[4]{};
  int32_t record_type[2]{255, 255};
  int32_t file_status[2]{255, 255};
};

// A function-local static is built on the first call, so the store is ready whichever caller comes
// first.
SearchStore& search_store() {
  static SearchStore s;
  return s;
}

int copy_index(int output) { return output == main_output ? 0 : 1; }

const value_key_item kPreEventTable[] = {
    {"delay_value_5", 5},     {"delay_value_10", 10},   {"delay_value_30", 30},   {"delay_value_60", 60},
    {"delay_value_120", 120}, {"delay_value_300", 300}, {"delay_value_600", 600},
};
const value_key_item kPostEventMax = {"delay_value_max", POST_EVENT_TO_RANGE_END};

// The row's value travels with its caption, so MSG_CB_GET_CUR_VALUE later yields the seconds and
// not a position in the list. A row without a caption in the layout is left out.
void add_delay_entry(HWND dialog, int id, const value_key_item& row) {
  const char* caption = layout_caption("typecfg", row.key_or_name);
  if (!caption) return;
  SendDlgItemMessage(dialog, id, MSG_CB_ADD_STRING, static_cast<WPARAM>(row.value), reinterpret_cast<LPARAM>(caption));
}

// Returns 0 after the box for too many results and -1 after the others, so a caller can tell the
// two apart. The two keys let normal and instant playback word the same codes differently.
int show_error(HWND parent, int code, const char* overflow_key, const char* generic_key) {
  switch (code) {
    case SEARCH_ERR_TIME: show_hint_box("search", "search_err_time", parent, BOX_INFORMATION); return -1;
    case SEARCH_ERR_NO_CHANNEL: show_hint_box("search", "search_err_nochan", parent, BOX_INFORMATION); return -1;
    case SEARCH_ERR_EXCEED: {
      char text[256] = "";
      if (const char* format = layout_caption("search", overflow_key)) {
        // The limit is passed twice because the argument pattern "dd" asks for two numbers.
        format_caption(text, sizeof text, format, "dd", SEARCH_RESULT_LIMIT, SEARCH_RESULT_LIMIT);
      }
      show_text_box(text, parent, BOX_INFORMATION);
      return 0;
    }
    default: show_hint_box("search", generic_key, parent, BOX_INFORMATION); return -1;
  }
}

}  // namespace

// Returns a reference into the store, chosen by comparing with main_output at the time of the
// call. All outputs other than the main one share the second copy.
search_state& output_search_state(int output) {
  return output == main_output ? search_store().main_copy : search_store().aux_copy;
}

// An id outside 0 to 3 is clamped: -1 reads slot 0 and 7 reads slot 3. set_search_time_range, in
// contrast, writes no day slot for such an id.
day_range& output_day_range(int output) { return search_store().days[std::clamp(output, 0, 3)]; }

void set_search_time_range(int output, int64_t start, int64_t end) {
  search_state& s = output_search_state(output);
  s.start = start;
  s.end = end;
  if (output >= 0 && output <= 3) search_store().days[output] = {start, end};
}

void get_search_time_range(int64_t* start, int64_t* end, int output) {
  const search_state& s = output_search_state(output);
  if (start) *start = s.start;
  if (end) *end = s.end;
}

// Copies MAX_CHANNEL_LIST entries whatever count says, so the list must be that long. A null list
// changes the count alone.
void set_search_channels(const int32_t* list, int count, int output) {
  search_state& s = output_search_state(output);
  s.channel_count = count;
  if (list) std::copy_n(list, MAX_CHANNEL_LIST, s.channels);
}

// The buffer must hold MAX_CHANNEL_LIST entries, not merely the returned count. With a null list
// the call only reports the count.
int get_search_channels(int32_t* list, int output) {
  const search_state& s = output_search_state(output);
  if (list) std::copy_n(s.channels, MAX_CHANNEL_LIST, list);
  return s.channel_count;
}

// A negative count is ignored and the earlier one stays.
void set_search_found_count(int count, int output) {
  if (count >= 0) output_search_state(output).found_count = count;
}

int get_search_found_count(int output) { return output_search_state(output).found_count; }

int mark_search_done(int output) {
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

int show_search_error(HWND parent, int code) {
  return show_error(parent, code, "search_err_overflow", "search_err_nofile");
}

int show_instant_play_search_error(HWND parent, int code) {
  return show_error(parent, code, "search_err_overflow_play", "search_err_nofile_play_instant");
}

// The two delays are shared by all outputs, while the filters set back to 255 belong to this
// output's copy. event_play_end_time uses the post delay stored here.
void set_event_pre_post_time(HWND dialog, int pre_id, int post_id, int output) {
  pre_event_seconds = static_cast<int32_t>(SendDlgItemMessage(dialog, pre_id, MSG_CB_GET_CUR_VALUE, 0, 0));
  post_event_seconds = static_cast<int32_t>(SendDlgItemMessage(dialog, post_id, MSG_CB_GET_CUR_VALUE, 0, 0));
  record_type_filter(output) = 255;
  file_status_filter(output) = 255;
}

void fill_pre_event_combobox(HWND dialog, int id) {
  SendDlgItemMessage(dialog, id, MSG_CB_RESET_CONTENT, 0, 0);
  for (const value_key_item& row : kPreEventTable) add_delay_entry(dialog, id, row);
}

void fill_post_event_combobox(HWND dialog, int id) {
  SendDlgItemMessage(dialog, id, MSG_CB_RESET_CONTENT, 0, 0);
  for (const value_key_item& row : kPreEventTable) add_delay_entry(dialog, id, row);
  add_delay_entry(dialog, id, kPostEventMax);
}

// With a post delay of 30, an event ending at 1000 plays until 1030. The POST_EVENT_TO_RANGE_END
// choice takes the end of the searched range instead of adding anything.
int32_t event_play_end_time(event_record event) {
  if (post_event_seconds == POST_EVENT_TO_RANGE_END) return static_cast<int32_t>(event_search_condition.end);
  return static_cast<int32_t>(event.end + post_event_seconds);
}

// Answers 1 as soon as a second channel of the mask has the playback right. Mask 0x5 stands for
// channels 1 and 3: rights on both give 1, a right on only one gives 0.
int has_play_right_on_channels(uint64_t mask) {
  int allowed = 0;
  for (int channel = 1; channel <= MAX_CHANNEL_LIST; ++channel) {
    if (!(mask >> (channel - 1) & 1)) continue;
    if (user_has_right(RIGHT_LOCAL_PLAYBACK, channel) && ++allowed == 2) return 1;
  }
  return 0;
}

// The buffer must have room for 128 bytes, as that many are cleared first. With 16 alarm inputs,
// number 16 gets a local name and 17 a network camera's name.
void format_channel_display_name(event_record event, char* buffer) {
  if (!buffer) return;
  constexpr int kSize = 128;
  std::memset(buffer, 0, kSize);
  if (event.channel > device_caps.alarm_inputs) {
    const ipc_camera_address camera{};
    format_ipc_alarm_name(kSize, 0, &camera, event.channel, buffer);
  } else {
    format_local_alarm_name(buffer, kSize, 0, event.channel);
  }
}

// The whole table is cleared first, so channels outside the mask lose their earlier entry. Bit 0
// is channel 1: mask 0x5 fills entries 0 and 2.
void select_record_channels(uint64_t mask) {
  std::fill(std::begin(record_table), std::end(record_table), record_table_entry{});
  const int passes = device_caps.features & 0x40 ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (int channel = 1; channel <= MAX_CHANNEL_LIST; ++channel) {
      if (mask >> (channel - 1) & 1) record_table[channel - 1] = {1, 0, 0};
    }
  }
}

// Spans the earliest start and the latest end among the mask's valid entries: 100 to 200 and 50 to
// 150 give 50 to 200. The any flag lets the first entry set both ends, otherwise the initial 0
// would win as the earliest start.
void show_record_time_span(HWND window, int control_id, uint64_t mask) {
  int64_t first = 0, last = 0;
  bool any = false;
  for (int channel = 1; channel <= MAX_CHANNEL_LIST; ++channel) {
    const record_table_entry& entry = record_table[channel - 1];
    if (!(mask >> (channel - 1) & 1) || !entry.valid) continue;
    if (!any || entry.start < first) first = entry.start;
    if (!any || entry.end > last) last = entry.end;
    any = true;
  }
  char text[160] = "";
  if (first != 0 || last != 0) {
    char from[64], to[64];
    format_datetime_text(from, first, sizeof from);
    format_datetime_text(to, last, sizeof to);
    // Two texts of at most 63 characters and the four between them make 130, which fits in 160.
    std::snprintf(text, sizeof text, "%s -- %s", from, to);
  }
  SendDlgItemMessage(window, control_id, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
}

// Assigning a fresh store also brings the filters back to 255. The object stays in place, so
// references handed out earlier remain valid and see the reset values.
void reset_search_state_store() {
  search_store() = SearchStore{};
  pre_event_seconds = 0;
  post_event_seconds = 0;
  std::fill(std::begin(record_table), std::end(record_table), record_table_entry{});
}
