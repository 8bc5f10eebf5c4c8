// The week bar of a schedule tab: 8 day rows by 24 hour cells with a legend
// of seven type boxes. Picking a legend type and dragging over the bar paints
// whole hours of the dragged days ("none" erases). GUI thread of the page.
#pragma once
#include <cstdint>

#include "core/device/schedule_types.h"
#include "lumgui.h"

constexpr int SCHEDULE_LEGEND_COUNT = 7;
constexpr int SCHEDULE_TYPE_NONE = -1;
// A legend entry: its colour square, then its text a gap to the right.
constexpr int SCHEDULE_LEGEND_SQUARE = 24;
constexpr int SCHEDULE_LEGEND_GAP = 4;

struct schedule_bar_geometry {
  int32_t hour_width = 1;  // W
  int32_t left = 0;        // L
  int32_t row_height = 1;  // H
  int32_t top = 0;         // T
  int32_t width = 24;
  int32_t height = 8;
  Rect bar{};
  Rect legend[SCHEDULE_LEGEND_COUNT]{};
};

struct schedule_bar_run {
  int16_t type;  // -1 free
  int32_t x0, y0, x1, y1;
};

// Both tabs' shared type selection and drag.
struct schedule_drag {
  int dragging;
  Point start;
  Rect rect;          // start and current point, not normalised
  Rect last_invalid;  // normalised
  int redraw_pending;
};
extern int schedule_selected_type;
extern schedule_drag schedule_drag_state;

// The legend's type codes and box colours, in legend order.
extern const uint8_t schedule_legend_types[SCHEDULE_LEGEND_COUNT];

// Which tab a bar belongs to: its controls, keys and schedule variant.
enum ScheduleTabKind { SCHEDULE_TAB_RECORD = 0, SCHEDULE_TAB_SNAPSHOT = 1 };

struct schedule_tab_state {
  HWND window = HWND_INVALID;
  schedule_bar_geometry geometry;
  schedule_bar_run runs[SCHEDULE_DAYS][SCHEDULE_SEGMENTS]{};
};
extern schedule_tab_state schedule_tabs[2];

// The geometry from the layout's "rect_schedule", "rect_mon" and legend
// items for the screen width; items missing keep the previous values.
void compute_schedule_bar_geometry(schedule_bar_geometry& geometry, ScheduleTabKind kind, int screen_width);
// The tab's geometry; frees the runs, ends a drag and drops the picked type.
void layout_schedule_bar(ScheduleTabKind kind);
// Sets the tab's enable box and rebuilds its runs from the shown schedule.
void load_schedule_bar(ScheduleTabKind kind);
void paint_schedule_bar(HDC dc, ScheduleTabKind kind);
void paint_schedule_tab(ScheduleTabKind kind);
// on_control: the press lands on one of the tab's controls.
void schedule_bar_pressed(ScheduleTabKind kind, int x, int y, bool on_control);
void schedule_bar_moved(ScheduleTabKind kind, int x, int y);
void schedule_bar_released(ScheduleTabKind kind);
void schedule_bar_idle(ScheduleTabKind kind);
// The drag's change of the shown schedule: 0; SCHEDULE_DAY_FULL when a day
// was left as it was because it would need more segments than it holds
// (the other days changed); -1 when the drag misses the bar or no type is
// picked.
inline constexpr int SCHEDULE_DAY_FULL = 1;
int paint_schedule_hours(ScheduleTabKind kind, const Rect& drag);
int erase_schedule_hours(ScheduleTabKind kind, const Rect& drag);
void sort_schedule_day(ScheduleTabKind kind, int day);
// The bar rectangle grown by 2 pixels.
void invalidate_schedule_bar(ScheduleTabKind kind);
