// The holiday list of the record menu (32 holidays, each by month, by week
// or by date) and the dialog that edits one holiday. GUI thread of the page.
#pragma once
#include <cstddef>
#include <cstdint>

#include "lumgui.h"

constexpr int HOLIDAY_COUNT = 32;
constexpr int HOLIDAY_NAME_SIZE = 32;

enum HolidayMode : uint8_t { HOLIDAY_NONE = 0, HOLIDAY_BY_MONTH = 1, HOLIDAY_BY_WEEK = 2, HOLIDAY_BY_DATE = 3 };

// The 8 date bytes by mode: by month start month (0-11), start day, end
// month, end day; by week start month, week (1-5, 5 the last), weekday (0-6
// from Sunday), a reserved byte, then the same for the end; by date start
// year (u16), month (0-11), day, then the end.
struct holiday_record {
  uint8_t enable;
  uint8_t mode;
  uint8_t reserved[2];
  uint8_t dates[8];
  char name[HOLIDAY_NAME_SIZE];
  uint8_t reserved_end[12];
};
static_assert(sizeof(holiday_record) == 56);

struct holiday_date {
  int year, month, day;  // month 0-11
};
holiday_date holiday_start_date(const holiday_record& holiday);
holiday_date holiday_end_date(const holiday_record& holiday);
void set_holiday_dates(holiday_record& holiday, const holiday_date& start, const holiday_date& end);

// Control ids of the list tab and the edit dialog.
constexpr int HOLIDAY_LIST_ID = 18944;
constexpr int HOLIDAY_ADD_ID = 18945;
constexpr int HOLIDAY_NAME_ID = 18960;
constexpr int HOLIDAY_ENABLE_ID = 18961;
constexpr int HOLIDAY_MODE_ID = 18962;
constexpr int HOLIDAY_START_DATE_ID = 18963;
constexpr int HOLIDAY_END_DATE_ID = 18964;
constexpr int HOLIDAY_WEEK_FIRST_ID = 18965;   // start month, week, weekday, end month, week, weekday
constexpr int HOLIDAY_MONTH_FIRST_ID = 18971;  // start month, day, end month, day
constexpr int HOLIDAY_EDIT_KEY = 147;

// The row the list page hands to the edit dialog, and whether the dialog
// handed a changed holiday over.
extern int holidayedit_index;
extern int holiday_changed;

// The simulated device's holidays, the one source of the list and the editor.
void fetch_holiday_list(holiday_record (&list)[HOLIDAY_COUNT]);
// Back to the factory holidays: "Holiday<n>", by month, January 1st, off.
void reset_holiday_list();
// The start or end date of the holiday as the list shows it; empty for mode
// 0 or a missing caption.
void holiday_date_text(const holiday_record& holiday, bool end, char* out, size_t size);
// Entries "1".."length" of the 1-based month (February 29); another month
// leaves the selector as it is.
void fill_month_days(int month, HWND selector);
// Why the holiday cannot be stored: 0; 1 an empty name; 3 no mode; 5 a by-date
// range that ends before it starts.
int check_holiday(const holiday_record& holiday);

HWND open_holidayset(HWND menu);
int open_holidayedit(HWND host);
LRESULT holidayset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT holidayset_holiday_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT holidayedit_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
