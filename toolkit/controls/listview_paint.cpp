// Painting of the list view: the heading band with its texts and check box,
// and each row's cells with check boxes, pictures, bars and texts.
#include <algorithm>

#include "base/app_services.h"
#include "controls/listview_data.h"
#include "lumgui/appservices.h"
#include "lumgui/bitmap.h"
#include "lumgui/draw.h"
#include "lumgui/font.h"
#include "lumgui/gdi.h"
#include "lumgui/icon.h"
#include "lumgui/metrics.h"
#include "lumgui/nonclient.h"
#include "lumgui/paint.h"
#include "lumgui/sysres.h"
#include "lumgui/text.h"
#include "lumgui/window.h"
#include "window/window_access.h"

namespace {

// Draws the list view in layers: PaintListView selects the font, draws the heading band, lets the
// scroll view draw its part and adds the focus frame last. DrawListViewRow paints one row cell by
// cell, where cell_background fills the cell and picks the text colour before pictures, check box,
// bar and text go on top. The columns' positions are content coordinates, so the heading code
// takes off the scroll offset itself, while a row relies on the rectangle it is given. The size
// functions at the end also serve the input code's hit tests and measurements.
constexpr uint32_t kLeft = 0x24, kCentre = 0x25, kRight = 0x26;  // single line, vertically centred

// A picture with no width or height is treated as missing, so callers need to test for null alone.
const Bitmap* listview_paint_stock(const char* name) {
  const Bitmap* picture = GetStockBitmap(name, -1, -1);
  return picture && picture->width && picture->height ? picture : nullptr;
}

// Quadrant 0 unchecked, 1 checked, 2 not checkable.
void draw_check_box(HDC dc, int x, int y, int quadrant, int max_width) {
  const Bitmap* box = listview_paint_stock("checkbox");
  if (!box) return;
  // The picture holds two boxes each way: in one of 40 by 40, the checked box starts at 20, 0 and
  // the one for rows that cannot be checked at 0, 20.
  const int w = int(box->width) / 2, h = int(box->height) / 2;
  const int sx = quadrant == 1 ? w : 0, sy = quadrant == 2 ? h : 0;
  // The width is cut to the space in a narrow column, and a negative space counts as 0.
  FillBoxWithBitmapPiece(dc, x, y, std::min(w, std::max(max_width, 0)), h, sx, sy, TRUE, box);
}

void fill(HDC dc, DWORD colour, const Rect& r) {
  SetBrushColor(dc, colour);
  FillBox(dc, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void heading_text(HDC dc, const std::string& text, Rect r, uint32_t format, bool omit) {
  if (omit)
    DrawTextOmitted(dc, text.c_str(), -1, &r, format, r.right - r.left);
  else
    DrawText(dc, text.c_str(), -1, &r, format);
}

void draw_heading_column(HWND window, HDC dc, ListViewData* d, const ListViewColumn& c) {
  const int cx = d->sv.scroll.content_x, h = d->head_height;
  const bool omit = GetWindowStyle(window) & LVS_TIPS;
  SetBrushColor(dc, GetWindowElementColorEx(window, WE_wec_frame_control_disabled));
  FillBox(dc, c.x + c.width - cx - 3, 0, 2, h);
  const uint32_t format = (c.flags & LVCOL_HEAD_CENTER) ? kCentre : (c.flags & LVCOL_HEAD_RIGHT) ? kRight : kLeft;
  if (c.flags & LVCOL_HEAD_CHECKBOX) {
    const int box = CheckBoxWidth();
    // Only state 1 shows the tick, so a mixed heading looks unchecked.
    draw_check_box(dc, c.x - cx + 2, (h - CheckBoxHeight()) / 2, c.check_state == 1 ? 1 : 0, c.width - 6);
    const int n = c.width - box - 6;
    // Once the box has used up the column there is no room for a title, and a negative width must
    // not reach the text drawing.
    if (n <= 0) return;
    const int left = c.x - cx + box + 2;
    if (omit)
      heading_text(dc, c.heading, Rect{left, 0, left + n, h}, format, true);
    else
      heading_text(dc, c.heading, Rect{left + 2, 2, left + n, h}, format, false);
    return;
  }
  // A fixed title leaves out the scroll offset, so it stays in place while the content moves
  // sideways.
  const int left = (c.flags & LVCOL_HEAD_FIXED) ? c.x : c.x - cx;
  // A right-aligned title keeps as clear of the divider as a left-aligned
  // one that has the room its text needs.
  const int right = left + c.width - (format == kRight ? 3 : 2);
  // With LVS_TIPS a title that is too long is shortened, and tip_text can offer it in full.
  if (omit)
    heading_text(dc, c.heading, Rect{left + 2, 0, right, h}, format, true);
  else
    heading_text(dc, c.heading, Rect{left + 4, 2, right, h}, format, false);
}

void draw_heading(HWND window, HDC dc, ListViewData* d, const Rect& client) {
  const int h = d->head_height;
  // Both callbacks have to be set; together they replace the stock band, the dividers and the
  // titles.
  if (d->head_draw.background && d->head_draw.column) {
    Rect band{client.left, 0, client.right, h};
    d->head_draw.background(window, 0, dc, &band);
    for (int i = 0; i < d->column_count(); ++i) {
      const ListViewColumn& c = d->columns[size_t(i)];
      Rect r{c.x - d->sv.scroll.content_x - 1, 0, c.x + c.width - d->sv.scroll.content_x, h};
      d->head_draw.column(window, i, dc, &r);
    }
    return;
  }
  if (const Bitmap* band = listview_paint_stock("listv_head"))
    FillBoxWithBitampCombineEx(dc, client.left, 0, client.right - client.left, h, band, TRUE, TRUE, FALSE, FALSE);
  SetTextColor(dc, GetWindowElementColorEx(window, WE_fc_control_normal));
  SetBkMode(dc, BM_TRANSPARENT);
  for (const ListViewColumn& c : d->columns) draw_heading_column(window, dc, d, c);
}

// Asks the direct parent alone, which is enough for the highlight colour; in_focus_chain checks
// the containers above as well.
bool focused_child(HWND window) {
  HWND parent = GetParent(window);
  return IsWindow(parent) && GetFocusChild(parent) == window;
}

// The focus of its main window: each container up to it has this branch
// focused, so a list focused inside a page that is not holds no frame.
bool in_focus_chain(HWND window) {
  for (HWND w = window; !IsMainWindow(w);) {
    const HWND parent = GetParent(w);
    if (!IsWindow(parent) || GetFocusChild(parent) != w) return false;
    w = parent;
  }
  return true;
}

// Fills the cell's background; the text colour of the cell.
DWORD cell_background(HWND window, HDC dc, ListViewData* d, const ListViewRow* row, int row_index, int column,
                      const ListViewCell& cell, const Rect& r) {
  const DWORD style = GetWindowStyle(window);
  const bool striped = style & LVS_STRIPED;
  // A row that cannot be checked does not show the highlight, and LVS_PLAIN_HILIGHT turns it off
  // for the whole list.
  if (row->checkable && d->sv.list.hilight == row->item && !(style & LVS_PLAIN_HILIGHT)) {
    fill(dc, d->hilight_colour, r);
    // key_column counts from 1, so 1 frames the cell at index 0. The frame is left out when the
    // list is not its parent's focused child.
    if (d->key_column > 0 && d->key_column - 1 == column && focused_child(window)) {
      SetPenColor(dc, GetWindowElementColorEx(window, WE_bkc_control_hilite));
      Rectangle2(dc, r.left + 1, r.top, r.right - 2, r.bottom);
    }
    return striped ? cell.text_colour : GetWindowElementColorEx(window, WE_fc_control_selected);
  }
  const DWORD background = GetWindowBkColor(window);
  if (striped) {
    const DWORD stripe = row->checkable ? szExtraColors[EC_bkc_control_fill0_lv]
                                        : GetWindowElementColorEx(window, WE_bkc_menuitem_selected);
    // Rows 0, 2 and 4 get the stripe and the odd ones the window's background, so the shading
    // depends on the row's index.
    fill(dc, row_index % 2 == 0 ? stripe : background, r);
  } else {
    fill(dc, background, r);
    fill(dc, GetWindowElementColorEx(window, WE_wec_frame_control_disabled),
         Rect{r.left, r.bottom - 2, r.right, r.bottom});
  }
  return row->checkable ? cell.text_colour : GetWindowElementColorEx(window, WE_fc_control_disabled);
}

void draw_cell(HWND window, HDC dc, ListViewData* d, const ListViewRow* row, int row_index, int column, const Rect& r) {
  const ListViewCell& cell = row->cells[size_t(column)];
  const ListViewColumn& c = d->columns[size_t(column)];
  SetTextColor(dc, cell_background(window, dc, d, row, row_index, column, cell, r));
  // Starts as the whole cell less 2 pixels a side, and is narrowed by whatever is drawn beside the
  // text.
  Rect text{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  const int row_height = r.bottom - r.top;
  if ((cell.flags & LVCF_BITMAP) && cell.image) {
    const auto* picture = static_cast<const Bitmap*>(cell.image);
    const int h = std::min(int(picture->height), row_height), w = int(picture->width);
    // Centres the picture: one 24 high in a row of 40 starts 8 down. A taller one was cut to the
    // row's height above, so the offset is never negative.
    const int y = r.top + (row_height - h) / 2;
    if (App().is_rtl_language()) {
      FillBoxWithBitmapPiece(dc, r.right - 2 - w, y, w, h, 0, 0, TRUE, picture);
      // In a right-to-left language the picture sits at the right edge, so the text gives way on
      // that side.
      text.right = r.right - 2 - w - 2;
    } else {
      FillBoxWithBitmapPiece(dc, r.left + 2, y, w, h, 0, 0, TRUE, picture);
      text.left = r.left + 2 + w + 2;
    }
  } else if ((cell.flags & LVCF_ICON) && cell.image) {
    const auto* icon = static_cast<const Icon*>(cell.image);
    int w = 0, h = 0;
    GetIconSize(icon, &w, &h);
    DrawIcon(dc, r.left + 2, r.top + (row_height - h) / 2, w, h, icon);
    text.left = r.left + 2 + w + 2;
  }
  int bar_left = r.left;
  if (cell.flags & LVCF_CHECKBOX) {
    const int quadrant = row->checkable ? (row->checked ? 1 : 0) : 2;
    draw_check_box(dc, r.left + 2, r.top + (row_height - CheckBoxHeight()) / 2, quadrant, CheckBoxWidth());
    // A cell may have both a picture and a check box; the larger offset keeps the text clear of
    // both.
    text.left = std::max(text.left, r.left + 2 + CheckBoxWidth() + 2);
    bar_left = r.left + 2;
  }
  // Drawn before the text, which would otherwise be covered. The bar's ends are offsets from the
  // cell's left edge, moved by 2 when there is a check box.
  if (cell.flags & LVCF_BAR)
    fill(dc, cell.bar_colour, Rect{bar_left + cell.bar_start, text.top, bar_left + cell.bar_end, r.bottom});
  // The combo box lies over such a cell and stands in for its text.
  if ((cell.flags & LVCF_COMBO_EDITOR) || !cell.has_text) return;
  const uint32_t format = (c.flags & LVCOL_RIGHT) ? kRight : (c.flags & LVCOL_CENTER) ? kCentre : kLeft;
  SetBkMode(dc, BM_TRANSPARENT);
  if (GetWindowStyle(window) & LVS_TIPS)
    DrawTextOmitted(dc, cell.text.c_str(), -1, &text, format, text.right - text.left);
  else
    DrawText(dc, cell.text.c_str(), -1, &text, format);
}

}  // namespace

// One box is half the picture wide. Without the picture the width is 0, so no space is kept for a
// box that is not drawn.
int CheckBoxWidth() {
  const Bitmap* box = listview_paint_stock("checkbox");
  return box ? int(box->width) / 2 : 0;
}

int CheckBoxHeight() {
  const Bitmap* box = listview_paint_stock("checkbox");
  return box ? int(box->height) / 2 : 0;
}

int FoldBoxWidth() {
  const Bitmap* fold = listview_paint_stock("lvfold");
  return fold ? int(fold->width) : 0;
}

int HeadingStripHeight(HWND window, const ListViewData* d) {
  return d->head_height > 0 ? d->head_height : DefaultRowHeight(window);
}

// The colour is stored, not looked up while painting, so this has to run again when the focus
// changes, as focus_changed does.
void ChooseHilightColour(HWND window, ListViewData* d) {
  d->hilight_colour =
      focused_child(window) ? szExtraColors[EC_bkc_control_hilight_lv] : szExtraColors[EC_bkc_control_selected_lv];
}

void SetContentWidth(HWND window, ListViewData* d) {
  // Repaints only when the scroll code reports a result other than zero.
  if (scrolled_set_cont_width(window, &d->sv.scroll, d->total_width)) InvalidateRect(window, nullptr, 1);
}

// Paints the cells the row has, up to the number of columns. Positions start from rect->left, so
// the rectangle has to carry the horizontal scrolling already.
void DrawListViewRow(HWND window, ListItem* item, HDC dc, Rect* rect) {
  ListViewData* d = ListViewRecord(window);
  ListViewRow* row = RowOfItem(item);
  if (!d || !row) return;
  const int index = RowIndex(d, row);
  for (int i = 0; i < d->column_count() && i < int(row->cells.size()); ++i) {
    const ListViewColumn& c = d->columns[size_t(i)];
    const int left = c.x + rect->left;
    draw_cell(window, dc, d, row, index, i, Rect{left, rect->top, left + c.width + 1, rect->bottom});
  }
  // The list is circular, so the last item is the one whose next is the head. In a striped list
  // that row also clears the space below it, where old stripes could remain.
  if (!(GetWindowStyle(window) & LVS_STRIPED) || item->next != &d->sv.list.head) return;
  Rect client{};
  GetClientRect(window, &client);
  if (rect->bottom < client.bottom)
    fill(dc, GetWindowBkColor(window), Rect{client.left, rect->bottom, client.right, client.bottom});
}

// The order matters: the frame comes after the rows and heading, which would otherwise paint over
// its edges.
void PaintListView(HWND window, HDC dc, ListViewData* d) {
  const bool main = window_output(window) == MainOutput();
  SelectFont(dc, g_SysLogFont[main ? 3 : 6]);
  Rect client{};
  GetClientRect(window, &client);
  if (d->head_height > 0) draw_heading(window, dc, d, client);
  scrollview_draw(window, dc, &d->sv);
  // A focused list shows it with the frame other focused controls draw.
  if (in_focus_chain(window)) {
    SetPenColor(dc, GetWindowElementColorEx(window, WE_wec_frame_control_hilite));
    Rectangle2(dc, client.left, client.top, client.right - 1, client.bottom - 1);
  }
}
