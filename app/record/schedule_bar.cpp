/*
 * Draws a schedule tab's week grid and turns mouse drags over it into changes of the shown
 * schedule. layout_schedule_bar has to run first, since loading, painting and hit tests use its
 * geometry. load_schedule_bar then converts the days into pixel runs, which paint_schedule_bar
 * fills. A press starts a drag, moves stretch it, and the release edits the days, sorts them and
 * rebuilds the runs. Geometry and runs are kept per tab, but the picked type and the drag are
 * shared by both.
 */
#include "record/schedule_bar.h"

#include <algorithm>
#include <cstdio>

#include "core/device/outputs.h"
#include "core/device/schedule_day.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "record/schedule_page.h"

int schedule_selected_type = SCHEDULE_TYPE_NONE;
schedule_drag schedule_drag_state{};
schedule_tab_state schedule_tabs[2];

// Index k means the same entry here, in kLegendColours and in a geometry's legend boxes, so the
// three must keep one order. The values are type codes, not positions: index 5 is type 9.
const uint8_t schedule_legend_types[SCHEDULE_LEGEND_COUNT] = {0, 1, 2, 3, 4, 9, 255};

namespace {

constexpr int kSquare = SCHEDULE_LEGEND_SQUARE;
// Pixels added around a repaint area, because outlines are drawn on the right and bottom edges,
// which the rectangle itself does not include.
constexpr int kGrow = 2;
constexpr int kPickCursor = 2;

struct Rgb {
  uint8_t r, g, b;
};
// Used for the legend squares only. The runs in the bar take their colour from
// get_schedule_colour, so the two have to be kept alike.
constexpr Rgb kLegendColours[SCHEDULE_LEGEND_COUNT] = {{99, 125, 236},  {116, 181, 87},  {184, 63, 66}, {229, 136, 5},
                                                       {185, 226, 254}, {255, 122, 122}, {37, 37, 37}};

schedule_tab_state& tab_of(ScheduleTabKind kind) { return schedule_tabs[kind]; }

// A drag up or to the left has its corners swapped: {300, 80, 120, 40} becomes {120, 40, 300, 80}.
Rect normalised(const Rect& r) {
  return Rect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
              std::max(r.top, r.bottom)};
}

Rect grown(const Rect& r, int by) { return Rect{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

Rect united(const Rect& a, const Rect& b) {
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// The right and bottom edges are outside, so a point on the bar's right edge, which would count as
// hour 24, is not a hit.
bool inside(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

Rect legend_area(const schedule_bar_geometry& g) {
  // Starts from a real box, since uniting with an empty rectangle at 0, 0 would stretch the area
  // to the window's corner.
  Rect area = g.legend[0];
  for (const Rect& box : g.legend) area = united(area, box);
  return grown(area, kGrow);
}

void set_cursor(int index) { SetCursorEx(GetSystemCursor(index), 0); }

// The scaled "rect_schedule" (x and width scaled), or an empty one.
Rect schedule_frame() {
  const ControlLayout* item = layout_item(SCHEDULESET_SECTION, "rect_schedule");
  if (!item) return Rect{};
  int x = item->x, w = item->w;
  ScaleHorzToScreen(&x, &w);
  return Rect{x, item->y, x + w, item->y + item->h};
}

void set_note(ScheduleTabKind kind, const char* text) {
  const HWND note = GetDlgItem(tab_of(kind).window, schedule_tab_id(kind, SCHEDULE_NOTE_ID));
  if (note) SendMessage(note, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
}

void invalidate(ScheduleTabKind kind, const Rect& r) { InvalidateRect(tab_of(kind).window, &r, 1); }

// Both ends are included. Rows are days 0 to 7, hours are cells 0 to 23.
struct DayRange {
  int first_row, last_row, first_hour, last_hour;
};

// The rows and hours under a drag; false when it misses the bar.
bool drag_range(const schedule_bar_geometry& g, const Rect& drag, DayRange& out) {
  // Guards the divisions below: a screen width of 0, for one, scales hour_width to 0.
  if (g.width <= 0 || g.height <= 0 || g.hour_width <= 0 || g.row_height <= 0) return false;
  const Rect r = normalised(drag);
  out.first_row = (r.top - g.top) / g.row_height;
  out.last_row = (r.bottom - g.top) / g.row_height;
  // Any touched cell counts whole. With left 100 and hour_width 30, a drag from x 175 to 260 gives
  // hours 2 and 5, so the range covers 02:00 to 06:00.
  out.first_hour = (r.left - g.left) / g.hour_width;
  out.last_hour = (r.right - g.left) / g.hour_width;
  // A drag with an end past the last row or hour is refused as a whole, not cut to fit.
  return out.first_row >= 0 && out.first_row < SCHEDULE_DAYS && out.last_row >= 0 && out.last_row < SCHEDULE_DAYS &&
         out.first_hour >= 0 && out.first_hour < 24 && out.last_hour >= 0 && out.last_hour < 24;
}

}  // namespace

void compute_schedule_bar_geometry(schedule_bar_geometry& g, ScheduleTabKind kind, int screen_width) {
  // The layout's x values are made for a width of 1024, so a 1280 screen gives 1.25. Heights are
  // not scaled.
  const double scale = screen_width > 0 ? screen_width / 1024.0 : 0.0;
  auto scale_x = [scale](int v) { return static_cast<int>(v * scale + 0.5); };
  if (const ControlLayout* frame = layout_item(SCHEDULESET_SECTION, "rect_schedule")) {
    const ControlLayout* mon = layout_item(SCHEDULESET_SECTION, "rect_mon");
    const int mon_width = mon ? mon->w : 0;
    // The 25 columns are the 24 hours and one on the right for the row numbers. A frame of 850
    // with 100 for rect_mon gives 30, which is 37.5 and so 38 pixels at 1280. The width is then 24
    // times the rounded value, which keeps all cells equal.
    g.hour_width = scale_x((frame->w - mon_width) / 25);
    g.left = scale_x(frame->x + mon_width);
    // Nine parts: one above the bar for the hour scale, then the eight days.
    g.row_height = frame->h / 9;
    g.top = frame->y + g.row_height;
    g.width = 24 * g.hour_width;
    g.height = 8 * g.row_height;
  }
  g.bar = Rect{g.left, g.top, g.left + g.width, g.top + g.height};
  const ControlLayout* first = layout_item(SCHEDULESET_SECTION, legend_key(kind, 0));
  for (int k = 0; k < SCHEDULE_LEGEND_COUNT; ++k) {
    const ControlLayout* item = layout_item(SCHEDULESET_SECTION, legend_key(kind, k));
    if (!item || !first) {
      // An empty box contains no point, so a press can never pick this entry.
      g.legend[k] = Rect{};
      continue;
    }
    // All boxes take x and width from the first item, so they line up in one column. The box spans
    // the item's full width, which makes the text clickable too, though only the square is
    // painted.
    const int left = scale_x(first->x);
    const int top = item->y + (item->h - kSquare) / 2;
    g.legend[k] = Rect{left, top, left + scale_x(first->w), top + kSquare};
  }
}

void layout_schedule_bar(ScheduleTabKind kind) {
  schedule_tab_state& tab = tab_of(kind);
  compute_schedule_bar_geometry(tab.geometry, kind, screen_width());
  // The runs must be freed explicitly: a zeroed run has type 0, which is a real type, and only a
  // negative one is skipped in painting.
  for (auto& row : tab.runs)
    for (auto& run : row) run = schedule_bar_run{-1, 0, 0, 0, 0};
  schedule_drag_state.dragging = 0;
  schedule_selected_type = SCHEDULE_TYPE_NONE;
}

void load_schedule_bar(ScheduleTabKind kind) {
  schedule_tab_state& tab = tab_of(kind);
  const schedule_bar_geometry& g = tab.geometry;
  SendMessage(GetDlgItem(tab.window, schedule_tab_id(kind, SCHEDULE_ENABLE_ID)), MSG_BTN_SET_CHECK,
              shown_enable(kind) ? 1 : 0, 0);
  const int span = 24 * g.hour_width;
  for (int d = 0; d < SCHEDULE_DAYS; ++d) {
    const schedule_day day = read_shown_day(kind, d);
    const int y0 = g.top + d * g.row_height, y1 = y0 + g.row_height;
    for (auto& run : tab.runs[d]) run = schedule_bar_run{-1, 0, 0, 0, 0};
    if (day.all_day) {
      // An all-day entry needs just this one run; the others of the row were freed above.
      tab.runs[d][0] = schedule_bar_run{day.all_day_type, g.left, y0, g.left + span, y1};
      continue;
    }
    for (int j = 0; j < SCHEDULE_SEGMENTS; ++j) {
      const int start = segment_start(day.segments[j]), stop = segment_stop(day.segments[j]);
      // An empty segment, such as 00:00 to 00:00, gets no run and its slot stays free.
      if (start >= stop) continue;
      // Multiplying before dividing keeps the minutes: with a span of 912 pixels, 06:30 is 390 *
      // 912 / 1440 = 247 pixels from the left.
      const int x0 = g.left + start * span / MINUTES_PER_DAY;
      tab.runs[d][j] = schedule_bar_run{day.segments[j].type, x0, y0, x0 + (stop - start) * span / MINUTES_PER_DAY, y1};
    }
  }
}

void paint_schedule_bar(HDC dc, ScheduleTabKind kind) {
  schedule_tab_state& tab = tab_of(kind);
  // With dc 0 the function fetches the window's own context and releases it at the end; a context
  // passed in stays with the caller.
  const bool own = dc == 0;
  if (own) dc = GetClientDC(tab.window);
  const schedule_bar_geometry& g = tab.geometry;
  const Rect frame = schedule_frame();
  if (layout_item(SCHEDULESET_SECTION, "rect_schedule")) {
    const DWORD fill = GetWindowElementColorEx(tab.window, WE_bkc_control_normal);
    DrawSkinFrame(fill, &frame, dc, 0, 0x90011, TRUE);
  }
  // A run fills about the middle half of its row: in a row of 30 pixels it leaves 7 free above and
  // below and is 16 high.
  const int quarter = g.row_height / 4;
  for (const auto& row : tab.runs) {
    for (const auto& run : row) {
      if (run.type < 0) continue;
      SetBrushColor(dc, get_schedule_colour(run.type));
      // The start is rounded up and the width down to even pixels: a run from 347 to 442 is filled
      // from 348 for 94 pixels.
      FillBox(dc, (run.x0 + 1) & ~1, run.y0 + quarter, (run.x1 - run.x0) & ~1, (run.y1 - quarter) - (run.y0 + quarter));
    }
  }
  // The grid comes after the runs, so its lines stay visible across them.
  SetPenColor(dc, SysPixelIndex[SYSCOLOR_BLACK]);
  for (int i = 0; i <= 24; ++i) {
    MoveTo(dc, g.left + i * g.hour_width, g.top);
    LineTo(dc, g.left + i * g.hour_width, g.top + 8 * g.row_height - 2);
  }
  // The row lines span the frame, not just the bar, so the columns left and right of the hours are
  // divided too.
  for (int i = 0; i <= 7; ++i) {
    MoveTo(dc, frame.left + 2, g.top + i * g.row_height);
    LineTo(dc, frame.right - 2, g.top + i * g.row_height);
  }
  for (int i = 0; i <= 24; ++i) {
    MoveTo(dc, g.left + i * g.hour_width, g.top - 10);
    LineTo(dc, g.left + i * g.hour_width, g.top);
  }
  SetBkMode(dc, 1);
  SetTextColor(dc, SysPixelIndex[SYSCOLOR_LIGHTWHITE]);
  char text[8];
  for (int i = 0; i <= 24; i += 2) {
    const int n = std::snprintf(text, sizeof text, "%d", i);
    TextOutLen(dc, g.left + i * g.hour_width - 8, g.top - 30, text, n);
  }
  // The numbers 1 to 8 go into the spare column between hour 24 and the frame's right edge.
  for (int r = 0; r < 8; ++r) {
    const int n = std::snprintf(text, sizeof text, "%d", r + 1);
    Rect cell{g.left + 24 * g.hour_width, g.top + r * g.row_height, frame.right, g.top + (r + 1) * g.row_height};
    DrawTextEx2(dc, text, n, &cell, 0, 0x25, nullptr);
  }
  if (own) ReleaseDC(dc);
}

void paint_schedule_tab(ScheduleTabKind kind) {
  schedule_tab_state& tab = tab_of(kind);
  const schedule_bar_geometry& g = tab.geometry;
  const HDC dc = BeginPaint(tab.window);
  for (int k = 0; k < SCHEDULE_LEGEND_COUNT; ++k) {
    SetBrushColor(dc, RGB2Pixel(dc, kLegendColours[k].r, kLegendColours[k].g, kLegendColours[k].b));
    FillBox(dc, g.legend[k].left, g.legend[k].top, kSquare, kSquare);
  }
  for (int k = 0; k < SCHEDULE_LEGEND_COUNT; ++k) {
    // SCHEDULE_TYPE_NONE is -1 and equals no legend code, so without a pick no square is outlined.
    if (schedule_selected_type != schedule_legend_types[k]) continue;
    SetPenColor(dc, SysPixelIndex[SYSCOLOR_YELLOW]);
    Rectangle2(dc, g.legend[k].left, g.legend[k].top, g.legend[k].left + kSquare, g.legend[k].top + kSquare);
  }
  SetBkMode(dc, 1);
  SetTextColor(dc, SysPixelIndex[SYSCOLOR_LIGHTWHITE]);
  paint_schedule_bar(dc, kind);
  if (schedule_selected_type != SCHEDULE_TYPE_NONE) {
    SetPenColor(dc, SysPixelIndex[SYSCOLOR_YELLOW]);
    Rectangle(dc, g.bar.left, g.bar.top, g.bar.right, g.bar.bottom);
  }
  if (schedule_drag_state.dragging) {
    // The outline is drawn after the bar so that nothing covers it. A drag without width or height
    // is shown as a line, and a press that has not moved shows nothing.
    const Rect r = normalised(schedule_drag_state.rect);
    const int w = r.right - r.left, h = r.bottom - r.top;
    SetPenColor(dc, SysPixelIndex[SYSCOLOR_RED]);
    if (w > 0 && h > 0) {
      Rectangle2(dc, r.left, r.top, r.right, r.bottom);
    } else if (w > 0 || h > 0) {
      MoveTo(dc, r.left, r.top);
      LineTo(dc, r.right, r.bottom);
    }
  }
  if (const ControlLayout* title = layout_item(SCHEDULESET_SECTION, legend_key(kind, -1))) {
    int x = title->x, w = title->w;
    ScaleHorzToScreen(&x, &w);
    SetPenColor(dc, SysPixelIndex[SYSCOLOR_BLACK]);
    // The legend's frame is sized from its title item alone: 10 pixels wider on each side and six
    // title heights tall.
    Rectangle(dc, x - 10, title->y, x + w + 10, title->y + 6 * title->h);
  }
  EndPaint(tab.window, dc);
}

void invalidate_schedule_bar(ScheduleTabKind kind) { invalidate(kind, grown(tab_of(kind).geometry.bar, kGrow)); }

void schedule_bar_pressed(ScheduleTabKind kind, int x, int y, bool on_control) {
  const schedule_bar_geometry& g = tab_of(kind).geometry;
  if (inside(g.bar, x, y) && schedule_selected_type != SCHEDULE_TYPE_NONE) {
    schedule_drag_state.start = Point{x, y};
    // Both corners start at the pressed point, so a click without a move still changes the one
    // hour cell under it.
    schedule_drag_state.rect = Rect{x, y, x, y};
    schedule_drag_state.dragging = 1;
    set_cursor(kPickCursor);
    return;
  }
  for (int k = 0; k < SCHEDULE_LEGEND_COUNT; ++k) {
    if (!inside(g.legend[k], x, y)) continue;
    if (schedule_selected_type == schedule_legend_types[k]) return;
    // The bar's yellow frame depends on whether a type is picked, not on which, so the bar is
    // repainted for the first pick only.
    const bool had_type = schedule_selected_type != SCHEDULE_TYPE_NONE;
    schedule_selected_type = schedule_legend_types[k];
    set_cursor(kPickCursor);
    invalidate(kind, legend_area(g));
    if (!had_type) invalidate_schedule_bar(kind);
    const char* caption = layout_caption(SCHEDULESET_SECTION, legend_key(kind, -2));
    set_note(kind, caption ? caption : "");
    return;
  }
  // A press on the enable box, the edit button or another control keeps the
  // picked type; only one on the bare tab drops it.
  if (schedule_selected_type == SCHEDULE_TYPE_NONE || on_control) return;
  schedule_selected_type = SCHEDULE_TYPE_NONE;
  set_cursor(0);
  invalidate(kind, legend_area(g));
  invalidate_schedule_bar(kind);
  set_note(kind, "");
}

void schedule_bar_moved(ScheduleTabKind kind, int x, int y) {
  const schedule_bar_geometry& g = tab_of(kind).geometry;
  // Outside the bar the drag is not updated. It keeps its last point inside, so a release
  // elsewhere still gives a range drag_range accepts.
  if (inside(g.bar, x, y) && schedule_selected_type != SCHEDULE_TYPE_NONE) {
    set_cursor(kPickCursor);
    if (!schedule_drag_state.dragging) return;
    schedule_drag_state.rect.right = x;
    schedule_drag_state.rect.bottom = y;
    const Rect now = normalised(schedule_drag_state.rect);
    // The area joins the previous outline with the new one, so the old lines are wiped when the
    // drag shrinks.
    invalidate(kind, grown(united(schedule_drag_state.last_invalid, now), kGrow));
    schedule_drag_state.last_invalid = now;
    schedule_drag_state.redraw_pending = 1;
    return;
  }
  bool over_legend = false;
  for (const Rect& box : g.legend) over_legend = over_legend || inside(box, x, y);
  set_cursor(over_legend ? kPickCursor : 0);
}

void schedule_bar_idle(ScheduleTabKind kind) {
  if (!schedule_drag_state.redraw_pending) return;
  // Gives the last outline one more repaint after a move. The flag is cleared even if the drag has
  // ended, so further idle calls return at once.
  if (schedule_drag_state.dragging) invalidate(kind, schedule_drag_state.last_invalid);
  schedule_drag_state.redraw_pending = 0;
}

void schedule_bar_released(ScheduleTabKind kind) {
  if (!schedule_drag_state.dragging) return;
  // Cleared before the repaint below, so the outline is no longer drawn.
  schedule_drag_state.dragging = 0;
  const Rect drag = schedule_drag_state.rect;
  const int result =
      schedule_selected_type == SCHEDULE_TYPE_ALL ? erase_schedule_hours(kind, drag) : paint_schedule_hours(kind, drag);
  // Takes in SCHEDULE_DAY_FULL as well, since the other days may have changed. It also means
  // drag_range accepted the geometry, so the divisions below cannot be by zero.
  if (result >= 0) {
    const schedule_bar_geometry& g = tab_of(kind).geometry;
    const Rect r = normalised(drag);
    const int first = (r.top - g.top) / g.row_height, last = (r.bottom - g.top) / g.row_height;
    if (first < 8 && last < 8)
      for (int d = first; d <= last; ++d) sort_schedule_day(kind, d);
    load_schedule_bar(kind);
  }
  schedule_drag_state.rect = Rect{};
  invalidate_schedule_bar(kind);
  enable_child(tab_of(kind).window, PAGE_ID_APPLY, true);
  if (result == SCHEDULE_DAY_FULL)
    show_hint_box(SCHEDULESET_SECTION, "segments_full", tab_of(kind).window, BOX_INFORMATION);
}

int paint_schedule_hours(ScheduleTabKind kind, const Rect& drag) {
  DayRange range{};
  if (schedule_selected_type == SCHEDULE_TYPE_NONE || !drag_range(tab_of(kind).geometry, drag, range)) return -1;
  bool refused = false;
  // Each day is edited as a copy and written back only when changed. If rows 1 to 3 are dragged
  // and day 2 is full, days 1 and 3 are still written and the result is SCHEDULE_DAY_FULL.
  for (int d = range.first_row; d <= range.last_row; ++d) {
    schedule_day day = read_shown_day(kind, d);
    const DayEdit edit = paint_day_hours(day, range.first_hour, range.last_hour, schedule_selected_type);
    if (edit == DayEdit::changed) write_shown_day(kind, d, day);
    refused = refused || edit == DayEdit::full;
  }
  return refused ? SCHEDULE_DAY_FULL : 0;
}

int erase_schedule_hours(ScheduleTabKind kind, const Rect& drag) {
  DayRange range{};
  if (!drag_range(tab_of(kind).geometry, drag, range)) return -1;
  bool refused = false;
  for (int d = range.first_row; d <= range.last_row; ++d) {
    schedule_day day = read_shown_day(kind, d);
    // Erasing can run out of segments too: taking 10:00 to 11:00 out of one long segment leaves
    // two.
    const DayEdit edit = erase_day_hours(day, range.first_hour, range.last_hour);
    if (edit == DayEdit::changed) write_shown_day(kind, d, day);
    refused = refused || edit == DayEdit::full;
  }
  return refused ? SCHEDULE_DAY_FULL : 0;
}

void sort_schedule_day(ScheduleTabKind kind, int day) {
  if (day < 0 || day >= SCHEDULE_DAYS) return;
  schedule_day value = read_shown_day(kind, day);
  sort_day_segments(value);
  write_shown_day(kind, day, value);
}
