// The system menu's alarm page: the status of every alarm input and output,
// and one input or output at a time to edit, link and copy. Edited inputs
// and outputs wait in a cache until apply. GUI thread of the system menu.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/device/camera_records.h"
#include "core/device/settings_getters.h"
#include "lumgui.h"

// The named fields of an alarm input's settings record.
struct alarm_in_record {
  char name[32];
  uint8_t type;  // 0 normally open, 1 normally closed
  uint8_t pad_33[7];
  uint8_t handle;
  uint8_t pad_41;
  alarm_linkage linkage;
  uint8_t record_channels[8];  // little-endian channel mask
  uint8_t preset_on[64];
  uint8_t preset[64];
  uint8_t pad_224[192];
  uint8_t patrol_on[64];
  uint8_t patrol[64];
  uint8_t pattern_on[64];
  uint8_t pattern[64];
  arming_segment week[7][8];
};
static_assert(sizeof(alarm_in_record) == sizeof(alarm_in_config));
static_assert(offsetof(alarm_in_record, handle) == 40);
static_assert(offsetof(alarm_in_record, preset_on) == 96);
static_assert(offsetof(alarm_in_record, patrol) == 480);

struct alarm_out_config {
  char name[32];
  uint32_t delay;  // 0..7
  uint8_t pad_36[4];
  arming_segment week[7][8];
};

struct alarm_in_cache_entry {
  uint32_t in_use;
  int32_t index;
  alarm_in_record record;
  arming_day holiday;
};
struct alarm_out_cache_entry {
  uint32_t in_use;
  int32_t index;
  alarm_out_config record;
  arming_day holiday;
};
constexpr int ALARMSET_INPUT_CACHE_SIZE = 224;
constexpr int ALARMSET_OUTPUT_CACHE_SIZE = 96;

constexpr int ALARMSET_BAD_NAME = 0x200005;
constexpr int ALARMSET_REBOOT_INPUT = 0x2000FA;
constexpr int ALARMSET_REBOOT_OUTPUT = 0x2000FE;
constexpr int ALARMSET_VISIT = 89;

// Controls.
constexpr int ALARMSET_INPUT_LIST_ID = 20225;
constexpr int ALARMSET_OUTPUT_LIST_ID = 20227;
constexpr int ALARMSET_INPUT_NUMBER_ID = 20248;
constexpr int ALARMSET_INPUT_NAME_ID = 20249;
constexpr int ALARMSET_INPUT_TYPE_ID = 20250;
constexpr int ALARMSET_INPUT_HANDLED_ID = 20251;
constexpr int ALARMSET_INPUT_LINKAGE_ID = 20252;
constexpr int ALARMSET_OUTPUT_NUMBER_ID = 20269;
constexpr int ALARMSET_OUTPUT_NAME_ID = 20270;
constexpr int ALARMSET_OUTPUT_DELAY_ID = 20271;
constexpr int ALARMSET_OUTPUT_SCHEDULE_ID = 20272;
constexpr int ALARMSET_COPY_ID = 4100;

extern alarm_in_record alarmset_input_record;
extern arming_day alarmset_input_holiday;
extern int32_t alarmset_current_input;
extern alarm_in_cache_entry alarmset_input_cache[ALARMSET_INPUT_CACHE_SIZE];
extern alarm_out_config alarmset_output_record;
extern arming_day alarmset_output_holiday;
extern int32_t alarmset_current_output;
extern alarm_out_cache_entry alarmset_output_cache[ALARMSET_OUTPUT_CACHE_SIZE];
extern HWND alarmset_status_tab;

// The device's settings of input index (0-based) as named fields; the
// getter's result.
int read_alarm_in(int index, alarm_in_record* out);

HWND open_alarmset(HWND menu);
LRESULT alarmset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT alarmset_status_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT alarmset_input_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT alarmset_output_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
