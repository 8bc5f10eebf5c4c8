// Popups taller than the screen: a button at the screen's bottom while rows
// lie below it, one at its top once rows were scrolled away, and the rows
// between shifted so that the first visible row starts below the top button.
#include <algorithm>

#include "lumgui/font.h"
#include "lumgui/metrics.h"
#include "window/desktop.h"
#include "window/menu_records.h"

namespace {

bool is_separator(const MenuItemRecord* row) { return row->item_type & MENU_TYPE_SEPARATOR; }

// The menu font's height: the scroll buttons' height.
int button_height() {
  const LogFont* font = menu_font();
  return font ? font->size : 0;
}

// The rows a scroll can start from, top to bottom: the first column (the
// title row first when the menu has one).
std::vector<MenuItemRecord*> first_column(const MenuTrackRecord* r) {
  const std::vector<PopupRow> rows = laid_out_popup_rows(r);
  std::vector<MenuItemRecord*> column;
  if (rows.empty()) return {r->menu};
  for (const PopupRow& row : rows)
    if (row.box.left == rows.front().box.left || row.title) column.push_back(row.item);
  if (column.empty() || column.front() != r->menu) column.insert(column.begin(), r->menu);
  return column;
}

int unscrolled_top(const MenuTrackRecord* r, const MenuItemRecord* row) {
  for (const PopupRow& laid : laid_out_popup_rows(r))
    if (laid.item == row) return laid.box.top;
  return r->rect.top;
}

int content_bottom(const MenuTrackRecord* r) {
  int bottom = r->rect.top;
  for (const PopupRow& row : laid_out_popup_rows(r)) bottom = std::max(bottom, row.box.bottom);
  return bottom;
}

// Buttons and the visible area after the first visible row changed.
void update_buttons(MenuTrackRecord* r) {
  const int h = button_height();
  r->top_button = Rect{r->rect.left, g_rcScr.top, r->rect.right, g_rcScr.top + h};
  r->bottom_button = Rect{r->rect.left, g_rcScr.bottom - h, r->rect.right, g_rcScr.bottom};
  r->top_button_shown = r->first_visible != r->menu;
  r->bottom_button_shown = content_bottom(r) - popup_scroll_offset(r) > g_rcScr.bottom;
  r->visible = r->rect;
  if (r->top_button_shown) r->visible.top = r->top_button.bottom;
  if (r->bottom_button_shown) r->visible.bottom = r->bottom_button.top;
}

}  // namespace

int popup_scroll_offset(const MenuTrackRecord* r) {
  if (!r->first_visible || r->first_visible == r->menu) return 0;
  return std::max(0, unscrolled_top(r, r->first_visible) - (g_rcScr.top + button_height()));
}

void SetUpPopupScrolling(MenuTrackRecord* r) {
  r->first_visible = r->menu;
  update_buttons(r);
}

bool ScrollPopupRows(MenuTrackRecord* r, int step) {
  if (step > 0 ? !r->bottom_button_shown : !r->top_button_shown) return false;
  const std::vector<MenuItemRecord*> column = first_column(r);
  const auto at = std::find(column.begin(), column.end(), r->first_visible);
  ptrdiff_t i = at == column.end() ? 0 : at - column.begin();
  do {
    i += step;
  } while (i > 0 && i < ptrdiff_t(column.size()) && is_separator(column[size_t(i)]));
  if (i >= ptrdiff_t(column.size())) return false;
  r->first_visible = column[size_t(std::max<ptrdiff_t>(i, 0))];
  update_buttons(r);
  return true;
}

bool PopupRowShown(const MenuTrackRecord* r, const Rect& box) {
  return box.top >= r->visible.top && box.bottom <= r->visible.bottom;
}
