// The "monthcalendar" control: one month as a grid of day numbers under a
// heading with the month name and the year, for years 1970 to 2037. Days
// can carry a state picture and a mark colour. Messages go to the control
// on its own thread; answers are 0 unless a value is asked for.
#pragma once
#include <cstdint>

#include "lumgui/types.h"

// Style bits.
#define STYLE_MC_NOTIFY 0x08
#define STYLE_MC_ALT_PICTURES 0x10
#define STYLE_MC_NO_HEADER 0x20
#define STYLE_MC_NONE_CELL 0x40

struct MonthCalendarDate {
  int32_t year, month, day, weekday;
};

// Pixels; a negative word leaves the stored one on MSG_MC_SET_COLORS.
struct MonthCalendarColors {
  int32_t title_bk, title_fg, arrow, arrow_hilite, week_caption_bk, week_caption_fg, day_bk, day_hilite_bk, day_fg,
      trailing_fg, day_hilite_fg;
};

// Day states of MSG_MC_SET_DAY_MARK.
#define MC_DAY_ALARM 1
#define MC_DAY_PLAN 2
#define MC_DAY_RECORD 3

#define MSG_MC_GET_DAY_STATE 0xF2FE  // w day | month << 16
#define MSG_MC_SET_DAY_MARK 0xF2FF   // w day | month << 16, l state
#define MSG_MC_GET_DAY 0xF300
#define MSG_MC_GET_MONTH 0xF301
#define MSG_MC_GET_YEAR 0xF302
#define MSG_MC_GET_WEEKDAY 0xF303
#define MSG_MC_GET_MONTH_DAYS 0xF304
#define MSG_MC_SET_DAY 0xF305
#define MSG_MC_SET_MONTH 0xF306
#define MSG_MC_SET_YEAR 0xF307
#define MSG_MC_SET_TODAY 0xF308
#define MSG_MC_GET_FIRST_WEEKDAY 0xF309
#define MSG_MC_GET_CUR_DATE 0xF310  // l MonthCalendarDate*
#define MSG_MC_GET_TODAY 0xF311     // l MonthCalendarDate*
#define MSG_MC_GET_MIN_WIDTH 0xF312
#define MSG_MC_GET_MIN_HEIGHT 0xF313
#define MSG_MC_SET_CUR_DATE 0xF314  // l MonthCalendarDate*
#define MSG_MC_SET_COLORS 0xF315    // l MonthCalendarColors*
#define MSG_MC_GET_COLORS 0xF316    // l MonthCalendarColors*
#define MSG_MC_MARK_DAY 0xF317      // w day, l colour
#define MSG_MC_CLEAR_MARKS 0xF318
#define MSG_MC_GET_DAYS_IN 0xF319     // w year, l month; -1 for a month outside 1-12
#define MSG_MC_SET_YEAR_RANGE 0xF31A  // w min, l max
#define MSG_MC_GET_YEAR_RANGE 0xF31B  // w int*, l int*
#define MSG_MC_GET_CLICK_MODE 0xF31C
#define MSG_MC_SET_CLICK_MODE 0xF31D

// Notification codes.
#define NOTIFY_MC_DATE_CHANGED 1
#define NOTIFY_MC_DAY_CLICKED 2
#define NOTIFY_MC_HEADING_CLICKED 3
#define NOTIFY_MC_DAY_ACTIVATED 4
#define NOTIFY_MC_DAY_KEY 5
#define NOTIFY_MC_MONTH_CHANGED 6
