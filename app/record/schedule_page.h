// The schedule page of the record menu: per channel, when the recorder
// records and takes snapshots and with which trigger, on a record tab and a
// snapshot tab. It edits working copies of every channel's schedules that
// live as long as the page. GUI thread of the page.
#pragma once
#include <cstdint>

#include "core/device/schedule_types.h"
#include "lumgui.h"
#include "record/schedule_bar.h"

constexpr int SCHEDULE_SLOT_COUNT = 32;
constexpr int SCHEDULE_MAX_CHANNEL = 18;
// The layout section of the page and its bars.
constexpr char SCHEDULESET_SECTION[] = "scheduleset";

struct record_schedule_slot {
  uint32_t modified;
  record_schedule schedule;
};
struct snapshot_schedule_slot {
  uint32_t modified;
  snapshot_schedule schedule;
};
extern record_schedule_slot record_schedule_slots[SCHEDULE_SLOT_COUNT];
extern snapshot_schedule_slot snapshot_schedule_slots[SCHEDULE_SLOT_COUNT];
extern int record_schedule_channel;
extern int snapshot_schedule_channel;
extern int schedule_channel_count;

// Control ids of the record tab; the snapshot tab's are these + 48 (the
// day names, copy, apply and close keep theirs).
constexpr int SCHEDULE_CAMERA_ID = 18960;
constexpr int SCHEDULE_ENABLE_ID = 18961;
constexpr int SCHEDULE_EDIT_ID = 18962;
constexpr int SCHEDULE_LEGEND_ID = 18963;
constexpr int SCHEDULE_NOTE_ID = 18975;
constexpr int SCHEDULE_DAY_NAME_ID = 18976;
constexpr int SCHEDULE_COPY_ID = 4100;
constexpr int SNAPSHOT_TAB_ID_OFFSET = 48;
// The page key's visit id.
constexpr int SCHEDULE_PAGE_VISIT = 62;

// The slot of channel 1..18, null for any other channel.
record_schedule_slot* record_slot(int channel);
snapshot_schedule_slot* snapshot_slot(int channel);
// The id of a record-tab control on the tab of the kind.
int schedule_tab_id(ScheduleTabKind kind, int record_id);
// "rectype_..." on the record tab, "snaptype_..." on the snapshot tab.
const char* legend_key(ScheduleTabKind kind, int index);

// The shown channel's schedule on the tab, as days and an enable value;
// nothing (empty days) when the shown channel has no slot.
schedule_day read_shown_day(ScheduleTabKind kind, int day);
void write_shown_day(ScheduleTabKind kind, int day, const schedule_day& value);
int shown_enable(ScheduleTabKind kind);

// Whether an enabled schedule uses a motion-based type (1, 3, 4) anywhere in
// force or stored: all-day types of all-day days, every segment's type of
// the other days (empty segments included).
bool schedule_uses_motion(const record_schedule& schedule);
bool schedule_uses_motion(const snapshot_schedule& schedule);
// Applies the tab's modified channels; the mask of channels whose settings
// went back with the motion flag switched on (bit n - 1 for channel n).
uint64_t apply_schedule_tab(ScheduleTabKind kind);
// The byte of a channel's settings record that the page switches on.
constexpr int CHANNEL_SCHEDULE_MOTION_FLAG = 164;

HWND open_scheduleset(HWND menu);
LRESULT scheduleset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT scheduleset_record_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT scheduleset_snapshot_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
