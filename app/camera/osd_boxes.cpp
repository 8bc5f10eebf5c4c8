// The name and date/time boxes of the OSD page: placed from stored
// positions on the live box, dragged inside their items' areas, outlined,
// and turned back into reference units on a 16-unit grid.
#include <algorithm>
#include <cstring>

#include "camera/camera_page_frame.h"
#include "camera/osdset_page.h"
#include "core/device/area_geometry.h"
#include "core/device/outputs.h"
#include "core/pages/page_framework.h"

// In each box, rect is where it is now and placed is where the stored position put it; read_back
// compares the two to find out what was dragged.
osd_box osd_name_box{}, osd_time_box{};
// Set by each box movement and cleared by osd_drag_idle_repaint.
int32_t osd_box_moved = 0;

namespace {

constexpr int kReferenceWidth = 704;
constexpr int kNtscHeight = 480, kPalHeight = 576;
constexpr int kBoxRows = 32;  // a box is 32 reference rows high
constexpr int kMinimumBoxWidth = 16;
constexpr int kDragCursor = 4;
// Clears the low four bits, rounding a coordinate down to a multiple of 16: 37 becomes 32.
constexpr uint16_t kGrid = 0xfff0;
// What the date/time box measures: a date, a time and a week day.
constexpr char kTimeSample[] = "2000-01-01 00:00:00 Wed";

// Refers to the global box, so changes made through an Item last, while the words are read afresh
// from the capability for each Item.
struct Item {
  osd_box& box;
  osd_item_words words;
};
Item time_item() { return {osd_time_box, osd_time_words(osdset_capability)}; }
Item name_item() { return {osd_name_box, osd_name_words(osdset_capability)}; }
bool dragged(const Item& item) { return item.words.offered && item.words.mode == OSD_POSITION_DRAGGED; }
bool any_dragged() { return dragged(time_item()) || dragged(name_item()); }

void set_cursor(int index) { SetCursorEx(GetSystemCursor(index), 0); }

int default_reference_height() { return is_video_standard(1) ? kNtscHeight : kPalHeight; }

void set_default_reference(osd_box& box) {
  box.reference_width = kReferenceWidth;
  box.reference_height = default_reference_height();
}

// The item's drag area in the tab's client coordinates.
Rect drag_area(const Rect& live, const osd_item_words& words) {
  int32_t x = live.left, y = live.top, w = live.right - live.left, h = live.bottom - live.top;
  // Each word packs two 16-bit numbers, the horizontal one in the low half: 0x024002C0 is 704 by
  // 576.
  const auto low = [](uint32_t word) { return static_cast<int>(word & 0xFFFF); };
  const auto high = [](uint32_t word) { return static_cast<int>(word >> 16); };
  // The four values go in as the whole live box, and the returned rectangle is made from what the
  // call leaves in them.
  area_rect_scale(
      make_area_geometry(low(words.reference), high(words.reference), low(words.low_corner), high(words.low_corner),
                         low(words.high_corner), high(words.high_corner), 0, 0, 0, 0),
      &x, &y, &w, &h);
  return Rect{x, y, x + w, y + h};
}

int text_width(HWND tab, const char* text, size_t length) {
  const HDC dc = GetClientDC(tab);
  Size size{};
  GetTextExtent(dc, text, static_cast<int>(length), &size);
  ReleaseDC(dc);
  // The minimum gives even an empty name a box wide enough to grab.
  return std::max(static_cast<int>(size.cx), kMinimumBoxWidth);
}

int box_width(HWND tab, const osd_box& box, const camera_settings& settings) {
  // The box is recognised by its address. The time box measures a fixed sample, so its width does
  // not vary with the clock.
  if (&box == &osd_time_box) return text_width(tab, kTimeSample, sizeof kTimeSample - 1);
  // strnlen stops at the field's size, so a name that fills it without a terminator is measured
  // correctly.
  return text_width(tab, settings.name, strnlen(settings.name, OSD_NAME_BYTES));
}

// Scales a stored position to the live box. With a live box 352 wide and a reference of 704, x =
// 100 lands 50 pixels from the left. The width is already in pixels and is not scaled. The
// reference sizes must be set beforehand, as they are divisors.
void place(osd_box& box, int x, int y, int width, HWND tab) {
  if (Rect live{}; osd_live_box(tab, &live)) {
    const int bw = live.right - live.left, bh = live.bottom - live.top;
    box.rect.left = live.left + x * bw / box.reference_width;
    box.rect.top = live.top + y * bh / box.reference_height;
    box.rect.bottom = box.rect.top + kBoxRows * bh / box.reference_height;
    box.rect.right = box.rect.left + width;
    // The starting point for read_back; a new placement makes the box count as not dragged.
    box.placed = box.rect;
  }
  // Placing a box ends a drag in progress, even when there is no live box to place it in.
  box.held = 0;
  osd_repaint_live_box(tab);
}

bool inside(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

bool try_grab(const Item& item, const Rect& live, int x, int y) {
  if (!dragged(item)) return false;
  const Rect area = drag_area(live, item.words);
  if (!inside(area, x, y) || !inside(item.box.rect, x, y)) return false;
  // Remembers where in the box it was gripped, so that it keeps its place under the pointer
  // instead of jumping to it.
  item.box.grab_x = x - item.box.rect.left;
  item.box.grab_y = y - item.box.rect.top;
  item.box.held = 1;
  return true;
}

void move_box(const Item& item, const Rect& live, int x, int y) {
  const Rect area = drag_area(live, item.words);
  const int aw = area.right - area.left, ah = area.bottom - area.top;
  // While the pointer is outside the item's area, the box stays where it was last put.
  if (x < area.left || x > area.right || y < area.top || y > area.bottom) return;
  set_cursor(kDragCursor);
  osd_box& box = item.box;
  const int h = kBoxRows * ah / box.reference_height;
  const int w = box.rect.right - box.rect.left;
  osd_box_moved = 1;
  // If the new edge would be negative, the present one is kept.
  int left = x - box.grab_x >= 0 ? x - box.grab_x : box.rect.left;
  int top = y - box.grab_y >= 0 ? y - box.grab_y : box.rect.top;
  // Sideways only the left edge is held within the area; vertically the box is pushed back so that
  // its bottom, and otherwise its top, stays inside.
  left = std::clamp(left, static_cast<int>(area.left), static_cast<int>(area.left) + aw);
  if (top + h > area.top + ah)
    top = area.top + ah - h;
  else if (top < area.top)
    top = area.top;
  // Rounds up to even pixels, so 51 becomes 52 and 50 stays. The right edge is derived from the
  // rounded left one, which keeps the width constant.
  box.rect.bottom = (top + h + 1) & ~1;
  box.rect.top = (top + 1) & ~1;
  box.rect.left = (left + 1) & ~1;
  box.rect.right = box.rect.left + w;
}

// Ends the drag and enables Apply, since a dropped box is a change still to be saved.
void release(osd_box& box, HWND tab) {
  osd_repaint_live_box(tab);
  box.held = 0;
  set_cursor(0);
  SendMessage(GetDlgItem(tab, PAGE_ID_APPLY), MSG_SET_ENABLED, 1, 0);
}

// Only an edge that differs from its placed position is converted, so an untouched coordinate
// keeps its exact stored value instead of being rounded to the grid. With a live width of 352 and
// a reference of 704, an offset of 54 gives 108, stored as 96.
void read_back(const osd_box& box, const Rect& live, uint16_t& x, uint16_t& y) {
  const int bw = live.right - live.left, bh = live.bottom - live.top;
  // An empty live box would mean dividing by zero, so the stored values are left alone.
  if (bw <= 0 || bh <= 0) return;
  if (box.rect.top != box.placed.top)
    y = static_cast<uint16_t>((box.rect.top - live.top) * box.reference_height / bh & kGrid);
  if (box.rect.left != box.placed.left)
    x = static_cast<uint16_t>((box.rect.left - live.left) * box.reference_width / bw & kGrid);
}

void outline(HDC dc, const osd_box& box, const Rect& live, int colour) {
  // Cuts the outline to the live box; a box lying wholly outside is not drawn.
  const Rect r{std::max(box.rect.left, live.left), std::max(box.rect.top, live.top),
               std::min(box.rect.right, live.right), std::min(box.rect.bottom, live.bottom)};
  if (r.left >= r.right || r.top >= r.bottom) return;
  SetPenColor(dc, SysPixelIndex[colour]);
  Rectangle2(dc, r.left, r.top, r.right, r.bottom);
}

}  // namespace

bool osd_live_box(HWND tab, Rect* box) { return camera_live_box(tab, OSDSET_SECTION, current_output, box); }

void osd_repaint_live_box(HWND tab) {
  if (Rect live{}; osd_live_box(tab, &live)) InvalidateRect(tab, &live, FALSE);
}

void set_name_osd_reference() { set_default_reference(osd_name_box); }
void set_time_osd_reference() { set_default_reference(osd_time_box); }

void place_name_osd_box(const camera_settings& settings, HWND tab) {
  const osd_section osd = osd_of(settings);
  place(osd_name_box, osd.name_x, osd.name_y, box_width(tab, osd_name_box, settings), tab);
}

void place_time_osd_box(const camera_settings& settings, HWND tab) {
  const osd_section osd = osd_of(settings);
  place(osd_time_box, osd.time_x, osd.time_y, box_width(tab, osd_time_box, settings), tab);
}

// Sets the reference sizes that place divides by, so it has to run before either box is placed.
void osdset_on_page_created(HWND tab) {
  set_name_osd_reference();
  set_time_osd_reference();
  osd_name_box.held = 0;
  osd_time_box.held = 0;
  osd_live_box(tab, &osdset_live_box);
  osd_box_moved = 0;
}

void osd_drag_start(HWND tab, int x, int y) {
  if (!any_dragged()) return;
  Rect live{};
  if (!osd_live_box(tab, &live)) return;
  if (x < live.left || x > live.right || y < live.top || y > live.bottom) {
    set_cursor(0);
    return;
  }
  // The time box is tried first and wins where the two overlap.
  for (const Item& item : {time_item(), name_item()}) {
    if (try_grab(item, live, x, y)) {
      set_cursor(kDragCursor);
      return;
    }
    set_cursor(0);
  }
}

void osd_drag_move(HWND tab, int x, int y) {
  if (!any_dragged()) return;
  Rect live{};
  if (!osd_live_box(tab, &live)) return;
  // The border itself counts as outside here, though osd_drag_start accepts it.
  if (x <= live.left || x >= live.right || y <= live.top || y >= live.bottom) {
    set_cursor(0);
    return;
  }
  const Item time = time_item(), name = name_item();
  // A held time box takes precedence over the name box. When neither is held, the function returns
  // before the repaint.
  if (time.words.offered) {
    set_cursor(0);
    if (time.box.held) {
      move_box(time, live, x, y);
    } else if (name.words.offered) {
      if (!name.box.held) return;
      move_box(name, live, x, y);
    } else {
      return;
    }
  } else if (name.words.offered) {
    set_cursor(0);
    if (!name.box.held) return;
    move_box(name, live, x, y);
  } else {
    return;
  }
  // Repaints only when both pointer coordinates are even, to save redraws: at (100, 51) the box
  // moves unseen, and osd_drag_idle_repaint can show it later.
  if (x % 2 == 0 && y % 2 == 0) osd_repaint_live_box(tab);
}

void osd_drag_end(HWND tab) {
  if (!any_dragged()) return;
  if (time_item().words.offered && osd_time_box.held)
    release(osd_time_box, tab);
  else if (name_item().words.offered && osd_name_box.held)
    release(osd_name_box, tab);
}

void osd_drag_idle_repaint(HWND tab, int ticks) {
  if (!any_dragged()) return;
  // Acts only at tick 0 or 1 and only after a movement; clearing the flag below gives one catch-up
  // repaint until the box moves again.
  if ((ticks != 0 && ticks != 1) || !osd_box_moved) return;
  if ((time_item().words.offered && osd_time_box.held) || (name_item().words.offered && osd_name_box.held))
    osd_repaint_live_box(tab);
  osd_box_moved = 0;
}

// Lets go of both boxes without a repaint and without enabling Apply, unlike osd_drag_end.
void osd_drop_drags() {
  osd_name_box.held = 0;
  osd_time_box.held = 0;
}

void osd_read_box_positions(HWND tab, camera_settings& settings) {
  Rect live{};
  if (!osd_live_box(tab, &live)) return;
  // A copy that starts from the stored values, so whatever was not dragged is written back
  // unchanged by set_osd.
  osd_section osd = osd_of(settings);
  if (dragged(time_item())) read_back(osd_time_box, live, osd.time_x, osd.time_y);
  if (dragged(name_item())) read_back(osd_name_box, live, osd.name_x, osd.name_y);
  set_osd(settings, osd);
}

// Outlines only the items that can be dragged, yellow for the time box and red for the name box.
void osd_paint_box_outlines(HWND tab, HDC dc) {
  Rect live{};
  if (!osd_live_box(tab, &live)) return;
  if (dragged(time_item())) outline(dc, osd_time_box, live, SYSCOLOR_YELLOW);
  if (dragged(name_item())) outline(dc, osd_name_box, live, SYSCOLOR_RED);
}
