// Where a popup menu stands and where its rows lie: one to three columns of
// rows measured with the menu font, kept on the screen, every coordinate even.
#include <algorithm>
#include <cstring>

#include "base/app_services.h"
#include "lumgui/font.h"
#include "lumgui/gdi.h"
#include "lumgui/metrics.h"
#include "lumgui/sysres.h"
#include "lumgui/text.h"
#include "window/desktop.h"
#include "window/menu_drawing.h"
#include "window/menu_records.h"

namespace {

// Added once to the column width as soon as one item has a submenu, so that the arrow does not
// take the text's room.
constexpr int kArrowWidth = 16;
constexpr int kTwoColumnsFrom = 13;
constexpr int kThreeColumnsFrom = 25;

// The width depends on the font selected in dc, so dc must carry the menu font.
int text_width(HDC dc, const MenuItemRecord* item) {
  const char* text = static_cast<const char*>(item->type_data);
  if (!text) return 0;
  Size size{};
  GetTextExtent(dc, text, static_cast<int>(std::strlen(text)), &size);
  return size.cx;
}

// text tells ColumnWidth that the column needs the extra ox for marks.
struct RowSize {
  int height = 0;
  int width = 0;
  bool text = false;
};

// The picture is compared with the padded height and gets no padding itself: a picture_height of
// 16, hf 20 and ry 2 give 24, and an item picture 32 high makes the row 32, not 36.
RowSize measure_text_row(HDC dc, const MenuItemRecord* item, const PopupMeasures& m) {
  RowSize s{std::max(m.picture_height, m.hf) + 2 * m.ry, text_width(dc, item), true};
  if (item->item_type & MENU_TYPE_BITMAP_TEXT) {
    s.height = std::max(s.height, BitmapHeight(item->picture));
    s.width += BitmapWidth(item->picture) + 2 * m.ox + 4;
  }
  return s;
}

// An item's row; the menu's own title row differs for pictures and banners.
RowSize measure_row(HDC dc, const MenuItemRecord* item, const PopupMeasures& m, bool title) {
  const DWORD type = item->item_type;
  // A row that is not drawn has height 0 and takes no space, though it still counts as an item
  // when columns are split.
  if (type & MENU_TYPE_NODRAW) return {};
  if (type & MENU_TYPE_SEPARATOR) return {MainMetric(MWM_menuseparatory) + 2 * m.ry, m.minx, false};
  if (type & MENU_TYPE_BITMAP) {
    if (title) return {BitmapHeight(GetStockBitmap("caption", -1, -1)), 0, false};
    return {BitmapHeight(item->picture), BitmapWidth(item->picture), false};
  }
  if (type & MENU_TYPE_BANNER)
    return {std::max({BitmapHeight(item->picture), m.hf, BitmapHeight(item->overlay)}),
            std::max(BitmapWidth(item->picture), BitmapWidth(item->overlay)), false};
  return measure_text_row(dc, item, m);
}

// A popup header keeps its items under submenu; any other record is itself the first item of the
// list.
bool is_header(const MenuItemRecord* menu) { return menu->kind == MENU_KIND_POPUP; }

// A title row only for a header with something to show: a picture-type or
// uncaptioned header would stand as an empty band above the items.
bool has_title_row(const MenuItemRecord* menu) {
  if (!is_header(menu)) return false;
  const DWORD type = menu->item_type;
  if (type & (MENU_TYPE_BANNER | MENU_TYPE_NODRAW | MENU_TYPE_SEPARATOR)) return true;
  if (type & MENU_TYPE_BITMAP) return false;
  const char* text = static_cast<const char*>(menu->type_data);
  // An empty caption counts as none.
  return text && *text;
}

// Both bits are cleared before one is set, so a menu laid out again with fewer items keeps no old
// column mark. Without a header the menu is also the first item and is marked twice, to the same
// result.
void mark_columns(MenuItemRecord* menu, const std::vector<MenuItemRecord*>& items, int columns) {
  const DWORD bits = columns == 3 ? MENU_TYPE_THREE_COLUMNS : columns == 2 ? MENU_TYPE_TWO_COLUMNS : 0;
  auto mark = [&](MenuItemRecord* r) {
    r->item_type = (r->item_type & ~(MENU_TYPE_TWO_COLUMNS | MENU_TYPE_THREE_COLUMNS)) | bits;
  };
  mark(menu);
  for (MenuItemRecord* item : items) mark(item);
}

// Rounds up, so the last column may be shorter: 13 rows in two columns give 7 and 6, 25 in three
// give 9, 9 and 7.
int rows_per_column(int rows, int columns) { return (rows + columns - 1) / columns; }

// Width of one column: the widest row with the room for marks and arrow.
struct ColumnWidth {
  int widest = 0;
  bool text = false;
  bool arrow = false;
  // A widest row of 100 with ox 20, an arrow and a picture_width of 24 gives 100 + 20 + 16 + 16 =
  // 152.
  int value(const PopupMeasures& m) const {
    return widest + (text ? m.ox : 0) + (arrow ? kArrowWidth : 0) + 2 * m.picture_width / 3;
  }
};

// All columns share one width, so a wide title or a single wide item widens each of them.
ColumnWidth column_width(const MenuTrackRecord* r, HDC dc, const PopupMeasures& m) {
  ColumnWidth c;
  if (has_title_row(r->menu)) {
    RowSize title = measure_row(dc, r->menu, m, true);
    c.widest = title.width;
    c.text = title.text;
  }
  for (MenuItemRecord* item : popup_items(r->menu)) {
    RowSize s = measure_row(dc, item, m, false);
    c.widest = std::max(c.widest, s.width);
    c.text = c.text || s.text;
    c.arrow = c.arrow || item->submenu;
  }
  return c;
}

// A memory DC with the menu font, for measuring off the screen's own DC.
class MeasureDC {
 public:
  // Uses the font that MenuFontSelected draws with; another font would make the measured widths
  // wrong for the drawn text.
  MeasureDC() : dc_(CreateCompatibleDCEx(0, 1, 1)) {
    if (dc_) SelectFont(dc_, menu_font());
  }
  ~MeasureDC() {
    if (dc_) DeleteMemDC(dc_);
  }
  MeasureDC(const MeasureDC&) = delete;
  MeasureDC& operator=(const MeasureDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// On entry rect.left and rect.top are the anchor point. Anchor 300 and width 100 give a left edge
// of 250 when centred and 200 when right-aligned. The right and bottom edges are set later, by
// keep_on_screen.
void align(MenuTrackRecord* r, int width, int height) {
  if (r->flags & TRACK_HCENTER) r->rect.left -= width / 2;
  if (r->flags & TRACK_RIGHT) r->rect.left -= width;
  if (r->flags & TRACK_VCENTER) r->rect.top -= height / 2;
  if (r->flags & TRACK_BOTTOM) r->rect.top -= height;
}

void keep_on_screen(MenuTrackRecord* r, int width, int height) {
  const Rect screen = g_rcScr;
  Rect& rect = r->rect;
  if (rect.left + width > screen.right) {
    // A submenu too far right flips to its parent's left. If that fails too, the roomier side
    // wins. On a screen 320 wide with width 150, a parent at 100 to 220 puts the popup at 220,
    // narrowed to 100; a parent at 140 to 260 puts it at 0 with full width, overlapping the parent
    // by 10.
    if (const MenuTrackRecord* parent = r->parent) {
      rect.left = parent->rect.left - width;
      if (rect.left < 0) {
        const int room_right = screen.right - parent->rect.right;
        if (room_right < parent->rect.left) {
          rect.left = 0;
        } else {
          rect.left = parent->rect.right;
          width = room_right;
        }
      }
    } else {
      rect.left = screen.right - width;
    }
  }
  rect.left = std::max(rect.left, 0);
  // A popup taller than the screen starts at 0 and keeps its full height here.
  if (rect.top + height > screen.bottom) rect.top = std::max(screen.bottom - height, 0);
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
}

}  // namespace

// The first font present in this order wins; the result is null when all three slots are empty.
LogFont* menu_font() {
  for (int slot : {4, 1, 0})
    if (g_SysLogFont[slot]) return g_SysLogFont[slot];
  return nullptr;
}

// Layout and drawing both call this, so they agree as long as the metrics and the current output
// stay the same between them.
PopupMeasures popup_measures() {
  PopupMeasures m{};
  m.ry = MainMetric(MWM_intermenuitemy);
  m.ox = MainMetric(MWM_menuitemoffx);
  m.minx = MainMetric(MWM_menuitemminx);
  m.hf =
      CurrentOutput() == MainOutput() ? std::max(GetSysFontHeight(4), MainMetric(MWM_menuitemy)) : GetSysFontHeight(6);
  const Bitmap* p = GetStockBitmap("tarsa_menu", -1, -1);
  m.picture_width = BitmapWidth(p);
  m.picture_height = BitmapHeight(p);
  return m;
}

// The records are returned writable because layout stores size and column bits in them. A null
// menu gives an empty list.
std::vector<MenuItemRecord*> popup_items(const MenuItemRecord* menu) {
  std::vector<MenuItemRecord*> items;
  if (!menu) return items;
  for (MenuItemRecord* i = is_header(menu) ? menu->submenu : const_cast<MenuItemRecord*>(menu); i; i = i->next)
    items.push_back(i);
  return items;
}

// 12 items stay in one column, 13 to 24 take two, and 25 or more take three.
int popup_columns(int rows) {
  if (rows >= kThreeColumnsFrom) return 3;
  return rows >= kTwoColumnsFrom ? 2 : 1;
}

// Turns the anchor in r->rect into the final rectangle and stores each row's height in its
// record's size, which laid_out_popup_rows reads later. Scrolling is set up last, once rectangle
// and sizes are final.
void LayoutPopupMenu(MenuTrackRecord* r) {
  MeasureDC measure;
  const HDC dc = measure.get();
  const PopupMeasures m = popup_measures();
  const std::vector<MenuItemRecord*> items = popup_items(r->menu);
  const int columns = popup_columns(static_cast<int>(items.size()));
  const int per_column = rows_per_column(static_cast<int>(items.size()), columns);
  mark_columns(r->menu, items, columns);

  int height = MainMetric(MWM_menutopmargin);
  if (has_title_row(r->menu)) {
    r->menu->size = measure_row(dc, r->menu, m, true).height + 2 * m.ry;
    height += r->menu->size;
  }
  for (size_t i = 0; i < items.size(); ++i) {
    items[i]->size = measure_row(dc, items[i], m, false).height;
    if (static_cast<int>(i) < per_column) height += items[i]->size;
  }
  height += MainMetric(MWM_menubottommargin);

  int width =
      column_width(r, dc, m).value(m) * columns + MainMetric(MWM_menuleftmargin) + MainMetric(MWM_menurightmargin);
  // A banner popup is as wide as its body picture, whatever its rows measure.
  if (is_header(r->menu) && (r->menu->item_type & MENU_TYPE_BANNER))
    width = BitmapWidth(reinterpret_cast<const Bitmap*>(r->menu->item_data));

  align(r, width, height + 1);
  keep_on_screen(r, width, height);
  // Clearing the lowest bit rounds down: 101 becomes 100, and 100 stays.
  for (int* c : {&r->rect.left, &r->rect.top, &r->rect.right, &r->rect.bottom}) *c &= ~1;
  SetUpPopupScrolling(r);
}

// Gives positions before scrolling. Columns and rows per column must come from the same functions
// as in LayoutPopupMenu, or the rows would not fit the height computed there.
std::vector<PopupRow> laid_out_popup_rows(const MenuTrackRecord* r) {
  std::vector<PopupRow> rows;
  const Rect& rect = r->rect;
  const int left = rect.left + MainMetric(MWM_menuleftmargin);
  const int right = rect.right - MainMetric(MWM_menurightmargin);
  int top = rect.top + MainMetric(MWM_menutopmargin);
  if (has_title_row(r->menu)) {
    rows.push_back(PopupRow{r->menu, Rect{left, top, right, top + r->menu->size}, true});
    top += r->menu->size;
  }
  const std::vector<MenuItemRecord*> items = popup_items(r->menu);
  const int columns = popup_columns(static_cast<int>(items.size()));
  const int per_column = rows_per_column(static_cast<int>(items.size()), columns);
  const int column = (right - left) / columns;
  int y = top;
  for (size_t i = 0; i < items.size(); ++i) {
    const int index = static_cast<int>(i);
    // Each column starts again below the title. With 7 rows per column, item 7 opens the second
    // column, since 7 / 7 = 1. With no items per_column is 0, but then the loop never runs.
    if (index % per_column == 0) y = top;
    const int x = left + index / per_column * column;
    rows.push_back(PopupRow{items[i], Rect{x, y, std::min(x + column, right), y + items[i]->size}, false});
    y += items[i]->size;
  }
  return rows;
}

// The title scrolls along with the items. Visibility is decided on the shifted box, so the shift
// comes first. Hidden rows stay in the list, and callers must check shown.
std::vector<PopupRow> popup_rows(const MenuTrackRecord* r) {
  std::vector<PopupRow> rows = laid_out_popup_rows(r);
  const int offset = popup_scroll_offset(r);
  for (PopupRow& row : rows) {
    row.box.top -= offset;
    row.box.bottom -= offset;
    row.shown = PopupRowShown(r, row.box);
  }
  return rows;
}
