/*
 * Shows the holidays in a list, edits one at a time in a dialog and keeps them in memory.
 * edit_selected puts the chosen row in holidayedit_index and opens the dialog; start_edit loads
 * that record, store_holiday checks it, writes it back and sets holiday_changed, and the list then
 * redraws just that row. The meaning of a record's date bytes depends on its mode, so the mode
 * must be known before they are read. Months count from 0 in the records, while days count from 1.
 */
#include "record/holiday_page.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "core/device/outputs.h"
#include "core/pages/caption_format.h"
#include "core/pages/dialog_items.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "lumgui/listview.h"
#include "record/record_menu.h"

// The holiday to edit, set before the dialog opens. start_edit and store_holiday both pass over an
// index outside the table.
int holidayedit_index = 0;
// Cleared when the dialog starts and set to 1 once a changed holiday is stored; edit_selected
// reads it after the dialog closes.
int holiday_changed = 0;

namespace {

constexpr char kListSection[] = "holidayset";
constexpr char kEditSection[] = "holidayedit";
constexpr int kHolidayColumns = 6;
constexpr int kCellSize = 128;
// The position in the table is the stored month number, so Jan is 0.
const char* const kMonthKeys[12] = {"Jan",  "Feb", "Mar", "Apr", "May", "June",
                                    "July", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Weeks are stored from 1 to 5, so week 5 means the last one and its key is at index 4.
const char* const kOrdinalKeys[5] = {"1st", "2nd", "3rd", "4th", "last"};
// The position is the stored weekday, with Sunday as 0.
const char* const kWeekdayKeys[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

// The list rows are given the address of this bitmap, so it has to outlive them.
Bitmap edit_picture;

// Out of the box every holiday is named, by month, on January 1st, and off.
std::array<holiday_record, HOLIDAY_COUNT> factory_holidays() {
  std::array<holiday_record, HOLIDAY_COUNT> list{};
  for (int i = 0; i < HOLIDAY_COUNT; ++i) {
    holiday_record& h = list[static_cast<size_t>(i)];
    h.mode = HOLIDAY_BY_MONTH;
    // Bytes 1 and 3 are the start and end days. Bytes 0 and 2, the months, stay 0 for January.
    h.dates[1] = 1;
    h.dates[3] = 1;
    std::snprintf(h.name, sizeof h.name, "%s%d", "Holiday", i + 1);
  }
  return list;
}

// The simulated device's holidays, for the rest of the run.
std::array<holiday_record, HOLIDAY_COUNT>& stored_holidays() {
  // Built on first use. The reference handed out is the store itself, so writing through it
  // changes the holiday for later readers.
  static std::array<holiday_record, HOLIDAY_COUNT> list = factory_holidays();
  return list;
}

const char* month_text(int month) {
  // A month outside 0 to 11 gives a null pointer, which callers must test for before formatting.
  return month >= 0 && month < 12 ? layout_caption("commons", kMonthKeys[month]) : nullptr;
}

// Language codes 2 to 5 write the month first and run the parts together.
bool month_first_language() { return SystemInfo.language >= 2 && SystemInfo.language <= 5; }

// Entry index of the list page's comma-separated caption key into out; false
// when the caption is empty or shorter, so the caller takes the editor's word.
bool list_entry(const char* key, int index, char* out, size_t size) {
  const char* entry = layout_caption(kListSection, key);
  if (!entry || !*entry || index < 0) return false;
  // Passes one comma for each step of the index: in "a,b,c", index 2 passes two commas and stops
  // at c. Running out of commas means the caption has too few entries.
  for (; index > 0; --index) {
    entry = std::strchr(entry, ',');
    if (!entry) return false;
    ++entry;
  }
  // The entry ends at the next comma or at the end of the caption, so the last one needs no comma
  // after it.
  const size_t length = std::strcspn(entry, ",");
  std::snprintf(out, size, "%.*s", static_cast<int>(length), entry);
  return true;
}

// The language's own word of a list caption, else the editor's caption.
const char* cell_word(const char* key, int index, const char* fallback, char* out, size_t size) {
  // The result may point into out, so that buffer has to live until the word has been used.
  return list_entry(key, index, out, size) ? out : fallback;
}

void by_month_text(int month, int day, char* out, size_t size) {
  const char* name = month_text(month);
  const char* unit = layout_caption(kListSection, "day");
  // Leaving early keeps out as it was; holiday_date_text has already made it an empty string.
  if (!name || !unit) return;
  char date[64];
  if (month_first_language()) {
    std::snprintf(date, sizeof date, "%s%d", name, day);
  } else {
    char word[64];
    // The arguments go in as day, then month name, as the letters "ds" say; the caption supplies
    // the text around them.
    format_caption(date, sizeof date, layout_caption(kListSection, "by_month_format"), "ds", day,
                   cell_word("by_month_months", month, name, word, sizeof word));
  }
  // The day unit follows the date in both branches, so it is added once here.
  std::snprintf(out, size, "%s%s", date, unit);
}

void by_week_text(int month, int week, int weekday, char* out, size_t size) {
  const char* name = month_text(month);
  const char* ordinal = week >= 1 && week <= 5 ? layout_caption("displayset", kOrdinalKeys[week - 1]) : nullptr;
  const char* day = weekday >= 0 && weekday < 7 ? layout_caption(kEditSection, kWeekdayKeys[weekday]) : nullptr;
  if (!name || !ordinal || !day) return;
  if (month_first_language()) {
    std::snprintf(out, size, "%s%s%s", name, ordinal, day);
    return;
  }
  // One buffer for each word, because all three results of cell_word may be in use at once in
  // format_caption.
  char words[3][64];
  // Ordinals that agree with the day come five to each weekday, Sunday first.
  const int agreeing = list_entry("by_week_ordinals", 34, words[0], sizeof words[0]) ? weekday * 5 : 0;
  // Entry 34 exists only when the caption holds the full 7 * 5 = 35 ordinals, and that test
  // decides the offset. For the second Tuesday, weekday 2 and week 2, the index is 10 + 2 - 1 = 11
  // in a full list and 1 in a short one. The test's use of words[0] does no harm, as it is filled
  // again here.
  ordinal = cell_word("by_week_ordinals", agreeing + week - 1, ordinal, words[0], sizeof words[0]);
  format_caption(out, size, layout_caption(kListSection, "by_week_format"), "sss", ordinal,
                 cell_word("by_week_days", weekday, day, words[1], sizeof words[1]),
                 cell_word("by_week_months", month, name, words[2], sizeof words[2]));
}

void by_date_text(const holiday_date& date, char* out, size_t size) {
  const int month = date.month + 1;
  // January 5th 2024, stored with month 0, reads 2024-01-05, 01-05-2024 or 05-01-2024 for formats
  // 0, 1 and 2. Another format leaves out untouched.
  switch (current_date_format) {
    case 0: std::snprintf(out, size, "%4d-%02d-%02d", date.year, month, date.day); break;
    case 1: std::snprintf(out, size, "%02d-%02d-%4d", month, date.day, date.year); break;
    case 2: std::snprintf(out, size, "%02d-%02d-%4d", date.day, month, date.year); break;
    default: break;
  }
}

// ---- The list tab.

void set_cell(HWND list, LRESULT row, int column, const char* text) {
  // The item's text field is not const, so the text goes through a local copy, cut to 127
  // characters if it is longer. A null text is not allowed here; callers pass an empty string
  // instead.
  char cell[kCellSize];
  std::snprintf(cell, sizeof cell, "%s", text);
  ListViewSubItemInfo info{};
  info.column = column;
  info.text = cell;
  info.text_colour = SysPixelIndex[SYSCOLOR_LIGHTWHITE];
  SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&info));
}

// Writes the name, status, start and end cells but not the number or the picture, so it serves
// both the first fill and the refresh of a single row after an edit.
void set_row_cells(HWND list, LRESULT row, const holiday_record& holiday) {
  char name[HOLIDAY_NAME_SIZE + 1];
  // The precision stops the read after HOLIDAY_NAME_SIZE bytes, so a name that fills its whole
  // field needs no ending zero.
  std::snprintf(name, sizeof name, "%.*s", HOLIDAY_NAME_SIZE, holiday.name);
  set_cell(list, row, 1, name);
  const char* status = layout_caption(kListSection, holiday.enable ? "holidaystatus_on" : "holidaystatus_off");
  set_cell(list, row, 2, status ? status : "");
  char text[kCellSize] = "";
  holiday_date_text(holiday, false, text, sizeof text);
  set_cell(list, row, 3, text);
  text[0] = '\0';
  holiday_date_text(holiday, true, text, sizeof text);
  set_cell(list, row, 4, text);
}

void fill_list(HWND tab) {
  const HWND list = GetDlgItem(tab, HOLIDAY_LIST_ID);
  holiday_record holidays[HOLIDAY_COUNT];
  fetch_holiday_list(holidays);
  // Old rows go first, or a second fill would add the holidays again below them.
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  for (int i = 0; i < HOLIDAY_COUNT; ++i) {
    char number[kCellSize];
    std::snprintf(number, sizeof number, "%d", i + 1);
    const LRESULT row = list_add_row(list, i, 1, number);
    // A row that could not be added is skipped, as there is no item to put cells into.
    if (row == -1) continue;
    set_row_cells(list, row, holidays[i]);
    ListViewSubItemInfo picture{};
    picture.flags = 1;
    picture.column = 5;
    picture.text = const_cast<char*>("");
    // Without a loaded bitmap the width is 0 and the cell simply has no picture.
    picture.image = edit_picture.width ? &edit_picture : nullptr;
    SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&picture));
  }
}

// Opens the editor on the highlighted row; by_key shows the no-selection hint.
void edit_selected(HWND tab, bool by_key) {
  const HWND list = GetDlgItem(tab, HOLIDAY_LIST_ID);
  int position = -1;
  // The result identifies the row for later cell updates, while position receives its index; a
  // zero result means that nothing is selected.
  const LRESULT row = SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position));
  if (!row) {
    if (by_key) show_hint_box("commons", "itemselect", tab, BOX_INFORMATION);
    return;
  }
  // The row index is used directly as the holiday's index, which holds because fill_list adds the
  // rows in store order.
  if (position < 0 || position >= HOLIDAY_COUNT) return;
  holidayedit_index = position;
  EnableWindow(recordmenu_window, 0);
  open_holidayedit(tab);
  EnableWindow(recordmenu_window, 1);
  // After a cancel, or an edit that changed nothing, the row already shows the right values.
  if (holiday_changed != 1) return;
  holiday_record holidays[HOLIDAY_COUNT];
  fetch_holiday_list(holidays);
  // The record is fetched again because the dialog wrote to the store and not to anything held
  // here.
  set_row_cells(list, row, holidays[position]);
}

LRESULT holiday_list_notify(HWND list, LPARAM, int code, DWORD) {
  // A click on a cell reports the base code plus its column. Column 5 is the edit picture, so
  // clicking it acts like a double click on the row.
  if (code == NOTIFY_LV_ITEM_DBLCLK || code == NOTIFY_LV_CELL_CLICKED + 5) edit_selected(GetParent(list), false);
  return 0;
}

void create_list_tab(HWND tab) {
  // The bitmap must be loaded before fill_list runs, since that checks its width and hands out its
  // address.
  GetLayoutBitmap("commons", "listv_bmp_set", &edit_picture);
  create_bottom_button(tab, kListSection, "add", HOLIDAY_ADD_ID, 0x48008000, kBottomButtonExStyle);
  create_bottom_button(tab, kListSection, "close", PAGE_ID_CLOSE, 0x48008000, kBottomButtonExStyle);
  if (const ControlLayout* item = layout_item(kListSection, "holidaylist")) {
    const HWND list = CreateWindowEx("ListView", "List View", 0x484C4000, 0x500000, HOLIDAY_LIST_ID, item->x, item->y,
                                     item->w, item->h, tab, 0);
    SetNotificationCallback(list, holiday_list_notify);
  }
  // The order here fixes the column numbers that the cell code uses, from 0 for the number to 5
  // for the picture.
  static const list_column_def kColumnDefs[kHolidayColumns] = {{"list_no", 0, nullptr},     {"list_name", 0, nullptr},
                                                               {"list_status", 0, nullptr}, {"list_start", 0, nullptr},
                                                               {"list_end", 0, nullptr},    {"list_edit", 0, nullptr}};
  fill_list_columns(kColumnDefs, kHolidayColumns, tab, HOLIDAY_LIST_ID, kListSection);
  fill_list(tab);
  ShowWindow(GetDlgItem(tab, HOLIDAY_ADD_ID), SHOW_CMD_HIDE);
}

// ---- The edit dialog.

void add_entries(HWND dialog, int id, const char* section, const char* const* keys, int count, int first_value) {
  for (int i = 0; i < count; ++i) {
    // A missing caption drops only its own entry. The others keep their values, because each value
    // comes from the position in the table and not from the entries added so far.
    if (const char* caption = layout_caption(section, keys[i]))
      send_item(dialog, id, MSG_CB_ADD_STRING, static_cast<WPARAM>(first_value + i), reinterpret_cast<LPARAM>(caption));
  }
}

void create_edit_controls(HWND dialog) {
  // The controls whose position also places a label; corners is combined with the common extended
  // style to give each one its own extra flags.
  struct Row {
    const char* key;
    const char* class_name;
    DWORD style;
    int id;
    DWORD corners;
  } rows[] = {{"name", "sledit", 0x48000000, HOLIDAY_NAME_ID, 0x90000},
              {"enable", "button", 0x49000003, HOLIDAY_ENABLE_ID, 0x10000},
              {"mode", "combobox", 0x4800000B, HOLIDAY_MODE_ID, 0},
              {"start", "combobox", 0x4800000C, HOLIDAY_START_DATE_ID, 0},
              {"end", "combobox", 0x4800000C, HOLIDAY_END_DATE_ID, 0x80000}};
  for (const Row& r : rows)
    create_item_labelled(dialog, kEditSection, r.key, r.class_name, r.style, r.id, 0x500000 | r.corners);
  const char* const fields[] = {"start_mon1",   "start_monweek", "start_weekday", "stop_mon1", "stop_monweek",
                                "stop_weekday", "start_mon2",    "start_monday",  "stop_mon",  "stop_monday"};
  // The first six fields are the by-week boxes and the last four the by-month ones, with ids in
  // one run from HOLIDAY_WEEK_FIRST_ID. The rest of the dialog reaches the month boxes through
  // HOLIDAY_MONTH_FIRST_ID, so that must equal the week id plus 6.
  for (int i = 0; i < 10; ++i) {
    const ControlLayout* item = layout_item(kEditSection, fields[i]);
    if (!item) continue;
    // Fields 5 and 9 are the last boxes of the by-week and by-month sets, and get an extra style
    // flag.
    const bool bottom_right = i == 5 || i == 9;
    // Fields 3 to 5 and 8 to 9 hold the end of the holiday and go with the end date's label; the
    // rest go with the start date's.
    const bool end_row = (i >= 3 && i <= 5) || i >= 8;
    line_up_with(CreateWindowEx("combobox", "", 0x4800000B, 0x500000 | (bottom_right ? 0x80000 : 0),
                                HOLIDAY_WEEK_FIRST_ID + i, item->x, item->y, item->w, item->h, dialog, 0),
                 GetDlgItem(dialog, (end_row ? HOLIDAY_END_DATE_ID : HOLIDAY_START_DATE_ID) + LABEL_ID_OFFSET));
  }
  create_bottom_button(dialog, kEditSection, "apply", PAGE_ID_APPLY, 0x4C008000, kBottomButtonExStyle);
  create_bottom_button(dialog, kEditSection, "ok", PAGE_ID_OK, 0x48008000, kBottomButtonExStyle);
  create_bottom_button(dialog, kEditSection, "cancel", PAGE_ID_CANCEL, 0x48008000, kBottomButtonExStyle);
}

void fill_edit_selectors(HWND dialog) {
  const char* const modes[] = {"by_date", "by_week", "by_mon"};
  for (int i = 0; i < 3; ++i) {
    if (const char* caption = layout_caption(kEditSection, modes[i]))
      send_item(dialog, HOLIDAY_MODE_ID, MSG_CB_ADD_STRING, static_cast<WPARAM>(3 - i),
                reinterpret_cast<LPARAM>(caption));
  }
  // The start and end month boxes of both modes take the values 0 to 11, as the records store
  // them. The ordinals below count from 1 and the weekdays from 0 for the same reason.
  for (int id : {HOLIDAY_WEEK_FIRST_ID, HOLIDAY_WEEK_FIRST_ID + 3, HOLIDAY_MONTH_FIRST_ID, HOLIDAY_MONTH_FIRST_ID + 2})
    add_entries(dialog, id, "commons", kMonthKeys, 12, 0);
  for (int id : {HOLIDAY_WEEK_FIRST_ID + 1, HOLIDAY_WEEK_FIRST_ID + 4})
    add_entries(dialog, id, "displayset", kOrdinalKeys, 5, 1);
  for (int id : {HOLIDAY_WEEK_FIRST_ID + 2, HOLIDAY_WEEK_FIRST_ID + 5})
    add_entries(dialog, id, kEditSection, kWeekdayKeys, 7, 0);
}

void show_mode_fields(HWND dialog, int mode) {
  auto show = [&](int first, int last, bool on) {
    for (int id = first; id <= last; ++id) ShowWindow(GetDlgItem(dialog, id), on ? SHOW_CMD_SHOW : SHOW_CMD_HIDE);
  };
  // All sets are hidden before one is shown, so changing modes never leaves two on top of each
  // other, and an unknown mode shows none.
  show(HOLIDAY_START_DATE_ID, HOLIDAY_END_DATE_ID, false);
  show(HOLIDAY_WEEK_FIRST_ID, HOLIDAY_WEEK_FIRST_ID + 5, false);
  show(HOLIDAY_MONTH_FIRST_ID, HOLIDAY_MONTH_FIRST_ID + 3, false);
  if (mode == HOLIDAY_BY_DATE) show(HOLIDAY_START_DATE_ID, HOLIDAY_END_DATE_ID, true);
  if (mode == HOLIDAY_BY_WEEK) show(HOLIDAY_WEEK_FIRST_ID, HOLIDAY_WEEK_FIRST_ID + 5, true);
  if (mode == HOLIDAY_BY_MONTH) show(HOLIDAY_MONTH_FIRST_ID, HOLIDAY_MONTH_FIRST_ID + 3, true);
}

void set_date_field(HWND dialog, int id, const holiday_date& date) {
  send_item(dialog, id, MSG_CB_DATE_SET_YEAR, static_cast<WPARAM>(date.year));
  // The date box counts months from 1 and the record from 0; date_field takes the 1 off again.
  send_item(dialog, id, MSG_CB_DATE_SET_MONTH, static_cast<WPARAM>(date.month + 1));
  send_item(dialog, id, MSG_CB_DATE_SET_DAY, static_cast<WPARAM>(date.day));
}

holiday_date date_field(HWND dialog, int id) {
  return holiday_date{static_cast<int>(send_item(dialog, id, MSG_CB_DATE_GET_YEAR)),
                      static_cast<int>(send_item(dialog, id, MSG_CB_DATE_GET_MONTH)) - 1,
                      static_cast<int>(send_item(dialog, id, MSG_CB_DATE_GET_DAY))};
}

void refill_days(HWND dialog, int month_id) {
  const LRESULT month = send_item(dialog, month_id, MSG_CB_GET_CUR_VALUE);
  // The month box counts from 0 and fill_month_days from 1. A month value of -1 becomes 0, which
  // that function ignores, leaving the day list alone.
  fill_month_days(static_cast<int>(month) + 1, GetDlgItem(dialog, month_id + 1));
  // The day goes back to 1, since the old one may not exist in the new month, as with the 31st
  // after a change to April.
  send_item(dialog, month_id + 1, MSG_CB_SET_CUR_VALUE, 1);
}

void show_holiday(HWND dialog, const holiday_record& h) {
  char name[HOLIDAY_NAME_SIZE + 1];
  std::snprintf(name, sizeof name, "%.*s", HOLIDAY_NAME_SIZE, h.name);
  send_item(dialog, HOLIDAY_NAME_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(name));
  send_item(dialog, HOLIDAY_ENABLE_ID, MSG_BTN_SET_CHECK, h.enable ? 1 : 0);
  // A holiday without a mode has no dates to show, so the starting choices made by start_edit
  // remain.
  if (h.mode == HOLIDAY_NONE) return;
  send_item(dialog, HOLIDAY_MODE_ID, MSG_CB_SET_CUR_VALUE, h.mode);
  show_mode_fields(dialog, h.mode);
  if (h.mode == HOLIDAY_BY_DATE) {
    set_date_field(dialog, HOLIDAY_START_DATE_ID, holiday_start_date(h));
    set_date_field(dialog, HOLIDAY_END_DATE_ID, holiday_end_date(h));
  } else if (h.mode == HOLIDAY_BY_WEEK) {
    // By week, bytes 0 to 2 hold the start's month, week and weekday, and bytes 4 to 6 the end's.
    // Bytes 3 and 7 are not part of this mode.
    const int bytes[6] = {0, 1, 2, 4, 5, 6};
    for (int i = 0; i < 6; ++i) show_list_value(GetDlgItem(dialog, HOLIDAY_WEEK_FIRST_ID + i), h.dates[bytes[i]]);
  } else if (h.mode == HOLIDAY_BY_MONTH) {
    for (int i = 0; i < 4; i += 2) {
      send_item(dialog, HOLIDAY_MONTH_FIRST_ID + i, MSG_CB_SET_CUR_VALUE, h.dates[i]);
      // The day list must be rebuilt for the stored month before the stored day is chosen, or a
      // day such as the 31st might not be in it.
      fill_month_days(h.dates[i] + 1, GetDlgItem(dialog, HOLIDAY_MONTH_FIRST_ID + i + 1));
      show_list_value(GetDlgItem(dialog, HOLIDAY_MONTH_FIRST_ID + i + 1), h.dates[i + 1]);
    }
  }
}

void start_edit(HWND dialog) {
  // Cleared at the start, so a cancelled edit does not look like the change made by an earlier
  // one.
  holiday_changed = 0;
  create_edit_controls(dialog);
  SetFocusChild(GetDlgItem(dialog, PAGE_ID_CANCEL));
  send_item(dialog, HOLIDAY_NAME_ID, MSG_EDIT_SET_LIMIT, HOLIDAY_NAME_SIZE);
  fill_edit_selectors(dialog);
  // Every box starts on a choice, so that no mode is stored with a blank.
  for (int id = HOLIDAY_WEEK_FIRST_ID; id <= HOLIDAY_MONTH_FIRST_ID; ++id) show_list_value(GetDlgItem(dialog, id), 0);
  // The day list depends on the month, so it is filled only after the month box has a choice.
  refill_days(dialog, HOLIDAY_MONTH_FIRST_ID);
  send_item(dialog, HOLIDAY_MONTH_FIRST_ID + 2, MSG_CB_SET_CUR_VALUE, 0);
  refill_days(dialog, HOLIDAY_MONTH_FIRST_ID + 2);
  holiday_record holidays[HOLIDAY_COUNT];
  fetch_holiday_list(holidays);
  // This replaces the starting choices for the holiday's own mode only; the boxes of the other
  // modes keep theirs in case the user switches.
  if (holidayedit_index >= 0 && holidayedit_index < HOLIDAY_COUNT) show_holiday(dialog, holidays[holidayedit_index]);
}

holiday_record read_dialog(HWND dialog) {
  // Starting from zeros gives the date bytes that the chosen mode does not use a known value.
  holiday_record h{};
  char name[HOLIDAY_NAME_SIZE] = "";
  send_item(dialog, HOLIDAY_NAME_ID, MSG_QUERY_TEXT, sizeof name, reinterpret_cast<LPARAM>(name));
  name[sizeof name - 1] = '\0';
  // The whole field is copied and not just the text, because same_holiday compares every byte of
  // it. That is also why the buffer starts out as zeros.
  std::memcpy(h.name, name, sizeof h.name);
  h.enable = send_item(dialog, HOLIDAY_ENABLE_ID, MSG_BTN_GET_CHECK) == 1 ? 1 : 0;
  // A box without a choice gives a negative value, which wraps when narrowed: -1 becomes 255,
  // outside the range of modes, and check_holiday answers 3.
  h.mode = static_cast<uint8_t>(send_item(dialog, HOLIDAY_MODE_ID, MSG_CB_GET_CUR_VALUE));
  if (h.mode == HOLIDAY_BY_DATE) {
    set_holiday_dates(h, date_field(dialog, HOLIDAY_START_DATE_ID), date_field(dialog, HOLIDAY_END_DATE_ID));
  } else if (h.mode == HOLIDAY_BY_WEEK) {
    const int bytes[6] = {0, 1, 2, 4, 5, 6};
    for (int i = 0; i < 6; ++i)
      h.dates[bytes[i]] = static_cast<uint8_t>(send_item(dialog, HOLIDAY_WEEK_FIRST_ID + i, MSG_CB_GET_CUR_VALUE));
  } else if (h.mode == HOLIDAY_BY_MONTH) {
    for (int i = 0; i < 4; ++i)
      h.dates[i] = static_cast<uint8_t>(send_item(dialog, HOLIDAY_MONTH_FIRST_ID + i, MSG_CB_GET_CUR_VALUE));
  }
  return h;
}

bool same_holiday(const holiday_record& a, const holiday_record& b) {
  if (a.enable != b.enable || a.mode != b.mode || std::memcmp(a.name, b.name, sizeof a.name) != 0) return false;
  // Only the bytes the mode uses are compared, so a difference in unused ones does not count as a
  // change. By week that leaves out bytes 3 and 7.
  switch (a.mode) {
    case HOLIDAY_BY_DATE: return std::memcmp(a.dates, b.dates, 8) == 0;
    case HOLIDAY_BY_WEEK: return std::memcmp(a.dates, b.dates, 3) == 0 && std::memcmp(a.dates + 4, b.dates + 4, 3) == 0;
    case HOLIDAY_BY_MONTH: return std::memcmp(a.dates, b.dates, 4) == 0;
    default: return true;
  }
}

// The first box of the mode's fields that shows no choice, or 0.
int first_empty_field(HWND dialog, int mode) {
  // This range is empty, so a mode without such boxes, by date included, skips the loop and
  // returns 0.
  int first = 0, last = -1;
  if (mode == HOLIDAY_BY_WEEK) first = HOLIDAY_WEEK_FIRST_ID, last = HOLIDAY_WEEK_FIRST_ID + 5;
  if (mode == HOLIDAY_BY_MONTH) first = HOLIDAY_MONTH_FIRST_ID, last = HOLIDAY_MONTH_FIRST_ID + 3;
  for (int id = first; id <= last; ++id)
    if (send_item(dialog, id, MSG_CB_GET_CUR_VALUE) < 0) return id;
  return 0;
}

constexpr int kDateNotValid = 4;

// Hands a changed holiday over; 0, or the code of a holiday refused.
int store_holiday(HWND dialog) {
  get_output_session(main_output);
  const holiday_record h = read_dialog(dialog);
  if (const int code = check_holiday(h)) return code;
  // The boxes are asked again because an empty one can't be recognised in the record, where its
  // negative value has already been narrowed to a byte.
  if (first_empty_field(dialog, h.mode)) return kDateNotValid;
  holiday_record holidays[HOLIDAY_COUNT];
  fetch_holiday_list(holidays);
  if (holidayedit_index < 0 || holidayedit_index >= HOLIDAY_COUNT) return 0;
  // An unchanged holiday counts as success but leaves holiday_changed alone, so the list is not
  // redrawn and no hint appears.
  if (same_holiday(h, holidays[holidayedit_index])) return 0;
  holiday_changed = 1;
  stored_holidays()[static_cast<size_t>(holidayedit_index)] = h;
  if (h.enable) show_hint_box(kEditSection, "holiday_schedule_hint", dialog, BOX_INFORMATION);
  return 0;
}

// Turns a code from store_holiday into a message and, where one field is to blame, moves the focus
// there once the message has been shown.
void report_store_failure(HWND dialog, int code) {
  switch (code) {
    case 1:
      show_hint_box(kEditSection, "nameisnull", dialog, BOX_INFORMATION);
      SetFocusChild(GetDlgItem(dialog, HOLIDAY_NAME_ID));
      break;
    case 2:
      show_name_hint(kEditSection, "name", dialog);
      SetFocusChild(GetDlgItem(dialog, HOLIDAY_NAME_ID));
      break;
    case 3:
      show_hint_box(kEditSection, "modeisnull", dialog, BOX_INFORMATION);
      SetFocusChild(GetDlgItem(dialog, HOLIDAY_MODE_ID));
      break;
    case kDateNotValid:
      // The code does not say which box was empty, so the search is run again to find where to put
      // the focus.
      show_hint_box(kEditSection, "dateiserror", dialog, BOX_INFORMATION);
      if (const int empty =
              first_empty_field(dialog, static_cast<int>(send_item(dialog, HOLIDAY_MODE_ID, MSG_CB_GET_CUR_VALUE))))
        SetFocusChild(GetDlgItem(dialog, empty));
      break;
    case 5: show_hint_box(kEditSection, "dateismis", dialog, BOX_INFORMATION); break;
    default: show_code_hint("commons", "savefailed_code", dialog, code); break;
  }
}

// True also when nothing had changed, so OK closes the dialog in that case too.
bool store_holiday_or_tell(HWND dialog) {
  const int code = store_holiday(dialog);
  if (code != 0) report_store_failure(dialog, code);
  return code == 0;
}

void edit_command(HWND dialog, int id, int code) {
  // Closes without reading the boxes, so the stored holiday stays as it was.
  if (id == PAGE_ID_CANCEL) {
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
    return;
  }
  if (id == HOLIDAY_MODE_ID && code == 1) {
    // This branch and the next one do not return: a new mode or month is also an edit and must
    // reach the last line, which enables Apply.
    show_mode_fields(dialog, static_cast<int>(send_item(dialog, id, MSG_CB_GET_CUR_VALUE)));
  } else if ((id == HOLIDAY_MONTH_FIRST_ID || id == HOLIDAY_MONTH_FIRST_ID + 2) && code == 1) {
    refill_days(dialog, id);
  } else if (id == PAGE_ID_APPLY) {
    if (store_holiday_or_tell(dialog)) enable_child(dialog, PAGE_ID_APPLY, false);
    return;
  } else if (id == PAGE_ID_OK) {
    // A refused holiday keeps the dialog open with the user's entries in place.
    if (!store_holiday_or_tell(dialog)) return;
    enable_child(dialog, PAGE_ID_APPLY, false);
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
    return;
  } else {
    // Each kind of control reports an edit in its own way: the name by the edit's code, the check
    // box by whatever it sends, and the date, week and month boxes by code 1. The range test needs
    // all their ids to lie between the start date and the last month box.
    const bool field = id == HOLIDAY_NAME_ID     ? code == NOTIFY_EDIT_CHANGED_SLE
                       : id == HOLIDAY_ENABLE_ID ? true
                       : id >= HOLIDAY_START_DATE_ID && id <= HOLIDAY_MONTH_FIRST_ID + 3 ? code == 1
                                                                                         : false;
    if (!field) return;
  }
  enable_child(dialog, PAGE_ID_APPLY, true);
}

void start_holiday_page(HWND page) {
  const HWND sheet = create_item_sheet(page, kListSection, "tab_holidayset");
  if (sheet == HWND_INVALID) return;
  add_item_tab(sheet, kListSection, "tab_holidayset_holiday", holidayset_holiday_proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

void list_command(HWND, int id, int) {
  if (id == PAGE_ID_CLOSE) close_record_menu();
}

}  // namespace

// By date, bytes 0 and 1 hold the year in the machine's own byte order, byte 2 the month and byte
// 3 the day. memcpy reads the year without needing the byte array to be aligned for a 16-bit
// value.
holiday_date holiday_start_date(const holiday_record& h) {
  uint16_t year = 0;
  std::memcpy(&year, h.dates, sizeof year);
  return holiday_date{year, h.dates[2], h.dates[3]};
}

// The same layout as the start date, four bytes further on.
holiday_date holiday_end_date(const holiday_record& h) {
  uint16_t year = 0;
  std::memcpy(&year, h.dates + 4, sizeof year);
  return holiday_date{year, h.dates[6], h.dates[7]};
}

// Writes the layout that holiday_start_date and holiday_end_date read, so all three must change
// together. The year is cut to 16 bits, and the month and day to 8.
void set_holiday_dates(holiday_record& h, const holiday_date& start, const holiday_date& end) {
  const uint16_t years[2] = {static_cast<uint16_t>(start.year), static_cast<uint16_t>(end.year)};
  std::memcpy(h.dates, &years[0], 2);
  h.dates[2] = static_cast<uint8_t>(start.month);
  h.dates[3] = static_cast<uint8_t>(start.day);
  std::memcpy(h.dates + 4, &years[1], 2);
  h.dates[6] = static_cast<uint8_t>(end.month);
  h.dates[7] = static_cast<uint8_t>(end.day);
}

void fetch_holiday_list(holiday_record (&list)[HOLIDAY_COUNT]) {
  // Callers get a copy, so they can change it without touching the store.
  std::copy(stored_holidays().begin(), stored_holidays().end(), list);
}

void reset_holiday_list() { stored_holidays() = factory_holidays(); }

// The result is an empty string when the mode is unknown or a needed caption is missing, so
// callers can show it without a check.
void holiday_date_text(const holiday_record& h, bool end, char* out, size_t size) {
  if (!out || size == 0) return;
  out[0] = '\0';
  const int at = end ? 4 : 0;
  switch (h.mode) {
    // By month a date takes two bytes, so the end starts at byte 2; in the other modes it starts
    // at byte 4.
    case HOLIDAY_BY_MONTH: by_month_text(h.dates[end ? 2 : 0], h.dates[end ? 3 : 1], out, size); break;
    case HOLIDAY_BY_WEEK: by_week_text(h.dates[at], h.dates[at + 1], h.dates[at + 2], out, size); break;
    case HOLIDAY_BY_DATE: by_date_text(end ? holiday_end_date(h) : holiday_start_date(h), out, size); break;
    default: break;
  }
}

void fill_month_days(int month, HWND selector) {
  // February has 29 days because a by-month holiday carries no year to tell leap years by.
  static const int kLengths[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Tested before the reset, so a bad month leaves the existing entries in the selector.
  if (month < 1 || month > 12) return;
  SendMessage(selector, MSG_CB_RESET_CONTENT, 0, 0);
  for (int day = 1; day <= kLengths[month - 1]; ++day) {
    char text[12];  // any int fits
    std::snprintf(text, sizeof text, "%d", day);
    SendMessage(selector, MSG_CB_ADD_STRING, static_cast<WPARAM>(day), reinterpret_cast<LPARAM>(text));
  }
}

// Returns 0 for a holiday that may be stored, else a code that report_store_failure turns into a
// message. The name is checked before the mode, and the mode before the dates, so only the first
// problem is reported.
int check_holiday(const holiday_record& h) {
  if (h.name[0] == '\0') return 1;
  if (h.mode < HOLIDAY_BY_MONTH || h.mode > HOLIDAY_BY_DATE) return 3;
  if (h.mode == HOLIDAY_BY_DATE) {
    const holiday_date s = holiday_start_date(h), e = holiday_end_date(h);
    // Each date becomes one number that sorts by year, month and day: January 31st 2024 gives
    // 20240031 and February 1st gives 20240101. Months counted from 0 do not upset the order, as
    // both sides use them.
    const long start = s.year * 10000L + s.month * 100 + s.day, stop = e.year * 10000L + e.month * 100 + e.day;
    // Equal dates pass, giving a holiday of one day. The other modes have no such check, so a
    // range from December to January is accepted there.
    if (stop < start) return 5;
  }
  return 0;
}

HWND open_holidayset(HWND menu) { return open_record_page(menu, kListSection, "win_holidayset", 67, holidayset_proc); }

int open_holidayedit(HWND host) {
  DialogTemplate dialog = centred_dialog_template(kEditSection, "win_holidayedit");
  count_page_visit(main_output, 68);
  // The call returns only when the dialog has closed, which is why edit_selected can read
  // holiday_changed right after it.
  DialogBoxIndirectParam(&dialog, host, holidayedit_proc, 0);
  return 0;
}

LRESULT holidayset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return record_page_proc(page, message, wParam, lParam, start_holiday_page);
}

LRESULT holidayset_holiday_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  // The edit key counts only while the list has the focus. It is used up here, and passing true
  // makes edit_selected show a hint when no row is selected, which a mouse click does not.
  if (message == MSG_KEY_PRESSED && wParam == HOLIDAY_EDIT_KEY &&
      GetFocusChild(tab) == GetDlgItem(tab, HOLIDAY_LIST_ID)) {
    edit_selected(tab, true);
    return 0;
  }
  return record_tab_proc(tab, message, wParam, lParam, create_list_tab, list_command, nullptr);
}

LRESULT holidayedit_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  return record_dialog_proc(dialog, message, wParam, lParam, start_edit, edit_command);
}
