// The alarm linkage dialog every alarm source opens: the linked cameras,
// the arming schedule, the actions and the PTZ calls, each on its own tab
// that edits the calling page's working records in place. Modal; GUI thread
// of the calling page. The camera's event pages include this header to open
// it; the network folder includes nothing of the camera menu.
#pragma once
#include <cstdint>

#include "core/device/camera_records.h"
#include "lumgui.h"

constexpr int HANDLE_SRC_TAMPER = 0;
constexpr int HANDLE_SRC_MOTION = 1;
constexpr int HANDLE_SRC_VIDEOLOSS = 2;
constexpr int HANDLE_SRC_ALARMIN = 3;
constexpr int HANDLE_SRC_ALARMOUT = 5;
constexpr int HANDLE_SRC_VCA = 6;
constexpr int HANDLE_SRC_DIAGNOSIS = 7;

constexpr int ARMING_SEGMENTS_PER_DAY = 8;
constexpr int HANDLESET_PTZ_CAMERAS = 18;
constexpr int HANDLESET_PAGE_VISIT = 109;

// Action bits of a linkage.
constexpr uint32_t LINK_POPUP = 0x1;
constexpr uint32_t LINK_AUDIO = 0x2;
constexpr uint32_t LINK_CENTRE = 0x4;
constexpr uint32_t LINK_TRIGGER = 0x8;
constexpr uint32_t LINK_EMAIL = 0x10;
constexpr uint32_t LINK_FTP_SNAPSHOT = 0x200;

// The fields of a linkage record: actions, the local alarm outputs, and
// further output masks that a stored rule always clears.
uint32_t linkage_actions(const alarm_linkage& linkage);
void set_linkage_actions(alarm_linkage& linkage, uint32_t actions);
uint32_t linkage_outputs(const alarm_linkage& linkage);
void set_linkage_outputs(alarm_linkage& linkage, uint32_t outputs);

// Controls of the tabs.
constexpr int HANDLESET_COPY_ID = 4100;
constexpr int HANDLESET_DAY_ID = 21536;
constexpr int HANDLESET_TIME_ID = 21537;  // + segment
constexpr int HANDLESET_TIME_NOTE_ID = 21545;
constexpr int HANDLESET_POPUP_ID = 21568;
constexpr int HANDLESET_AUDIO_ID = 21569;
constexpr int HANDLESET_CENTRE_ID = 21570;
constexpr int HANDLESET_EMAIL_ID = 21571;
constexpr int HANDLESET_FTP_ID = 21573;
constexpr int HANDLESET_TRIGGER_ID = 21574;
constexpr int HANDLESET_OUTPUT_LIST_ID = 21575;
constexpr int HANDLESET_ALARM_TIP_ID = 21576;
constexpr int HANDLESET_PTZ_CAMERA_ID = 21600;
constexpr int HANDLESET_CALL_PRESET_ID = 21601;
constexpr int HANDLESET_PRESET_ID = 21602;
constexpr int HANDLESET_CALL_PATROL_ID = 21603;
constexpr int HANDLESET_PATROL_ID = 21604;
constexpr int HANDLESET_CALL_PATTERN_ID = 21605;
constexpr int HANDLESET_PATTERN_ID = 21606;
// The highest preset a byte of the PTZ arrays can keep.
constexpr int HANDLESET_PRESET_MAX = 255;

// The calling page's working records; a null pointer is a record the source
// does not have. Set before open_handleset.
struct handleset_target {
  alarm_linkage* linkage = nullptr;
  arming_segment (*week)[ARMING_SEGMENTS_PER_DAY] = nullptr;  // 7 days, Monday first
  arming_segment* own_holiday = nullptr;                      // the diagnosis page's own holiday day
  uint8_t* camera_mask = nullptr;                             // 8 bytes, little-endian channel mask
  // Preset enable, preset, patrol enable, patrol, pattern enable, pattern;
  // HANDLESET_PTZ_CAMERAS bytes each.
  uint8_t* ptz[6] = {};
};
extern handleset_target handleset_caller;

// The shared holiday day of every caller but the diagnosis page.
extern uint8_t handleset_holiday_schedule[32];

extern int32_t handleset_source;
extern uint64_t handleset_camera_mask;
extern int32_t handleset_grid_bottom;
extern arming_segment handleset_arming_schedule[8][ARMING_SEGMENTS_PER_DAY];
extern int32_t handleset_current_day;
extern alarm_linkage handleset_linkage;
extern uint8_t handleset_ptz_linkage[6][32];
extern int32_t handleset_ptz_camera;

// Runs the dialog over owner with the tabs of kind; 0.
int open_handleset(int source, HWND owner);
LRESULT handleset_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
LRESULT handleset_camera_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT handleset_schedule_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT handleset_rule_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT handleset_ptz_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);

// Enables the page's apply button (4098), when it has one.
void enable_apply_button(HWND page);
// A list view's notification callback: row and heading checks enable the
// apply button of the list's parent.
LRESULT enable_apply_on_list_check(HWND list, LPARAM id, int code, DWORD additional_data);
