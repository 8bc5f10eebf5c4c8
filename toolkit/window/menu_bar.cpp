// The menu bar of a main window: a band directly above the client area with
// the bar's items side by side, drawn through a window device context.
#include <cstring>
#include <vector>

#include "lumgui/draw.h"
#include "lumgui/font.h"
#include "lumgui/gdi.h"
#include "lumgui/metrics.h"
#include "lumgui/text.h"
#include "window/desktop.h"
#include "window/menu_drawing.h"
#include "window/menu_records.h"
#include "window/window_record.h"

namespace {

// Measures, draws and hit-tests a main window's menu bar. load_band finds the bar and its band
// from the window's rectangles, and lay_out_items places the item boxes in it from left to right.
// Each call that needs boxes builds a fresh layout on its own stack, so drawing, highlighting and
// hit-testing agree as long as the items and metrics stay the same. A layout points straight at
// the menu records, which must outlive it.
struct BarItem {
  MenuItemRecord* item;
  Rect box;  // window coordinates
};

struct BarLayout {
  HWND window = 0;
  MenuBarRecord* bar = nullptr;
  Rect band{};  // window coordinates
  // In list order with none skipped, so an index here is also the item's position in the bar, and
  // GetMenuBarItemAtPoint's result can go to HiliteMenuBarItem.
  std::vector<BarItem> items;
};

int bar_text_width(HDC dc, const MenuItemRecord* item) {
  const char* text = static_cast<const char*>(item->type_data);
  // Without a device context a text measures 0, which lets load_layout carry on.
  if (!dc || !text) return 0;
  Size size{};
  GetTextExtent(dc, text, static_cast<int>(std::strlen(text)), &size);
  return size.cx;
}

int item_width(HDC dc, const MenuItemRecord* item) {
  if (item->item_type & MENU_TYPE_BITMAP) return item->picture ? static_cast<int>(item->picture->width) : 0;
  if (item->item_type & MENU_TYPE_SEPARATOR) return WinMainMetrics[MWM_menuseparatorx];
  int width = bar_text_width(dc, item);
  // With a text of 40, a picture of 16 and a gap metric of 6 the width is 40 + 16 + 3 = 59.
  // draw_item advances by the same amount, so the two must change together.
  if ((item->item_type & MENU_TYPE_BITMAP_TEXT) && item->picture)
    width += static_cast<int>(item->picture->width) + WinMainMetrics[MWM_intermenuitemx] / 2;
  return width;
}

// The band and the bar of a live main window with a live bar.
bool load_band(HWND window, BarLayout* layout) {
  LiveWindow live(window);
  if (!live || live->kind != kKindMainWindow) return false;
  const auto* w = static_cast<const WindowFields*>(live.get());
  if (LiveMenuKind(w->menu) != MENU_KIND_BAR) return false;
  // The band ends where the client area begins. With an item height of 20 and an offset of 4 it is
  // 28 high; a window top of 10 and a client top of 60 put it at 32 minus 10, that is 22, to 50.
  const int height = WinMainMetrics[MWM_menubary] + 2 * WinMainMetrics[MWM_menubaroffy];
  const int left = w->client_rect.left - w->window_rect.left;
  const int bottom = w->client_rect.top - w->window_rect.top;
  layout->window = window;
  layout->bar = reinterpret_cast<MenuBarRecord*>(w->menu);
  layout->band = Rect{left, bottom - height, w->client_rect.right - w->window_rect.left, bottom};
  return true;
}

// Lays the items out with the menu font selected into dc.
void lay_out_items(HDC dc, BarLayout* layout) {
  int x = layout->band.left + WinMainMetrics[MWM_menubaroffx];
  const int top = layout->band.top + WinMainMetrics[MWM_menubaroffy];
  // An item that starts before the right edge is laid out even if it runs past it; those after it
  // get no box and count as absent for the callers.
  for (MenuItemRecord* item = layout->bar->first; item && x < layout->band.right; item = item->next) {
    // The width is also written to the shared item record, so measuring is not free of side
    // effects.
    item->size = item_width(dc, item);
    layout->items.push_back(BarItem{item, Rect{x, top, x + item->size, top + WinMainMetrics[MWM_menubary]}});
    x += item->size + WinMainMetrics[MWM_intermenuitemx];
  }
}

// A laid-out bar, measured through a window DC of its own.
bool load_layout(HWND window, BarLayout* layout) {
  if (!load_band(window, layout)) return false;
  HDC dc = GetDC(window);
  // The font has to be selected before measuring, or the widths would not fit the drawn text. It
  // is not put back, as this context is released right after.
  if (dc) SelectFont(dc, menu_font());
  lay_out_items(dc, layout);
  if (dc) ReleaseDC(dc);
  return true;
}

void bar_line(HDC dc, int x0, int y0, int x1, int y1, DWORD pixel) {
  SetPenColor(dc, pixel);
  MoveTo(dc, x0, y0);
  LineTo(dc, x1, y1);
}

void draw_item(HWND window, HDC dc, const BarItem& b, int shift) {
  const MenuItemRecord* item = b.item;
  const Rect box = OffsetCopy(b.box, shift, shift);
  const int width = box.right - box.left, height = box.bottom - box.top;
  if (item->item_type & MENU_TYPE_SEPARATOR) {
    // Two lines side by side make the groove: a box at 10 with a width of 5 has them at 11 and 12.
    const int x = box.left + width / 2 - 1;
    bar_line(dc, x, box.top, x, box.bottom - 1, GetWindowElementColorEx(window, WE_wec_frame_menuitem_hilite));
    bar_line(dc, x + 1, box.top, x + 1, box.bottom - 1, GetWindowElementColorEx(window, WE_wec_frame_menuitem_normal));
    return;
  }
  const bool checked = item->state & MENU_STATE_CHECKED;
  if (item->item_type & MENU_TYPE_BITMAP) {
    // A checked item without a picture of its own for that state falls back to the normal one; the
    // overlay does the same.
    const Bitmap* picture = checked && item->checked_picture ? item->checked_picture : item->picture;
    const Bitmap* overlay = checked && item->checked_overlay ? item->checked_overlay : item->overlay;
    if (picture) FillBoxWithBitmap(dc, box.left, box.top, width, height, picture);
    if (overlay) FillBoxWithBitmapEx(dc, box.left, box.top, width, height, overlay, TRUE);
    return;
  }
  int x = box.left;
  if ((item->item_type & MENU_TYPE_BITMAP_TEXT) && item->picture) {
    const int ph = static_cast<int>(item->picture->height);
    FillBoxWithBitmapEx(dc, x, box.top + (height - ph) / 2, 0, 0, item->picture, TRUE);
    x += static_cast<int>(item->picture->width) + WinMainMetrics[MWM_intermenuitemx] / 2;
  }
  const char* text = static_cast<const char*>(item->type_data);
  if (!text) return;
  SetBkMode(dc, BM_TRANSPARENT);
  SetTextColor(dc, GetWindowElementColorEx(window, WE_fc_menuitem_hilite));
  // Centred in the height: a box of 20 and a font of 14 leave 3 above the text.
  TextOutLen(dc, x, box.top + (height - GetFontHeight(dc)) / 2, text, -1);
}

// A thin 3D frame around the box: raised or sunken.
void draw_3d_frame(HWND window, HDC dc, const Rect& r, bool raised) {
  const DWORD light = GetWindowElementColorEx(window, WE_wec_3dbox_light);
  const DWORD dark = GetWindowElementColorEx(window, WE_wec_3dbox_dark);
  // Swapping the two colours is all that separates a raised frame from a sunken one.
  const DWORD top_left = raised ? light : dark, bottom_right = raised ? dark : light;
  bar_line(dc, r.left, r.top, r.right - 1, r.top, top_left);
  bar_line(dc, r.left, r.top, r.left, r.bottom - 1, top_left);
  bar_line(dc, r.right - 1, r.top, r.right - 1, r.bottom - 1, bottom_right);
  bar_line(dc, r.left, r.bottom - 1, r.right - 1, r.bottom - 1, bottom_right);
}

void draw_bar(const BarLayout& layout, HDC dc) {
  // The background goes first, since the items are drawn over it and texts are transparent.
  FillRectWith(dc, layout.band, GetWindowElementColorEx(layout.window, WE_bkc_menuitem_selected));
  for (const BarItem& b : layout.items) draw_item(layout.window, dc, b, 0);
}

}  // namespace

void DrawMenuBarItems(HWND window, HDC dc) {
  BarLayout layout;
  if (!load_band(window, &layout)) return;
  LogFont* old = SelectFont(dc, menu_font());
  lay_out_items(dc, &layout);
  draw_bar(layout, dc);
  // The context belongs to the caller, so its font is restored.
  SelectFont(dc, old);
}

void DrawMenuBar(HWND window) {
  HDC dc = GetDC(window);
  if (!dc) return;
  DrawMenuBarItems(window, dc);
  ReleaseDC(dc);
}

HMENU SetMenu(HWND window, HMENU bar) {
  if (!window_is_live_main(window)) return 0;
  if (bar && LiveMenuKind(bar) != MENU_KIND_BAR) return 0;
  HMENU old = 0;
  {
    WindowsWriteLock guard;
    auto* w = static_cast<WindowFields*>(live_locked(window));
    // Looked up again because the window may have gone between the first check and the write lock.
    if (!w) return 0;
    old = w->menu;
    w->menu = bar;
  }
  // Taking the bar away returns 0, not the bar that was set, and draws nothing.
  if (!bar) return 0;
  reinterpret_cast<MenuBarRecord*>(bar)->owner = window;
  // Drawn once the write lock's scope has ended, as drawing looks the window up again.
  DrawMenuBar(window);
  return old;
}

HMENU GetMenu(HWND window) {
  LiveWindow live(window);
  if (!live || live->kind != kKindMainWindow) return 0;
  return static_cast<const WindowFields*>(live.get())->menu;
}

HMENU GetSystemMenu(HWND window) {
  LiveWindow live(window);
  if (!live || live->kind != kKindMainWindow) return 0;
  return static_cast<const WindowFields*>(live.get())->system_menu;
}

HMENU GetMenuBarItemRect(HWND window, int position, Rect* rect) {
  BarLayout layout;
  // The size can be compared only after the layout is loaded, so the order of these tests matters.
  if (position < 0 || !load_layout(window, &layout) || position >= static_cast<int>(layout.items.size())) return 0;
  if (rect) *rect = layout.items[position].box;
  return menu_handle(layout.items[position].item);
}

int HiliteMenuBarItem(HWND window, int position, int mode) {
  BarLayout layout;
  if (position < 0 || !load_layout(window, &layout) || position >= static_cast<int>(layout.items.size())) return 0;
  const BarItem& b = layout.items[position];
  // A separator is never highlighted, yet the call reports 1 as for any existing item.
  if (b.item->item_type & MENU_TYPE_SEPARATOR) return 1;
  HDC dc = GetDC(window);
  if (!dc) return 1;
  LogFont* old = SelectFont(dc, menu_font());
  // Two pixels larger on each side: a box from 50 to 90 gets a frame from 48 to 92. Filling it
  // wipes an earlier frame, so a mode of 0 restores the plain look.
  const Rect frame{b.box.left - 2, b.box.top - 2, b.box.right + 2, b.box.bottom + 2};
  FillRectWith(dc, frame, GetWindowElementColorEx(window, WE_bkc_menuitem_selected));
  // Mode 2 moves the item one pixel right and down within its sunken frame; mode 1 leaves it in
  // place and raises the frame.
  draw_item(window, dc, b, mode == 2 ? 1 : 0);
  if (mode == 1 || mode == 2) draw_3d_frame(window, dc, frame, mode == 1);
  SelectFont(dc, old);
  ReleaseDC(dc);
  return 1;
}

int GetMenuBarItemAtPoint(HWND window, int x, int y) {
  BarLayout layout;
  if (!load_layout(window, &layout)) return -1;
  // The point is in window coordinates. The whole height of the band counts, not just the item
  // boxes, while the gaps between items give -1.
  if (y < layout.band.top || y >= layout.band.bottom) return -1;
  for (size_t i = 0; i < layout.items.size(); ++i)
    if (x >= layout.items[i].box.left && x < layout.items[i].box.right) return static_cast<int>(i);
  return -1;
}
