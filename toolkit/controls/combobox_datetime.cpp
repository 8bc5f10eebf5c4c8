// The combo box's date and time kinds: a date edited in place or chosen on
// a drop-down month calendar, a time edited in place or on a drop-down time
// spinner.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

#include "controls/combobox_data.h"
#include "controls/control_conventions.h"
#include "controls/monthcalendar_data.h"
#include "controls/spintime_data.h"
#include "lumgui/appservices.h"
#include "lumgui/caret.h"
#include "lumgui/ime.h"
#include "lumgui/input.h"
#include "lumgui/layout.h"
#include "lumgui/msgnum.h"
#include "lumgui/paint.h"
#include "lumgui/window.h"

namespace {

// kKeyEnterAlt opens editing just as KEY_CODE_ENTER does; kKeyMenu, pressed during editing, sends
// the caret to the end of the text.
constexpr int kKeyEnterAlt = 180, kKeyMenu = 147;

// Hides the soft keyboard and drops a show it had pending.
void hide_soft_keyboard() {
  HideImeWindow();
  // The flag is a plain int32_t; going through atomic_ref makes this one store atomic without
  // changing its declared type.
  std::atomic_ref<int32_t>(SoftKeyboardShowPending).store(0);
}

// The date text saved when editing starts; shared by all date boxes.
std::string& saved_date() {
  static std::string text;
  return text;
}

// 1 puts the month first, 2 the day first, and any other value the year first; a missing setting
// counts as 0, so the year leads.
int date_format() {
  const int32_t* format = GetAppServices().current_date_format;
  return format ? *format : 0;
}

// All zeros stands for no date: month 0 fails the range test in read_date.
struct DateFields {
  int year = 0, month = 0, day = 0;
};

// The caption comes from a layout item and is cut to 12 characters; a missing item or caption
// gives an empty string.
std::string blank_caption() {
  ControlLayout* item = nullptr;
  if (GetControlLayout("preview", "mc_none_static", &item) && item && item->caption)
    return std::string(item->caption).substr(0, 12);
  return {};
}

// Asked before a box is made blank, so that a missing caption leaves the date standing instead of
// emptying the edit.
bool has_blank_caption() {
  ControlLayout* item = nullptr;
  return GetControlLayout("preview", "mc_none_static", &item) && item && item->caption;
}

// 5 March 2024 becomes "03-05-2024" for format 1, "05-03-2024" for format 2 and "2024-03-05"
// otherwise. step_date finds the field under the caret by these positions, so the two must change
// together. A text without the year has two numbers, which read_date reports as a failure.
std::string format_date(const DateFields& f, bool without_year) {
  char text[32];
  const int format = date_format();
  if (without_year) {
    if (format == 2)
      std::snprintf(text, sizeof text, "%02d-%02d", f.day, f.month);
    else
      std::snprintf(text, sizeof text, "%02d-%02d", f.month, f.day);
  } else if (format == 1) {
    std::snprintf(text, sizeof text, "%02d-%02d-%4d", f.month, f.day, f.year);
  } else if (format == 2) {
    std::snprintf(text, sizeof text, "%02d-%02d-%4d", f.day, f.month, f.year);
  } else {
    std::snprintf(text, sizeof text, "%4d-%02d-%02d", f.year, f.month, f.day);
  }
  return text;
}

// Reads a date text; the fields read before a failing test are kept.
bool read_date(const std::string& text, DateFields* out) {
  int a = 0, b = 0, c = 0;
  // Numbers the text lacks stay 0, and n tells how many were found.
  const int n = std::sscanf(text.c_str(), "%d-%d-%d", &a, &b, &c);
  DateFields f;
  const int format = date_format();
  if (format == 1) {
    f = {c, a, b};
  } else if (format == 2) {
    f = {c, b, a};
  } else {
    f = {a, b, c};
  }
  *out = f;
  // The month is tested before CalendarDaysIn is called with it: 2024-13-05 is turned away without
  // asking for the days of month 13.
  if (n != 3) return false;
  if (f.year < kCalendarMinYear || f.year > kCalendarMaxYear) return false;
  if (f.month < 1 || f.month > 12) return false;
  return f.day >= 1 && f.day <= CalendarDaysIn(f.year, f.month);
}

// Only a box that offers the "none" cell can be blank: elsewhere click mode 3
// is the calendar's year arrows, which keep a date.
bool offers_blank(const ComboBoxData& d) { return d.calendar && (GetWindowStyle(d.calendar) & STYLE_MC_NONE_CELL); }

bool blank(const ComboBoxData& d) {
  // Blank means that both low bits of the click mode are set. offers_blank comes first and also
  // covers a box without a calendar.
  return offers_blank(d) && (SendMessage(d.calendar, MSG_MC_GET_CLICK_MODE, 0, 0) & 3) == 3;
}

// True when the calendar's range is one year, such as 2024 to 2024; texts then leave the year out.
// Without a calendar both ends stay 0 and the answer is false.
bool single_year(const ComboBoxData& d) {
  int low = 0, high = 0;
  if (d.calendar)
    SendMessage(d.calendar, MSG_MC_GET_YEAR_RANGE, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  return low == high && low > 0;
}

// The calendar is the source here, not the edit: the caption for a blank box, otherwise its day,
// month and year in the current format.
std::string calendar_text(const ComboBoxData& d) {
  if (blank(d)) return blank_caption();
  DateFields f;
  f.day = int(SendMessage(d.calendar, MSG_MC_GET_DAY, 0, 0));
  f.month = int(SendMessage(d.calendar, MSG_MC_GET_MONTH, 0, 0));
  f.year = int(SendMessage(d.calendar, MSG_MC_GET_YEAR, 0, 0));
  return format_date(f, single_year(d));
}

void set_calendar(const ComboBoxData& d, const DateFields& f) {
  MonthCalendarDate date{f.year, f.month, f.day, 0};
  if (d.calendar) SendMessage(d.calendar, MSG_MC_SET_CUR_DATE, 0, reinterpret_cast<LPARAM>(&date));
}

void set_read_only(HWND edit, bool read_only) {
  if (!edit) return;
  if (read_only)
    IncludeWindowStyle(edit, EDIT_STYLE_READONLY);
  else
    ExcludeWindowStyle(edit, EDIT_STYLE_READONLY);
}

// The edit's read-only style is itself the editing flag: start_editing and start_typing remove it,
// end_editing puts it back.
bool editing(const ComboBoxData& d) { return d.edit && !(GetWindowStyle(d.edit) & EDIT_STYLE_READONLY); }

int caret_index(const ComboBoxData& d) {
  int index = 0;
  SendMessage(d.edit, MSG_EDIT_GET_CARET_POS, 0, reinterpret_cast<LPARAM>(&index));
  return index;
}

void caret_to_end(HWND cb, const ComboBoxData& d) {
  hide_soft_keyboard();
  SendMessage(d.edit, MSG_EDIT_SET_CARET_POS, 0, LPARAM(ComboEditText(cb, d, 16).size()));
}

// Opens the edit for typing and hands it the key that opened it. The read-only style has to go and
// the limit has to be set before that key is sent, and the caret is placed after it, so that
// whatever the key did, editing begins at the end of the text.
void start_editing(HWND cb, ComboBoxData& d, WPARAM w, LPARAM l, int limit) {
  d.time_typed = false;
  set_read_only(d.edit, false);
  IncludeWindowStyle(d.edit, EDIT_STYLE_DIGITS);
  SendMessage(d.edit, MSG_EDIT_SET_LIMIT, WPARAM(limit), 0);
  SendMessage(d.edit, MSG_KEY_PRESSED, w, l);
  ComboKeyHandling() = kComboEditing;
  caret_to_end(cb, d);
  ShowCaret(d.edit);
}

// Undoes start_editing and start_typing: read-only again, key handling idle, caret hidden. It does
// not check the text; callers repair the date or apply the time themselves.
void end_editing(ComboBoxData& d) {
  ClearSoftKeyboardState();
  set_read_only(d.edit, true);
  ComboKeyHandling() = kComboIdle;
  HideCaret(d.edit);
  SetFocusChild(d.edit);
}

// An unreadable date falls back to the saved text, then to the calendar's.
void repair_date(HWND cb, ComboBoxData& d) {
  DateFields f;
  // A readable text stays exactly as typed; it is not put into the two-digit form again.
  if (read_date(ComboEditText(cb, d, 12), &f)) return;
  if (read_date(saved_date(), &f))
    ComboSetEditText(cb, d, saved_date());
  else
    ComboSetEditText(cb, d, calendar_text(d));
}

// While its calendar or spinner shows, the box takes Escape and Enter before
// the dialog, as an open list does; closed, it gives them back.
void set_dropped(ComboBoxData& d, bool shown) {
  if (shown) {
    d.state |= CB_STATE_OPEN;
    ComboKeyHandling() = kComboListOpen;
    return;
  }
  d.state &= ~CB_STATE_OPEN;
  // Only the value set for an open drop-down is taken back, so that closing one does not disturb
  // kComboEditing.
  if (ComboKeyHandling() == kComboListOpen) ComboKeyHandling() = kComboIdle;
}

// With a null child just the open state is cleared.
void hide_drop_down(ComboBoxData& d, HWND child) {
  if (child) ShowWindow(child, SHOW_CMD_HIDE);
  set_dropped(d, false);
}

// ---- stepping a date field ---------------------------------------------------

void step_date(const ComboBoxData& d, DateFields& f, int caret, bool up) {
  // These limits hold for a box without a calendar; a calendar replaces them with its own range.
  int low = kCalendarMinYear, high = kCalendarMaxYear;
  if (d.calendar)
    SendMessage(d.calendar, MSG_MC_GET_YEAR_RANGE, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  const int format = date_format();
  enum { kNone, kYear, kMonth, kDay } field = kNone;
  // A caret next to a separator belongs to the field on its left. In "03-05-2024" with format 1,
  // positions 0 to 2 step the month, 3 to 5 the day and 6 to 10 the year; beyond 10 nothing is
  // stepped.
  if (format == 1) {
    field = caret <= 2 ? kMonth : caret <= 5 ? kDay : caret <= 10 ? kYear : kNone;
  } else if (format == 2) {
    field = caret <= 2 ? kDay : caret <= 5 ? kMonth : caret <= 10 ? kYear : kNone;
  } else {
    field = caret <= 4 ? kYear : caret <= 7 ? kMonth : caret <= 10 ? kDay : kNone;
  }
  switch (field) {
    case kYear:
      if (up && f.year < high) ++f.year;
      if (!up && f.year > low) --f.year;
      break;
    case kMonth:
      // A month step carries into the year: December 2024 up gives January 2025. In the last
      // allowed year December stays, as January does in the first when stepping down.
      if (up) {
        if (f.month < 12) {
          ++f.month;
        } else if (f.year < high) {
          f.month = 1;
          ++f.year;
        }
      } else if (f.month > 1) {
        --f.month;
      } else if (f.year > low) {
        f.month = 12;
        --f.year;
      }
      break;
    case kDay:
      // A day step carries into month and year: 2024-12-31 up gives 2025-01-01. At the last day of
      // the last year nothing changes.
      if (up) {
        if (f.day < CalendarDaysIn(f.year, f.month)) {
          ++f.day;
        } else if (f.month < 12) {
          f.day = 1;
          ++f.month;
        } else if (f.year < high) {
          f = {f.year + 1, 1, 1};
        }
      } else if (f.day > 1) {
        --f.day;
      } else if (f.month > 1) {
        // The month goes back first, because the new day is the length of that earlier month: 1
        // March 2024 gives 29 February.
        --f.month;
        f.day = CalendarDaysIn(f.year, f.month);
      } else if (f.year > low) {
        f = {f.year - 1, 12, 31};
      }
      break;
    case kNone: break;
  }
}

// ---- time texts ---------------------------------------------------------------

SpintimeData* spinner_record(const ComboBoxData& d) {
  // The record is kept by the spinner window and is reached through its additional data. Null
  // means there is no record to work with, and callers test for it.
  return d.spinner ? reinterpret_cast<SpintimeData*>(GetWindowAdditionalData2(d.spinner)) : nullptr;
}

// Reads the field's text with the same format that write_field prints it with; a text that does
// not match gives 0.
int field_value(const SpintimeField& f) {
  int value = 0;
  std::sscanf(f.value_text, f.format, &value);
  return value;
}

// At most ten characters and the terminator are written; a longer result is cut.
void write_field(SpintimeField& f, int value) { std::snprintf(f.value_text, 11, f.format, value); }

// Separator kinds 1, 2 and 3 mean two, three and four fields. Other kinds are pulled to the
// nearest of these, so 0 counts as two fields.
int time_fields(const SpintimeData& s) { return std::clamp(s.separator_kind, 1, 3) + 1; }

// Gives all the fields or an empty vector, so callers need just one test for a malformed text.
// "08:30" with two fields and ':' gives {8, 30}: the first read uses two characters, the separator
// is matched and skipped, and the second read starts at index 3. Text after the last field is
// ignored.
std::vector<int> cut_time(const std::string& text, const SpintimeData& s) {
  std::vector<int> values;
  size_t at = 0;
  const int n = time_fields(s);
  for (int i = 0; i < n; ++i) {
    int value = 0, used = 0;
    // %n stores how many characters were read but is not counted in sscanf's result, so success is
    // 1 and not 2.
    if (at >= text.size() || std::sscanf(text.c_str() + at, "%d%n", &value, &used) != 1) return {};
    values.push_back(value);
    at += size_t(used);
    if (i + 1 < n) {
      if (at >= text.size() || text[at] != s.separators[i]) return {};
      ++at;
    }
  }
  return values;
}

// The reverse of cut_time, with each value in at least two digits: {8, 5} and ':' give "08:05".
std::string join_time(const std::vector<int>& values, const SpintimeData& s) {
  std::string text;
  char part[16];
  for (size_t i = 0; i < values.size(); ++i) {
    std::snprintf(part, sizeof part, "%02d", values[i]);
    text += part;
    if (i + 1 < values.size()) text += s.separators[i];
  }
  return text;
}

// The minute-like fields follow the hour-like one before them.
void follow_hour(SpintimeData& s, const std::vector<int>& values) {
  // At hour 24 the field's maximum becomes 0, which rules out times past 24:00; at another hour it
  // returns to 59. The change stays in the spinner's record until the next call.
  auto follow = [&](size_t hour, size_t minute) {
    if (minute < values.size()) s.fields[minute].maximum = values[hour] == 24 ? 0 : 59;
  };
  // Three fields are one hour followed by two fields that depend on it; four are two pairs, each
  // with its own hour. With two fields the maximums are left alone.
  if (values.size() == 3) {
    follow(0, 1);
    follow(0, 2);
  } else if (values.size() == 4) {
    follow(0, 1);
    follow(2, 3);
  }
}

// Carries the edit's text into the spinner's fields. A text that cannot be cut leaves the spinner
// as it was. The edit is not rewritten here; refresh_spinner is a separate step for the callers.
void apply_time(HWND cb, const ComboBoxData& d) {
  SpintimeData* s = spinner_record(d);
  if (!s) return;
  std::vector<int> values = cut_time(ComboEditText(cb, d, 16), *s);
  if (values.empty()) return;
  // The first field is brought into range before follow_hour uses it. A value outside the range on
  // either side becomes the maximum: 27 in a range of 0 to 23 becomes 23.
  if (values[0] < s->fields[0].minimum || values[0] > s->fields[0].maximum) values[0] = s->fields[0].maximum;
  follow_hour(*s, values);
  for (size_t i = 0; i < values.size(); ++i) {
    SpintimeField& f = s->fields[i];
    // The maximums set by follow_hour take effect here. Where hour 24 is allowed, "24:30:10" is
    // stored as 24, 0 and 0.
    if (values[i] < f.minimum || values[i] > f.maximum) values[i] = f.maximum;
    write_field(f, values[i]);
  }
  InvalidateRect(d.spinner, nullptr, TRUE);
}

// Steps the field under the caret in the edit's text alone; the caller then runs apply_time to
// bring the spinner along.
void step_time(HWND cb, ComboBoxData& d, bool up) {
  SpintimeData* s = spinner_record(d);
  if (!s) return;
  const std::string text = ComboEditText(cb, d, 16);
  std::vector<int> values = cut_time(text, *s);
  if (values.empty()) return;
  const int caret = caret_index(d);
  size_t field = 0;
  // The separators before the caret give the field number: in "08:30:15" a caret at 4 has one
  // before it, so field 1, the 30, is stepped.
  for (int i = 0; i < caret && i < int(text.size()); ++i)
    if (std::strchr(":-", text[size_t(i)])) ++field;
  field = std::min(field, values.size() - 1);
  const SpintimeField& f = s->fields[field];
  // A reference, so that the step lands in values and join_time sees it. Each field wraps within
  // its own range with no carry: 59 up gives 0 and leaves the hour alone.
  int& v = values[field];
  if (up)
    v = v < f.maximum ? v + 1 : f.minimum;
  else
    v = v > f.minimum ? v - 1 : f.maximum;
  // The text is cleared here at once, since the spinner's maximums are not adjusted until
  // apply_time: 23:30:10 with the hour stepped to 24 shows 24:00:00.
  if (values.size() == 3 && values[0] == 24) values[1] = values[2] = 0;
  if (values.size() == 4) {
    if (values[0] == 24) values[1] = 0;
    if (values[2] == 24) values[3] = 0;
  }
  ComboSetEditText(cb, d, join_time(values, *s));
}

// The edit's character limit by separator kind; without a spinner, or with another kind, 5, which
// is the length of "08:30".
int time_limit(const ComboBoxData& d) {
  const SpintimeData* s = spinner_record(d);
  switch (s ? s->separator_kind : 0) {
    case 1: return 7;
    case 2: return 11;
    case 3: return 15;
  }
  return 5;
}

void refresh_spinner(const ComboBoxData& d) {
  if (d.spinner) SendMessage(d.spinner, MSG_SPINTIME_REFRESH, 0, 0);
}

// Callers count fields from 1, so number 2 is fields[1]. Null for a number outside 1 to 4 or above
// field_count, or when there is no spinner.
SpintimeField* numbered_field(const ComboBoxData& d, WPARAM number) {
  SpintimeData* s = spinner_record(d);
  if (!s || number < 1 || number > 4 || int(number) > s->field_count) return nullptr;
  return &s->fields[number - 1];
}

// ---- typing a time ------------------------------------------------------------------
// Typed digits overwrite the text one digit at a time, so that its fields stay
// where they are; a field whose last digit is typed settles into its range.

bool is_time_separator(char c) { return c == ':' || c == '-'; }

// The recorder's panel digits (131-140) and keypad digits (194-203), 1-9 then 0.
char recorder_digit(int key) {
  // Code 131 is '1', 139 is '9' and 140 is '0'. A key that is no digit gives the zero character,
  // while '0' itself is nonzero, so the caller can test the result as a condition.
  if (key >= 131 && key <= 140) return key == 140 ? '0' : char('1' + key - 131);
  if (key >= 194 && key <= 203) return key == 203 ? '0' : char('1' + key - 194);
  return 0;
}

// Typing puts a dropped spinner away, as the keys do a date box's calendar.
void start_typing(HWND cb, ComboBoxData& d, int caret) {
  d.time_typed = false;
  if (d.state & CB_STATE_OPEN) hide_drop_down(d, d.spinner);
  if (ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_SEL_CHANGED);
  set_read_only(d.edit, false);
  IncludeWindowStyle(d.edit, EDIT_STYLE_DIGITS);
  SendMessage(d.edit, MSG_EDIT_SET_LIMIT, WPARAM(time_limit(d)), 0);
  // Set after the drop-down is hidden, because hide_drop_down may put the key handling to idle.
  ComboKeyHandling() = kComboEditing;
  SendMessage(d.edit, MSG_EDIT_SET_CARET_POS, 0, caret);
  ShowCaret(d.edit);
}

// The text applied to the spinner and shown as the spinner holds it; the caret stays.
void settle_time(HWND cb, ComboBoxData& d, int caret) {
  // Applied before the refresh, so that the spinner already holds the new values when it is
  // refreshed; the caret is placed after both.
  apply_time(cb, d);
  refresh_spinner(d);
  SendMessage(d.edit, MSG_EDIT_SET_CARET_POS, 0, caret);
  if (ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_SEL_CHANGED);
}

// From "08:30" at rest, '1' gives "18:30" and '2' gives "12:30"; the caret then jumps over ':' to
// 3 and the time is settled. '4' and '5' make "12:45" and settle it again at the end.
void type_time_digit(HWND cb, ComboBoxData& d, char digit) {
  if (!editing(d)) start_typing(cb, d, 0);
  std::string text = ComboEditText(cb, d, 16);
  size_t at = size_t(std::max(caret_index(d), 0));
  while (at < text.size() && is_time_separator(text[at])) ++at;
  // At the end of the text a digit starts over at the front if none has been typed yet, as after
  // Enter, which leaves the caret there. Once one has been typed, further digits are dropped, so
  // that a finished time is not overwritten.
  if (at >= text.size()) {
    if (d.time_typed || text.empty()) return;
    at = 0;
  }
  d.time_typed = true;
  text[at++] = digit;
  ComboSetEditText(cb, d, text);
  // Decided before the separator is skipped; afterwards the caret would already stand in the next
  // field.
  const bool field_done = at == text.size() || is_time_separator(text[at]);
  if (at < text.size() && is_time_separator(text[at])) ++at;
  if (field_done)
    settle_time(cb, d, int(at));
  else
    SendMessage(d.edit, MSG_EDIT_SET_CARET_POS, 0, int(at));
}

// Backspace clears the digit before the caret and steps back over it.
void erase_time_digit(HWND cb, ComboBoxData& d) {
  // Editing begins with the caret at the end, so the first Backspace takes the last digit.
  if (!editing(d)) start_typing(cb, d, int(ComboEditText(cb, d, 16).size()));
  std::string text = ComboEditText(cb, d, 16);
  // In "08:30" with the caret at 3, the ':' is passed over and the 8 becomes 0: "00:30" with the
  // caret at 1. The length of the text stays the same. Nothing is applied to the spinner yet; that
  // waits for a finished field, a step or the end of editing.
  size_t at = size_t(std::clamp(caret_index(d), 0, int(text.size())));
  while (at > 0 && is_time_separator(text[at - 1])) --at;
  if (at == 0) return;
  text[--at] = '0';
  ComboSetEditText(cb, d, text);
  SendMessage(d.edit, MSG_EDIT_SET_CARET_POS, 0, int(at));
}

// Shared by character messages and the recorder's digit keys. False means the character was not
// used, and ComboTimeProc then reports the message as not handled.
bool time_character(HWND cb, ComboBoxData& d, WPARAM c) {
  if (!d.edit || !spinner_record(d)) return false;
  if (c >= '0' && c <= '9') {
    type_time_digit(cb, d, char(c));
    return true;
  }
  // Codes 8 and 127 both count as Backspace.
  if (c == 8 || c == 127) {
    erase_time_digit(cb, d);
    return true;
  }
  return false;
}

}  // namespace

// ---- date kind --------------------------------------------------------------------

std::string ComboTodayText() {
  const MonthCalendarDate today = CalendarToday();
  // The year is included even for a calendar of a single year, since ComboDateProc reads this text
  // back with read_date, which needs three numbers.
  return format_date(DateFields{today.year, today.month, today.day}, false);
}

void ComboDateCreated(HWND cb, ComboBoxData& d) {
  DWORD style = STYLE_CHILD | STYLE_MC_NOTIFY | STYLE_MC_ALT_PICTURES;
  // This style is what offers_blank looks for later, so whether the box can be blank is settled at
  // creation.
  if (GetWindowStyle(cb) & COMBOBOX_STYLE_NONE_DAY) style |= STYLE_MC_NONE_CELL;
  style |= SystemInfo.language == 2 ? 1 : 3;
  d.calendar =
      CreateWindowEx("MonthCalendar", "", style, EXSTYLE_FLOATING, COMBOBOX_CALENDAR_ID, 0, 0, 200, 120, cb, 0);
  // A failed creation is stored as 0, so that the plain tests of d.calendar elsewhere cover it
  // too.
  if (d.calendar == HWND_INVALID) d.calendar = 0;
  if (d.calendar) SendMessage(d.calendar, MSG_MC_SET_TODAY, 0, 0);
}

void ComboDatePress(HWND cb, ComboBoxData& d) {
  if (d.state & CB_STATE_OPEN) {
    set_dropped(d, false);
    return;
  }
  if (!d.calendar) return;
  ShowWindow(d.calendar, SHOW_CMD_SHOW);
  DateFields f;
  // Edit and calendar are brought together before the box counts as open: a readable text sets the
  // calendar, otherwise a readable saved text sets both, otherwise the calendar's date fills the
  // edit.
  if (read_date(ComboEditText(cb, d, 12), &f)) {
    set_calendar(d, f);
  } else if (read_date(saved_date(), &f)) {
    ComboSetEditText(cb, d, saved_date());
    set_calendar(d, f);
  } else {
    ComboSetEditText(cb, d, calendar_text(d));
  }
  set_dropped(d, true);
  if (ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_DROPDOWN);
}

void ComboDateCommand(HWND cb, ComboBoxData& d, int code) {
  if (code == NOTIFY_MC_DATE_CHANGED || code == NOTIFY_MC_DAY_CLICKED || code == NOTIFY_MC_HEADING_CLICKED ||
      code == NOTIFY_MC_DAY_KEY)
    ComboSetEditText(cb, d, calendar_text(d));
  // A click on a day or the heading finishes the choice and closes the calendar. Other changes,
  // such as a day key, update the text, leave the calendar open and report a changed selection.
  if ((code == NOTIFY_MC_DAY_CLICKED || code == NOTIFY_MC_HEADING_CLICKED) && (d.state & CB_STATE_OPEN)) {
    hide_drop_down(d, d.calendar);
    ComboNotifyClosed(cb, NOTIFY_CB_SELECT_OK);
    return;
  }
  if (ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_SEL_CHANGED);
}

LRESULT ComboDateKey(HWND cb, ComboBoxData& d, WPARAM w, LPARAM l) {
  const int key = int(w & 0xFFFF);
  // A key press puts an open calendar away first, whichever key it is.
  if (d.state & CB_STATE_OPEN) hide_drop_down(d, d.calendar);
  if (!d.edit) return 0;
  // At rest only the two Enter keys do something; other keys end here and do not reach the edit.
  if (!editing(d)) {
    if (key == KEY_CODE_ENTER || key == kKeyEnterAlt) {
      ComboNotify(cb, NOTIFY_CB_SEL_CHANGED);
      // Saved before start_editing hands the key to the edit, so that repair_date can go back to
      // the text as it was.
      saved_date() = ComboEditText(cb, d, 12);
      start_editing(cb, d, w, l, 10);
    }
    return 0;
  }
  switch (key) {
    // Both keys end editing the same way: a readable text is kept, an unreadable one is repaired
    // before the edit becomes read-only.
    case KEY_CODE_ESCAPE:
    case KEY_CODE_ENTER:
      repair_date(cb, d);
      end_editing(d);
      ComboNotifyClosed(cb, NOTIFY_CB_SELECT_OK);
      return 0;
    case KEY_CODE_UP:
    case KEY_CODE_DOWN: {
      DateFields f;
      if (read_date(ComboEditText(cb, d, 12), &f)) {
        // The caret is remembered and put back after the text is replaced, so that repeated
        // presses keep stepping the same field.
        const int caret = caret_index(d);
        step_date(d, f, caret, key == KEY_CODE_UP);
        ComboSetEditText(cb, d, format_date(f, single_year(d)));
        SendMessage(d.edit, MSG_EDIT_SET_CARET_POS, 0, caret);
      }
      break;
    }
    case kKeyMenu: caret_to_end(cb, d); break;
  }
  // Up, Down and kKeyMenu arrive here too, after their own work, so the edit sees them as well.
  return SendMessage(d.edit, MSG_KEY_PRESSED, w, l);
}

// An open calendar is closed and reported as cancelled, with the text left alone; the text is
// repaired only when the calendar was already closed.
void ComboDateFocusLost(HWND cb, ComboBoxData& d) {
  if (d.state & CB_STATE_OPEN) {
    hide_drop_down(d, d.calendar);
    ComboNotifyClosed(cb, NOTIFY_CB_SELECT_CANCEL);
    return;
  }
  repair_date(cb, d);
}

// Cases that break still run DefaultControlProc, while those that return skip it. Only a message
// not listed here clears *handled.
LRESULT ComboDateProc(HWND cb, ComboBoxData& d, int message, WPARAM w, LPARAM l, bool* handled) {
  *handled = true;
  switch (message) {
    case MSG_QUERY_TEXT_LENGTH:
    case MSG_QUERY_TEXT: return d.edit ? SendMessage(d.edit, message, w, l) : 0;
    case MSG_REPLACE_TEXT:
      if (l) {
        DateFields f;
        // read_date keeps the fields it read before failing, so they are cleared here; the
        // calendar gets a whole date or all zeros. A null text leaves the calendar untouched.
        if (!read_date(reinterpret_cast<const char*>(l), &f)) f = {};
        set_calendar(d, f);
      }
      return d.edit ? SendMessage(d.edit, message, w, l) : 0;
    // Asking for the year can change the edit: an unreadable text is replaced by the saved one, or
    // else by the calendar's. The answer is -1 for a blank box or one without a calendar.
    case MSG_CB_DATE_GET_YEAR: {
      DateFields f;
      if (read_date(ComboEditText(cb, d, 12), &f)) return f.year;
      if (read_date(saved_date(), &f)) {
        ComboSetEditText(cb, d, saved_date());
        return f.year;
      }
      ComboSetEditText(cb, d, calendar_text(d));
      return blank(d) || !d.calendar ? -1 : SendMessage(d.calendar, MSG_MC_GET_YEAR, 0, 0);
    }
    case MSG_CB_DATE_GET_MONTH:
    case MSG_CB_DATE_GET_DAY: {
      if (blank(d)) return -1;
      DateFields f;
      // The result is ignored on purpose, since a text without the year fails the test yet still
      // fills these fields: "05-03" with format 2 gives day 5 and month 3.
      read_date(ComboEditText(cb, d, 12), &f);
      return message == MSG_CB_DATE_GET_MONTH ? f.month : f.day;
    }
    case MSG_CB_DATE_SET_YEAR:
    case MSG_CB_DATE_SET_MONTH:
    case MSG_CB_DATE_SET_DAY: {
      if (!d.calendar) break;
      const LRESULT mode = SendMessage(d.calendar, MSG_MC_GET_CLICK_MODE, 0, 0);
      // -1 asks for a blank box and is ignored unless the box has the "none" cell and a caption to
      // show. The mode is set first, because calendar_text returns the caption only once blank()
      // is true.
      if (int(w) == -1) {
        if (offers_blank(d) && has_blank_caption()) {
          SendMessage(d.calendar, MSG_MC_SET_CLICK_MODE, WPARAM(mode | 3), 0);
          ComboSetEditText(cb, d, calendar_text(d));
        }
        break;
      }
      // Clearing both low bits ends the blank state; otherwise calendar_text below would still
      // return the caption.
      SendMessage(d.calendar, MSG_MC_SET_CLICK_MODE, WPARAM(mode & ~3), 0);
      // Indexed by the distance from MSG_CB_DATE_SET_YEAR, so the year, month and day messages
      // must keep consecutive numbers in this order.
      static constexpr int kTo[] = {MSG_MC_SET_YEAR, MSG_MC_SET_MONTH, MSG_MC_SET_DAY};
      SendMessage(d.calendar, kTo[message - MSG_CB_DATE_SET_YEAR], w, 0);
      // The edit shows what the calendar now holds, so that reading it back agrees.
      ComboSetEditText(cb, d, calendar_text(d));
      break;
    }
    case MSG_CB_DATE_SET_DAY_MARK:
      if (d.calendar) SendMessage(d.calendar, MSG_MC_SET_DAY_MARK, w, l);
      break;
    case MSG_CB_DATE_SET_YEAR_RANGE:
      if (!d.calendar) break;
      SendMessage(d.calendar, MSG_MC_SET_YEAR_RANGE, w, l);
      // A range of one year changes the form of the text, which now leaves the year out, so it is
      // written again.
      if (single_year(d)) ComboSetEditText(cb, d, calendar_text(d));
      break;
    case MSG_CB_DATE_SET_TODAY: {
      const std::string today = ComboTodayText();
      DateFields f;
      read_date(today, &f);
      set_calendar(d, f);
      // Sent straight to the edit and not to the box, whose own MSG_REPLACE_TEXT case would set
      // the calendar a second time.
      return d.edit ? SendMessage(d.edit, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(today.c_str())) : 0;
    }
    default: *handled = false; return 0;
  }
  return DefaultControlProc(cb, message, w, l);
}

// ---- time kind --------------------------------------------------------------------

void ComboTimePress(HWND cb, ComboBoxData& d) {
  if (!d.spinner) return;
  if (d.state & CB_STATE_OPEN) {
    set_dropped(d, false);
    refresh_spinner(d);
    return;
  }
  // The edit's time goes into the fields before the spinner is shown, so that it opens on that
  // time.
  apply_time(cb, d);
  set_dropped(d, true);
  ShowWindow(d.spinner, SHOW_CMD_SHOW);
}

LRESULT ComboTimeKey(HWND cb, ComboBoxData& d, WPARAM w, LPARAM l) {
  const int key = int(w & 0xFFFF);
  if (!d.edit) return 0;
  // Looked at before the editing test, because a digit opens editing by itself through
  // start_typing.
  if (const char digit = recorder_digit(key)) {
    time_character(cb, d, WPARAM(digit));
    return 0;
  }
  if (!editing(d)) {
    // Escape with the spinner open closes it and applies the edit's text again. Apart from the
    // Enter keys, other keys do nothing at rest.
    if (key == KEY_CODE_ESCAPE && (d.state & CB_STATE_OPEN)) {
      ComboKeyHandling() = kComboIdle;
      hide_drop_down(d, d.spinner);
      HideCaret(d.edit);
      SetFocusChild(d.edit);
      apply_time(cb, d);
    } else if (key == KEY_CODE_ENTER || key == kKeyEnterAlt) {
      if (ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_SEL_CHANGED);
      start_editing(cb, d, w, l, time_limit(d));
    }
    return 0;
  }
  switch (key) {
    case KEY_CODE_ESCAPE:
    case KEY_CODE_ENTER:
      end_editing(d);
      apply_time(cb, d);
      refresh_spinner(d);
      return 0;
    case KEY_CODE_UP:
    case KEY_CODE_DOWN: {
      const int caret = caret_index(d);
      // step_time changes just the text, so apply_time and the refresh must follow in this order
      // before the caret is put back and the change reported.
      step_time(cb, d, key == KEY_CODE_UP);
      apply_time(cb, d);
      refresh_spinner(d);
      SendMessage(d.edit, MSG_EDIT_SET_CARET_POS, 0, caret);
      if (ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_SEL_CHANGED);
      break;
    }
    case kKeyMenu: caret_to_end(cb, d); break;
  }
  return SendMessage(d.edit, MSG_KEY_PRESSED, w, l);
}

// With the spinner open its values stand and the text is not applied over them; when closed, the
// text in the edit is applied. Both ways end in a refresh.
void ComboTimeFocusLost(HWND cb, ComboBoxData& d) {
  if (d.state & CB_STATE_OPEN) {
    hide_drop_down(d, d.spinner);
  } else {
    apply_time(cb, d);
  }
  refresh_spinner(d);
}

LRESULT ComboTimeProc(HWND cb, ComboBoxData& d, int message, WPARAM w, LPARAM l, bool* handled) {
  *handled = true;
  SpintimeData* s = spinner_record(d);
  switch (message) {
    case MSG_CHARACTER:
      if (time_character(cb, d, w)) return 0;
      break;
    case MSG_CB_TIME_SET_FIELDS:
      if (!s || w < 1 || w > 4) return 0;
      // The new count also bounds numbered_field, so fields above it can no longer be read or set
      // by number.
      s->field_count = int(w);
      SendMessage(d.spinner, MSG_ADJUST_CLIENT_RECT, 0, 0);
      InvalidateRect(d.spinner, nullptr, TRUE);
      return 1;
    case MSG_CB_TIME_GET_FIELD: {
      const SpintimeField* f = numbered_field(d, w);
      if (!f) return 0;
      const int value = field_value(*f);
      // A value outside 0 to 100 is reported as 0, the same answer as for a field that does not
      // exist.
      return value >= 0 && value <= 100 ? value : 0;
    }
    case MSG_CB_TIME_SET_FIELD: {
      SpintimeField* f = numbered_field(d, w);
      int value = int(static_cast<intptr_t>(l));
      if (!f || value < 0 || value > 100) return 0;
      // Outside the range on either side means the maximum, as in apply_time: with 0 to 23, a 30
      // is stored as 23.
      if (value < f->minimum || value > f->maximum) value = f->maximum;
      write_field(*f, value);
      InvalidateRect(d.spinner, &f->field, TRUE);
      refresh_spinner(d);
      return 1;
    }
    case MSG_CB_TIME_SET_FIELD0_RANGE:
    case MSG_CB_TIME_SET_FIELD1_RANGE:
    case MSG_CB_TIME_SET_FIELD2_RANGE:
    case MSG_CB_TIME_SET_FIELD3_RANGE: {
      const int low = int(w), high = int(l);
      // A reversed range is refused before anything is written, so a field's minimum stays at or
      // below its maximum.
      if (!s || high < low) return 0;
      // The index is the distance from the first range message, so the four message numbers must
      // be consecutive.
      SpintimeField& f = s->fields[message - MSG_CB_TIME_SET_FIELD0_RANGE];
      f.minimum = low;
      f.maximum = high;
      const int value = field_value(f);
      // Here the value moves to the nearer end, unlike in MSG_CB_TIME_SET_FIELD: 5 under a new
      // range of 8 to 20 becomes 8.
      if (value < f.minimum || value > f.maximum) {
        write_field(f, value < f.minimum ? f.minimum : f.maximum);
        InvalidateRect(d.spinner, &f.field, TRUE);
        refresh_spinner(d);
      }
      *handled = false;
      return 0;
    }
  }
  *handled = false;
  return 0;
}
