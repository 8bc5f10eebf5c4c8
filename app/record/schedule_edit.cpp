/*
 * Edits a camera's week schedule one day at a time in a modal dialog, for the record and the
 * snapshot schedule alike. Both window procedures use the same functions and pass an EditKind that
 * holds the differences. Opening the dialog backs up the working copy. Changing the day, copying,
 * Apply and OK store the controls into that copy through store_day. Cancel puts the backup back,
 * while Apply and OK renew it.
 */
#include "record/schedule_edit.h"

#include <cstring>

#include "core/device/outputs.h"
#include "core/device/schedule_day.h"
#include "core/pages/copyweek_dialog.h"
#include "core/pages/dialog_items.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "core/pages/schedule_rows.h"
#include "record/schedule_page.h"

// The day whose values the controls show, 0 for Monday to 7 for the holiday entry. store_day
// writes to this day, so it may change only after the old day has been stored.
int schedule_edit_day = 0;

namespace {

struct EditKind {
  const char* section;
  const char* window_key;
  int visit_id;
  const char* type_key;  // all-day type; row k's is this + k
  const char* copy_key;
  const char* apply_key;
  const char* ok_key;
  // Added to the record dialog's control ids. It also tells the kinds apart, as kind_of takes 0
  // for the record dialog, so the snapshot offset must not be 0.
  int id_offset;
  const value_key_item* types;
  int type_count;
};

// The numbers are the type codes stored in a day, which is why 9 follows 4. The captions are
// looked up in the layout's typecfg section.
const value_key_item kRecordTypes[] = {
    {"recordtype_time", 0},        {"recordtype_motion", 1},       {"recordtype_alarm", 2},
    {"recordtype_motionalarm", 3}, {"recordtype_motion_alarm", 4}, {"recordtype_vcadetection", 9},
};
// The snapshot dialog offers the same six types as the record dialog.
const EditKind kKinds[2] = {
    {"scheduleedit", "win_scheduleedit", 63, "rec_type", "rec_copy", "apply", "ok", 0, kRecordTypes, 6},
    {"scheduleedit_for_snap", "win_scheduleedit_for_snap", 64, "snap_type", "snap_copy", "snap_apply", "snap_ok",
     SNAPSHOT_EDIT_ID_OFFSET, kRecordTypes, 6},
};
// The position is the day number used by read_shown_day and by the bits of the copy mask.
const char* const kDayCaptions[SCHEDULE_DAYS] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun", "holiday"};

// The record dialog backs up the whole slot, the snapshot one the schedule.
record_schedule_slot record_backup;
snapshot_schedule snapshot_backup;

ScheduleTabKind kind_of(const EditKind& kind) { return kind.id_offset ? SCHEDULE_TAB_SNAPSHOT : SCHEDULE_TAB_RECORD; }

int id(const EditKind& kind, int record_id) { return record_id + kind.id_offset; }
// Time and type boxes alternate: row 0 has SCHEDULE_EDIT_ROW_ID and the next id, row 3 has +6 and
// +7. schedule_edit_command tells them apart by this even and odd order.
int row_time_id(const EditKind& kind, int row) { return id(kind, SCHEDULE_EDIT_ROW_ID + 2 * row); }
int row_type_id(const EditKind& kind, int row) { return row_time_id(kind, row) + 1; }

// Without a slot for the channel the backup keeps its old content. restore_backup makes the same
// test and then writes nothing.
void take_backup(const EditKind& kind) {
  if (kind_of(kind) == SCHEDULE_TAB_RECORD) {
    if (record_schedule_slot* slot = record_slot(record_schedule_channel)) record_backup = *slot;
  } else if (snapshot_schedule_slot* slot = snapshot_slot(snapshot_schedule_channel)) {
    snapshot_backup = slot->schedule;
  }
}

// Writes to the slot of the channel selected now, so the channel has to stay the same from
// take_backup on.
void restore_backup(const EditKind& kind) {
  if (kind_of(kind) == SCHEDULE_TAB_RECORD) {
    if (record_schedule_slot* slot = record_slot(record_schedule_channel)) *slot = record_backup;
  } else if (snapshot_schedule_slot* slot = snapshot_slot(snapshot_schedule_channel)) {
    slot->schedule = snapshot_backup;
  }
}

// A labelled row. The corner bits (0x10000 top, 0x80000 bottom) pick the
// skin frame pieces of a block of rows; the label takes its share of them.
void create_row(HWND dialog, const EditKind& kind, const char* key, const char* class_name, DWORD style, int field_id,
                DWORD corners) {
  const ControlLayout* item = layout_item(kind.section, key);
  if (!item) return;
  create_labelled_control(item->w, 0x500000 | corners, class_name, item->caption, style, field_id, item->x, item->y,
                          item->h, dialog, 0);
}

void create_controls(HWND dialog, const EditKind& kind) {
  constexpr DWORD kTop = 0x10000, kBottom = 0x80000;
  create_row(dialog, kind, "weekday", "combobox", 0x4800000B, id(kind, SCHEDULE_EDIT_DAY_ID), kTop | kBottom);
  create_row(dialog, kind, "chkbox_allday", "button", 0x49000003, id(kind, SCHEDULE_EDIT_ALLDAY_ID), kTop | kBottom);
  create_row(dialog, kind, kind.type_key, "combobox", 0x4800000B, id(kind, SCHEDULE_EDIT_TYPE_ID), kTop | kBottom);
  for (int row = 0; row < SCHEDULE_SEGMENTS; ++row) {
    // The first row gets the top corners, the last the bottom ones and those between none, so the
    // rows look like one block. The single controls above have both.
    const DWORD corners = row == 0 ? kTop : row == SCHEDULE_SEGMENTS - 1 ? kBottom : 0;
    char key[32];
    // Layout keys count from 1 while rows count from 0: row 0 uses "segment1" and "rec_type1" or
    // "snap_type1".
    std::snprintf(key, sizeof key, "segment%d", row + 1);
    create_row(dialog, kind, key, "combobox", 0x4800000E, row_time_id(kind, row), corners);
    std::snprintf(key, sizeof key, "%s%d", kind.type_key, row + 1);
    create_row(dialog, kind, key, "combobox", 0x4800000B, row_type_id(kind, row), corners);
  }
  // The bottom buttons have the same ids in both dialogs, with no offset, and
  // schedule_edit_command compares them directly.
  create_bottom_button(dialog, kind.section, kind.copy_key, SCHEDULE_EDIT_COPY_ID, 0x48008000, kBottomButtonExStyle);
  create_bottom_button(dialog, kind.section, kind.apply_key, PAGE_ID_APPLY, 0x4C008000, kBottomButtonExStyle);
  create_bottom_button(dialog, kind.section, kind.ok_key, PAGE_ID_OK, 0x48008000, kBottomButtonExStyle);
  create_bottom_button(dialog, kind.section, "cancel", PAGE_ID_CANCEL, 0x48008000, kBottomButtonExStyle);
}

void fill_type_box(HWND dialog, const EditKind& kind, int control) {
  send_item(dialog, control, MSG_CB_RESET_CONTENT);
  for (int i = 0; i < kind.type_count; ++i) {
    const char* caption = layout_caption("typecfg", kind.types[i].key_or_name);
    // The type code travels with the entry, so the box is later read and set by code, not by
    // position. A type without a caption can be left out without shifting the others.
    if (caption)
      send_item(dialog, control, MSG_CB_ADD_STRING, static_cast<WPARAM>(kind.types[i].value),
                reinterpret_cast<LPARAM>(caption));
  }
}

void fill_selectors(HWND dialog, const EditKind& kind) {
  const int day_box = id(kind, SCHEDULE_EDIT_DAY_ID);
  send_item(dialog, day_box, MSG_CB_RESET_CONTENT);
  for (int d = 0; d < SCHEDULE_DAYS; ++d) {
    if (const char* caption = layout_caption("commons", kDayCaptions[d]))
      send_item(dialog, day_box, MSG_CB_ADD_STRING, static_cast<WPARAM>(d), reinterpret_cast<LPARAM>(caption));
  }
  fill_type_box(dialog, kind, id(kind, SCHEDULE_EDIT_TYPE_ID));
  for (int row = 0; row < SCHEDULE_SEGMENTS; ++row) fill_type_box(dialog, kind, row_type_id(kind, row));
  for (int row = 0; row < SCHEDULE_SEGMENTS; ++row) {
    const int time = row_time_id(kind, row);
    send_item(dialog, time, MSG_CB_TIME_SET_FIELDS, 4);
    // Fields 0 and 2 are the start and stop hour. Hour 24 is allowed so that a segment can run to
    // the end of the day.
    send_item(dialog, time, MSG_CB_TIME_SET_FIELD0_RANGE, 0, 24);
    send_item(dialog, time, MSG_CB_TIME_SET_FIELD2_RANGE, 0, 24);
  }
}

void enable_rows(HWND dialog, const EditKind& kind, bool enable) {
  for (int row = 0; row < SCHEDULE_SEGMENTS; ++row) {
    enable_labelled_control(dialog, enable ? 1 : 0, row_time_id(kind, row));
    enable_labelled_control(dialog, enable ? 1 : 0, row_type_id(kind, row));
  }
}

void show_day(HWND dialog, const EditKind& kind, int d) {
  const schedule_day day = read_shown_day(kind_of(kind), d);
  send_item(dialog, id(kind, SCHEDULE_EDIT_ALLDAY_ID), MSG_BTN_SET_CHECK, day.all_day ? 1 : 0);
  if (day.all_day)
    send_item(dialog, id(kind, SCHEDULE_EDIT_TYPE_ID), MSG_CB_SET_CUR_VALUE, day.all_day_type);
  else
    send_item(dialog, id(kind, SCHEDULE_EDIT_TYPE_ID), MSG_CB_SET_CUR_SEL, 0);
  for (int row = 0; row < SCHEDULE_SEGMENTS; ++row) {
    const schedule_segment& s = day.segments[row];
    const int time = row_time_id(kind, row);
    // The field numbers of MSG_CB_TIME_SET_FIELD count from 1, those in the range messages from 0:
    // the start minute is field 2 here but has the FIELD1 range.
    send_item(dialog, time, MSG_CB_TIME_SET_FIELD, 1, s.start_hour);
    // The minute range follows the hour and is set before the minute: after hour 24 only minute 0
    // is left, otherwise 0 to 59.
    send_item(dialog, time, MSG_CB_TIME_SET_FIELD1_RANGE, 0, s.start_hour == 24 ? 0 : 59);
    send_item(dialog, time, MSG_CB_TIME_SET_FIELD, 2, s.start_minute);
    send_item(dialog, time, MSG_CB_TIME_SET_FIELD, 3, s.stop_hour);
    send_item(dialog, time, MSG_CB_TIME_SET_FIELD3_RANGE, 0, s.stop_hour == 24 ? 0 : 59);
    send_item(dialog, time, MSG_CB_TIME_SET_FIELD, 4, s.stop_minute);
    send_item(dialog, row_type_id(kind, row), MSG_CB_SET_CUR_VALUE, s.type);
  }
  enable_rows(dialog, kind, !day.all_day);
}

// The shown day from the dialog into the working copy; 0, or the check's code.
int store_day(HWND dialog, const EditKind& kind) {
  // Starts from the stored day, so whatever is not taken from the controls is kept. An all-day
  // entry leaves the segments as they were, and they show again when the day is opened.
  schedule_day day = read_shown_day(kind_of(kind), schedule_edit_day);
  if (send_item(dialog, id(kind, SCHEDULE_EDIT_ALLDAY_ID), MSG_BTN_GET_CHECK) == 1) {
    day.all_day = 1;
    day.all_day_type = static_cast<uint8_t>(send_item(dialog, id(kind, SCHEDULE_EDIT_TYPE_ID), MSG_CB_GET_CUR_VALUE));
    write_shown_day(kind_of(kind), schedule_edit_day, day);
    return 0;
  }
  uint8_t rows[SCHEDULE_SEGMENTS][4];
  // All rows are checked before anything is written, so a failed check leaves the working copy of
  // the day unchanged.
  const int code = validate_schedule_rows(dialog, id(kind, SCHEDULE_EDIT_ROW_ID), rows);
  if (code != 0) return code;
  day.all_day = 0;
  for (int row = 0; row < SCHEDULE_SEGMENTS; ++row) {
    schedule_segment& s = day.segments[row];
    s.start_hour = rows[row][0];
    s.start_minute = rows[row][1];
    s.stop_hour = rows[row][2];
    s.stop_minute = rows[row][3];
    s.type = static_cast<uint8_t>(send_item(dialog, row_type_id(kind, row), MSG_CB_GET_CUR_VALUE));
  }
  write_shown_day(kind_of(kind), schedule_edit_day, day);
  return 0;
}

bool store_schedule_or_tell(HWND dialog, const EditKind& kind) {
  const int code = store_day(dialog, kind);
  if (code != 0) show_schedule_rows_error(code, dialog);
  return code == 0;
}

void copy_days(HWND dialog, const EditKind& kind) {
  open_copyweek(schedule_edit_day, dialog);
  // Bit t stands for day t: from day 0, a mask of 0x14 copies to days 2 and 4. The mask is read
  // after the copy dialog, and 0 copies nothing.
  const uint64_t mask = copyweek_day_mask;
  if (mask != 0) {
    // The shown day is stored first, so the copies carry what is on the screen. If its check
    // fails, no day is copied.
    if (!store_schedule_or_tell(dialog, kind)) return;
    const ScheduleTabKind tab = kind_of(kind);
    const schedule_day source = read_shown_day(tab, schedule_edit_day);
    for (int t = 0; t < SCHEDULE_DAYS; ++t) {
      if (!(mask >> t & 1) || t == schedule_edit_day) continue;
      schedule_day target = read_shown_day(tab, t);
      // Only the part in force is copied: an all-day source leaves the target's segments alone,
      // and a source with segments leaves the target's all-day type.
      if (source.all_day) {
        target.all_day = source.all_day;
        target.all_day_type = source.all_day_type;
      } else {
        target.all_day = 0;
        std::memcpy(target.segments, source.segments, sizeof target.segments);
      }
      write_shown_day(tab, t, target);
      if (source.all_day) {
        // The whole day entry is copied, its reserved byte too.
        if (tab == SCHEDULE_TAB_RECORD) {
          record_schedule& s = record_slot(record_schedule_channel)->schedule;
          *day_entry(s, t) = *day_entry(s, schedule_edit_day);
        } else {
          snapshot_schedule& s = snapshot_slot(snapshot_schedule_channel)->schedule;
          *day_entry(s, t) = *day_entry(s, schedule_edit_day);
        }
      }
    }
  }
  enable_child(dialog, PAGE_ID_APPLY, true);
}

void start_schedule_edit(HWND dialog, const EditKind& kind) {
  // Has to come before anything is stored, or Cancel would bring back an edited schedule.
  take_backup(kind);
  // A shared setting that is 4 only while this dialog's rows are created. Below it goes to the
  // layout's scale, or to 3 when that item is absent or has an x or y below 1.
  label_width_tenths = 4;
  create_controls(dialog, kind);
  SetFocusChild(GetDlgItem(dialog, PAGE_ID_CANCEL));
  const ControlLayout* scale = layout_item("commons", "tarsa_ctrl_scale");
  label_width_tenths = scale && scale->x >= 1 && scale->y >= 1 ? scale->x : 3;
  fill_selectors(dialog, kind);
  schedule_edit_day = 0;
  send_item(dialog, id(kind, SCHEDULE_EDIT_DAY_ID), MSG_CB_SET_CUR_VALUE, 0);
  show_day(dialog, kind, 0);
}

void schedule_edit_command(HWND dialog, const EditKind& kind, int control, int code) {
  if (control == PAGE_ID_CANCEL) {
    // Undoes every day stored since the dialog opened or since the last Apply, not only the one on
    // display.
    restore_backup(kind);
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  } else if (control == id(kind, SCHEDULE_EDIT_DAY_ID)) {
    if (code != 1) return;
    // The box already names the new day, while the rows and schedule_edit_day still belong to the
    // old one. store_day therefore saves the old day before the switch.
    const int day = static_cast<int>(send_item(dialog, control, MSG_CB_GET_CUR_VALUE));
    const int result = store_day(dialog, kind);
    if (result != 0) {
      // When the old day fails its check, the box is set back to it, so box and rows agree and the
      // user can correct the times.
      send_item(dialog, control, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(schedule_edit_day));
      show_schedule_rows_error(result, dialog);
      return;
    }
    if (day < 0 || day >= SCHEDULE_DAYS) return;
    schedule_edit_day = day;
    show_day(dialog, kind, day);
  } else if (control == id(kind, SCHEDULE_EDIT_ALLDAY_ID)) {
    // Ticking the box only turns the rows on or off; the day itself changes at the next store_day.
    enable_rows(dialog, kind, send_item(dialog, control, MSG_BTN_GET_CHECK) != 1);
    enable_child(dialog, PAGE_ID_APPLY, true);
  } else if (control == id(kind, SCHEDULE_EDIT_TYPE_ID) ||
             (control >= row_time_id(kind, 0) && control <= row_type_id(kind, SCHEDULE_SEGMENTS - 1))) {
    if (code != 1) return;
    // An even distance from the first row's id is a time box, an odd one a type box. The all-day
    // type box lies outside that numbering and is excluded by name.
    const bool time_row = (control - row_time_id(kind, 0)) % 2 == 0 && control != id(kind, SCHEDULE_EDIT_TYPE_ID);
    if (time_row) limit_end_minutes(control, dialog);
    enable_child(dialog, PAGE_ID_APPLY, true);
  } else if (control == SCHEDULE_EDIT_COPY_ID) {
    copy_days(dialog, kind);
  } else if (control == PAGE_ID_APPLY) {
    if (!store_schedule_or_tell(dialog, kind)) return;
    // The applied state becomes the new backup, so a later Cancel goes back to here. After a
    // failed check this is not reached, and Apply stays enabled.
    take_backup(kind);
    enable_child(dialog, PAGE_ID_APPLY, false);
  } else if (control == PAGE_ID_OK) {
    if (!store_schedule_or_tell(dialog, kind)) return;
    take_backup(kind);
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  }
}

int open_edit(const EditKind& kind, HWND host, WNDPROC proc) {
  DialogTemplate dialog = centred_dialog_template(kind.section, kind.window_key);
  // Counted before the dialog runs, since the modal call below returns only when it has closed.
  count_page_visit(main_output, kind.visit_id);
  DialogBoxIndirectParam(&dialog, host, proc, 0);
  return 0;
}

}  // namespace

// The kind is chosen twice, here for the window and again in the window procedure for its
// messages, so entry and procedure must match.
int open_scheduleedit(HWND host) { return open_edit(kKinds[0], host, scheduleedit_proc); }
int open_scheduleedit_for_snap(HWND host) { return open_edit(kKinds[1], host, scheduleedit_for_snap_proc); }

LRESULT scheduleedit_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  return record_dialog_proc(
      dialog, message, wParam, lParam, [](HWND d) { start_schedule_edit(d, kKinds[0]); },
      [](HWND d, int control, int code) { schedule_edit_command(d, kKinds[0], control, code); });
}

LRESULT scheduleedit_for_snap_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  return record_dialog_proc(
      dialog, message, wParam, lParam, [](HWND d) { start_schedule_edit(d, kKinds[1]); },
      [](HWND d, int control, int code) { schedule_edit_command(d, kKinds[1], control, code); });
}
