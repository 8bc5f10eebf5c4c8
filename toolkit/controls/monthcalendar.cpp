// The month calendar: a month's days in a grid under a heading with month
// and year arrows, chosen by the pointer or the cursor keys.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <new>

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "controls/control_record.h"
#include "controls/monthcalendar_data.h"
#include "lumgui/appservices.h"
#include "lumgui/dialog.h"
#include "lumgui/font.h"
#include "lumgui/gdi.h"
#include "lumgui/input.h"
#include "lumgui/layout.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"
#include "lumgui/sysres.h"
#include "lumgui/text.h"
#include "lumgui/window.h"
#include "window/desktop_handlers.h"

namespace {

// Shows one month as a grid of six weeks and lets the pointer, the keys or messages change the
// date. MonthcalendarCtrlProc offers each message to calendar_message first and handles input,
// painting and window events itself. The date in the record is the source: after year, month or
// day is altered, recompute brings the derived fields in line, and show_current copies the date to
// the shown one that painting relies on. Layout is worked out anew from the client area and the
// stock pictures by geometry_of, which painting and hit testing share. Changes made by the user
// are reported to the parent, while those made by messages are not.
constexpr LRESULT kMinWidth = 200, kMinHeight = 120;
constexpr uint32_t kTextFormat = 293;
constexpr int kMonthCalKeyMenu = 147, kKeyActivate = 127;
// Kept in the low two bits of click_mode, the other bits being preserved by most changes. The mode
// decides whether the cursor keys step days, months or years, and 0 is set when the focus is lost.
constexpr int kModeDay = 1, kModeMonth = 2, kModeYear = 3;

// A single answer shared by all calendars. month_cal_key alters it and MSG_QUERY_KEY_HANDLING
// returns it.
LRESULT& month_cal_key_answer() {
  static LRESULT answer = 0x13;
  return answer;
}

// Missing and empty pictures both come back as null, so callers need to test only the pointer
// before using its size.
const Bitmap* stock(const char* name) {
  const Bitmap* picture = GetStockBitmap(name, -1, -1);
  return picture && picture->width && picture->height ? picture : nullptr;
}

struct Bands {
  const Bitmap* year;
  const Bitmap* week;
  const Bitmap* day;
};

Bands bands_for(DWORD style) {
  if (style & STYLE_MC_ALT_PICTURES) return {stock("calendar_year"), stock("calendar_week"), stock("calendar_day")};
  return {stock("calendar_bk_year"), stock("calendar_bk_week"), stock("calendar_bk_day")};
}

DWORD month_cal_style_of(HWND c) { return GetWindowStyle(c); }

void month_cal_notify(HWND c, int code) {
  // Without the style these notices are dropped. The day activation notices call NotifyParentEx
  // directly and do not depend on it.
  if (month_cal_style_of(c) & STYLE_MC_NOTIFY) NotifyParentEx(c, GetDlgCtrlID(c), code, 0);
}

// ---- geometry --------------------------------------------------------------------------

struct Geometry {
  Rect client;
  int year_band, week_band, day_height;
  int left_margin, right_margin, column;
  Rect month_field, year_field;
  Rect grid;
};

// The width left over after seven equal columns is split between the margins, the odd pixel going
// to the right: 206 gives columns of 29 and margins of 1 and 2. This makes the grid exactly seven
// columns wide, which the cell arithmetic elsewhere counts on.
Geometry geometry_of(HWND c) {
  Geometry g{};
  GetClientRect(c, &g.client);
  const Bands b = bands_for(month_cal_style_of(c));
  const int width = g.client.right - g.client.left;
  g.column = width / 7;
  g.left_margin = (width % 7) / 2;
  g.right_margin = width % 7 - g.left_margin;
  g.year_band = b.year ? int(b.year->height)
                       : ((month_cal_style_of(c) & STYLE_MC_NO_HEADER) ? 0 : (g.client.bottom - g.client.top) / 8 - 1);
  g.week_band = b.week ? int(b.week->height) : 0;
  g.day_height = b.day ? int(b.day->height) : 0;
  const int top = g.client.top;
  g.month_field = Rect{g.client.left + 15, top, g.client.left + 75, top + g.year_band};
  g.year_field = Rect{g.client.right - 65, top, g.client.right - 15, top + g.year_band};
  g.grid.left = g.client.left + g.left_margin;
  g.grid.right = g.client.right - g.right_margin;
  g.grid.top = top + g.year_band + g.week_band;
  // Six rows are needed because a month of 31 days starting on a Saturday reaches the 37th cell,
  // and five rows hold only 35.
  g.grid.bottom = g.grid.top + 6 * g.day_height;
  return g;
}

enum Arrow { kPreviousMonth, kNextMonth, kPreviousYear, kNextYear };

// Each arrow is 8 pixels wide and stands 2 pixels from its field. With the client area starting at
// 0, the month field spans 15 to 75 and its arrows 5 to 13 and 77 to 85.
Rect arrow_box(const Geometry& g, Arrow which) {
  const int top = g.client.top, bottom = top + g.year_band;
  switch (which) {
    case kPreviousMonth: return Rect{g.month_field.left - 10, top, g.month_field.left - 2, bottom};
    case kNextMonth: return Rect{g.month_field.right + 2, top, g.month_field.right + 10, bottom};
    case kPreviousYear: return Rect{g.year_field.left - 10, top, g.year_field.left - 2, bottom};
    case kNextYear: return Rect{g.year_field.right + 2, top, g.year_field.right + 10, bottom};
  }
  return {};
}

// The right and bottom edges are outside, so neighbouring boxes do not both claim a point. Growing
// by 2 turns a span of 5 to 13 into 3 to 15.
bool hits(const Rect& r, int x, int y, int grow = 0) {
  return x >= r.left - grow && x < r.right + grow && y >= r.top - grow && y < r.bottom + grow;
}

// ---- date changes ------------------------------------------------------------------------

void recompute(MonthCalendarData& d) {
  d.days_in_month = CalendarDaysIn(d.year, d.month);
  // The inner maximum keeps the upper bound at 1 or more when CalendarDaysIn answers -1, as clamp
  // needs ordered bounds.
  d.day = std::clamp(d.day, 1, std::max(d.days_in_month, 1));
  d.first_weekday = CalendarFirstWeekday(d.year, d.month);
  const int index = d.day + std::max(d.first_weekday, 0) - 1;
  d.day_row = index / 7;
  d.day_column = index % 7;
}

// Needed after a change of day, because the next paint copies the shown day back into the current
// one when month and year match.
void show_current(MonthCalendarData& d) {
  d.shown_year = d.year;
  d.shown_month = d.month;
  d.shown_day = d.day;
}

// Month forward (+1) or back (-1); false when the year range refuses it.
bool step_month(MonthCalendarData& d, int delta) {
  // Worked out in locals, so a refused step leaves the date untouched.
  int month = d.month + delta, year = d.year;
  if (month > 12) {
    if (year >= d.max_year) return false;
    month = 1;
    ++year;
  } else if (month < 1) {
    if (year <= d.min_year) return false;
    month = 12;
    --year;
  }
  d.month = month;
  d.year = year;
  recompute(d);
  return true;
}

bool step_year(MonthCalendarData& d, int delta) {
  int year = d.year + delta;
  if (year < d.min_year || year > d.max_year) return false;
  d.year = year;
  // Also brings 29 February down to 28 when the new year is not a leap year.
  recompute(d);
  return true;
}

// An arrow or a key stepped month or year: the parent hears of it.
void after_step(HWND c, MonthCalendarData& d) {
  month_cal_notify(c, NOTIFY_MC_DATE_CHANGED);
  show_current(d);
  InvalidateRect(c, nullptr, TRUE);
}

void set_date(MonthCalendarData& d, int year, int month, int day) {
  d.year = std::clamp(year, d.min_year, d.max_year);
  d.month = std::clamp(month, 1, 12);
  // Only the lower bound is applied here. The upper one depends on the year and month just set, so
  // recompute applies it.
  d.day = day < 1 ? 1 : day;
  recompute(d);
  show_current(d);
  d.previous_day = d.day;
}

void move_day(HWND c, MonthCalendarData& d, int delta) {
  const int day = d.day + delta;
  // A month step refused at the year range leaves the month: the day wraps inside it.
  if (day > d.days_in_month) {
    // Taken before the step, which replaces days_in_month. From 28 January, seven days on is 35,
    // and 35 - 31 gives 4 February.
    const int overshoot = day - d.days_in_month;
    step_month(d, 1);
    d.day = overshoot;
  } else if (day <= 0) {
    step_month(d, -1);
    // Here the length of the month just entered is wanted, so the step comes first. From 3 March,
    // seven days back is -4, and adding February's 28 days gives the 24th.
    d.day = day + d.days_in_month;
  } else {
    d.day = day;
  }
  // step_month worked from the old day number, so the row and column must be derived again for the
  // final day.
  recompute(d);
  show_current(d);
  InvalidateRect(c, nullptr, TRUE);
  month_cal_notify(c, NOTIFY_MC_DAY_KEY);
}

// ---- painting ----------------------------------------------------------------------------

const char* layout_caption(const char* page, const char* month_cal_key) {
  ControlLayout* item = nullptr;
  if (GetControlLayout(page, month_cal_key, &item) && item && item->caption) return item->caption;
  return nullptr;
}

// Built from four one-pixel columns of heights 7, 5, 3 and 1, reversed when pointing left. In a
// box from 5 to 13 they stand at x 7 to 10, each centred on the box's middle line.
void draw_triangle(HDC dc, const Rect& box, bool pointing_left) {
  static constexpr int kHeights[4] = {7, 5, 3, 1};
  const int x0 = box.left + (box.right - box.left - 4) / 2;
  const int mid = (box.top + box.bottom) / 2;
  for (int i = 0; i < 4; ++i) {
    const int h = kHeights[pointing_left ? 3 - i : i];
    FillBox(dc, x0 + i, mid - h / 2, 1, h);
  }
}

void tile(HDC dc, const Geometry& g, const Bitmap* picture, int top, int height, int rows) {
  if (!picture) return;
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < 7; ++col)
      FillBoxWithBitmap(dc, g.left_margin + col * g.column, top + row * height, g.column, height, picture);
}

void draw_text_in(HDC dc, const char* text, Rect r) {
  if (text) DrawText(dc, text, -1, &r, kTextFormat);
}

void month_cal_paint(HWND c, HDC dc, MonthCalendarData& d) {
  const Bands b = bands_for(month_cal_style_of(c));
  const Geometry g = geometry_of(c);
  const int top = g.client.top;
  // A mode other than 0 is shown by a plain highlighted band in place of the picture.
  if (d.click_mode != 0) {
    SetBrushColor(dc, szExtraColors[EC_bkc_control_hilight_lv]);
    FillBox(dc, g.left_margin, top, 7 * g.column, g.year_band);
  } else {
    tile(dc, g, b.year, top, g.year_band, 1);
  }
  tile(dc, g, b.week, top + g.year_band, g.week_band, 1);
  tile(dc, g, b.day, g.grid.top, g.day_height, 6);

  SetBrushColor(dc, DWORD(d.colors.arrow));
  draw_triangle(dc, arrow_box(g, kPreviousMonth), true);
  draw_triangle(dc, arrow_box(g, kNextMonth), false);
  // With one permitted year there is nothing to step to, so the year and its arrows are left out.
  // month_cal_press ignores the same arrows.
  const bool one_year = d.min_year == d.max_year;
  if (!one_year) {
    draw_triangle(dc, arrow_box(g, kPreviousYear), true);
    draw_triangle(dc, arrow_box(g, kNextYear), false);
  }

  // These names are keys for layout_caption, and the text drawn is the caption found under them.
  static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static constexpr const char* kDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
  SetBkMode(dc, BM_TRANSPARENT);
  SetTextColor(dc, DWORD(d.colors.day_fg));
  draw_text_in(dc, layout_caption("commons", kMonths[std::clamp(d.month, 1, 12) - 1]), g.month_field);
  if (!one_year) {
    char year[12];
    std::snprintf(year, sizeof year, "%d", d.year);
    draw_text_in(dc, year, g.year_field);
  }
  SetBkColor(dc, DWORD(d.colors.week_caption_bk));
  SetTextColor(dc, DWORD(d.colors.week_caption_fg));
  for (int col = 0; col < 7; ++col) {
    Rect r{g.left_margin + col * g.column, top + g.year_band, g.left_margin + (col + 1) * g.column,
           top + g.year_band + g.week_band};
    draw_text_in(dc, layout_caption("commons", kDays[col]), r);
  }

  // Kept in the record for grid_press, which works them out itself if a press comes before the
  // first paint.
  d.cell_width = (g.grid.right - g.grid.left) / 7;
  d.cell_height = (g.grid.bottom - g.grid.top) / 6;
  // The focus is drawn on the shown day, which becomes the current one.
  const bool shown_here = d.shown_month == d.month && d.shown_year == d.year;
  if (shown_here) d.day = std::clamp(d.shown_day, 1, d.days_in_month);
  const int first = std::max(d.first_weekday, 0);
  // Cells are counted from 0 at the top left, so index 17 is the fourth cell of the third row.
  auto cell = [&](int index) {
    const int x = g.grid.left + (index % 7) * d.cell_width, y = g.grid.top + (index / 7) * d.cell_height;
    return Rect{x, y, x + d.cell_width, y + d.cell_height};
  };
  for (int day = 1; day <= d.days_in_month; ++day) {
    const Rect r = cell(day + first - 1);
    DWORD colour = DWORD(d.colors.day_fg);
    // Looked up by month and day alone, so a state set for a day appears in whichever year is
    // shown.
    const uint32_t state = d.day_states[d.month - 1][day - 1];
    const Bitmap* state_picture = state == MC_DAY_ALARM    ? d.alarm
                                  : state == MC_DAY_PLAN   ? d.plan
                                  : state == MC_DAY_RECORD ? d.record
                                                           : nullptr;
    if (state_picture) {
      FillBoxWithBitmap(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, state_picture);
      colour = DWORD(d.colors.title_fg);
    }
    // Drawn after the state picture so that the focus lies on top of it.
    if (shown_here && day == d.shown_day && d.focus)
      FillBoxWithBitmap(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, d.focus);
    // Bit n stands for day n, which leaves bit 0 unused and lets 31 fit in 32 bits. The mark
    // colour is chosen last and so wins over the state's colour. Marks carry no month and show in
    // each one.
    if (d.marked_days & (1u << day)) colour = d.mark_colors[day];
    char number[8];
    std::snprintf(number, sizeof number, day < 10 ? " %d" : "%d", day);
    SetTextColor(dc, colour);
    draw_text_in(dc, number, r);
  }
  if (month_cal_style_of(c) & STYLE_MC_NONE_CELL) {
    int index = d.days_in_month + first;
    int cells = d.none_cell_width;
    Rect start = cell(index);
    // The cell follows the last day and moves to the next row, one cell wider, when it would pass
    // the right edge. With 31 days and first weekday 3 the index is 34, the last column; two cells
    // do not fit, so it starts at 35 and spans three.
    if (start.left + cells * d.cell_width > g.grid.right + g.left_margin + g.right_margin) {
      index = (index / 7 + 1) * 7;
      ++cells;
      start = cell(index);
    }
    Rect r{start.left, start.top, start.left + cells * d.cell_width, start.bottom};
    SetTextColor(dc, DWORD(d.colors.week_caption_fg));
    draw_text_in(dc, layout_caption("preview", "mc_none_static"), r);
  }
}

// ---- pointer and keys ----------------------------------------------------------------------

void grid_press(HWND c, MonthCalendarData& d, const Geometry& g, int x, int y) {
  if (d.cell_width <= 0 || d.cell_height <= 0) {
    d.cell_width = (g.grid.right - g.grid.left) / 7;
    d.cell_height = (g.grid.bottom - g.grid.top) / 6;
  }
  // A grid too small for whole pixels per cell would otherwise lead to division by zero.
  if (d.cell_width <= 0 || d.cell_height <= 0) return;
  const int column = (x - g.grid.left) / d.cell_width, row = (y - g.grid.top) / d.cell_height;
  if (column < 0 || column > 6 || row < 0 || row > 5) return;
  // Cells are counted from 1 here. With first weekday 3, cells 1 to 3 come before the month and
  // cell 4 is day 1.
  const int w = row * 7 + column + 1;
  const int first = std::max(d.first_weekday, 0);
  const int day = w - first;
  // Only the month is stepped. The day number stays, cut to the new month's length, and is not
  // taken from the cell pressed. A step refused at the year range sends no notice.
  auto other_month = [&](int delta) {
    if (!step_month(d, delta)) return;
    show_current(d);
    month_cal_notify(c, NOTIFY_MC_DATE_CHANGED);
    month_cal_notify(c, NOTIFY_MC_MONTH_CHANGED);
    InvalidateRect(c, nullptr, TRUE);
  };
  if (w <= first) {
    other_month(-1);
  } else if (day <= d.days_in_month) {
    d.previous_day = d.day;
    // Pressing the day already selected changes nothing and sends just this one notice.
    if (day == d.day) {
      month_cal_notify(c, NOTIFY_MC_HEADING_CLICKED);
      return;
    }
    d.day = day;
    recompute(d);
    show_current(d);
    InvalidateRect(c, nullptr, TRUE);
    month_cal_notify(c, NOTIFY_MC_DATE_CHANGED);
    month_cal_notify(c, NOTIFY_MC_DAY_CLICKED);
  } else if ((month_cal_style_of(c) & STYLE_MC_NONE_CELL) && day <= d.days_in_month + d.none_cell_width) {
    // Under this style set_mode and the menu key leave the mode alone, so the year mode set here
    // records that this cell was pressed. The date stays as it was, and the parent can read the
    // mode with MSG_MC_GET_CLICK_MODE.
    d.click_mode = (d.click_mode & ~3) | kModeYear;
    month_cal_notify(c, NOTIFY_MC_DATE_CHANGED);
  } else {
    other_month(1);
  }
}

void month_cal_press(HWND c, MonthCalendarData& d, int x, int y) {
  const Geometry g = geometry_of(c);
  const bool keep_mode = month_cal_style_of(c) & STYLE_MC_NONE_CELL;
  auto set_mode = [&](int mode) {
    if (!keep_mode) d.click_mode = (d.click_mode & ~3) | mode;
  };
  // Each press starts from day mode, even one that hits nothing, and an arrow then replaces it
  // through set_mode.
  d.click_mode = (d.click_mode & ~3) | kModeDay;
  const bool years = d.min_year != d.max_year;
  struct {
    Arrow arrow;
    int mode;
    bool month;
    int delta;
  } const arrows[] = {{kNextMonth, kModeMonth, true, 1},
                      {kPreviousMonth, kModeMonth, true, -1},
                      {kNextYear, kModeYear, false, 1},
                      {kPreviousYear, kModeYear, false, -1}};
  for (const auto& a : arrows) {
    // The boxes are grown by 2 pixels on each side to make the narrow arrows easier to hit.
    if (!hits(arrow_box(g, a.arrow), x, y, 2)) continue;
    if (!a.month && !years) continue;
    set_mode(a.mode);
    if (a.month ? step_month(d, a.delta) : step_year(d, a.delta)) after_step(c, d);
    // Needed when the step was refused, because the mode may have changed and the heading shows
    // it.
    InvalidateRect(c, nullptr, TRUE);
    return;
  }
  if (hits(g.grid, x, y)) {
    set_mode(kModeDay);
    grid_press(c, d, g, x, y);
  }
}

void month_cal_key(HWND c, MonthCalendarData& d, int code) {
  d.previous_day = d.day;
  LRESULT& answer = month_cal_key_answer();
  const int mode = d.click_mode & 3;
  // The day distance counts only in day mode. In month and year mode, Up and Left both go back by
  // one and Down and Right forward by one.
  auto step = [&](bool forward, int day_delta) {
    if (mode == kModeYear) {
      if (step_year(d, forward ? 1 : -1)) after_step(c, d);
    } else if (mode == kModeMonth) {
      if (step_month(d, forward ? 1 : -1)) after_step(c, d);
    } else {
      move_day(c, d, day_delta);
    }
  };
  switch (code) {
    // Toggles bit 0x4 and keeps the rest: 0x13 becomes 0x17, and the next press brings back 0x13.
    // While the bit is set, the activation key reports the day and Escape clears it.
    case KEY_CODE_ENTER: answer = (answer ^ 0x4) | 0x13; break;
    case KEY_CODE_ESCAPE:
      if (answer & 0x4) answer = 0x13;
      break;
    case kMonthCalKeyMenu:
      if (!(month_cal_style_of(c) & STYLE_MC_NONE_CELL)) {
        // Indexed by the present mode, giving the round 0, day, month, 0. Year mode is not part of
        // it and goes to day; pressing a year arrow is what enters it.
        static constexpr int kNext[4] = {1, 2, 0, 1};
        d.click_mode = (d.click_mode & ~3) | kNext[mode];
        InvalidateRect(c, nullptr, TRUE);
      }
      break;
    case kKeyActivate:
      if (answer & 0x4) NotifyParentEx(c, GetDlgCtrlID(c), NOTIFY_MC_DAY_ACTIVATED, 0);
      break;
    case KEY_CODE_UP: step(false, -7); break;
    case KEY_CODE_LEFT: step(false, -1); break;
    case KEY_CODE_RIGHT: step(true, 1); break;
    case KEY_CODE_DOWN: step(true, 7); break;
  }
}

// ---- creation and messages ----------------------------------------------------------------

int32_t colour_word(HWND c, int index) { return int32_t(GetWindowElementColorEx(c, index)); }

LRESULT month_cal_create(HWND c) {
  Rect r{};
  GetWindowRect(c, &r);
  const int w = std::max<int>(r.right - r.left, kMinWidth), h = std::max<int>(r.bottom - r.top, kMinHeight);
  // A window below 200 by 120 is enlarged before anything else is set up.
  if (w != r.right - r.left || h != r.bottom - r.top) MoveWindow(c, r.left, r.top, w, h, FALSE);
  const Bands b = bands_for(month_cal_style_of(c));
  auto* d = new (std::nothrow) MonthCalendarData;
  if (!d) return -1;
  d->focus = stock("calendar_focus");
  d->plan = stock("calendar_plan");
  d->alarm = stock("calendar_alarm");
  d->record = stock("calendar_record");
  // Creation fails unless all seven pictures are there. The record is not yet attached to the
  // window, so it is freed here.
  if (!d->focus || !d->plan || !d->alarm || !d->record || !b.year || !b.week || !b.day) {
    delete d;
    return -1;
  }
  const MonthCalendarDate today = CalendarToday();
  d->today_year = today.year;
  d->today_month = today.month;
  d->today_day = today.day;
  d->today_weekday = today.weekday;
  set_date(*d, today.year, today.month, today.day);
  d->none_cell_width = SystemInfo.language == 2 ? 1 : 2;
  // The values are given by position, so their order must match the order of the fields in
  // MonthCalendarColors.
  d->colors = MonthCalendarColors{colour_word(c, WE_bkc_mcclr_df_title),    colour_word(c, WE_fc_mcclr_df_title),
                                  colour_word(c, WE_bkc_mcclr_df_arrow),    colour_word(c, WE_bkc_mcclr_df_arrowhi),
                                  colour_word(c, WE_bkc_mcclr_df_weekcapt), colour_word(c, WE_fc_mcclr_df_weekcapt),
                                  colour_word(c, WE_bkc_mcclr_df_day),      colour_word(c, WE_bkc_mcclr_df_dayhi),
                                  colour_word(c, WE_fc_mcclr_df_day),       colour_word(c, WE_fc_mcclr_df_trailing),
                                  colour_word(c, WE_fc_mcclr_df_dayhi)};
  return AttachControlRecord(c, d);
}

// The low word holds the day and the high word the month, so 0x0005000C means 12 May. The day is
// forced into 1 to 31 for use as an array index, but the month is not, and callers must check it.
int day_of(WPARAM w) { return std::clamp(int(w & 0xFFFF), 1, 31); }
int month_of(WPARAM w) { return int((w >> 16) & 0xFFFF); }

// Uses fresh geometry instead of the cell sizes in the record, which are not set until the first
// paint. The index must be formed as in month_cal_paint, or the wrong cell would be redrawn.
void invalidate_day(HWND c, const MonthCalendarData& d, int day) {
  const Geometry g = geometry_of(c);
  const int cw = (g.grid.right - g.grid.left) / 7, ch = (g.grid.bottom - g.grid.top) / 6;
  const int index = day + std::max(d.first_weekday, 0) - 1;
  Rect r{g.grid.left + (index % 7) * cw, g.grid.top + (index / 7) * ch, 0, 0};
  r.right = r.left + cw;
  r.bottom = r.top + ch;
  InvalidateRect(c, &r, TRUE);
}

bool header_allowed(HWND c) {
  return !(month_cal_style_of(c) & STYLE_MC_NO_HEADER) && bands_for(month_cal_style_of(c)).year;
}

// Reads the structure as a run of eleven 32-bit values starting at title_bk, so its fields must
// stay adjacent and of that type. A negative value leaves the present colour in place.
void set_colors(MonthCalendarData& d, const MonthCalendarColors& given) {
  int32_t* to = &d.colors.title_bk;
  const int32_t* from = &given.title_bk;
  for (int i = 0; i < 11; ++i)
    if (from[i] >= 0) to[i] = from[i];
}

LRESULT calendar_message(HWND c, MonthCalendarData& d, int message, WPARAM w, LPARAM l, bool* handled) {
  *handled = true;
  switch (message) {
    case MSG_MC_GET_DAY_STATE: {
      int month = month_of(w);
      if (month < 1 || month > 12) month = 1;
      return d.day_states[month - 1][day_of(w) - 1];
    }
    case MSG_MC_SET_DAY_MARK: {
      const int month = month_of(w);
      if (month < 1 || month > 12) return 0;
      d.day_states[month - 1][day_of(w) - 1] = uint32_t(l);
      // A state for another month is stored and needs no redrawing until that month is shown.
      if (month == d.month) invalidate_day(c, d, day_of(w));
      return 0;
    }
    case MSG_MC_GET_DAY: return d.day;
    case MSG_MC_GET_MONTH: return d.month;
    case MSG_MC_GET_YEAR: return d.year;
    case MSG_MC_GET_WEEKDAY: return d.day_column;
    case MSG_MC_GET_MONTH_DAYS: return d.days_in_month;
    case MSG_MC_SET_DAY:
      d.day = std::clamp(int(w), 1, d.days_in_month);
      recompute(d);
      show_current(d);
      InvalidateRect(c, nullptr, TRUE);
      return 0;
    case MSG_MC_SET_MONTH:
    case MSG_MC_SET_YEAR:
      // Month and year can be set only while the heading is present; otherwise the message is
      // ignored.
      if (header_allowed(c)) {
        if (message == MSG_MC_SET_MONTH)
          d.month = std::clamp(int(w), 1, 12);
        else
          d.year = std::clamp(int(w), d.min_year, d.max_year);
        recompute(d);
        show_current(d);
        InvalidateRect(c, nullptr, TRUE);
      }
      return 0;
    case MSG_MC_SET_TODAY:
      // This is the date read when the control was created, not one fetched afresh.
      set_date(d, d.today_year, d.today_month, d.today_day);
      InvalidateRect(c, nullptr, TRUE);
      return 0;
    case MSG_MC_GET_FIRST_WEEKDAY: return d.first_weekday;
    case MSG_MC_GET_CUR_DATE:
      if (auto* date = reinterpret_cast<MonthCalendarDate*>(l)) *date = {d.year, d.month, d.day, d.day_column};
      return 0;
    case MSG_MC_GET_TODAY:
      if (auto* date = reinterpret_cast<MonthCalendarDate*>(l))
        *date = {d.today_year, d.today_month, d.today_day, d.today_weekday};
      return 0;
    case MSG_MC_GET_MIN_WIDTH: return kMinWidth;
    case MSG_MC_GET_MIN_HEIGHT: return kMinHeight;
    case MSG_MC_SET_CUR_DATE:
      if (auto* date = reinterpret_cast<const MonthCalendarDate*>(l)) {
        set_date(d, date->year, date->month, date->day);
        InvalidateRect(c, nullptr, TRUE);
      }
      return 0;
    case MSG_MC_SET_COLORS:
      if (auto* colors = reinterpret_cast<const MonthCalendarColors*>(l)) set_colors(d, *colors);
      InvalidateRect(c, nullptr, TRUE);
      return 0;
    case MSG_MC_GET_COLORS:
      if (auto* colors = reinterpret_cast<MonthCalendarColors*>(l)) *colors = d.colors;
      return 0;
    case MSG_MC_MARK_DAY: {
      const int day = int(w);
      // The day serves as a shift count and an array index, so anything outside 1 to 31 is turned
      // away.
      if (day < 1 || day > 31) return 0;
      d.marked_days |= 1u << day;
      d.mark_colors[day] = uint32_t(l);
      // A mark on day 31 is kept during a shorter month and appears once a longer one is shown.
      if (day <= d.days_in_month) {
        invalidate_day(c, d, day);
        UpdateWindow(c, 0);
      }
      return 0;
    }
    case MSG_MC_CLEAR_MARKS:
      d.marked_days = 0;
      InvalidateRect(c, nullptr, TRUE);
      return 0;
    case MSG_MC_GET_DAYS_IN: return CalendarDaysIn(int(w), int(l));
    case MSG_MC_SET_YEAR_RANGE: {
      const int low = int(w), high = int(l);
      // A reversed range is ignored whole, while a single bound outside the calendar's limits is
      // dropped without affecting the other.
      if (low > high) return 0;
      auto in_range = [](int y) { return y >= kCalendarMinYear && y <= kCalendarMaxYear; };
      if (in_range(low)) d.min_year = low;
      if (in_range(high)) d.max_year = high;
      // A date left outside the new range is moved to the nearest permitted year, which may
      // shorten February and shift the weekdays.
      if (d.year < d.min_year || d.year > d.max_year) {
        d.year = std::clamp(d.year, d.min_year, d.max_year);
        recompute(d);
        show_current(d);
      }
      InvalidateRect(c, nullptr, TRUE);
      return 0;
    }
    case MSG_MC_GET_YEAR_RANGE:
      if (auto* low = reinterpret_cast<int*>(w)) *low = d.min_year;
      if (auto* high = reinterpret_cast<int*>(l)) *high = d.max_year;
      return 0;
    case MSG_MC_GET_CLICK_MODE: return d.click_mode;
    case MSG_MC_SET_CLICK_MODE: d.click_mode = int(w); return 0;
  }
  *handled = false;
  return 0;
}

// The cast through int16_t keeps the sign, so 0xFFFE means -2, a point just left of the client
// area.
int month_cal_x_of(LPARAM l) { return int(int16_t(l & 0xFFFF)); }
int month_cal_y_of(LPARAM l) { return int(int16_t((l >> 16) & 0xFFFF)); }

}  // namespace

// Answers -1 for a month outside 1 to 12, which callers must allow for before using it as a
// length.
int CalendarDaysIn(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return -1;
  if (month == 2) {
    // The leap year rule comes from the application services, and without that function February
    // has 28 days.
    auto leap = GetAppServices().is_leap_year;
    return 28 + (leap && leap(year) ? 1 : 0);
  }
  return kDays[month - 1];
}

// Answers 0 for Sunday to 6 for Saturday, or -1 outside the supported range.
int CalendarFirstWeekday(int year, int month) {
  if (year < kCalendarMinYear || year > kCalendarMaxYear || month < 1 || month > 12) return -1;
  // The weekday of a date does not depend on the time zone.
  static constexpr int kOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the year before, so that a leap day falls at the end of the
  // counted year. For January 2024 y is 2023, and 2023 + 505 - 20 + 5 + 0 + 1 is 2514, which
  // leaves 1, a Monday.
  int y = month < 3 ? year - 1 : year;
  return (y + y / 4 - y / 100 + y / 400 + kOffsets[month - 1] + 1) % 7;
}

MonthCalendarDate CalendarToday() {
  const std::time_t now = static_cast<std::time_t>(DesktopCalendarSeconds());
  std::tm local{};
  localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0, hence the two additions.
  return MonthCalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

LRESULT MonthcalendarCtrlProc(HWND c, int message, WPARAM w, LPARAM l) {
  if (message == MSG_WINDOW_CREATED) {
    if (month_cal_create(c) != 0) return -1;
    return DefaultControlProc(c, message, w, l);
  }
  MonthCalendarData* d = ControlRecord<MonthCalendarData>(c);
  // Covers messages that arrive before creation has attached the record or after destruction has
  // removed it.
  if (!d) return DefaultControlProc(c, message, w, l);
  bool handled = false;
  LRESULT result = calendar_message(c, *d, message, w, l, &handled);
  if (handled) return result;
  switch (message) {
    // The record is gone after this, and the default procedure that follows is not given it.
    case MSG_WINDOW_DESTROYING: DeleteControlRecord(c, d); break;
    case MSG_LEFT_BUTTON_PRESSED: month_cal_press(c, *d, month_cal_x_of(l), month_cal_y_of(l)); break;
    case MSG_LEFT_BUTTON_DOUBLE_CLICK:
      if (hits(geometry_of(c).grid, month_cal_x_of(l), month_cal_y_of(l)))
        NotifyParentEx(c, GetDlgCtrlID(c), NOTIFY_MC_DAY_ACTIVATED, 0);
      return 0;
    case MSG_KEY_PRESSED: month_cal_key(c, *d, int(w & 0xFFFF)); break;
    case MSG_RESIZE_PROPOSED:
    case MSG_ADJUST_CLIENT_RECT: {
      const auto* from = reinterpret_cast<const Rect*>(w);
      auto* to = reinterpret_cast<Rect*>(l);
      if (from && to) {
        const Bands b = bands_for(month_cal_style_of(c));
        *to = *from;
        // The height is set to exactly the two bands and six rows of pictures, while the width is
        // passed through as proposed.
        if (b.year && b.week && b.day) to->bottom = to->top + int(b.year->height + b.week->height + 6 * b.day->height);
      }
      return 0;
    }
    case MSG_FOCUS_GAINED:
    case MSG_FOCUS_LOST: {
      // Gaining the focus selects day mode and losing it selects 0. The highlight for this lies in
      // the year band alone, so only that strip is redrawn.
      d->click_mode = (d->click_mode & ~3) | (message == MSG_FOCUS_GAINED ? kModeDay : 0);
      const Geometry g = geometry_of(c);
      Rect band{g.client.left, g.client.top, g.client.right, g.client.top + g.year_band};
      InvalidateRect(c, &band, TRUE);
      break;
    }
    case MSG_DRAW_CLIENT:
      PaintControl(c, [&](HDC dc) {
        if (g_SysLogFont[3]) SelectFont(dc, g_SysLogFont[3]);
        month_cal_paint(c, dc, *d);
      });
      return 0;
    case MSG_QUERY_KEY_HANDLING: return month_cal_key_answer();
  }
  return DefaultControlProc(c, message, w, l);
}

int RegisterMonthcalendarClass() {
  // The pictures are not checked here but in month_cal_create, so registering does not promise
  // that a calendar can be created.
  return RegisterControlClass("monthcalendar", 0, WinElementColors[WE_bkc_control_normal], MonthcalendarCtrlProc);
}
