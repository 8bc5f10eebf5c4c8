// The month calendar's private record and the date arithmetic the date
// combo box shares with it.
#pragma once
#include <cstdint>

#include "lumgui/bitmap.h"
#include "lumgui/monthcalendar.h"

struct MonthCalendarData {
  int32_t today_month = 0, today_year = 0, today_day = 0, today_weekday = 0;
  int32_t max_year = 2037, min_year = 1970;
  int32_t month = 1, year = 1970, day = 1;
  int32_t shown_month = 1, shown_year = 1970, shown_day = 1;
  int32_t day_row = 0, day_column = 0;
  int32_t cell_width = 0, cell_height = 0;
  int32_t first_weekday = -1;
  int32_t days_in_month = 31;
  int32_t none_cell_width = 2;
  int32_t previous_day = 1;
  MonthCalendarColors colors{};
  int32_t click_mode = 0;
  const Bitmap* focus = nullptr;
  const Bitmap* plan = nullptr;
  const Bitmap* alarm = nullptr;
  const Bitmap* record = nullptr;
  uint32_t day_states[12][31] = {};
  uint32_t marked_days = 0;
  uint32_t mark_colors[32] = {};
};

inline constexpr int kCalendarMinYear = 1970, kCalendarMaxYear = 2037;

// Days of month m of year y; -1 outside 1-12.
int CalendarDaysIn(int year, int month);
// Weekday (0 Sunday) of day 1 of the month; -1 outside the years and months.
int CalendarFirstWeekday(int year, int month);
// The calendar clock's local date.
MonthCalendarDate CalendarToday();

LRESULT MonthcalendarCtrlProc(HWND calendar, int message, WPARAM w, LPARAM l);
