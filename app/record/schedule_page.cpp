/*
 * Keeps working copies of the record and snapshot schedules and lets the user switch channel,
 * edit, copy and apply them on two tabs. Opening the page sets the channel count and builds the
 * sheet; each tab then clears and fills its slots, creates its controls and shows its first
 * channel. Both tabs run the same code, with the ScheduleTabKind choosing the slot array, the
 * shown channel and the control ids. The enable box has to be stored before the shown channel
 * changes or its slot is edited, copied or applied, and that same step marks the slot modified.
 * Pointer and idle messages reach the week bar first, and then every tab message goes on to the
 * common record tab procedure.
 */
#include "record/schedule_page.h"

#include <cstring>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/settings_getters.h"
#include "core/pages/channel_grid.h"
#include "core/pages/copychan.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "record/record_menu.h"
#include "record/schedule_edit.h"

// Indexed by channel - 1. record_slot and snapshot_slot hand out only the first 18 of the 32
// entries, so code that goes through them never touches the rest.
record_schedule_slot record_schedule_slots[SCHEDULE_SLOT_COUNT];
snapshot_schedule_slot snapshot_schedule_slots[SCHEDULE_SLOT_COUNT];
int record_schedule_channel = 0;
int snapshot_schedule_channel = 0;
// Taken from the device capabilities in start_schedule_page before the tabs are added, because
// filling the slots and copying both depend on it.
int schedule_channel_count = 0;

namespace {

constexpr int kFeatureSnapshot = 0x80;

// The position is the legend index that legend_key and the label ids use, so the order here must
// stay in step with the layout and the legend ids.
const char* const kLegendSuffixes[SCHEDULE_LEGEND_COUNT] = {
    "time", "motion", "alarm", "motion_or_alarm", "motion_and_alarm", "vcadetection", "none"};
// The position is the row in the week bar: 0 to 6 for Monday to Sunday, 7 for the holiday row.
const char* const kDayKeys[SCHEDULE_DAYS] = {"rect_mon", "rect_tue", "rect_wed", "rect_thu",
                                             "rect_fri", "rect_sat", "rect_sun", "rect_hol"};

// Returns a reference so that callers can also switch the channel through it. The value is 0,
// which has no slot, until create_tab has filled the camera box.
int& shown_channel(ScheduleTabKind kind) {
  return kind == SCHEDULE_TAB_RECORD ? record_schedule_channel : snapshot_schedule_channel;
}

HWND tab_window(ScheduleTabKind kind) { return schedule_tabs[kind].window; }

// The channels the page handles: the analog ones and the first IP channel.
int last_channel() { return std::min(schedule_channel_count + 1, SCHEDULE_MAX_CHANNEL); }

// Null when the channel has no slot. Callers that may hold such a channel, as store_enable_box
// does with channel 0, have to test the result.
uint32_t* modified_flag(ScheduleTabKind kind, int channel) {
  if (kind == SCHEDULE_TAB_RECORD) {
    record_schedule_slot* slot = record_slot(channel);
    return slot ? &slot->modified : nullptr;
  }
  snapshot_schedule_slot* slot = snapshot_slot(channel);
  return slot ? &slot->modified : nullptr;
}

// Moves the state of the enable box into the shown channel's slot. The slot is marked modified
// even if the box did not change, and edits made through write_shown_day rely on this, as that
// function sets no mark itself.
void store_enable_box(ScheduleTabKind kind) {
  const LRESULT check =
      SendMessage(GetDlgItem(tab_window(kind), schedule_tab_id(kind, SCHEDULE_ENABLE_ID)), MSG_BTN_GET_CHECK, 0, 0);
  const int channel = shown_channel(kind);
  // Any check state other than 0 or 1 leaves the stored enable value as it was.
  if (check == 0 || check == 1) {
    if (kind == SCHEDULE_TAB_RECORD) {
      if (record_schedule_slot* slot = record_slot(channel)) slot->schedule.enable = static_cast<uint32_t>(check);
    } else if (snapshot_schedule_slot* slot = snapshot_slot(channel)) {
      slot->schedule.enable = static_cast<uint8_t>(check);
    }
  }
  if (uint32_t* modified = modified_flag(kind, channel)) *modified = 1;
}

void reload_bar(ScheduleTabKind kind) {
  load_schedule_bar(kind);
  invalidate_schedule_bar(kind);
}

// Zeroes the schedule of each handled channel and leaves the modified marks alone. last_channel
// stops at 18, so the slot pointers used here are never null. With 16 analog channels it covers
// channels 1 to 17.
void fetch_schedules(ScheduleTabKind kind) {
  for (int channel = 1; channel <= last_channel(); ++channel) {
    // The device layer holds no schedules: every part it hands over is empty.
    get_output_session(main_output);
    if (kind == SCHEDULE_TAB_RECORD) {
      record_schedule& s = record_slot(channel)->schedule;
      // The record schedule is cleared in two parts, everything before the holiday member and then
      // the rest, so the split depends on the holiday data standing last in the struct.
      std::memset(&s, 0, offsetof(record_schedule, holiday));
      get_output_session(main_output);
      std::memset(&s.holiday, 0, sizeof s - offsetof(record_schedule, holiday));
    } else {
      snapshot_slot(channel)->schedule = snapshot_schedule{};
    }
  }
}

// Places the legend text to the right of the space left for the coloured square. The label is 24
// high and centred in its layout item: an item 40 high puts it (40 - 24) / 2 = 8 below the item's
// top. An item absent from the layout gets no label.
void create_legend_label(HWND tab, ScheduleTabKind kind, int index) {
  constexpr int kTextOffset = SCHEDULE_LEGEND_SQUARE + SCHEDULE_LEGEND_GAP;
  const ControlLayout* item = layout_item(SCHEDULESET_SECTION, legend_key(kind, index));
  if (!item) return;
  const HWND label = CreateWindowEx("button", item->caption ? item->caption : "", 0x48000971, 0x500000,
                                    schedule_tab_id(kind, SCHEDULE_LEGEND_ID) + index, item->x + kTextOffset,
                                    item->y + (item->h - 24) / 2, item->w - kTextOffset, 24, tab, 0);
  SetWindowBkColor(label, SystemInfo.background_pixel);
  SetWindowCursor(label, reinterpret_cast<HCURSOR>(GetSystemCursor(2)));
}

// Lines up each name with its bar row by using the bar's own top and row height, so the geometry
// must be laid out first. The width g.left - x makes the name end where the bar begins. A day
// without a layout item is skipped, but the following names keep their rows.
void create_day_names(HWND tab, ScheduleTabKind kind) {
  const ControlLayout* frame = layout_item(SCHEDULESET_SECTION, "rect_schedule");
  if (!frame) return;
  const schedule_bar_geometry& g = schedule_tabs[kind].geometry;
  const int x = scale_design_x(frame->x + 8);
  for (int d = 0; d < SCHEDULE_DAYS; ++d) {
    const ControlLayout* item = layout_item(SCHEDULESET_SECTION, kDayKeys[d]);
    if (!item) continue;
    CreateWindowEx("static", item->caption ? item->caption : "", 0x4800C100, EXSTYLE_TRANSPARENT,
                   SCHEDULE_DAY_NAME_ID + d, x, g.top + d * g.row_height, g.left - x, g.row_height, tab, 0);
  }
}

void create_tab_controls(HWND tab, ScheduleTabKind kind) {
  const bool record = kind == SCHEDULE_TAB_RECORD;
  const char* prefix = record ? "rec_" : "pic_";
  // All calls share one static buffer, so a key is good only until the next call. Each one is
  // passed straight to a single create call and must not be kept.
  auto key = [prefix](const char* name) {
    static char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%s", prefix, name);
    return buffer;
  };
  create_item_labelled(tab, SCHEDULESET_SECTION, key("camsel"), "combobox", 0x4800004B,
                       schedule_tab_id(kind, SCHEDULE_CAMERA_ID));
  create_item_labelled(tab, SCHEDULESET_SECTION, key("enable"), "button", 0x49000003,
                       schedule_tab_id(kind, SCHEDULE_ENABLE_ID));
  create_item_control(tab, SCHEDULESET_SECTION, key("add"), "button", 0x48008000,
                      schedule_tab_id(kind, SCHEDULE_EDIT_ID));
  for (int k = 0; k < SCHEDULE_LEGEND_COUNT; ++k) create_legend_label(tab, kind, k);
  if (const ControlLayout* title = layout_item(SCHEDULESET_SECTION, legend_key(kind, -1)))
    CreateWindowEx("static", title->caption ? title->caption : "", 0x4800C100, 0x500020, 0, title->x, title->y,
                   title->w, title->h, tab, 0);
  if (const ControlLayout* note = layout_item(SCHEDULESET_SECTION, legend_key(kind, -2)))
    CreateWindowEx("static", "", 0x4800C100, 0x500020, schedule_tab_id(kind, SCHEDULE_NOTE_ID), note->x, note->y,
                   note->w, note->h, tab, 0);
  create_day_names(tab, kind);
  // One row of the same height on both tabs: all three size to the button picture.
  create_bottom_button(tab, SCHEDULESET_SECTION, key("copy"), SCHEDULE_COPY_ID, 0x48008000, kBottomButtonExStyle);
  create_bottom_button(tab, SCHEDULESET_SECTION, key("apply"), PAGE_ID_APPLY, 0x4C008000, kBottomButtonExStyle);
  create_bottom_button(tab, SCHEDULESET_SECTION, key("close"), PAGE_ID_CLOSE, 0x48008000, kBottomButtonExStyle);
}

// Order matters here: the slots are cleared and filled first, the bar is laid out before the day
// names that read its geometry, and a channel is chosen only after the camera box exists.
void create_tab(HWND tab, ScheduleTabKind kind) {
  schedule_tabs[kind].window = tab;
  // With channel 0 shown there is no slot, so an enable command arriving while the controls are
  // being created cannot write into a schedule.
  shown_channel(kind) = 0;
  if (kind == SCHEDULE_TAB_RECORD)
    std::memset(record_schedule_slots, 0, sizeof record_schedule_slots);
  else
    std::memset(snapshot_schedule_slots, 0, sizeof snapshot_schedule_slots);
  layout_schedule_bar(kind);
  fetch_schedules(kind);
  create_tab_controls(tab, kind);
  const int camera = schedule_tab_id(kind, SCHEDULE_CAMERA_ID);
  const int first = fill_camera_combobox(tab, camera, 11);
  SendMessage(GetDlgItem(tab, camera), MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(first), 0);
  // Setting the box's value does not by itself guarantee a change of the shown channel, so it is
  // set here before the bar is loaded from it.
  shown_channel(kind) = first;
  reload_bar(kind);
}

void on_schedule_channel_changed(ScheduleTabKind kind) {
  // Has to come before the shown channel changes; otherwise the box state of the old channel would
  // be stored in the new one.
  store_enable_box(kind);
  const LRESULT channel =
      SendMessage(GetDlgItem(tab_window(kind), schedule_tab_id(kind, SCHEDULE_CAMERA_ID)), MSG_CB_GET_CUR_VALUE, 0, 0);
  // A channel without a slot of its own is refused: the shown one stays.
  if (channel >= 1 && channel <= SCHEDULE_MAX_CHANNEL) shown_channel(kind) = static_cast<int>(channel);
  reload_bar(kind);
  enable_child(tab_window(kind), PAGE_ID_APPLY, true);
}

// Stores the enable box first so that the dialog works on a current, marked slot. The record menu
// is disabled while the dialog is open. Afterwards the bar is reloaded and Apply enabled, whatever
// the dialog's outcome.
void run_edit_dialog(ScheduleTabKind kind) {
  store_enable_box(kind);
  EnableWindow(recordmenu_window, 0);
  if (kind == SCHEDULE_TAB_RECORD)
    open_scheduleedit(tab_window(kind));
  else
    open_scheduleedit_for_snap(tab_window(kind));
  EnableWindow(recordmenu_window, 1);
  reload_bar(kind);
  enable_child(tab_window(kind), PAGE_ID_APPLY, true);
}

// Copies member by member. For the seven weekdays only the first five bytes of each segment are
// taken, so a segment field added beyond them would not be carried over; the holiday segments are
// copied whole.
void copy_record_schedule(const record_schedule& from, record_schedule& to) {
  to.enable = from.enable;
  std::memcpy(to.days, from.days, sizeof to.days);
  for (int d = 0; d < 7; ++d)
    for (int j = 0; j < SCHEDULE_SEGMENTS; ++j) std::memcpy(&to.segments[d][j], &from.segments[d][j], 5);
  to.holiday = from.holiday;
  std::memcpy(to.holiday_segments, from.holiday_segments, sizeof to.holiday_segments);
}

void copy_to_channel(ScheduleTabKind kind, int target) {
  const int source = shown_channel(kind);
  if (kind == SCHEDULE_TAB_RECORD) {
    record_schedule_slot* from = record_slot(source);
    record_schedule_slot* to = record_slot(target);
    if (!from || !to) return;
    to->modified = 1;
    // Copying a channel onto itself only marks it modified, which also keeps memcpy from getting
    // overlapping ranges.
    if (from != to) copy_record_schedule(from->schedule, to->schedule);
  } else {
    snapshot_schedule_slot* from = snapshot_slot(source);
    snapshot_schedule_slot* to = snapshot_slot(target);
    if (!from || !to) return;
    to->modified = 1;
    if (from != to) to->schedule = from->schedule;
  }
}

// Bit n - 1 of the mask stands for channel n, and the bit after the analog channels for the first
// IP channel. With 16 analog channels, mask 0x10005 copies to channels 1, 3 and 17. A mask of 0
// copies nothing, yet Apply is still enabled.
void copy_to_channels(ScheduleTabKind kind) {
  EnableWindow(recordmenu_window, 0);
  open_copychan(shown_channel(kind), 0, tab_window(kind));
  EnableWindow(recordmenu_window, 1);
  const uint64_t mask = copychan_result;
  if (mask != 0) {
    // Stored before copying so that the targets receive the enable state the user sees now.
    store_enable_box(kind);
    for (int n = 1; n <= schedule_channel_count; ++n)
      if (mask >> (n - 1) & 1) copy_to_channel(kind, n);
    if (mask >> schedule_channel_count & 1) copy_to_channel(kind, schedule_channel_count + 1);
  }
  enable_child(tab_window(kind), PAGE_ID_APPLY, true);
}

template <typename Day>
bool day_uses_motion(const Day& entry, const schedule_segment* segments) {
  auto motion = [](int type) { return type == 1 || type == 3 || type == 4; };
  // An all-day day is judged by its all-day type alone. With all-day type 2 and a stored segment
  // of type 1 the answer is false.
  if (entry.all_day) return motion(entry.all_day_type);
  for (int j = 0; j < SCHEDULE_SEGMENTS; ++j)
    if (motion(segments[j].type)) return true;
  return false;
}

template <typename Schedule>
bool uses_motion(const Schedule& s) {
  // A disabled schedule never counts, whatever types it stores. The holiday is checked apart from
  // the loop because it lies outside the days array.
  if (!s.enable) return false;
  for (int d = 0; d < 7; ++d)
    if (day_uses_motion(s.days[d], s.segments[d])) return true;
  return day_uses_motion(s.holiday, s.holiday_segments);
}

bool channel_uses_motion(ScheduleTabKind kind, int channel) {
  if (kind == SCHEDULE_TAB_RECORD) return schedule_uses_motion(record_slot(channel)->schedule);
  return schedule_uses_motion(snapshot_slot(channel)->schedule);
}

// Apply, copy and close have the same ids on both tabs, so the kind tells which tab sent them; the
// other controls are matched by their shifted ids.
void schedule_tab_command(ScheduleTabKind kind, int id, int code) {
  if (id == PAGE_ID_APPLY) {
    apply_schedule_tab(kind);
  } else if (id == SCHEDULE_COPY_ID) {
    copy_to_channels(kind);
  } else if (id == PAGE_ID_CLOSE) {
    close_record_menu();
  } else if (id == schedule_tab_id(kind, SCHEDULE_CAMERA_ID)) {
    // Other notification codes from the camera box are ignored, so only code 1 switches the
    // channel.
    if (code == 1) on_schedule_channel_changed(kind);
  } else if (id == schedule_tab_id(kind, SCHEDULE_ENABLE_ID)) {
    store_enable_box(kind);
    enable_child(tab_window(kind), PAGE_ID_APPLY, true);
  } else if (id == schedule_tab_id(kind, SCHEDULE_EDIT_ID)) {
    run_edit_dialog(kind);
  }
}

// The record pages' tab procedure takes these for each of the two tabs.
template <ScheduleTabKind kind>
void tab_created(HWND tab) {
  create_tab(tab, kind);
}
template <ScheduleTabKind kind>
void tab_commanded(HWND, int id, int code) {
  schedule_tab_command(kind, id, code);
}
template <ScheduleTabKind kind>
void tab_painted(HWND) {
  paint_schedule_tab(kind);
}

// Whether a shown control of the tab lies under the point (client
// coordinates): its press is the control's, not the bar's.
bool over_control(HWND tab, int x, int y) {
  for (HWND child = GetNextChild(tab, 0); child && child != HWND_INVALID; child = GetNextChild(tab, child)) {
    // The right and bottom edges are exclusive, so a point on the border between two adjoining
    // controls belongs to one of them only.
    Rect r{};
    if (IsWindowVisible(child) && GetWindowRect(child, &r) && x >= r.left && x < r.right && y >= r.top && y < r.bottom)
      return true;
  }
  return false;
}

// The week bar takes the pointer; everything else is the record pages' tab.
template <ScheduleTabKind kind>
LRESULT tab_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  // The cast to int16_t keeps the sign of each coordinate: a low word of 0xFFF6 becomes -10, not
  // 65526, when the pointer is left of the tab. The values mean something only for the pointer
  // messages.
  const int x = static_cast<int16_t>(lParam & 0xFFFF), y = static_cast<int16_t>(lParam >> 16 & 0xFFFF);
  switch (message) {
    case MSG_LEFT_BUTTON_PRESSED: schedule_bar_pressed(kind, x, y, over_control(tab, x, y)); break;
    case MSG_LEFT_BUTTON_RELEASED:
    case MSG_FRAME_LEFT_RELEASED: schedule_bar_released(kind); break;
    case MSG_POINTER_MOVED: schedule_bar_moved(kind, x, y); break;
    case MSG_NO_INPUT_TICK:
      if (wParam < 2) schedule_bar_idle(kind);
      break;
    default: break;
  }
  // The bar does not consume its messages; they are passed on as well. The callbacks have no kind
  // parameter, which is why they are template instances.
  return record_tab_proc(tab, message, wParam, lParam, tab_created<kind>, tab_commanded<kind>, tab_painted<kind>);
}

void start_schedule_page(HWND page) {
  schedule_channel_count = device_caps.analog_channels;
  recordmenu_page = page;
  // No tab exists yet. Each handle is filled in by create_tab, and the snapshot one stays invalid
  // on a device without that tab.
  schedule_tabs[0].window = schedule_tabs[1].window = HWND_INVALID;
  const HWND sheet = create_item_sheet(page, SCHEDULESET_SECTION, "tab_scheduleset");
  if (sheet == HWND_INVALID) return;
  // The order of the tabs must match ScheduleTabKind, since scheduleset_proc casts the active
  // index to it.
  add_item_tab(sheet, SCHEDULESET_SECTION, "tab_scheduleset_record", scheduleset_record_proc);
  if (device_caps.features & kFeatureSnapshot)
    add_item_tab(sheet, SCHEDULESET_SECTION, "tab_scheduleset_snapshot", scheduleset_snapshot_proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

void close_page(HWND page) {
  SetCursorEx(GetSystemCursor(0), 0);
  // The handles are dropped before the page is destroyed, so tab_window no longer returns a window
  // that is going away.
  schedule_tabs[0].window = schedule_tabs[1].window = HWND_INVALID;
  destroy_recordmenu_page(page);
}

}  // namespace

record_schedule_slot* record_slot(int channel) {
  return channel >= 1 && channel <= SCHEDULE_MAX_CHANNEL ? &record_schedule_slots[channel - 1] : nullptr;
}

snapshot_schedule_slot* snapshot_slot(int channel) {
  return channel >= 1 && channel <= SCHEDULE_MAX_CHANNEL ? &snapshot_schedule_slots[channel - 1] : nullptr;
}

// Shifts only ids from 18960 to 18975: the legend id 18963 becomes 19011 on the snapshot tab,
// while day names from 18976 and the button ids pass through unchanged.
int schedule_tab_id(ScheduleTabKind kind, int record_id) {
  const bool shifted = record_id >= SCHEDULE_CAMERA_ID && record_id <= SCHEDULE_NOTE_ID;
  return kind == SCHEDULE_TAB_SNAPSHOT && shifted ? record_id + SNAPSHOT_TAB_ID_OFFSET : record_id;
}

// Index -1 gives the title key and -2 the note key; any other index must lie within
// kLegendSuffixes. Each kind has its own static buffer, which the next call for the same kind
// overwrites.
const char* legend_key(ScheduleTabKind kind, int index) {
  static char buffer[2][40];
  const char* prefix = kind == SCHEDULE_TAB_RECORD ? "rectype_" : "snaptype_";
  const char* suffix = index == -1 ? "event" : index == -2 ? "note" : kLegendSuffixes[index];
  std::snprintf(buffer[kind], sizeof buffer[kind], "%s%s", prefix, suffix);
  return buffer[kind];
}

schedule_day read_shown_day(ScheduleTabKind kind, int day) {
  if (kind == SCHEDULE_TAB_RECORD) {
    record_schedule_slot* slot = record_slot(record_schedule_channel);
    return slot ? read_day(slot->schedule, day) : schedule_day{};
  }
  snapshot_schedule_slot* slot = snapshot_slot(snapshot_schedule_channel);
  return slot ? read_day(slot->schedule, day) : schedule_day{};
}

// Does nothing when the shown channel has no slot. The slot is not marked modified here; that
// happens when store_enable_box next runs, at the latest on a channel switch or on Apply.
void write_shown_day(ScheduleTabKind kind, int day, const schedule_day& value) {
  if (kind == SCHEDULE_TAB_RECORD) {
    if (record_schedule_slot* slot = record_slot(record_schedule_channel)) write_day(slot->schedule, day, value);
  } else if (snapshot_schedule_slot* slot = snapshot_slot(snapshot_schedule_channel)) {
    write_day(slot->schedule, day, value);
  }
}

int shown_enable(ScheduleTabKind kind) {
  if (kind == SCHEDULE_TAB_RECORD) {
    record_schedule_slot* slot = record_slot(record_schedule_channel);
    return slot ? static_cast<int>(slot->schedule.enable) : 0;
  }
  snapshot_schedule_slot* slot = snapshot_slot(snapshot_schedule_channel);
  return slot ? slot->schedule.enable : 0;
}

bool schedule_uses_motion(const record_schedule& schedule) { return uses_motion(schedule); }
bool schedule_uses_motion(const snapshot_schedule& schedule) { return uses_motion(schedule); }

// Storing the box first marks the shown channel, so its edits are included. A channel gets its bit
// in the result if it is modified, its enabled schedule uses motion and its settings byte was
// still 0. Channels 1 and 17 together give 0x10001.
uint64_t apply_schedule_tab(ScheduleTabKind kind) {
  store_enable_box(kind);
  uint64_t switched = 0;
  for (int channel = 1; channel <= last_channel(); ++channel) {
    // The flag pointer needs no null test because last_channel never exceeds 18.
    if (!*modified_flag(kind, channel)) continue;
    get_output_session(main_output);  // where the schedule would go to the device
    if (!channel_uses_motion(kind, channel)) continue;
    get_output_session(main_output);
    channel_config settings{};
    get_channel_config(&settings, channel);
    if (settings.bytes[CHANNEL_SCHEDULE_MOTION_FLAG] != 0) continue;
    settings.bytes[CHANNEL_SCHEDULE_MOTION_FLAG] = 1;
    get_output_session(main_output);  // where the settings would go back
    switched |= uint64_t{1} << (channel - 1);
  }
  enable_child(tab_window(kind), PAGE_ID_APPLY, false);
  return switched;
}

HWND open_scheduleset(HWND menu) {
  return open_record_page(menu, SCHEDULESET_SECTION, "win_scheduleset", SCHEDULE_PAGE_VISIT, scheduleset_proc);
}

LRESULT scheduleset_record_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return tab_proc<SCHEDULE_TAB_RECORD>(tab, message, wParam, lParam);
}

LRESULT scheduleset_snapshot_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return tab_proc<SCHEDULE_TAB_SNAPSHOT>(tab, message, wParam, lParam);
}

LRESULT scheduleset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  static const menu_page_kind kSchedulePage{&recordmenu_page, recordmenu_page_tab_key, close_page};
  // A button release can arrive at the page instead of the tab. It is handed to the bar of the
  // active tab so that a drag does not go on after the button is up.
  if (message == MSG_FRAME_LEFT_RELEASED) {
    const LRESULT active = SendMessage(GetDlgItem(page, PAGE_PROPSHEET_ID), MSG_PS_GET_ACTIVE_INDEX, 0, 0);
    if (active == 0 || active == 1) schedule_bar_released(static_cast<ScheduleTabKind>(active));
  } else if (message == MSG_ITEM_COMMAND && (wParam & 0xFFFF) == PAGE_PROPSHEET_ID &&
             (wParam >> 16) == NOTIFY_PS_PAGE_CHANGED) {
    // The drag state and the selected type are shared by both tabs, so a tab change resets them;
    // otherwise a drag or type picked on one tab would carry over to the other.
    schedule_drag_state.dragging = 0;
    schedule_selected_type = SCHEDULE_TYPE_NONE;
  }
  return menu_page_proc(page, message, wParam, lParam, start_schedule_page, kSchedulePage);
}
