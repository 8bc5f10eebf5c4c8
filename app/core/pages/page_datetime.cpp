// Date-time rows: a label, a date combobox and a time combobox per row.
#include <ctime>

#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"

namespace {

constexpr DWORD kScaleBoth = 0x500000;
constexpr int kDateOffset = 1, kTimeOffset = 2;

int label_id(int is_from) { return is_from ? DATETIME_FROM_LABEL : DATETIME_TO_LABEL; }

struct ItemBox {
  int x = 0, y = 0, w = 0, h = 0;
  const char* caption = "";
  bool found = false;
};

// A missing layout item gives a zero-sized box with an empty caption and found false. Only the
// label's found is tested below, so a missing date or time item still makes a combobox, with no
// width.
ItemBox item_box(const char* section, const char* key) {
  ItemBox box;
  if (const ControlLayout* item = layout_item(section, key)) {
    box = {item->x, item->y, item->w, item->h, item->caption ? item->caption : "", true};
  }
  return box;
}

}  // namespace

// Rows stack through the return value: pass each result as the next row's y. The y stored in the
// layout items is not used here, and all three controls take the label item's height.
int create_datetime_row(const datetime_row_desc* row, const char* label_key, int y) {
  if (!row) return y;
  const ItemBox label = item_box(row->section, label_key);
  if (!label.found) return y;
  const ItemBox date = item_box(row->section, row->date_key);
  const ItemBox time = item_box(row->section, row->time_key);
  const int id = label_id(row->is_from);
  const HWND label_window = CreateWindowEx("static", label.caption, 0x48000005, row->label_ex_style, id, label.x, y,
                                           label.w, label.h, row->parent, 0);
  int date_x = date.x, date_w = date.w, time_w = time.w;
  DWORD time_ex = row->time_ex_style;
  // The time box starts where the date box ends on the screen, so its left must be computed in
  // screen pixels. Both bits are then cleared, because the numbers passed are already scaled; the
  // date box instead passes layout numbers with the bits set.
  if ((time_ex & kScaleBoth) == kScaleBoth) {
    int ignored = 0;
    ScaleHorzToScreen(&date_x, &date_w);
    // Only the width matters here, as the left edge comes from the date box.
    ScaleHorzToScreen(&ignored, &time_w);
    time_ex &= ~kScaleBoth;
  }
  line_up_with(CreateWindowEx("combobox", "", 0x4800000C, 0x500000, id + kDateOffset, date.x, y, date.w, label.h,
                              row->parent, 0),
               label_window);
  line_up_with(CreateWindowEx("combobox", "", 0x4800000E, time_ex, id + kTimeOffset, date_x + date_w, y, time_w,
                              label.h, row->parent, 0),
               label_window);
  return y + label.h;
}

// Here the date item's y is an offset within the row and the time box sits directly under the date
// box. With y 100, date.y 30 and date.h 28, the date is at 130 and the time at 158. The result
// grows by the label's height alone, so that height must span both boxes.
int create_sidebar_datetime_row(int y, HWND parent, const char* label_key, const char* date_key, const char* time_key,
                                int is_from) {
  const ItemBox label = item_box("sidebar", label_key);
  if (!label.found) return y;
  const ItemBox date = item_box("sidebar", date_key);
  const ItemBox time = item_box("sidebar", time_key);
  const int id = label_id(is_from);
  CreateWindowEx("static", label.caption, 0x4800000A, 0x20, id, label.x, y, label.w, label.h, parent, 0);
  const int date_y = y + date.y;
  CreateWindowEx("combobox", "", 0x4800000C, 0x10001, id + kDateOffset, date.x, date_y, date.w, date.h, parent, 0);
  CreateWindowEx("combobox", "", 0x4800000E, 0x80010, id + kTimeOffset, time.x, date_y + date.h, time.w, time.h, parent,
                 0);
  return y + label.h;
}

void setup_time_control(HWND parent, LPARAM id) {
  const HWND control = GetDlgItem(parent, id);
  SendMessage(control, MSG_CB_TIME_SET_FIELDS, 3, 0);
  const int maxima[3] = {23, 59, 59};
  // The range messages are consecutive and counted from 0, while the field numbers of
  // MSG_CB_TIME_SET_FIELD below start at 1.
  for (int field = 0; field < 3; ++field) SendMessage(control, MSG_CB_TIME_SET_FIELD0_RANGE + field, 0, maxima[field]);
  // The from row starts at 00:00:00 and the to row at 23:59:59, so the untouched time boxes cover
  // a whole day.
  const bool to_row = id == DATETIME_TO_LABEL + kTimeOffset;
  for (int field = 0; field < 3; ++field)
    SendMessage(control, MSG_CB_TIME_SET_FIELD, static_cast<WPARAM>(field + 1), to_row ? maxima[field] : 0);
}

void get_datetime_from_row(HWND parent, int is_from, int64_t* time) {
  if (!time) return;
  const int id = label_id(is_from);
  const HWND date = GetDlgItem(parent, id + kDateOffset);
  const HWND clock = GetDlgItem(parent, id + kTimeOffset);
  struct tm parts {};
  // struct tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2.
  parts.tm_year = static_cast<int>(SendMessage(date, MSG_CB_DATE_GET_YEAR, 0, 0)) - 1900;
  parts.tm_mon = static_cast<int>(SendMessage(date, MSG_CB_DATE_GET_MONTH, 0, 0)) - 1;
  parts.tm_mday = static_cast<int>(SendMessage(date, MSG_CB_DATE_GET_DAY, 0, 0));
  parts.tm_hour = static_cast<int>(SendMessage(clock, MSG_CB_TIME_GET_FIELD, 1, 0));
  parts.tm_min = static_cast<int>(SendMessage(clock, MSG_CB_TIME_GET_FIELD, 2, 0));
  parts.tm_sec = static_cast<int>(SendMessage(clock, MSG_CB_TIME_GET_FIELD, 3, 0));
  // Days, searches and playback all count in UTC: a host zone must not shift a typed time.
  *time = static_cast<int64_t>(timegm(&parts));
}
