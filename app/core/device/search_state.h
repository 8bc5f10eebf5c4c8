// What each output last searched for: the time range, the channels, the
// kind of search and how many results it found; the record-search filters,
// the pre-event and post-event times and the search error boxes. GUI thread,
// except that the search worker writes the found count while the GUI
// thread waits in its modal dialog.
#pragma once
#include <cstdint>

#include "lumgui.h"

constexpr int MAX_CHANNEL_LIST = 18;
constexpr int SEARCH_RESULT_LIMIT = 4000;

enum SearchKind {
  SEARCH_KIND_NONE = 0,
  SEARCH_KIND_SIDEBAR_EVENT = 1,
  SEARCH_KIND_SIDEBAR_TAG = 2,
  SEARCH_KIND_SIDEBAR_PICTURE = 3,
  SEARCH_KIND_RECORD_FILES = 4,
  SEARCH_KIND_EVENT = 5,
  SEARCH_KIND_PICTURE = 7,
  SEARCH_KIND_CLIPS = 8,
  SEARCH_KIND_LOCKED_FILES = 9,
  SEARCH_KIND_FILE_PICTURES = 10,
};

enum SearchError {
  SEARCH_ERR_TIME = 101,
  SEARCH_ERR_NO_CHANNEL = 102,
  SEARCH_ERR_NO_ALARM_INPUT = 103,
  SEARCH_ERR_NO_ZONE = 104,
  SEARCH_ERR_EXCEED = 105,
  SEARCH_ERR_NOTHING_FOUND = 106,
  SEARCH_ERR_POLYGON = 109,
  SEARCH_ERR_PARAM = 110,
};

// Channel numbers are 1-based; entries past the count are not read.
struct channel_list {
  int32_t channels[MAX_CHANNEL_LIST];
  int32_t count;
};

struct search_state {
  int64_t start;
  int64_t end;
  int32_t channels[MAX_CHANNEL_LIST];
  int32_t channel_count;
  int32_t found_count;
  int32_t smart_hit_count;
  int32_t kind;
};

struct day_range {
  int64_t start;
  int64_t end;
};

// One found event as the event lists read it.
struct event_record {
  uint64_t channel_mask;  // bit n-1 = channel n
  uint16_t major_type;
  uint16_t minor_type;
  int64_t start;
  int64_t end;
  int32_t channel;  // the alarm input number for alarm-input events
};

// The copy an output uses: the main copy for the main output, the
// auxiliary copy for any other.
search_state& output_search_state(int output);
// The output's day range that the time bar draws; outputs 0..3.
day_range& output_day_range(int output);

void set_search_time_range(int output, int64_t start, int64_t end);
void get_search_time_range(int64_t* start, int64_t* end, int output);
// With a list all 18 entries are copied, whatever the count.
void set_search_channels(const int32_t* list, int count, int output);
int get_search_channels(int32_t* list, int output);
// A negative count is ignored.
void set_search_found_count(int count, int output);
int get_search_found_count(int output);
// Marks the output's search as one that found results; 0.
int mark_search_done(int output);
void set_smart_search_hit_count(int count, int output);
int get_smart_search_hit_count(int output);
int get_search_kind(int output);
// Forgets the output's kind of search, as playback that no search led to
// starts.
void clear_playback_search_kind(int output);

// Record-search filters: 255 is "all".
int32_t& record_type_filter(int output);
int32_t& file_status_filter(int output);

// Seconds before and after an event that its playback covers; post 65535
// means up to the end of the searched range.
extern int32_t pre_event_seconds;
extern int32_t post_event_seconds;
constexpr int32_t POST_EVENT_TO_RANGE_END = 65535;

int32_t event_play_end_time(event_record event);
// 1 once two channels of the mask (1..18) may be played back, else 0.
int has_play_right_on_channels(uint64_t mask);

// The per-channel record table of the record search.
struct record_table_entry {
  int32_t valid;
  int64_t start;
  int64_t end;
};
extern record_table_entry record_table[MAX_CHANNEL_LIST];
void select_record_channels(uint64_t mask);

// Start values of every store, for a fresh run.
void reset_search_state_store();
