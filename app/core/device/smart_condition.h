// The one smart search request of the program: channels, time range and a
// motion grid or a drawn rule; its saved copy; and the event search
// condition, which has the same layout. GUI thread.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int SMART_CHANNELS = 98;
constexpr int SMART_RULE_POINTS = 10;
constexpr uint16_t SMART_KIND_GRID = 4099;
constexpr uint16_t SMART_KIND_RULE = 4106;
constexpr uint16_t SMART_SUBKIND_RULE = 4097;
constexpr uint32_t SMART_RULE_LINE = 1;
constexpr uint32_t SMART_RULE_AREA = 8;

struct smart_point {
  float x;  // fraction of the screen width
  float y;  // fraction of the screen height
};

struct smart_rule_body {
  int32_t rule_channel;
  int32_t worker_words[2];
  int32_t param_a;
  uint8_t param_b;
  uint8_t param_c;
  uint8_t area_flag;  // 0 line rule, 1 area rule
  uint8_t param_d;
  uint32_t rule_type;
  uint8_t param_e;
  uint8_t param_f;
  uint8_t param_g;
  int32_t line_param;
  int32_t param_h;
  uint32_t point_count;
  smart_point points[SMART_RULE_POINTS];
};

struct smart_search_condition {
  int32_t chosen[SMART_CHANNELS];  // index channel - 1
  int64_t start;
  int64_t end;
  uint16_t kind;
  uint16_t sub_kind;
  union {
    smart_rule_body rule;
    uint8_t grid[768];
    uint8_t bytes[1500];
  } body;
};
static_assert(offsetof(smart_search_condition, start) == 392);
static_assert(offsetof(smart_search_condition, kind) == 408);
static_assert(offsetof(smart_search_condition, body) == 412);
static_assert(sizeof(smart_search_condition::body) == 1500);

extern smart_search_condition smart_condition;
extern smart_search_condition event_search_condition;

// Zeroes the record for a new playback start: grid kind and sub-kind.
void clear_smart_search_condition();
// Sets the kind and, for a rule, its type; a change of either clears the body.
void set_smart_search_kind(uint16_t kind, uint32_t rule_type);
int is_intrusion_rule(uint32_t rule_type);

// The saved copy: the condition of the last smart search once one is kept.
void save_smart_search_condition();
// Copies the saved condition back; false, changing nothing, while none is kept.
bool restore_smart_search_condition();
// The saved copy, or null while none is kept.
const smart_search_condition* saved_smart_search_condition();
// Forgets the saved copy and zeroes both records.
void reset_smart_search_store();
