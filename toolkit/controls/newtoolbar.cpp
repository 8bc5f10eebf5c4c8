// The "newtoolbar" class: buttons cut from one picture strip, in a row or a
// column, with optional texts, separators, line breaks, check and drop-down
// buttons, framed by 3D lines.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "controls/control_record.h"
#include "lumgui/bitmap.h"
#include "lumgui/charset.h"
#include "lumgui/dialog.h"
#include "lumgui/draw.h"
#include "lumgui/gal.h"
#include "lumgui/gdi.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"
#include "lumgui/text.h"
#include "lumgui/toolbar.h"
#include "lumgui/window.h"
#include "window/window_snapshot.h"

namespace {

// Runs a toolbar control that lays items out one after another, draws them from a picture strip
// and reports clicks to the parent. Creation builds a record from the window style and the
// pictures handed over; later messages go through one dispatcher, which works on that record and
// lets the default procedure see what it did not fully answer. Each item is placed from the
// rectangle of the one before it, and those rectangles then serve painting, hit testing and
// repaint requests alike. A click is a press that takes the capture and a release that gives it
// back, joined by the shared hot index and pressed flag.
constexpr int kNtbArrowCursor = 0;
constexpr int kDefaultCellsPerRow = 4;
// The margin along the bar is the wider one because the grip lines, at 2-3 and 5-6, are drawn
// ahead of the first item.
constexpr int kNtbMargin = 9, kCrossMargin = 3, kGap = 2;
constexpr int kTextBesideFormat = TEXTFMT_SINGLELINE | TEXTFMT_VCENTER;
constexpr int kTextBelowFormat = TEXTFMT_SINGLELINE | TEXTFMT_VCENTER | TEXTFMT_CENTER;
// One byte less than the public sizes, so that a stored text and its terminating zero fit a buffer
// of the full size when CopyOut hands it back.
constexpr size_t kTextBytes = NTB_TEXT_SIZE - 1, kTipBytes = NTB_TIP_SIZE - 1;

// PlaceItem fills rect and text_rect in client coordinates. The arrow comes from the caller and is
// relative to the top left corner of rect, so it stays right when the item moves.
struct Item {
  uint32_t flags = 0;
  int id = 0;
  int picture = 0;
  std::string text, tip;
  Rect rect{}, text_rect{};
  Rect arrow{};
  NewToolbarDropDown drop_down = nullptr;
  uint32_t add_data = 0;

  // The kind shares one word with the disabled and checked bits, hence the mask before comparing.
  int kind() const { return int(flags & NTB_KIND_MASK); }
  bool is_button() const {
    return kind() == NTB_KIND_BUTTON || kind() == NTB_KIND_DROPDOWN || kind() == NTB_KIND_CHECK;
  }
  bool disabled() const { return flags & NTB_ITEM_DISABLED; }
  bool checked() const { return flags & NTB_ITEM_CHECKED; }
};

// One row per picture and one column per button state. The bitmap is only pointed to and not freed
// here, so it has to outlive its use by the toolbar.
struct Strip {
  const Bitmap* picture = nullptr;
  int rows = 0, cells = 0, cell_width = 0, cell_height = 0;
};

struct NewToolbarData {
  DWORD style = 0;
  Strip strip;
  std::vector<Item> items;
  // Index into items, or -1 for none. Items are only appended, so an index stays valid, while a
  // pointer or reference to an item may not survive an append.
  int hot = -1;
  bool pressed = false;
  bool vertical() const { return style & STYLE_NTB_VERTICAL; }
  bool texts() const { return style & STYLE_NTB_TEXT; }
  // Both bits are needed: the beside bit without the text bit counts as a bar without texts.
  bool beside() const {
    return (style & (STYLE_NTB_TEXT | STYLE_NTB_TEXT_BESIDE)) == (STYLE_NTB_TEXT | STYLE_NTB_TEXT_BESIDE);
  }
  bool below() const { return texts() && !beside(); }
};

DWORD Dark() { return SysPixelIndex[SYSCOLOR_DARKGRAY]; }
DWORD Light() { return SysPixelIndex[SYSCOLOR_LIGHTWHITE]; }

// Without a strip or rows there are no cells to cut: refused.
bool MakeStrip(const NewToolbarPictures* p, Strip* strip) {
  // Runs before anything is written, so a refused call leaves the caller's strip as it was.
  if (!p || !p->strip || p->rows <= 0 || p->cells_per_row < 0 || p->cell_width < 0 || p->cell_height < 0) return false;
  strip->picture = p->strip;
  strip->rows = p->rows;
  // Zero asks for a default or a computed size. A strip 96 wide and 48 high with 2 rows and all
  // else zero gives 4 cells a row, each 24 by 24.
  strip->cells = p->cells_per_row ? p->cells_per_row : kDefaultCellsPerRow;
  strip->cell_width = p->cell_width ? p->cell_width : int(p->strip->width) / strip->cells;
  strip->cell_height = p->cell_height ? p->cell_height : int(p->strip->height) / strip->rows;
  return true;
}

void Invalidate(HWND toolbar, const Rect& r) { InvalidateRect(toolbar, &r, 1); }

// The right and bottom edges are outside, so adjoining rectangles never both hold a point.
bool Holds(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Separators, line breaks and disabled buttons are passed over, so they can become neither hot nor
// pressed.
int NtbItemAt(const NewToolbarData& d, int x, int y) {
  for (size_t i = 0; i < d.items.size(); ++i)
    if (d.items[i].is_button() && !d.items[i].disabled() && Holds(d.items[i].rect, x, y)) return int(i);
  return -1;
}

// Looks at every kind of item and returns the first match; a later item with the same id cannot be
// reached by id.
Item* ItemById(NewToolbarData& d, int id) {
  for (Item& item : d.items)
    if (item.id == id) return &item;
  return nullptr;
}

// ---- layout ----

// A prefix of at most `bytes` bytes that ends on a character boundary.
std::string CutText(HWND toolbar, const char* text, size_t bytes) {
  if (!text) return {};
  // Looking one byte past the limit is enough to tell a text that fits from one that is too long,
  // without reading the rest of it.
  const size_t length = strnlen(text, bytes + 1);
  if (length <= bytes) return std::string(text, length);
  const LogFont* font = GetWindowFont(toolbar);
  size_t kept = 0;
  while (kept < bytes) {
    const int next = GetFirstMCharLen(font, text + kept, int(length - kept));
    // Stops before a character that would cross the limit, or when no length can be told. With a
    // limit of 15 and two-byte characters, 14 bytes are kept.
    if (next <= 0 || kept + size_t(next) > bytes) break;
    kept += size_t(next);
  }
  return std::string(text, kept);
}

// Holds a device context with the control's font selected for as long as it lives. Copying is
// barred because two owners would release the same context; without a context the sizes come out
// as 0.
struct Measure {
  HDC dc;
  explicit Measure(HWND toolbar) : dc(GetClientDC(toolbar)) {
    if (dc) SelectControlFont(toolbar, dc);
  }
  ~Measure() {
    if (dc) ReleaseDC(dc);
  }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;
  int font_height() const { return dc ? GetFontHeight(dc) : 0; }
  int width(const std::string& text) const {
    Size size{};
    if (dc) GetTextExtent(dc, text.c_str(), int(text.size()), &size);
    return size.cx;
  }
};

// The right (vertical bars: bottom) edge of the widest button of the column
// or row that item `index` closes.
int FarEdgeOfLine(const NewToolbarData& d, size_t index) {
  // Walks back to the previous line break or the start of the list. A vertical bar compares right
  // edges, a horizontal one bottom edges.
  int far = 0;
  for (size_t i = index; i-- > 0 && d.items[i].kind() != NTB_KIND_LINE_BREAK;)
    far = std::max(far, d.vertical() ? d.items[i].rect.right : d.items[i].rect.bottom);
  return far;
}

// Expects the top left corner of the item's rect to be set already. With text beside, a cell 16
// wide at left 9 and a text 30 wide put the text at 27 to 57 and the right edge at 60.
void SizeButton(const NewToolbarData& d, const Measure& m, Item& item) {
  const Strip& s = d.strip;
  Rect& r = item.rect;
  r.right = r.left + s.cell_width + 1;
  r.bottom = r.top + s.cell_height + 1;
  if (d.beside()) {
    item.text_rect = Rect{r.left + s.cell_width + 2, r.top, 0, r.bottom};
    item.text_rect.right = item.text_rect.left + m.width(item.text);
    r.right = item.text_rect.right + 3;
  } else if (d.below()) {
    // Text below gets the width of the picture cell and does not widen the button; only the height
    // grows, by the font height.
    item.text_rect = Rect{r.left, r.top + s.cell_height + 2, r.right, 0};
    item.text_rect.bottom = item.text_rect.top + m.font_height();
    r.bottom = item.text_rect.bottom + 1;
  }
}

void SizeOther(const NewToolbarData& d, Item& item) {
  // The space is thin along the bar and one cell long across it; with grooves it is 5 instead of
  // 10.
  const int thin = (d.style & STYLE_NTB_GROOVES) ? 5 : 10;
  Rect& r = item.rect;
  r.right = r.left + (d.vertical() ? d.strip.cell_width : thin);
  r.bottom = r.top + (d.vertical() ? thin : d.strip.cell_height);
}

// Reads the rectangle of the item before, so items must be placed in ascending order, and a change
// of size calls for placing all that follow again.
void PlaceItem(NewToolbarData& d, const Measure& m, size_t index) {
  Item& item = d.items[index];
  const bool v = d.vertical();
  Point at = v ? Point{kCrossMargin, kNtbMargin} : Point{kNtbMargin, kCrossMargin};
  if (index > 0) {
    const Item& previous = d.items[index - 1];
    if (previous.kind() == NTB_KIND_LINE_BREAK)
      at = v ? Point{previous.rect.left, kNtbMargin} : Point{kNtbMargin, previous.rect.top};
    else
      at = v ? Point{previous.rect.left, previous.rect.bottom + kGap}
             : Point{previous.rect.right + kGap, previous.rect.top};
  }
  // A line break gets an empty rectangle whose position carries the start of the next line. In a
  // horizontal bar with cells 16 high and no texts, the first row spans 3 to 20, so the break lies
  // at 22 and the next item at 9, 22.
  if (item.kind() == NTB_KIND_LINE_BREAK) {
    const int next_line = FarEdgeOfLine(d, index) + kGap;
    item.rect =
        v ? Rect{next_line, kNtbMargin, next_line, kNtbMargin} : Rect{kNtbMargin, next_line, kNtbMargin, next_line};
    return;
  }
  item.rect = Rect{at.x, at.y, at.x, at.y};
  if (item.is_button())
    SizeButton(d, m, item);
  else
    SizeOther(d, item);
}

void LayOutAll(HWND toolbar, NewToolbarData& d) {
  const Measure m(toolbar);
  for (size_t i = 0; i < d.items.size(); ++i) PlaceItem(d, m, i);
}

// ---- items ----

LRESULT NtbAddItem(HWND toolbar, NewToolbarData& d, const NewToolbarItemInfo* info) {
  // The info's mask is not consulted here: all fields are taken.
  if (!info) return -1;
  try {
    Item item;
    item.flags = info->flags;
    item.id = info->id;
    item.picture = info->picture_index;
    item.text = CutText(toolbar, info->text, kTextBytes);
    item.tip = CutText(toolbar, info->tip, kTipBytes);
    item.drop_down = info->drop_down;
    item.arrow = info->arrow;
    item.add_data = info->add_data;
    d.items.push_back(std::move(item));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  // Only the new item needs placing, since no earlier position depends on it.
  PlaceItem(d, Measure(toolbar), d.items.size() - 1);
  Invalidate(toolbar, d.items.back().rect);
  return 0;
}

void CopyOut(const std::string& text, char* buffer) {
  // No length is passed, so the caller's buffer must have room for NTB_TEXT_SIZE or NTB_TIP_SIZE
  // bytes, the bounds CutText keeps.
  if (buffer) std::memcpy(buffer, text.c_str(), text.size() + 1);
}

LRESULT NtbGetItem(NewToolbarData& d, int id, NewToolbarItemInfo* info) {
  // The mask is an input even here: it picks the fields to be filled, and the others stay
  // untouched.
  const Item* item = info ? ItemById(d, id) : nullptr;
  if (!item) return -1;
  if (info->mask & NTB_INFO_FLAGS) info->flags = item->flags;
  if (info->mask & NTB_INFO_ID) info->id = item->id;
  if (info->mask & NTB_INFO_TEXT) CopyOut(item->text, info->text);
  if (info->mask & NTB_INFO_TIP) CopyOut(item->tip, info->tip);
  if (info->mask & NTB_INFO_PICTURE) info->picture_index = item->picture;
  if (info->mask & NTB_INFO_DROPDOWN) {
    info->drop_down = item->drop_down;
    info->arrow = item->arrow;
  }
  if (info->mask & NTB_INFO_DATA) info->add_data = item->add_data;
  return 0;
}

void SetText(HWND toolbar, NewToolbarData& d, Item& item, const char* text) {
  item.text = CutText(toolbar, text, kTextBytes);
  if (!d.texts()) return;
  // Beside the picture, the text's width sets the button's width and shifts its followers, so
  // everything is laid out again. Below it the rectangles stay the same and repainting the text is
  // enough.
  if (d.beside()) {
    LayOutAll(toolbar, d);
    InvalidateRect(toolbar, nullptr, 1);
  } else {
    Invalidate(toolbar, item.text_rect);
  }
}

LRESULT NtbSetItem(HWND toolbar, NewToolbarData& d, int id, const NewToolbarItemInfo* info) {
  Item* item = info ? ItemById(d, id) : nullptr;
  if (!item) return -1;
  // Fields are applied in this order, so a -1 for lack of memory can come after earlier ones have
  // been changed.
  try {
    if (info->mask & NTB_INFO_ID) item->id = info->id;
    if (info->mask & NTB_INFO_TIP) item->tip = CutText(toolbar, info->tip, kTipBytes);
    if (info->mask & NTB_INFO_DROPDOWN) {
      item->drop_down = info->drop_down;
      item->arrow = info->arrow;
    }
    if (info->mask & NTB_INFO_DATA) item->add_data = info->add_data;
    if (info->mask & (NTB_INFO_FLAGS | NTB_INFO_PICTURE)) {
      // Replaces the whole word, kind and state bits included, so a caller changing one bit has to
      // pass the others along.
      if (info->mask & NTB_INFO_FLAGS) item->flags = info->flags;
      if (info->mask & NTB_INFO_PICTURE) item->picture = info->picture_index;
      Invalidate(toolbar, item->rect);
    }
    if (info->mask & NTB_INFO_TEXT) SetText(toolbar, d, *item, info->text);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return 0;
}

LRESULT EnableItem(HWND toolbar, NewToolbarData& d, int id, bool enable) {
  Item* item = ItemById(d, id);
  if (!item) return -1;
  const uint32_t flags = enable ? item->flags & ~NTB_ITEM_DISABLED : item->flags | NTB_ITEM_DISABLED;
  // Setting the state an item already has causes no repaint.
  if (flags != item->flags) {
    item->flags = flags;
    Invalidate(toolbar, item->rect);
  }
  return 0;
}

// ---- painting ----

void Line(HDC dc, DWORD colour, int x, int y, int w, int h) {
  // Callers subtract fixed margins from sizes, so on a very small bar a length can turn negative;
  // nothing is drawn then.
  if (w <= 0 || h <= 0) return;
  SetBrushColor(dc, colour);
  FillBox(dc, x, y, w, h);
}

// Raised: light top and left, dark bottom and right; sunken the other way.
void Frame3D(HDC dc, const Rect& r, bool sunken) {
  const DWORD top_left = sunken ? Dark() : Light(), bottom_right = sunken ? Light() : Dark();
  const int w = r.right - r.left, h = r.bottom - r.top;
  Line(dc, top_left, r.left, r.top, w, 1);
  Line(dc, top_left, r.left, r.top, 1, h);
  // Drawn after the top and left lines, so the top right and bottom left corner pixels take this
  // colour.
  Line(dc, bottom_right, r.left, r.bottom - 1, w, 1);
  Line(dc, bottom_right, r.right - 1, r.top, 1, h);
}

// A dark line with a light one next to it reads as a groove. The border runs along the two long
// sides, and two short grooves across the start of the bar form the grip.
void PaintBorderAndGrip(HDC dc, const NewToolbarData& d, int w, int h) {
  if (d.vertical()) {
    Line(dc, Dark(), 0, 0, 1, h), Line(dc, Light(), 1, 0, 1, h);
    Line(dc, Dark(), w - 2, 0, 1, h), Line(dc, Light(), w - 1, 0, 1, h);
    for (int y : {2, 5}) Line(dc, Dark(), 3, y, w - 8, 1), Line(dc, Light(), 3, y + 1, w - 8, 1);
  } else {
    Line(dc, Dark(), 0, 0, w, 1), Line(dc, Light(), 0, 1, w, 1);
    Line(dc, Dark(), 0, h - 2, w, 1), Line(dc, Light(), 0, h - 1, w, 1);
    for (int x : {2, 5}) Line(dc, Dark(), x, 3, 1, h - 8), Line(dc, Light(), x + 1, 3, 1, h - 8);
  }
}

// Columns are 0 normal, 1 hot, 2 pressed or checked, 3 disabled, and the tests run in order of
// precedence. Strips with fewer columns fall back: with 2 cells a checked button uses column 1 and
// a pressed one column 0.
int CellColumn(const NewToolbarData& d, const Item& item, bool hot) {
  const int cells = d.strip.cells;
  if (item.disabled()) return cells == 4 ? 3 : 0;
  if (item.checked()) return cells == 2 ? 1 : cells >= 3 ? 2 : 0;
  if (hot && d.pressed) return cells >= 3 ? 2 : 0;
  if (hot) return cells >= 2 ? 1 : 0;
  return 0;
}

void PaintSeparator(HDC dc, const NewToolbarData& d, size_t index) {
  const Rect& r = d.items[index].rect;
  if (!d.vertical()) {
    Line(dc, Dark(), r.left + 1, r.top, 1, r.bottom - r.top);
    Line(dc, Light(), r.left + 2, r.top, 1, r.bottom - r.top - 3);
    return;
  }
  int right = r.right;
  // Buttons with texts can be wider than the separator's own rectangle, so the widest neighbour up
  // to the line breaks on either side sets the length. With no neighbours right stays 0, the width
  // is negative and Line draws nothing.
  if (d.texts()) {
    right = 0;
    for (size_t i = index; i-- > 0 && d.items[i].kind() != NTB_KIND_LINE_BREAK;)
      right = std::max(right, d.items[i].rect.right);
    for (size_t i = index + 1; i < d.items.size() && d.items[i].kind() != NTB_KIND_LINE_BREAK; ++i)
      right = std::max(right, d.items[i].rect.right);
  }
  Line(dc, Dark(), r.left, r.top + 1, right - 6 - r.left, 1);
  Line(dc, Light(), r.left, r.top + 2, right - 6 - r.left, 1);
}

void PaintButton(HWND toolbar, HDC dc, const NewToolbarData& d, size_t index) {
  const Item& item = d.items[index];
  const Strip& s = d.strip;
  const bool hot = int(index) == d.hot;
  // An index outside the strip's rows draws no picture, which allows a button with text alone.
  if (item.picture >= 0 && item.picture < s.rows)
    FillBoxWithBitmapPiece(dc, item.rect.left, item.rect.top, s.cell_width, s.cell_height,
                           CellColumn(d, item, hot) * s.cell_width, item.picture * s.cell_height, FALSE, s.picture);
  // A single-column strip has no picture for the checked state, so a black outline stands for it.
  if (item.checked() && !item.disabled() && s.cells == 1) {
    SetPenColor(dc, SysPixelIndex[SYSCOLOR_BLACK]);
    Rectangle(dc, item.rect.left, item.rect.top, item.rect.left + s.cell_width - 1, item.rect.top + s.cell_height - 1);
  }
  if ((d.style & STYLE_NTB_HOT_FRAME) && hot && !item.disabled()) {
    Rect frame = item.rect;
    // With text below, the frame goes round the picture only and leaves the text out.
    if (d.below()) frame.bottom = frame.top + s.cell_height + 1;
    Frame3D(dc, frame, d.pressed);
  }
  if (d.texts() && !item.text.empty()) {
    SetBkMode(dc, BM_TRANSPARENT);
    SetTextColor(dc, GetWindowElementColorEx(toolbar, WE_fc_control_normal));
    // DrawText gets a copy because the item is const here.
    Rect text = item.text_rect;
    DrawText(dc, item.text.c_str(), int(item.text.size()), &text, d.beside() ? kTextBesideFormat : kTextBelowFormat);
  }
}

void NtbPaint(HWND toolbar, HDC dc, const NewToolbarData& d) {
  Rect client{};
  GetClientRect(toolbar, &client);
  PaintBorderAndGrip(dc, d, client.right - client.left, client.bottom - client.top);
  SelectControlFont(toolbar, dc);
  for (size_t i = 0; i < d.items.size(); ++i) {
    const Item& item = d.items[i];
    if (item.kind() == NTB_KIND_LINE_BREAK) {
      // Without the multiline style, painting ends at the first line break.
      if (!(d.style & STYLE_NTB_MULTILINE)) return;
    } else if (item.kind() == NTB_KIND_SEPARATOR) {
      // Without grooves a separator is just empty space.
      if (d.style & STYLE_NTB_GROOVES) PaintSeparator(dc, d, i);
    } else if (item.is_button()) {
      PaintButton(toolbar, dc, d, i);
    }
  }
}

// ---- pointer ----

void SetHot(HWND toolbar, NewToolbarData& d, int index) {
  if (index == d.hot) return;
  // The old item is repainted as well, to lose its hot look.
  if (d.hot >= 0) Invalidate(toolbar, d.items[size_t(d.hot)].rect);
  d.hot = index;
  if (index >= 0)
    Invalidate(toolbar, d.items[size_t(index)].rect);
  else
    InvalidateRect(toolbar, nullptr, 1);
}

void NtbPressed(HWND toolbar, NewToolbarData& d, LPARAM position) {
  // While one button is held, a press of the other is ignored, so a click belongs to the button
  // that began it.
  if (GetCapture() == toolbar) return;
  SetCapture(toolbar);
  d.pressed = true;
  const int at = NtbItemAt(d, PositionX(position), PositionY(position));
  // SetHot returns early for an unchanged index, so the item under the pointer, usually hot
  // already, is repainted here to show as pressed.
  if (at >= 0 && at == d.hot)
    Invalidate(toolbar, d.items[size_t(at)].rect);
  else
    SetHot(toolbar, d, at);
}

void NtbMoved(HWND toolbar, NewToolbarData& d, LPARAM position) {
  // During a press the hot item stays fixed; NtbReleased compares the final position with it.
  if (GetCapture() == toolbar) return;
  SetHot(toolbar, d, NtbItemAt(d, PositionX(position), PositionY(position)));
}

void NtbReleased(HWND toolbar, NewToolbarData& d, LPARAM position, bool right) {
  if (GetCapture() != toolbar) return;
  d.pressed = false;
  // The capture is given up before the drop-down function or the parent is called, so neither runs
  // while the toolbar holds it.
  ReleaseCapture();
  const int sx = PositionX(position), sy = PositionY(position);
  int x = sx, y = sy;
  // The position is taken as screen coordinates here, whereas NtbPressed and NtbMoved use theirs
  // as client coordinates directly.
  ScreenToClient(toolbar, &x, &y);
  // Letting go outside the pressed item cancels the click: nothing is toggled and the parent hears
  // nothing.
  if (d.hot < 0 || !Holds(d.items[size_t(d.hot)].rect, x, y)) {
    SetHot(toolbar, d, -1);
    return;
  }
  Item& item = d.items[size_t(d.hot)];
  // Moves the arrow from item to client coordinates: an item at left 40 with an arrow from 17 to
  // 25 gives 57 to 65.
  const Rect arrow{item.rect.left + item.arrow.left, item.rect.top + item.arrow.top, item.rect.left + item.arrow.right,
                   item.rect.top + item.arrow.bottom};
  // Either mouse button opens the drop-down, and the parent is not notified then. Outside the
  // arrow the item acts as a plain button.
  if (item.kind() == NTB_KIND_DROPDOWN && item.drop_down && Holds(arrow, x, y)) {
    Rect on_screen = arrow;
    ClientToScreen(toolbar, &on_screen.left, &on_screen.top);
    ClientToScreen(toolbar, &on_screen.right, &on_screen.bottom);
    item.drop_down(toolbar, item.id, &on_screen, sx, sy);
    return;
  }
  // Toggled before the notification, so a parent that asks for the item's flags in answer gets the
  // new state.
  if (item.kind() == NTB_KIND_CHECK && !right) item.flags ^= NTB_ITEM_CHECKED;
  // Copied first, because an item added during the notification could move the vector's storage
  // and leave the reference dangling.
  const Rect changed = item.rect;
  // Right clicks are told apart only by the added bit, so item ids should leave it clear.
  NotifyParentEx(toolbar, GetDlgCtrlID(toolbar), right ? item.id | NTB_RIGHT_CLICK : item.id, 0);
  Invalidate(toolbar, changed);
}

// ---- sizes ----

void ProposedSize(HWND toolbar, const NewToolbarData& d, const Rect* proposed, Rect* accepted) {
  *accepted = *proposed;
  // Only single-line bars have their thickness fixed; a multiline bar takes what is proposed.
  if (d.style & STYLE_NTB_MULTILINE) return;
  if (d.vertical()) {
    if (!d.texts()) accepted->right = accepted->left + d.strip.cell_width + 6;
    return;
  }
  // The 6 is the cross margin of 3 on both sides. Cells 16 high give 22, and with texts below in a
  // font 12 high 36.
  int height = d.strip.cell_height + 6;
  if (d.below()) height += Measure(toolbar).font_height() + 2;
  accepted->bottom = accepted->top + height;
}

// Text sizes depend on the font, so all items are placed anew. The window's own rectangle is then
// applied again, as the height ProposedSize gives with texts below has changed too.
void NtbFontReplaced(HWND toolbar, NewToolbarData& d) {
  LayOutAll(toolbar, d);
  Rect r{};
  GetWindowRect(toolbar, &r);
  MoveWindow(toolbar, r.left, r.top, r.right - r.left, r.bottom - r.top, 1);
}

// True when answered without the default procedure.
bool NtbHandle(HWND toolbar, NewToolbarData& d, int message, WPARAM w, LPARAM l, LRESULT* answer) {
  *answer = 0;
  switch (message) {
    case MSG_NTB_ADD_ITEM:
      return *answer = NtbAddItem(toolbar, d, reinterpret_cast<const NewToolbarItemInfo*>(l)), true;
    case MSG_NTB_GET_ITEM: return *answer = NtbGetItem(d, int(w), reinterpret_cast<NewToolbarItemInfo*>(l)), true;
    case MSG_NTB_SET_ITEM:
      return *answer = NtbSetItem(toolbar, d, int(w), reinterpret_cast<const NewToolbarItemInfo*>(l)), true;
    case MSG_NTB_ENABLE_ITEM: return *answer = EnableItem(toolbar, d, int(w), l != 0), true;
    case MSG_NTB_SET_PICTURES:
      // A refused set of pictures leaves the current strip in use.
      if (!MakeStrip(reinterpret_cast<const NewToolbarPictures*>(l), &d.strip)) return *answer = -1, true;
      InvalidateRect(toolbar, nullptr, 1);
      return false;
    case MSG_LEFT_BUTTON_PRESSED:
    case MSG_RIGHT_BUTTON_PRESSED: NtbPressed(toolbar, d, l); return false;
    case MSG_LEFT_BUTTON_RELEASED: NtbReleased(toolbar, d, l, false); return false;
    case MSG_RIGHT_BUTTON_RELEASED: NtbReleased(toolbar, d, l, true); return false;
    case MSG_POINTER_MOVED: NtbMoved(toolbar, d, l); return false;
    case MSG_POINTER_ENTER_LEAVE:
      // A zero w is taken as the pointer leaving, which clears the hot item.
      if (!w) SetHot(toolbar, d, -1);
      return false;
    case MSG_RESIZE_PROPOSED:
      if (!w || !l) return false;
      ProposedSize(toolbar, d, reinterpret_cast<const Rect*>(w), reinterpret_cast<Rect*>(l));
      return true;
    // Answered without drawing, since NtbPaint draws the border inside the client area.
    case MSG_DRAW_FRAME: return true;
    case MSG_FONT_REPLACED: NtbFontReplaced(toolbar, d); return false;
    case MSG_DRAW_CLIENT: PaintControl(toolbar, [&](HDC dc) { NtbPaint(toolbar, dc, d); }); return true;
    default: return false;
  }
}

LRESULT NewtoolbarCtrlProc(HWND toolbar, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_WINDOW_CREATED) {
    Strip strip;
    // Checked before the record is allocated, so refusing the window leaves nothing to free.
    if (!MakeStrip(reinterpret_cast<const NewToolbarPictures*>(lParam), &strip)) return -1;
    auto* d = new (std::nothrow) NewToolbarData{};
    if (AttachControlRecord(toolbar, d) < 0) return -1;
    // The style is read once here; layout and painting go by this copy from then on.
    d->style = GetWindowStyle(toolbar);
    d->strip = strip;
    return DefaultControlProc(toolbar, message, wParam, lParam);
  }
  auto* d = ControlRecord<NewToolbarData>(toolbar);
  if (message == MSG_WINDOW_DESTROYING) {
    DeleteControlRecord(toolbar, d);
    return DefaultControlProc(toolbar, message, wParam, lParam);
  }
  LRESULT answer = 0;
  // The record can be missing, for messages that come before creation has attached it; these go
  // straight to the default procedure.
  if (d && NtbHandle(toolbar, *d, message, wParam, lParam, &answer)) return answer;
  return DefaultControlProc(toolbar, message, wParam, lParam);
}

}  // namespace

int RegisterNewtoolbarClass() {
  return RegisterControlClass("newtoolbar", kNtbArrowCursor, WinElementColors[WE_bkc_control_normal],
                              NewtoolbarCtrlProc);
}
