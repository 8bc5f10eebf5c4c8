// Drawing a popup menu straight onto the screen, above every window: the
// frame, the title row and each row with its mark, text and submenu arrow.
// Desktop thread only: the screen DC's attributes are set here and nowhere
// else while a popup shows.
#include <algorithm>
#include <cstring>

#include "lumgui/draw.h"
#include "lumgui/font.h"
#include "lumgui/gdi.h"
#include "lumgui/metrics.h"
#include "lumgui/sysres.h"
#include "lumgui/text.h"
#include "window/menu_drawing.h"
#include "window/menu_records.h"

namespace {

// Every helper below draws through this one DC, so a pen, brush or text colour set by one is still
// in force for the next. Each helper therefore sets the colour it needs just before it draws.
constexpr HDC kScreen = 0;
// Between a row's picture and its text, in every language.
constexpr int kPictureTextGap = 5;

DWORD colour(int index) { return WinElementColors[index]; }

// The right and bottom edges lie outside the box: left 10 and right 110 fill 100 pixels, 10 to
// 109.
void fill_on_screen(const Rect& r, DWORD pixel) {
  SetBrushColor(kScreen, pixel);
  FillBox(kScreen, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Callers pass right - 1 and bottom - 1 as the far ends, since a rectangle's own right and bottom
// lie just outside it.
void line_on_screen(int x0, int y0, int x1, int y1, DWORD pixel) {
  SetPenColor(kScreen, pixel);
  MoveTo(kScreen, x0, y0);
  LineTo(kScreen, x1, y1);
}

// The menu font for the drawing, the previous font back afterwards.
class MenuFontSelected {
 public:
  // Text is drawn transparent so that the row colour or banner picture painted before it stays
  // visible between the letters.
  MenuFontSelected() : old_(SelectFont(kScreen, menu_font())) { SetBkMode(kScreen, BM_TRANSPARENT); }
  ~MenuFontSelected() { SelectFont(kScreen, old_); }
  // A copy would put the old font back a second time, perhaps in the middle of a drawing.
  MenuFontSelected(const MenuFontSelected&) = delete;
  MenuFontSelected& operator=(const MenuFontSelected&) = delete;

 private:
  LogFont* old_;
};

// The bitmap is a two by two sheet, one quarter for each corner. With a 16 x 16 sheet the quarter
// at (8, 8) lands at (right - 8, bottom - 8). Without the sheet the corners stay as draw_border's
// lines left them.
void draw_popup_corners(const Rect& r) {
  const Bitmap* corners = GetStockBitmap("corners", -1, -1);
  if (!corners || !corners->width) return;
  const int cw = BitmapWidth(corners) / 2, ch = BitmapHeight(corners) / 2;
  FillBoxWithBitmapPiece(kScreen, r.left, r.top, cw, ch, 0, 0, TRUE, corners);
  FillBoxWithBitmapPiece(kScreen, r.right - cw, r.top, cw, ch, cw, 0, TRUE, corners);
  FillBoxWithBitmapPiece(kScreen, r.left, r.bottom - ch, cw, ch, 0, ch, TRUE, corners);
  FillBoxWithBitmapPiece(kScreen, r.right - cw, r.bottom - ch, cw, ch, cw, ch, TRUE, corners);
}

// Lines counted from the outside: the two outer ones in the border colour,
// the innermost in the outer-border colour, the others in the inner one.
void draw_border(const Rect& r) {
  const int n = MainMetric(MWM_border);
  for (int i = 0; i < n; ++i) {
    // With five lines, 0 and 1 take the border colour, 2 and 3 the inner one and 4 the
    // outer-border one. The test for i <= 1 comes first, so a border of one or two lines has the
    // border colour only.
    const int index = i <= 1 ? WE_wec_frame_border : i == n - 1 ? WE_wec_frame_border_outer : WE_wec_frame_border_inner;
    const DWORD pixel = colour(index);
    line_on_screen(r.left + i, r.top + i, r.right - 1 - i, r.top + i, pixel);
    line_on_screen(r.left + i, r.bottom - 1 - i, r.right - 1 - i, r.bottom - 1 - i, pixel);
    line_on_screen(r.left + i, r.top + i, r.left + i, r.bottom - 1 - i, pixel);
    line_on_screen(r.right - 1 - i, r.top + i, r.right - 1 - i, r.bottom - 1 - i, pixel);
  }
  // Comes after the lines, so that the corner pictures cover the line ends.
  draw_popup_corners(r);
}

// A new column shows itself as a change of box.left between two visible rows. Columns starting at
// 10 and 110 give one divider, at x = 109. The value -1 means no row has been seen yet, so the
// first column gets none.
void draw_dividers(const MenuTrackRecord* rec, const std::vector<PopupRow>& rows) {
  int previous = -1;
  for (const PopupRow& row : rows) {
    if (!row.shown) continue;
    if (row.title) continue;
    if (previous >= 0 && row.box.left != previous)
      line_on_screen(row.box.left - 1, rec->rect.top + MainMetric(MWM_menutopmargin), row.box.left - 1,
                     rec->rect.bottom - 1 - MainMetric(MWM_menubottommargin), colour(WE_wec_frame_border_inner));
    previous = row.box.left;
  }
}

// Paints from back to front: the body picture stretched over the area below the overlay's height,
// then the overlay at the top, then the centred picture. In a popup 200 wide, a picture 80 wide
// starts 60 from the left.
void draw_banner(const MenuTrackRecord* rec) {
  const MenuItemRecord* h = rec->menu;
  const Rect& r = rec->rect;
  // For a banner header item_data holds a bitmap pointer; LayoutPopupMenu takes the popup's width
  // from the same bitmap.
  const auto* body = reinterpret_cast<const Bitmap*>(h->item_data);
  const int top = r.top + BitmapHeight(h->overlay);
  if (body) FillBoxWithBitmap(kScreen, r.left, top, r.right - r.left, r.bottom - top, body);
  if (h->overlay) FillBoxWithBitmapEx(kScreen, r.left, r.top, 0, 0, h->overlay, TRUE);
  if (h->picture)
    FillBoxWithBitmapEx(kScreen, r.left + (r.right - r.left - BitmapWidth(h->picture)) / 2,
                        top + MainMetric(MWM_menutopmargin), 0, 0, h->picture, TRUE);
}

void draw_title(const MenuTrackRecord* rec, const PopupRow& row, const PopupMeasures& m) {
  const char* text = static_cast<const char*>(row.item->type_data);
  const DWORD pixel = colour(WE_fc_menuitem_normal);
  SetTextColor(kScreen, pixel);
  if (row.item->item_type & MENU_TYPE_BANNER) {
    if (!text) return;
    const int room = rec->rect.right - rec->rect.left;
    Size size{};
    GetTextExtent(kScreen, text, static_cast<int>(std::strlen(text)), &size);
    // Text 120 wide in a room of 200 starts 40 in. Text wider than the room starts at the left
    // edge instead of outside the popup.
    const int x = rec->rect.left + std::max(0, (room - size.cx) / 2);
    TextOutOmitted(kScreen, x, row.box.top + m.ry, text, -1, room);
    return;
  }
  if (text)
    TextOutOmitted(kScreen, rec->rect.left + m.ox / 2, row.box.top + m.ry, text, -1,
                   row.box.right - rec->rect.left - m.ox / 2);
  // The double rule stands in the extra 2 * ry that LayoutPopupMenu adds below the title: with ry
  // 3 and bottom 40, at y = 34 and 37. A change to one needs the same change in the other.
  for (int y : {row.box.bottom - 2 * m.ry, row.box.bottom - m.ry})
    line_on_screen(row.box.left, y, row.box.right - 1, y, pixel);
}

// A row with picture and text never gets a check or radio mark; its checked_picture serves as the
// highlighted picture, whatever the checked state. The result is null for an unchecked plain row,
// and can be null for a row without a picture.
const Bitmap* mark_of(const MenuItemRecord* item, bool hilite, DWORD fg, DWORD bg) {
  if (item->item_type & MENU_TYPE_BITMAP_TEXT)
    return hilite && item->checked_picture ? item->checked_picture : item->picture;
  if (!(item->state & MENU_STATE_CHECKED)) return nullptr;
  return PaintMenuMark(item->item_type & MENU_TYPE_RADIOCHECK ? MenuMark::Radio : MenuMark::Check, fg, bg);
}

// The picture keeps its own width and is fitted to the row's height. Highlighting shows only in
// the background draw_row has filled, where no picture covers it.
void draw_picture_row(const PopupRow& row) {
  const MenuItemRecord* item = row.item;
  const bool checked = item->state & MENU_STATE_CHECKED;
  const Bitmap* picture = checked && item->checked_picture ? item->checked_picture : item->picture;
  const int h = row.box.bottom - row.box.top;
  if (picture) FillBoxWithBitmap(kScreen, row.box.left, row.box.top, BitmapWidth(picture), h, picture);
  if (checked && item->checked_overlay)
    FillBoxWithBitmapEx(kScreen, row.box.left, row.box.top, BitmapWidth(item->checked_overlay), h,
                        item->checked_overlay, TRUE);
}

void draw_text_row(const PopupRow& row, bool hilite, DWORD bg, const PopupMeasures& m) {
  const MenuItemRecord* item = row.item;
  // Highlight is tested before disabled, so the text colour always pairs with the background
  // draw_row chose.
  const DWORD fg = colour(hilite                   ? WE_fc_menuitem_hilite
                          : MenuItemDisabled(item) ? WE_fc_menuitem_disabled
                                                   : WE_fc_menuitem_normal);
  const Rect& b = row.box;
  const int h = b.bottom - b.top;
  const Bitmap* mark = mark_of(item, hilite, fg, bg);
  // The text starts after the wider of ox and the mark. With ox 20, a mark 12 wide is centred 4 in
  // and the text starts at 20; a picture 32 wide pushes the text to 32 + 5 = 37.
  const int mark_column = std::max(m.ox, BitmapWidth(mark));
  if (mark)
    FillBoxWithBitmapEx(kScreen, b.left + (mark_column - BitmapWidth(mark)) / 2, b.top + (h - BitmapHeight(mark)) / 2,
                        0, 0, mark, TRUE);
  const int arrow_left = b.right - kMenuMarkWidth - MainMetric(MWM_menurightmargin);
  if (item->submenu) {
    if (const Bitmap* arrow = PaintMenuMark(MenuMark::Arrow, fg, bg))
      FillBoxWithBitmapEx(kScreen, arrow_left, b.top + (h - kMenuMarkHeight) / 2, 0, 0, arrow, TRUE);
  }
  const char* text = static_cast<const char*>(item->type_data);
  if (!text) return;
  SetTextColor(kScreen, fg);
  // A row's picture may fill its column: the text keeps a gap from it.
  const bool pictured = (item->item_type & MENU_TYPE_BITMAP_TEXT) && mark;
  const int x = b.left + mark_column + (pictured ? kPictureTextGap : 0);
  // Text ends where the submenu arrow begins, or at the right margin without one. In a very narrow
  // row this goes negative, hence the floor of 0 below.
  const int room = (item->submenu ? arrow_left : b.right - MainMetric(MWM_menurightmargin)) - x;
  // GetFontHeight reads the font selected in the DC, so a MenuFontSelected must be alive in the
  // caller.
  TextOutOmitted(kScreen, x, b.top + (h - GetFontHeight(kScreen)) / 2, text, -1, std::max(room, 0));
}

// Kinds are tested in the same order as in measure_row, so a row with several type bits is drawn
// as the kind it was measured for. The fill comes first because marks and text are laid over it.
void draw_row(const PopupRow& row, bool hilite, const PopupMeasures& m) {
  const MenuItemRecord* item = row.item;
  const DWORD bg = colour(hilite ? WE_bkc_menuitem_hilite : WE_bkc_menuitem_normal);
  fill_on_screen(row.box, bg);
  if (item->item_type & MENU_TYPE_NODRAW) return;
  if (item->item_type & MENU_TYPE_SEPARATOR) {
    // The two lines straddle the middle: top 50 and height 10 give y = 54 and 55.
    const int y = row.box.top + (row.box.bottom - row.box.top) / 2 - 1;
    line_on_screen(row.box.left, y, row.box.right - 1, y, colour(WE_wec_frame_menuitem_normal));
    line_on_screen(row.box.left, y + 1, row.box.right - 1, y + 1, colour(WE_wec_frame_menuitem_hilite));
    return;
  }
  if (item->item_type & MENU_TYPE_BITMAP) return draw_picture_row(row);
  draw_text_row(row, hilite, bg, m);
}

// A raised box in the four 3D colours with a triangle of five lines in its
// middle, pointing down (step 1) or up (step -1).
void draw_scroll_button(const Rect& b, int step) {
  const int l = b.left, t = b.top, r = b.right, bottom = b.bottom;
  fill_on_screen(b, colour(WE_bkc_menuitem_normal));
  line_on_screen(l, t, r - 1, t, colour(WE_wec_3dbox_light));
  line_on_screen(l, t, l, bottom - 1, colour(WE_wec_3dbox_light));
  line_on_screen(l + 1, bottom - 2, r - 2, bottom - 2, colour(WE_wec_3dbox_normal));
  line_on_screen(r - 2, t + 1, r - 2, bottom - 2, colour(WE_wec_3dbox_normal));
  // Drawn after the light lines, so the corner pixels they share at top right and bottom left end
  // up dark.
  line_on_screen(l, bottom - 1, r - 1, bottom - 1, colour(WE_wec_3dbox_dark));
  line_on_screen(r - 1, t, r - 1, bottom - 1, colour(WE_wec_3dbox_dark));
  line_on_screen(l + 1, t + 1, r - 3, t + 1, colour(WE_wec_3dbox_reverse));
  constexpr int kLines = 5;
  const int cx = (l + r) / 2, cy = (t + bottom) / 2;
  for (int i = 0; i < kLines; ++i) {
    // Half-widths run 4, 3, 2, 1, 0 from the top for the down arrow and 0 to 4 for the up arrow,
    // on the lines cy - 2 to cy + 2.
    const int half = step > 0 ? kLines - 1 - i : i;
    const int y = cy - kLines / 2 + i;
    line_on_screen(cx - half, y, cx + half, y, colour(WE_fc_menuitem_normal));
  }
}

}  // namespace

// Needs the rectangle and item sizes LayoutPopupMenu has stored. Background comes first, then
// rows, then scroll buttons, each painting over the one before.
int DrawPopupMenu(MenuTrackRecord* rec) {
  MenuFontSelected font;
  const PopupMeasures m = popup_measures();
  const std::vector<PopupRow> rows = popup_rows(rec);
  // Only a header's type describes the whole menu. Without a header, rec->menu is the first item,
  // and its banner bit would speak for that item alone.
  const bool banner = rec->menu->kind == MENU_KIND_POPUP && (rec->menu->item_type & MENU_TYPE_BANNER);
  if (banner) {
    draw_banner(rec);
  } else {
    fill_on_screen(rec->rect, colour(WE_bkc_menuitem_normal));
    draw_border(rec->rect);
    draw_dividers(rec, rows);
  }
  for (const PopupRow& row : rows) {
    if (!row.shown) continue;
    if (row.title)
      draw_title(rec, row, m);
    else
      draw_row(row, row.item == rec->hilited, m);
  }
  if (rec->top_button_shown) draw_scroll_button(rec->top_button, -1);
  if (rec->bottom_button_shown) draw_scroll_button(rec->bottom_button, 1);
  return 0;
}

// Repaints one row in place, without background or border. The box must already include the scroll
// offset, as popup_rows gives it, and row.shown is not tested here. Titles have no highlighted
// form.
void DrawPopupRow(const MenuTrackRecord*, const PopupRow& row, bool hilite) {
  if (row.title) return;
  MenuFontSelected font;
  draw_row(row, hilite, popup_measures());
}
