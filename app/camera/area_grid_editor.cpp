/*
 * Edits a detection area as a grid of cells over the live box. A press, pointer moves and a
 * release build a drag rectangle, which is then turned into a range of cells whose bits are set or
 * cleared in both the display copy and the page's working area. Painting reads only the display
 * copy, so code that changes just the working area must reload the copy to be seen. Cell geometry
 * is worked out again from the live box on each call, and pending flags in the editor record tell
 * the next paint what to draw besides the picture.
 */
#include <algorithm>

#include "camera/area_editor.h"
#include "camera/camera_page_frame.h"
#include "core/device/outputs.h"
#include "core/pages/page_framework.h"

namespace {

constexpr int kPalRows = 18, kNtscRows = 15, kDefaultColumns = 22;
constexpr uint32_t kMaskedFullScreen = 0x3FFFFF;
// Clearing covers this many rows even when the grid shows fewer, so a 15-row grid also gets rows
// 15 to 17 zeroed in the stored area.
constexpr int kClearedRowsAtLeast = 18;
// Matches the length of highlight_rows; a grid may have more rows than that, so the paint tests
// this bound before indexing.
constexpr int kHighlightRows = 18;

struct Cells {
  Rect box;
  int cw, ch;  // 0 when the box or grid is empty
  int columns, rows;

  // The last column takes what the division left over, less one pixel and rounded down to even. A
  // 710-pixel box with 22 columns has cw 32, and its last column is 710 - 1 - 672 = 37, cut to 36.
  int width(int c) const { return c < columns - 1 ? cw : std::max(0, (box.right - box.left - 1 - c * cw) & ~1); }
  int height(int r) const { return r < rows - 1 ? ch : std::max(0, (box.bottom - box.top - 1 - r * ch) & ~1); }
};

// Mouse handling asks with current_output, while painting and the timer ask with main_output. A
// zero cw or ch marks an unusable grid, and callers must test for it before dividing or looping.
Cells cells_of(const area_editor& e, int output) {
  Cells cells{editor_live_box(e, output), 0, 0, e.columns, e.rows};
  if (e.columns > 0) cells.cw = (cells.box.right - cells.box.left) / e.columns;
  if (e.rows > 0) cells.ch = (cells.box.bottom - cells.box.top) / e.rows;
  return cells;
}

// Both far edges count as inside, although no cell reaches them. A press exactly there starts a
// drag but hits no cell, so it becomes a setting drag.
bool inside_box(const Rect& box, int x, int y) {
  return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

// The column (or row) of an offset, -1 outside every cell.
int index_of(int offset, int size, int count, int (Cells::*extent)(int) const, const Cells& cells) {
  if (offset < 0 || size <= 0 || count <= 0) return -1;
  // The cap lets the leftover strip fall to the last cell, whose real extent is then checked. With
  // 22 columns of 32 in a 704-pixel box the last one is 30 wide, so offset 701 gives 21 and offset
  // 702 gives -1.
  const int i = std::min(offset / size, count - 1);
  return offset < i * size + (cells.*extent)(i) ? i : -1;
}

bool cell_set(const uint8_t* area, int r, int c) { return area_row(area, r) >> c & 1; }

// Expects drag_rect with ordered corners, since left and top give the first cell and right and
// bottom the end of a half-open range.
void change_drag_cells(area_editor& e, bool set) {
  const Cells cells = cells_of(e, current_output);
  if (cells.cw <= 0 || cells.ch <= 0) return;
  const Rect& d = e.drag_rect;
  const int dx0 = d.left - cells.box.left, dy0 = d.top - cells.box.top;
  const int dx1 = d.right - cells.box.left, dy1 = d.bottom - cells.box.top;
  int c0 = dx0 / cells.cw, r0 = dy0 / cells.ch;
  // A partly covered cell counts as covered, so the end is rounded up. With cw 32, offsets 40 to
  // 100 give c0 = 1 and c1 = 4, which changes columns 1, 2 and 3.
  int c1 = dx1 / cells.cw + (dx1 % cells.cw ? 1 : 0);
  int r1 = dy1 / cells.ch + (dy1 % cells.ch ? 1 : 0);
  // A drag that begins in the strip past the last full column still belongs to that column: with
  // cw 32 and 22 columns, offset 706 divides to 22 and is pulled back to 21.
  if (c0 > e.columns - 1) {
    c0 = e.columns - 1;
    c1 = e.columns;
  }
  if (r0 > e.rows - 1) {
    r0 = e.rows - 1;
    r1 = e.rows;
  }
  c1 = std::min(c1, e.columns);
  r1 = std::min(r1, e.rows);
  for (int r = std::max(r0, 0); r < r1; ++r) {
    // The row is read from the display copy and written whole to both places, so the working row
    // ends up equal to the displayed one.
    uint32_t bits = area_row(e.display, r);
    for (int c = std::max(c0, 0); c < c1; ++c) bits = set ? bits | 1u << c : bits & ~(1u << c);
    set_area_row(e.display, r, bits);
    if (e.working_area) set_area_row(e.working_area, r, bits);
  }
}

}  // namespace

Rect normalised_rect(Rect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// An empty capability is valid input and yields the defaults for the video standard. Rows and
// columns are capped to what the area format holds.
void set_editor_sizes(area_editor& e, const motion_capability& c) {
  const bool ntsc = is_video_standard(1) != 0;
  if (c.reference_width && c.reference_height) {
    e.reference_width = c.reference_width;
    e.reference_height = c.reference_height;
  } else {
    e.reference_width = 704;
    e.reference_height = ntsc ? 480 : 576;
  }
  if (c.mode == MOTION_AREA_MODE_GRID && c.region_left && c.region_top) {
    // The grid form keeps rows then columns where the zone form keeps the region.
    e.rows = std::min<int>(c.region_left, AREA_ROWS);
    e.columns = std::min<int>(c.region_top, AREA_COLUMNS);
  } else {
    e.rows = ntsc ? kNtscRows : kPalRows;
    e.columns = kDefaultColumns;
  }
}

bool is_grid_mode(const area_editor& e) { return e.capability && e.capability->mode == MOTION_AREA_MODE_GRID; }

int zone_count(const area_editor& e) { return e.capability ? std::min<int>(e.capability->zone_count, e.max_zones) : 0; }

Rect editor_live_box(const area_editor& e, int output) {
  Rect box{};
  camera_live_box(e.tab, e.section, output, &box);
  return box;
}

// Invalidates the stored live_box_rect without asking for the box again, so that field must be
// filled before the first call.
void repaint_live_box(area_editor& e, bool erase) { InvalidateRect(e.tab, &e.live_box_rect, erase ? TRUE : FALSE); }

void enable_apply_of(const area_editor& e) { SendMessage(GetDlgItem(e.tab, PAGE_ID_APPLY), MSG_SET_ENABLED, 1, 0); }

int grid_editor_hit(const area_editor& e, int x, int y) {
  Rect box{};
  if (!camera_live_box(e.tab, e.section, current_output, &box)) return 0;
  const Cells cells = cells_of(e, current_output);
  const int c = index_of(x - box.left, cells.cw, e.columns, &Cells::width, cells);
  const int r = index_of(y - box.top, cells.ch, e.rows, &Cells::height, cells);
  return c >= 0 && r >= 0 && cell_set(e.display, r, c) ? 1 : 0;
}

void grid_editor_on_button_down(area_editor& e, int x, int y) {
  if (!inside_box(editor_live_box(e, current_output), x, y)) return;
  // The cell under the press decides the whole drag: starting on a set cell clears, starting
  // anywhere else sets.
  e.grid_drag_kind = grid_editor_hit(e, x, y);
  e.drag_start = Point{x, y};
  e.drag_rect = Rect{x, y, x, y};
  e.dragging = true;
}

void grid_editor_on_pointer_moved(area_editor& e, int x, int y) {
  const Cells cells = cells_of(e, current_output);
  if (!e.dragging || !inside_box(cells.box, x, y)) return;
  // The rectangle runs from the press to the pointer and may be reversed; the release puts its
  // corners in order. Moves outside the box are ignored, so the last rectangle inside it stays in
  // force.
  e.drag_rect = Rect{e.drag_start.x, e.drag_start.y, x, y};
  e.moved = true;
  if (x > cells.box.left + e.columns * cells.cw) e.drag_rect.right = cells.box.right;
  if (e.drag_start.x < cells.box.left) e.drag_rect.left = cells.box.left;
  if (y > cells.box.top + e.rows * cells.ch) e.drag_rect.bottom = cells.box.bottom;
  if (e.drag_start.y < cells.box.top) e.drag_rect.top = cells.box.top;
  // Only points with two even coordinates ask for a repaint, which thins out drawing during a
  // drag. The rectangle itself is already updated, so the release loses nothing.
  if (x % 2 == 0 && y % 2 == 0) {
    e.cells_repaint_pending = true;
    repaint_live_box(e);
  }
}

// Must follow a press, because drag_rect and grid_drag_kind are used without testing dragging.
void grid_editor_on_button_up(area_editor& e) {
  e.dragging = false;
  e.drag_rect = normalised_rect(e.drag_rect);
  if (e.grid_drag_kind == 1)
    grid_editor_clear_drag(e);
  else
    grid_editor_set_drag(e);
  e.cells_repaint_pending = true;
  enable_apply_of(e);
  repaint_live_box(e);
}

void grid_editor_set_drag(area_editor& e) { change_drag_cells(e, true); }
void grid_editor_clear_drag(area_editor& e) { change_drag_cells(e, false); }

void grid_editor_select_all(area_editor& e) {
  const uint64_t all = (uint64_t{1} << e.columns) - 1;
  // The masked look writes a fixed mask of 22 low bits whatever the column count; the other look
  // derives it, and 22 columns give the same 0x3FFFFF.
  const uint32_t mask = e.look == area_look::kMasked ? kMaskedFullScreen : static_cast<uint32_t>(all);
  for (int r = 0; r < e.rows; ++r) {
    set_area_row(e.display, r, mask);
    if (e.working_area) set_area_row(e.working_area, r, mask);
  }
  e.cells_repaint_pending = true;
  e.dragging = false;
  e.drag_rect = Rect{};
  repaint_live_box(e);
  enable_apply_of(e);
}

void grid_editor_clear_all(area_editor& e) {
  for (int r = 0; r < std::max(e.rows, kClearedRowsAtLeast); ++r) {
    set_area_row(e.display, r, 0);
    if (e.working_area) set_area_row(e.working_area, r, 0);
  }
  e.cells_repaint_pending = true;
  e.dragging = false;
  e.drag_rect = Rect{};
  repaint_live_box(e, true);
  enable_apply_of(e);
}

void paint_grid_editor(area_editor& e) {
  const HDC dc = BeginPaint(e.tab);
  const Cells cells = cells_of(e, main_output);
  const Rect& box = cells.box;
  paint_live_box(e.tab, dc, box, e.channel);
  const bool masked = e.look == area_look::kMasked;
  // Must be read before the flags are reset below, since it decides for the whole pass whether set
  // cells get an outline.
  const bool outline = masked || e.cells_repaint_pending || e.highlight_pending;
  bool filled = false;
  SetPenColor(dc, SysPixelIndex[SYSCOLOR_RED]);
  for (int r = 0; r < e.rows && cells.ch > 0; ++r) {
    const uint32_t bits = area_row(e.display, r);
    for (int c = 0; c < e.columns && cells.cw > 0; ++c) {
      if (!(bits >> c & 1)) continue;
      const int x = box.left + c * cells.cw, y = box.top + r * cells.ch;
      const Rect cell{std::max(x, box.left), std::max(y, box.top), std::min(x + cells.width(c), box.right),
                      std::min(y + cells.height(r), box.bottom)};
      if (cell.left >= cell.right || cell.top >= cell.bottom) continue;
      if (masked) {
        SetBrushColor(dc, SystemInfo.background_pixel);
        FillBox(dc, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top);
      }
      if (outline) Rectangle(dc, cell.left, cell.top, cell.right, cell.bottom);
      if (!masked && e.highlight_pending && r < kHighlightRows && (e.highlight_rows[r] >> c & 1)) {
        SetBrushColor(dc, SysPixelIndex[SYSCOLOR_RED]);
        FillBox(dc, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top);
        filled = true;
      }
    }
  }
  e.cells_repaint_pending = false;
  // A paint that filled cells empties the rows but keeps the flag, so the timer asks for another
  // paint. If no new rows arrived, that one fills nothing and drops the flag.
  if (e.highlight_pending) {
    std::fill(std::begin(e.highlight_rows), std::end(e.highlight_rows), 0u);
    if (!filled) e.highlight_pending = false;
  }
  if (e.dragging) {
    const Rect d =
        normalised_rect(Rect{std::max(e.drag_rect.left, box.left), std::max(e.drag_rect.top, box.top),
                             std::min(e.drag_rect.right, box.right), std::min(e.drag_rect.bottom, box.bottom)});
    SetBrushColor(dc, SysPixelIndex[SYSCOLOR_GREEN]);
    FillBox(dc, d.left, d.top, d.right - d.left, d.bottom - d.top);
  }
  EndPaint(e.tab, dc);
}

void grid_editor_on_timer(area_editor& e) {
  if (!e.highlight_pending) return;
  const Cells cells = cells_of(e, main_output);
  Rect bound{};
  bool any = false;
  for (int r = 0; r < e.rows && cells.ch > 0; ++r) {
    for (int c = 0; c < e.columns && cells.cw > 0; ++c) {
      if (!cell_set(e.display, r, c)) continue;
      const int x = cells.box.left + c * cells.cw, y = cells.box.top + r * cells.ch;
      const Rect cell{x & ~1, y & ~1, (x + cells.width(c)) & ~1, (y + cells.height(r)) & ~1};
      if (!any) {
        bound = cell;
        any = true;
      } else {
        bound = Rect{std::min(bound.left, cell.left), std::min(bound.top, cell.top), std::max(bound.right, cell.right),
                     std::max(bound.bottom, cell.bottom)};
      }
    }
  }
  // The bound covers all set cells, not just highlighted ones, and is widened to take in their
  // outlines. A 32-pixel cell at x 33 is evened to 32..64 and invalidated as 24..72.
  if (!any || bound.left >= bound.right || bound.top >= bound.bottom || !is_grid_mode(e)) return;
  const Rect widened{bound.left - 8, bound.top - 2, bound.right + 8, bound.bottom + 2};
  InvalidateRect(e.tab, &widened, FALSE);
}

// Abandons a drag in progress, as its rectangle belonged to the previous area. The source must
// hold AREA_BYTES bytes; the working area is not touched.
void copy_area_to_editor(area_editor& e, const uint8_t* area) {
  e.drag_rect = Rect{};
  e.dragging = false;
  std::copy(area, area + AREA_BYTES, e.display);
  e.cells_repaint_pending = true;
  repaint_live_box(e);
}
