/*
 * Runs the modal dialog in which a caller's cameras, arming schedule, linkage actions and PTZ
 * calls are edited on up to four tabs. The kind given to open_handleset decides which tabs exist,
 * and handleset_caller must already point at the caller's records, since the tabs load from it
 * when they are created. Edits collect in the controls and in file-wide working copies, which also
 * means that one dialog can run at a time. An edit enables the tab's Apply button; Apply or OK
 * then runs the tab's store function, which writes back through the same pointers. Cancel closes
 * without storing, but keeps what Apply has already written.
 */
#include "network/handleset_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/device/schedule_day.h"
#include "core/pages/channel_grid.h"
#include "core/pages/copyweek_dialog.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "core/pages/schedule_rows.h"
#include "lumgui/listview.h"
#include "lumgui/skin.h"
#include "network/copyalarm_dialogs.h"
#include "network/dialog_items.h"

// The records being edited. A null pointer here is allowed: that part then starts out empty and is
// skipped when storing.
handleset_target handleset_caller;
// The holiday row for kinds other than HANDLE_SRC_DIAGNOSIS, used as one day of arming segments.
// store_schedule writes straight into it, not through handleset_caller.
uint8_t handleset_holiday_schedule[32] = {};
int32_t handleset_source = 0;
uint64_t handleset_camera_mask = 0;
// Where the channel grid ended when the camera tab was built; the eraser needs it to draw the
// frame around the boxes.
int32_t handleset_grid_bottom = 0;
// Rows 0 to 6 are Monday to Sunday and row 7 is the holiday. The shown row lags behind the
// controls until read_day_segments runs.
arming_segment handleset_arming_schedule[8][ARMING_SEGMENTS_PER_DAY] = {};
int32_t handleset_current_day = 0;
alarm_linkage handleset_linkage{};
// First index is a Ptz value, second is the camera number - 1, so camera 17 uses slot 16.
uint8_t handleset_ptz_linkage[6][32] = {};
int32_t handleset_ptz_camera = 1;

namespace {

constexpr char kHandlesetSection[] = "handleset";
constexpr DWORD kSpin = 0x48000009;
// A linkage holds its actions in bytes 0 to 3 and its output mask in bytes 4 to 7; the 32 bytes
// from this offset are zeroed on each store.
constexpr int kOutputMasksOffset = 8;
constexpr int kOutputMasksSize = 32;
constexpr uint8_t kNetFtpBit = 0x10;

// These values index both handleset_ptz_linkage and handleset_caller.ptz, which are copied row by
// row. Reordering them here alone would swap flags and numbers in the caller's records.
enum Ptz { kPresetOn, kPreset, kPatrolOn, kPatrol, kPatternOn, kPattern };

bool has_camera_tab(int kind) { return kind == 1 || kind == 3 || kind == 6; }
bool has_rule_tab(int kind) { return kind == 0 || kind == 1 || kind == 2 || kind == 3 || kind == 6 || kind == 7; }
bool has_ptz_tab(int kind) { return kind == 3 || kind == 6; }
// Kind 5 gets the schedule tab and no other; the remaining kinds with a schedule also have a rule
// tab.
bool has_schedule_tab(int kind) { return has_rule_tab(kind) || kind == 5; }
bool may_snap_to_ftp(int kind) { return kind == 1 || kind == 3 || kind == 6 || kind == 7; }
bool ftp_snapshot_offered() { return may_snap_to_ftp(handleset_source) && (device_caps.net_features & kNetFtpBit); }

void create_buttons(HWND tab, const char* ok, const char* cancel) {
  create_bottom_button(tab, kHandlesetSection, ok, PAGE_ID_OK, kPushButton, kBottomButtonExStyle);
  create_bottom_button(tab, kHandlesetSection, cancel, PAGE_ID_CANCEL, kPushButton, kBottomButtonExStyle);
}

// A tab's dialog: the window of its property sheet.
HWND dialog_of(HWND tab) { return GetParent(GetParent(tab)); }

// The Apply button doubles as the tab's flag for unsaved edits: edits enable it and a successful
// Apply greys it again. Enabling or greying it for any other reason would make apply_other_tabs
// store or skip the wrong tabs.
bool apply_pending(HWND tab) {
  const HWND apply = GetDlgItem(tab, PAGE_ID_APPLY);
  return apply && IsWindowEnabled(apply);
}

// Applies every other tab that holds edits not yet stored, so OK on one tab
// drops none; false, with that tab shown, when one refuses to store.
bool apply_other_tabs(HWND tab) {
  const HWND sheet = GetParent(tab);
  const int count = static_cast<int>(SendMessage(sheet, MSG_PS_GET_PAGE_COUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    const HWND other = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, static_cast<WPARAM>(index), 0));
    // The tab that got the OK was stored by bottom_command just before, so it is left out here.
    if (other == tab || !IsWindow(other) || !apply_pending(other)) continue;
    SendMessage(other, MSG_ITEM_COMMAND, PAGE_ID_APPLY, 0);
    // SendMessage returns after the other tab has handled its Apply, and bottom_command greys the
    // button only if the store succeeded. A button still enabled therefore means a refusal, as
    // from a schedule whose shown day fails its check.
    if (apply_pending(other)) {
      SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, static_cast<WPARAM>(index), 0);
      return false;
    }
  }
  return true;
}

// Apply stores the tab, OK stores every tab and closes, cancel only closes.
void bottom_command(HWND tab, int id, bool (*store)(HWND tab)) {
  if (id == PAGE_ID_APPLY) {
    if (store(tab)) enable_child(tab, PAGE_ID_APPLY, false);
  } else if (id == PAGE_ID_OK) {
    // The tab's own store runs first, and if it refuses, no other tab is touched. If another tab
    // refuses later, the dialog stays open, but this tab and the ones applied before the refusal
    // are already written.
    if (store(tab) && apply_other_tabs(tab)) SendMessage(dialog_of(tab), MSG_CLOSE_REQUEST, 0, 0);
  } else if (id == PAGE_ID_CANCEL) {
    SendMessage(dialog_of(tab), MSG_CLOSE_REQUEST, 0, 0);
  }
}

// The record pages' tab procedure with this dialog's eraser.
LRESULT tab_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam, void (*created)(HWND),
                 void (*command)(HWND, int, int), void (*erase)(HWND, HDC, const Rect*)) {
  // Handled before record_tab_proc so that the shared procedure does not see the message and each
  // tab can bring its own background.
  if (message == MSG_ERASE_BACKGROUND) {
    erase(tab, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
    return 0;
  }
  return record_tab_proc(tab, message, wParam, lParam, created, command, nullptr);
}

// ---- camera tab ----------------------------------------------------------

uint64_t read_mask(const uint8_t* bytes) {
  uint64_t mask = 0;
  // Byte 0 holds the lowest eight bits: a 0x01 in byte 1 becomes bit 8, or 0x100. The widening to
  // 64 bits has to come before the shift, which goes up to 56. The caller's mask must be 8 bytes
  // long.
  for (int i = 0; i < 8; ++i) mask |= uint64_t{bytes[i]} << (8 * i);
  return mask;
}

void write_mask(uint8_t* bytes, uint64_t mask) {
  // The reverse of read_mask: the shift brings byte i to the bottom and the cast drops everything
  // above it.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(mask >> (8 * i));
}

void create_camera_tab(HWND tab) {
  // A kind without a camera tab, or a caller without a mask, starts with no camera checked.
  const bool linked = has_camera_tab(handleset_source) && handleset_caller.camera_mask;
  handleset_camera_mask = linked ? read_mask(handleset_caller.camera_mask) : 0;
  create_buttons(tab, "cam_ok", "cam_cancel");
  const channel_grid_desc grid{kHandlesetSection,
                               "cam_all_ipc",
                               tab,
                               "cam_all_analog",
                               "cam_camera",
                               0x48000003,
                               kBottomButtonExStyle,
                               RIGHT_LOCAL_RECORD,
                               6,
                               2,
                               0};
  handleset_grid_bottom = create_channel_grid(&grid);
  create_bottom_button(tab, kHandlesetSection, "cam_apply", PAGE_ID_APPLY, kApplyButton, kBottomButtonExStyle);
  channel_grid_set_mask(tab, handleset_camera_mask);
}

bool store_cameras(HWND tab) {
  // The grid itself holds the current choice; handleset_camera_mask is the value loaded at
  // creation and is not updated by clicks here.
  if (has_camera_tab(handleset_source) && handleset_caller.camera_mask)
    write_mask(handleset_caller.camera_mask, get_channel_grid_mask(tab, 0));
  return true;
}

// The grid's boxes also tell when the focus comes and goes: only a click
// changes the cameras.
void camera_command(HWND tab, int id, int code) {
  if (id == GRID_ALL_ANALOG_ID || id == GRID_ALL_IP_ID) {
    // The helper takes id and code packed into one word, the id in the low 16 bits and the code in
    // the high 16. It is told of every code, while Apply reacts to a click alone.
    channel_grid_set_all(static_cast<uint32_t>(id) | static_cast<uint32_t>(code) << 16, tab, 0);
    if (code == NOTIFY_BTN_CLICKED) enable_apply_button(tab);
  } else if ((id >= GRID_ANALOG_ID && id < GRID_ANALOG_ID + 32) || (id >= GRID_IP_ID && id < GRID_IP_ID + 32)) {
    if (code != NOTIFY_BTN_CLICKED) return;
    channel_grid_on_click(0, tab, id);
    enable_apply_button(tab);
  } else {
    bottom_command(tab, id, store_cameras);
  }
}

void erase_handleset_camera_tab(HWND tab, HDC given, const Rect* update) {
  erase_handleset_tab_background(tab, given, update);
  if (const ControlLayout* frame = layout_item(kHandlesetSection, "cam_chkbox_rect"))
    draw_item_frame(tab, given, update, *frame, handleset_grid_bottom + 8);
}

// ---- schedule tab --------------------------------------------------------

const char* const kDayKeys[8] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun", "holiday"};

// A null result is possible for HANDLE_SRC_DIAGNOSIS only, when the caller brings no holiday row;
// load_schedule and store_schedule both test for it.
arming_segment* holiday_source() {
  if (handleset_source == HANDLE_SRC_DIAGNOSIS) return handleset_caller.own_holiday;
  return reinterpret_cast<arming_segment*>(handleset_holiday_schedule);
}

void load_schedule() {
  // Cleared first so that a missing week or holiday shows as 0:00 to 0:00 and not as the segments
  // of the previous dialog.
  std::memset(handleset_arming_schedule, 0, sizeof handleset_arming_schedule);
  if (!has_schedule_tab(handleset_source)) return;
  if (handleset_caller.week)
    for (int day = 0; day < 7; ++day)
      std::copy_n(handleset_caller.week[day], ARMING_SEGMENTS_PER_DAY, handleset_arming_schedule[day]);
  if (const arming_segment* holiday = holiday_source())
    std::copy_n(holiday, ARMING_SEGMENTS_PER_DAY, handleset_arming_schedule[7]);
}

// The label's corner bits go in at creation, while the field's are added afterwards to the field
// alone. A row missing from the layout is simply left out, and the code that fills the rows has to
// allow for that.
void create_handleset_row(HWND tab, const char* key, DWORD style, int id, DWORD label_corners, DWORD field_corners) {
  const ControlLayout* item = layout_item(kHandlesetSection, key);
  if (!item) return;
  // The labelled maker gives the label the field's corner bits.
  const HWND field = create_labelled_control(item->w, kBottomButtonExStyle | label_corners, "combobox", item->caption,
                                             style, id, item->x, item->y, item->h, tab, 0);
  if (field != HWND_INVALID && field_corners) SetWindowExStyle(field, GetWindowExStyle(field) | field_corners);
}

void show_day(HWND tab, int day) {
  for (int i = 0; i < ARMING_SEGMENTS_PER_DAY; ++i) {
    const int id = HANDLESET_TIME_ID + i;
    if (!GetDlgItem(tab, id)) continue;
    const arming_segment& s = handleset_arming_schedule[day][i];
    send_item(tab, id, MSG_CB_TIME_SET_FIELD, 1, s.start_hour);
    // Field messages count from 1 but range messages from 0, so FIELD1_RANGE limits field 2, the
    // start minute. Hour 24 allows minute 0 alone. The range must precede the minute: going from
    // an end of 24:00 to one of 18:30, the 30 would otherwise meet a range that still stops at 0.
    send_item(tab, id, MSG_CB_TIME_SET_FIELD1_RANGE, 0, s.start_hour == 24 ? 0 : 59);
    send_item(tab, id, MSG_CB_TIME_SET_FIELD, 2, s.start_minute);
    send_item(tab, id, MSG_CB_TIME_SET_FIELD, 3, s.end_hour);
    send_item(tab, id, MSG_CB_TIME_SET_FIELD3_RANGE, 0, s.end_hour == 24 ? 0 : 59);
    send_item(tab, id, MSG_CB_TIME_SET_FIELD, 4, s.end_minute);
  }
}

// Reads the shown day into the working schedule and checks it: 0, -3, -2.
int read_day_segments(HWND tab) {
  int starts[ARMING_SEGMENTS_PER_DAY], stops[ARMING_SEGMENTS_PER_DAY];
  for (int i = 0; i < ARMING_SEGMENTS_PER_DAY; ++i) {
    const HWND time = GetDlgItem(tab, HANDLESET_TIME_ID + i);
    uint8_t f[4];
    // A row without a control reads as 255 in each field, which gives 255 * 60 + 255 = 15555
    // minutes, far beyond the 1440 of 24:00.
    for (int k = 0; k < 4; ++k)
      f[k] = time ? static_cast<uint8_t>(SendMessage(time, MSG_CB_TIME_GET_FIELD, k + 1, 0)) : 255;
    // The working row is overwritten before the check, so a refused day leaves its values here;
    // the caller's record is not touched until store_schedule.
    handleset_arming_schedule[handleset_current_day][i] = arming_segment{f[0], f[1], f[2], f[3]};
    // Times are compared as minutes since midnight: 8:30 becomes 8 * 60 + 30 = 510.
    starts[i] = f[0] * 60 + f[1];
    stops[i] = f[2] * 60 + f[3];
  }
  return check_arming_segments(ARMING_SEGMENTS_PER_DAY, starts, stops);
}

// Every path that leaves, copies or stores the shown day goes through here. A refusal is reported
// to the user at once, so callers just stop.
bool day_accepted(HWND tab) {
  const int code = read_day_segments(tab);
  if (code != 0) show_schedule_rows_error(code, tab);
  return code == 0;
}

void create_schedule_tab(HWND tab) {
  load_schedule();
  create_buttons(tab, "sch_ok", "sch_cancel");
  create_handleset_row(tab, "week", 0x4800000B, HANDLESET_DAY_ID, 0x11, 0x90000);
  for (int i = 0; i < ARMING_SEGMENTS_PER_DAY; ++i) {
    // Builds "time1" to "time8" for the eight rows; the single digit character would not work past
    // nine rows.
    const char key[] = {'t', 'i', 'm', 'e', static_cast<char>('1' + i), '\0'};
    // The first and the last row carry the corner bits of the block, the rows between them none.
    // The 7 is tied to a day of eight segments.
    const DWORD label = i == 0 ? 0x1 : i == 7 ? 0x10 : 0;
    const DWORD field = i == 0 ? 0x10000 : i == 7 ? 0x80000 : 0;
    create_handleset_row(tab, key, 0x4800000E, HANDLESET_TIME_ID + i, label, field);
  }
  if (handleset_source == HANDLE_SRC_DIAGNOSIS)
    create_item_control(tab, kHandlesetSection, "time_note", "static", 0x48000000, HANDLESET_TIME_NOTE_ID);
  create_bottom_button(tab, kHandlesetSection, "sch_copy", HANDLESET_COPY_ID, kPushButton, kBottomButtonExStyle);
  create_bottom_button(tab, kHandlesetSection, "sch_apply", PAGE_ID_APPLY, kApplyButton, kBottomButtonExStyle);
  send_item(tab, HANDLESET_DAY_ID, MSG_CB_RESET);
  // Each entry's value is its row in handleset_arming_schedule, so a day without a caption is left
  // out without shifting the others.
  for (int day = 0; day < 8; ++day)
    if (const char* text = layout_caption("commons", kDayKeys[day]))
      send_item(tab, HANDLESET_DAY_ID, MSG_CB_ADD_STRING, static_cast<WPARAM>(day), reinterpret_cast<LPARAM>(text));
  handleset_current_day = 0;
  send_item(tab, HANDLESET_DAY_ID, MSG_CB_SET_CUR_VALUE, 0);
  // The field count and the hour ranges must be in place before show_day fills in the values
  // below.
  for (int i = 0; i < ARMING_SEGMENTS_PER_DAY; ++i) {
    const int id = HANDLESET_TIME_ID + i;
    send_item(tab, id, MSG_CB_TIME_SET_FIELDS, 4);
    send_item(tab, id, MSG_CB_TIME_SET_FIELD0_RANGE, 0, 24);
    send_item(tab, id, MSG_CB_TIME_SET_FIELD2_RANGE, 0, 24);
  }
  show_day(tab, 0);
}

void change_day(HWND tab) {
  const int day = static_cast<int>(send_item(tab, HANDLESET_DAY_ID, MSG_CB_GET_CUR_VALUE));
  if (day != handleset_current_day) {
    // The box already names the new day, but the time rows still show the old one. They must be
    // read into the old row before handleset_current_day changes, or Monday's times would land in
    // Wednesday's row. On a refusal the box is set back to the old day.
    if (!day_accepted(tab)) {
      send_item(tab, HANDLESET_DAY_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(handleset_current_day));
      return;
    }
    // Runs after the old day has been read, and keeps a value outside the eight rows from being
    // used as an index.
    if (day < 0 || day > 7) return;
    handleset_current_day = day;
    show_day(tab, day);
  }
  enable_apply_button(tab);
}

void copy_schedule(HWND tab) {
  open_copyweek(handleset_current_day, tab);
  // Bit n stands for row n: 0x81 copies the shown day to Monday and to the holiday. A mask of 0
  // copies nothing.
  const uint64_t mask = copyweek_day_mask;
  if (mask != 0) {
    // Reads the controls into the working row first, so that the copies carry what is on screen
    // and a faulty day is not spread over the week.
    if (!day_accepted(tab)) return;
    for (int day = 0; day < 8; ++day)
      if (mask >> day & 1)
        std::copy_n(handleset_arming_schedule[handleset_current_day], ARMING_SEGMENTS_PER_DAY,
                    handleset_arming_schedule[day]);
  }
  enable_apply_button(tab);
}

bool store_schedule(HWND tab) {
  // Checking the shown day is enough: change_day checked each edited day before leaving it, and
  // copy_schedule checked the day it copied from.
  if (!day_accepted(tab)) return false;
  if (!has_schedule_tab(handleset_source)) return true;
  if (handleset_caller.week)
    for (int day = 0; day < 7; ++day)
      std::copy_n(handleset_arming_schedule[day], ARMING_SEGMENTS_PER_DAY, handleset_caller.week[day]);
  if (arming_segment* holiday = holiday_source())
    std::copy_n(handleset_arming_schedule[7], ARMING_SEGMENTS_PER_DAY, holiday);
  return true;
}

void schedule_command(HWND tab, int id, int code) {
  if (id == HANDLESET_DAY_ID) {
    if (code == 1) change_day(tab);
  } else if (id >= HANDLESET_TIME_ID && id < HANDLESET_TIME_ID + ARMING_SEGMENTS_PER_DAY) {
    if (code == 1) {
      limit_end_minutes(id, tab);
      enable_apply_button(tab);
    }
  } else if (id == HANDLESET_COPY_ID) {
    copy_schedule(tab);
  } else {
    bottom_command(tab, id, store_schedule);
  }
}

// ---- rule tab ------------------------------------------------------------

void place_alarm_tip(HWND tab) {
  const HWND list = GetDlgItem(tab, HANDLESET_OUTPUT_LIST_ID);
  const HWND tip = GetDlgItem(tab, HANDLESET_ALARM_TIP_ID);
  const ControlLayout* item = layout_item(kHandlesetSection, "alarmtip");
  if (!tip) return;
  if (list && item) {
    Rect r{};
    GetWindowRect(list, &r);
    const bool below = item_checked(tab, HANDLESET_TRIGGER_ID);
    const DWORD ex = GetWindowExStyle(tip);
    SetWindowExStyle(tip, below ? ex | 0x1000 : ex & ~DWORD{0x1000});
    if (below)
      MoveWindow(tip, r.left, r.bottom, r.right - r.left, item->h, TRUE);
    else
      MoveWindow(tip, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  }
  // The tip belongs to the pop-up action and shows only while that box is checked, whatever the
  // trigger says.
  show_item(tab, HANDLESET_ALARM_TIP_ID, item_checked(tab, HANDLESET_POPUP_ID));
}

void show_trigger_list(HWND tab) {
  show_item(tab, HANDLESET_OUTPUT_LIST_ID, item_checked(tab, HANDLESET_TRIGGER_ID));
  place_alarm_tip(tab);
}

// A checkable row of the output's label and name, in white.
LRESULT add_output_row(HWND list, int n) {
  char texts[2][128] = {};
  const char* local = layout_caption("commons", "local");
  char number[16];
  // Outputs are numbered from 0 in the mask and from 1 on screen: output 0 reads "->1" after the
  // local caption.
  std::snprintf(number, sizeof number, "->%d", n + 1);
  if (local) std::snprintf(texts[0], 80, "%s%s", local, number);
  ListViewItemInfo item{};
  item.position = n;
  item.height = list_row_height(current_output);
  const LRESULT row = list_add_item(list, item, true);
  // Both failure values become 0, so the caller needs a single test before checking the row.
  if (row == -1 || row == 0) return 0;
  for (int column = 0; column < 2; ++column) {
    ListViewSubItemInfo cell{};
    cell.flags = column == 0 ? LVCF_CHECKBOX : 0;
    cell.column = column;
    cell.text = texts[column];
    cell.text_colour = SysPixelIndex[SYSCOLOR_LIGHTWHITE];
    SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
  }
  return row;
}

void fill_handleset_output_list(HWND tab) {
  const HWND list = GetDlgItem(tab, HANDLESET_OUTPUT_LIST_ID);
  if (!list) return;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  const uint32_t outputs = linkage_outputs(handleset_linkage);
  bool all = true;
  for (int n = 0; n < device_caps.alarm_outputs; ++n) {
    const LRESULT row = add_output_row(list, n);
    // The mask has 32 bits, and the test on n keeps the shift within them; an output beyond that
    // shows unchecked. With three outputs and a mask of 0x5, rows 1 and 3 are checked and the
    // header box stays clear.
    const bool on = n < 32 && (outputs >> n & 1);
    if (row && on) SendMessage(list, MSG_LV_SET_CHECK, 0, row);
    all = all && on;
  }
  SendMessage(list, MSG_LV_SET_HEADER_CHECK, all ? 1 : 0, 0);
}

// Ties a check box to its action bit. Creating, loading and storing all walk the same table, so a
// plain new action needs an entry here and its id in rule_command.
struct HandleActionBox {
  const char* key;
  int id;
  uint32_t bit;
};
const HandleActionBox kActionBoxes[] = {{"popscreen", HANDLESET_POPUP_ID, LINK_POPUP},
                                        {"audioout", HANDLESET_AUDIO_ID, LINK_AUDIO},
                                        {"uptocenter", HANDLESET_CENTRE_ID, LINK_CENTRE},
                                        {"sendemail", HANDLESET_EMAIL_ID, LINK_EMAIL}};

// Moves the item up by shift and makes it taller by grow. An item without a caption gets an empty
// text, so the window is not created with a null one.
void create_shifted(HWND tab, const char* key, const char* class_name, DWORD style, DWORD ex, int id, int shift,
                    int grow) {
  const ControlLayout* item = layout_item(kHandlesetSection, key);
  if (!item) return;
  const char* caption = std::strcmp(class_name, "ListView") == 0 ? "List View" : item->caption ? item->caption : "";
  CreateWindowEx(class_name, caption, style, ex, id, item->x, item->y - shift, item->w, item->h + grow, tab, 0);
}

void create_rule_tab(HWND tab) {
  handleset_linkage =
      has_rule_tab(handleset_source) && handleset_caller.linkage ? *handleset_caller.linkage : alarm_linkage{};
  create_buttons(tab, "rule_ok", "rule_cancel");
  for (const HandleActionBox& box : kActionBoxes)
    create_shifted(tab, box.key, "button", kCheckBox,
                   kBottomButtonExStyle | (box.id == HANDLESET_POPUP_ID ? 0x10001 : 0), box.id, 0, 0);
  const bool ftp = ftp_snapshot_offered();
  const ControlLayout* ftp_item = layout_item(kHandlesetSection, "snaptoftp");
  // Without the FTP box the items below it move up by its height, and the list grows by as much so
  // that its bottom stays put. With a height of 30, a list at 200 of height 150 becomes one at 170
  // of height 180, and both end at 350.
  const int shift = ftp || !ftp_item ? 0 : ftp_item->h;
  if (ftp) create_shifted(tab, "snaptoftp", "button", kCheckBox, kBottomButtonExStyle, HANDLESET_FTP_ID, 0, 0);
  create_shifted(tab, "trigger", "button", kCheckBox, kBottomButtonExStyle | 0x80010, HANDLESET_TRIGGER_ID, shift, 0);
  create_shifted(tab, "alarmoutlist", "ListView", 0x404C4000, kBottomButtonExStyle, HANDLESET_OUTPUT_LIST_ID, shift,
                 shift);
  create_shifted(tab, "alarmtip", "static", 0x4000C100, kBottomButtonExStyle | 0x20, HANDLESET_ALARM_TIP_ID, shift, 0);
  create_bottom_button(tab, kHandlesetSection, "rule_apply", PAGE_ID_APPLY, kApplyButton, kBottomButtonExStyle);
  if (const HWND list = GetDlgItem(tab, HANDLESET_OUTPUT_LIST_ID)) {
    SetNotificationCallback(list, enable_apply_on_list_check);
    const list_column_def columns[] = {{"list_ipaddr", 16, nullptr}, {"list_alarmname", 0, nullptr}};
    fill_list_columns(columns, 2, tab, HANDLESET_OUTPUT_LIST_ID, kHandlesetSection);
  }
  const uint32_t actions = linkage_actions(handleset_linkage);
  for (const HandleActionBox& box : kActionBoxes) set_item_check(tab, box.id, actions & box.bit);
  if (ftp) set_item_check(tab, HANDLESET_FTP_ID, actions & LINK_FTP_SNAPSHOT);
  fill_handleset_output_list(tab);
  // The trigger box must be set before show_trigger_list, which reads it to decide whether the
  // list is visible and where the tip goes.
  set_item_check(tab, HANDLESET_TRIGGER_ID, actions & LINK_TRIGGER);
  show_trigger_list(tab);
}

bool store_rule(HWND tab) {
  // Starts from the loaded actions, not from 0, so that bits without a box on this tab survive the
  // store.
  uint32_t actions = linkage_actions(handleset_linkage);
  for (const HandleActionBox& box : kActionBoxes)
    actions = item_checked(tab, box.id) ? actions | box.bit : actions & ~box.bit;
  if (may_snap_to_ftp(handleset_source))
    actions = item_checked(tab, HANDLESET_FTP_ID) ? actions | LINK_FTP_SNAPSHOT : actions & ~LINK_FTP_SNAPSHOT;
  actions = item_checked(tab, HANDLESET_TRIGGER_ID) ? actions | LINK_TRIGGER : actions & ~LINK_TRIGGER;
  set_linkage_actions(handleset_linkage, actions);
  std::memset(handleset_linkage.bytes + kOutputMasksOffset, 0, kOutputMasksSize);
  uint64_t mask = 0;
  if (const HWND list = GetDlgItem(tab, HANDLESET_OUTPUT_LIST_ID))
    get_checked_alarmout_mask(nullptr, nullptr, &mask, list);
  // The helper fills a 64-bit mask, but the linkage has room for 32 outputs, so the upper half is
  // dropped. Without a list control the mask stays 0 and no output is linked.
  set_linkage_outputs(handleset_linkage, static_cast<uint32_t>(mask));
  if (has_rule_tab(handleset_source) && handleset_caller.linkage) *handleset_caller.linkage = handleset_linkage;
  return true;
}

// Checks in the output list do not arrive here; they enable Apply through
// enable_apply_on_list_check.
void rule_command(HWND tab, int id, int) {
  switch (id) {
    case HANDLESET_POPUP_ID:
      place_alarm_tip(tab);
      enable_apply_button(tab);
      break;
    case HANDLESET_TRIGGER_ID:
      show_trigger_list(tab);
      enable_apply_button(tab);
      break;
    case HANDLESET_AUDIO_ID:
    case HANDLESET_CENTRE_ID:
    case HANDLESET_EMAIL_ID:
    case HANDLESET_FTP_ID: enable_apply_button(tab); break;
    default: bottom_command(tab, id, store_rule); break;
  }
}

// Keys 154 and 155 while the output list has the focus; true when used.
bool rule_key(HWND tab, int key) { return list_check_key(tab, HANDLESET_OUTPUT_LIST_ID, key); }

// ---- PTZ tab -------------------------------------------------------------

struct PtzRow {
  const char* check_key;
  const char* number_key;
  int check_id;
  int number_id;
  // The rows of handleset_ptz_linkage that hold this call's on flag and its number.
  Ptz on;
  Ptz number;
  // Upper limit of the number; the lower limit is 1 for each call.
  int maximum;
};
// The order settles a conflict: if a record has several calls flagged, show_ptz_camera leaves the
// last one checked, so a pattern wins over a patrol and a patrol over a preset.
const PtzRow kPtzRows[] = {
    {"callpreset", "preset", HANDLESET_CALL_PRESET_ID, HANDLESET_PRESET_ID, kPresetOn, kPreset, HANDLESET_PRESET_MAX},
    {"callpatrol", "patrol", HANDLESET_CALL_PATROL_ID, HANDLESET_PATROL_ID, kPatrolOn, kPatrol, 4},
    {"callpattern", "pattern", HANDLESET_CALL_PATTERN_ID, HANDLESET_PATTERN_ID, kPatternOn, kPattern, 1},
};

void labelled_row(HWND tab, const char* key, const char* class_name, DWORD style, int id, DWORD ex) {
  const ControlLayout* item = layout_item(kHandlesetSection, key);
  if (!item) return;
  create_labelled_control(item->w, kBottomButtonExStyle | ex, class_name, item->caption, style, id, item->x, item->y,
                          item->h, tab, 0);
}

// Keeps the three calls exclusive. Turning one on unchecks the other two and disables their
// numbers; turning it off changes its own row alone. The chosen row is recognised by address, so
// it must be an element of kPtzRows and not a copy.
void select_call(HWND tab, const PtzRow& chosen, bool on) {
  for (const PtzRow& row : kPtzRows) {
    const bool mine = &row == &chosen;
    if (mine)
      set_item_check(tab, row.check_id, on);
    else if (on)
      set_item_check(tab, row.check_id, false);
    if (mine || on) enable_labelled_control(tab, mine && on ? 1 : 0, row.number_id);
  }
}

void show_ptz_camera(HWND tab, int camera) {
  const int slot = camera - 1;
  for (const PtzRow& row : kPtzRows) {
    enable_labelled_control(tab, 1, row.check_id);
    send_item(tab, row.number_id, MSG_CB_SPIN_SET_RANGE, 1, row.maximum);
    // Numbers start at 1, so an unset 0 shows as 1 and a patrol of 9 as 4. read_ptz_camera takes
    // the value from the control, so the clamped number is what gets stored.
    const int value = std::clamp<int>(handleset_ptz_linkage[row.number][slot], 1, row.maximum);
    send_item(tab, row.number_id, MSG_CB_SPIN_SET_VALUE, static_cast<WPARAM>(value));
    // Every row is reset before the flags are looked at, so nothing of the previously shown camera
    // stays checked or enabled.
    set_item_check(tab, row.check_id, false);
    enable_labelled_control(tab, 0, row.number_id);
  }
  // One call at a time: the last flag set wins.
  for (const PtzRow& row : kPtzRows)
    if (handleset_ptz_linkage[row.on][slot]) select_call(tab, row, true);
}

void read_ptz_camera(HWND tab, int camera) {
  const int slot = camera - 1;
  for (const PtzRow& row : kPtzRows) {
    handleset_ptz_linkage[row.on][slot] = item_checked(tab, row.check_id) ? 1 : 0;
    // Without a number control the loaded number is kept.
    if (GetDlgItem(tab, row.number_id))
      handleset_ptz_linkage[row.number][slot] =
          static_cast<uint8_t>(send_item(tab, row.number_id, MSG_CB_SPIN_GET_VALUE));
  }
}

void create_ptz_tab(HWND tab) {
  std::memset(handleset_ptz_linkage, 0, sizeof handleset_ptz_linkage);
  if (has_ptz_tab(handleset_source))
    for (int a = 0; a < 6; ++a)
      if (handleset_caller.ptz[a])
        std::copy_n(handleset_caller.ptz[a], HANDLESET_PTZ_CAMERAS, handleset_ptz_linkage[a]);
  create_buttons(tab, "ptz_ok", "ptz_cancel");
  labelled_row(tab, "ptzcam", "combobox", 0x4800004B, HANDLESET_PTZ_CAMERA_ID, 0x90000);
  for (const PtzRow& row : kPtzRows) {
    labelled_row(tab, row.check_key, "button", 0x49000009, row.check_id, 0x10000);
    labelled_row(tab, row.number_key, "combobox", kSpin, row.number_id, row.number == kPattern ? 0x80000 : 0);
  }
  create_bottom_button(tab, kHandlesetSection, "ptz_apply", PAGE_ID_APPLY, kApplyButton, kBottomButtonExStyle);
  const int first = fill_camera_combobox(tab, HANDLESET_PTZ_CAMERA_ID, 3);
  // With no camera to offer, camera 1 stands in, so that the slot, camera - 1, does not become
  // negative.
  handleset_ptz_camera = first > 0 ? first : 1;
  send_item(tab, HANDLESET_PTZ_CAMERA_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(handleset_ptz_camera));
  show_ptz_camera(tab, handleset_ptz_camera);
}

bool store_ptz(HWND tab) {
  // The shown camera's edits exist only in the controls until now; those of the other cameras were
  // saved by change_ptz_camera as each was left.
  if (handleset_ptz_camera >= 1 && handleset_ptz_camera <= 17) read_ptz_camera(tab, handleset_ptz_camera);
  if (has_ptz_tab(handleset_source))
    for (int a = 0; a < 6; ++a)
      if (handleset_caller.ptz[a])
        std::copy_n(handleset_ptz_linkage[a], HANDLESET_PTZ_CAMERAS, handleset_caller.ptz[a]);
  return true;
}

void change_ptz_camera(HWND tab) {
  const int camera = static_cast<int>(send_item(tab, HANDLESET_PTZ_CAMERA_ID, MSG_CB_GET_CUR_VALUE));
  const auto valid = [](int c) { return c >= 1 && c <= 17; };
  if (!valid(camera) || !valid(handleset_ptz_camera)) return;
  if (camera != handleset_ptz_camera) {
    // The old camera must be read before the number changes and the controls are refilled, or its
    // edits would be lost or end up in the new camera's slot.
    read_ptz_camera(tab, handleset_ptz_camera);
    handleset_ptz_camera = camera;
    show_ptz_camera(tab, camera);
  }
  enable_apply_button(tab);
}

void ptz_command(HWND tab, int id, int code) {
  for (const PtzRow& row : kPtzRows) {
    if (id == row.check_id) {
      select_call(tab, row, item_checked(tab, id));
      enable_apply_button(tab);
      return;
    }
    if (id == row.number_id) {
      if (code == 1 || code == 5) enable_apply_button(tab);
      return;
    }
  }
  if (id == HANDLESET_PTZ_CAMERA_ID) {
    if (code == 1) change_ptz_camera(tab);
    return;
  }
  bottom_command(tab, id, store_ptz);
}

// ---- dialog --------------------------------------------------------------

void add_tab(HWND sheet, HWND dialog, const char* key, WNDPROC proc) {
  const ControlLayout* item = layout_item(kHandlesetSection, key);
  if (!item) return;
  DialogTemplate page{};
  page.caption = item->caption ? item->caption : "";
  // Hands the dialog's handle to the new page as its additional data.
  page.additional_data = static_cast<LPARAM>(dialog);
  SendMessage(sheet, MSG_PS_ADD_PAGE, reinterpret_cast<WPARAM>(&page), reinterpret_cast<LPARAM>(proc));
}

void create_tabs(HWND dialog) {
  const ControlLayout* item = layout_item(kHandlesetSection, "tab_handleset");
  if (!item) return;
  const HWND sheet =
      CreateWindowEx("propsheet", "", 0x08000002, 0, PAGE_PROPSHEET_ID, item->x, item->y, item->w, item->h, dialog, 0);
  if (sheet == HWND_INVALID) return;
  const int kind = handleset_source;
  // The order fixes the page numbers. Kinds 3 and 6 have all four tabs, so PTZ is page 3, the
  // index used below; a tab added before it would make those calls hit the wrong page.
  if (has_camera_tab(kind)) add_tab(sheet, dialog, "tab_handleset_camera", handleset_camera_proc);
  if (has_schedule_tab(kind)) add_tab(sheet, dialog, "tab_handleset_schedule", handleset_schedule_proc);
  if (has_rule_tab(kind)) add_tab(sheet, dialog, "tab_handleset_rule", handleset_rule_proc);
  if (has_ptz_tab(kind)) add_tab(sheet, dialog, "tab_handleset_ptz", handleset_ptz_proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
  const bool cameras = kind == 1 || kind == 3 || kind == 6;
  // Without a channel for feature 0 both the camera and the PTZ pages are hidden; if just feature
  // 3 is missing, the PTZ page goes alone.
  if (!has_channel_for_feature(0)) {
    if (cameras) SendMessage(sheet, MSG_PS_SHOW_PAGE, 0, 0);
    if (has_ptz_tab(kind)) SendMessage(sheet, MSG_PS_SHOW_PAGE, 3, 0);
  } else if (!has_channel_for_feature(3) && has_ptz_tab(kind)) {
    SendMessage(sheet, MSG_PS_SHOW_PAGE, 3, 0);
  }
}

// Left on the first tab stays there: the dialog has no menu to go back to.
int dialog_tab_key(HWND dialog, int key) {
  if (key == KEY_CODE_LEFT) return propsheet_prev_tab(dialog, HWND_INVALID, 0);
  if (key == KEY_CODE_RIGHT) return propsheet_next_tab(dialog);
  // Tells handleset_proc that the key was not used, so it passes on to record_dialog_proc.
  return -1;
}

// Escape reaches the dialog as cancel.
void dialog_command(HWND dialog, int id, int) {
  if (id == PAGE_ID_CANCEL) SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
}

}  // namespace

uint32_t linkage_actions(const alarm_linkage& linkage) {
  uint32_t value;
  // Copied bytewise, since the byte array need not be aligned for a 32-bit read; the value is in
  // the machine's own byte order.
  std::memcpy(&value, linkage.bytes, sizeof value);
  return value;
}
void set_linkage_actions(alarm_linkage& linkage, uint32_t actions) {
  std::memcpy(linkage.bytes, &actions, sizeof actions);
}
// Bit n stands for output n, counted from 0.
uint32_t linkage_outputs(const alarm_linkage& linkage) {
  uint32_t value;
  std::memcpy(&value, linkage.bytes + 4, sizeof value);
  return value;
}
void set_linkage_outputs(alarm_linkage& linkage, uint32_t outputs) {
  std::memcpy(linkage.bytes + 4, &outputs, sizeof outputs);
}

int open_handleset(int source, HWND owner) {
  // Must be set before the dialog opens, because create_tabs and the tabs' create functions choose
  // what to build and load by it.
  handleset_source = source;
  count_page_visit(main_output, HANDLESET_PAGE_VISIT);
  DialogTemplate dialog = centred_dialog_template(kHandlesetSection, "win_handleset");
  // Returns once the dialog has closed, and by then every accepted store has reached the caller's
  // records. The 0 below does not tell whether anything was stored.
  DialogBoxIndirectParam(&dialog, owner, handleset_proc, 0);
  return 0;
}

LRESULT handleset_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_ERASE_BACKGROUND) {
    erase_filemanage_background(static_cast<HDC>(wParam), dialog, reinterpret_cast<const Rect*>(lParam));
    return 0;
  }
  if (message == MSG_KEY_PRESSED && dialog_tab_key(dialog, static_cast<int>(wParam)) == 0) return 0;
  return record_dialog_proc(dialog, message, wParam, lParam, create_tabs, dialog_command);
}

LRESULT handleset_camera_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return tab_proc(tab, message, wParam, lParam, create_camera_tab, camera_command, erase_handleset_camera_tab);
}

LRESULT handleset_schedule_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return tab_proc(tab, message, wParam, lParam, create_schedule_tab, schedule_command, erase_handleset_tab_background);
}

LRESULT handleset_rule_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  // The list's check keys are tried first; a key that rule_key does not use goes on to the common
  // tab handling.
  if (message == MSG_KEY_PRESSED && rule_key(tab, static_cast<int>(wParam))) return 0;
  return tab_proc(tab, message, wParam, lParam, create_rule_tab, rule_command, erase_handleset_tab_background);
}

LRESULT handleset_ptz_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return tab_proc(tab, message, wParam, lParam, create_ptz_tab, ptz_command, erase_handleset_tab_background);
}

// Besides letting the user press Apply, this marks the tab as edited for apply_other_tabs, so each
// handler that changes a value must call it. A page without the button is ignored.
void enable_apply_button(HWND page) {
  if (const HWND apply = GetDlgItem(page, PAGE_ID_APPLY)) SendMessage(apply, MSG_SET_ENABLED, 1, 0);
}

LRESULT enable_apply_on_list_check(HWND list, LPARAM, int code, DWORD) {
  // Relies on the check notifications having consecutive codes, from one item checked to all
  // unchecked. The list's parent is the tab that owns the Apply button.
  if (code >= NOTIFY_LV_ITEM_CHECKED && code <= NOTIFY_LV_ALL_UNCHECKED) enable_apply_button(GetParent(list));
  return 0;
}
