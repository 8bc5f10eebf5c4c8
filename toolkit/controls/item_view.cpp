// What every item view shares: selection by the pointer and the list
// messages, over the scrolled-window defaults.
#include <cstdint>

#include "lumgui/dialog.h"
#include "lumgui/item_list.h"
#include "lumgui/msgnum.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"
#include "lumgui/window.h"

namespace {

// Turns pointer presses and list messages into calls on the list model, and tells the parent about
// clicks and selection changes made by the pointer. A press is tested against the viewport,
// shifted into content coordinates and given to the hit hook, whose answer decides between
// highlighting an item and clearing the selection. Presses then continue to the scrolled-window
// defaults, while the list messages are answered here. Without scroll data or a list, everything
// goes to those defaults.
void item_view_notify(HWND window, int code, const ListItem* item) {
  NotifyParentEx(window, GetDlgCtrlID(window), code, DWORD(reinterpret_cast<uintptr_t>(item)));
}

// The cast to int16_t keeps the sign, so positions left of or above the window stay negative:
// 0xFFF6 becomes -10, not 65526.
int item_view_signed_half(LPARAM value, int shift) { return int16_t(uint16_t(value >> shift)); }

void item_view_press(HWND window, LPARAM lParam, ScrollData* scroll, ItemList* list) {
  const int x = item_view_signed_half(lParam, 0), y = item_view_signed_half(lParam, 16);
  const bool inside = x >= scroll->left_margin && x < scroll->left_margin + scroll->visible_width &&
                      y >= scroll->top_margin && y < scroll->top_margin + scroll->visible_height;
  if (!list->ops.hit || !inside) return;
  ListItem* item = nullptr;
  // Moves the point from window to content coordinates: x 30 with a left margin of 5 and content_x
  // 100 asks for 125.
  const int index = list->ops.hit(list, x + scroll->content_x - scroll->left_margin,
                                  y + scroll->content_y - scroll->top_margin, &item, nullptr);
  if (index < 0 || !item) {
    mglist_clear_selection(list);
    item_view_notify(window, NOTIFY_SV_SEL_CHANGED, nullptr);
    return;
  }
  // The click is reported before the selection changes, and also when the item is already
  // highlighted; the selection notice below is sent only for a new highlight.
  if (!(GetWindowStyle(window) & ITEMVIEW_STYLE_NO_CLICK)) item_view_notify(window, NOTIFY_SV_CLICKED, item);
  if (item != list->hilight) {
    mglist_hilight_item(list, item);
    mglist_make_item_visible(list, scroll, item);
    item_view_notify(window, NOTIFY_SV_SEL_CHANGED, item);
  }
}

// A pointer in lParam wins over the index in wParam and is used unchecked, so it must be an item
// of this list. An index out of range gives null.
ListItem* item_named(ItemList* list, WPARAM wParam, LPARAM lParam) {
  return lParam ? reinterpret_cast<ListItem*>(lParam) : mglist_getitem_byindex(list, int(wParam));
}

// Installs the new callback and hands back the old one, so the sender can restore or chain it.
template <class F>
LRESULT swap(F& slot, LPARAM lParam) {
  F old = slot;
  slot = reinterpret_cast<F>(lParam);
  return reinterpret_cast<LRESULT>(old);
}

}  // namespace

LRESULT DefaultItemViewProc(HWND window, int message, WPARAM wParam, LPARAM lParam, ScrollData* scroll,
                            ItemList* list) {
  if (!scroll || !list) return DefaultScrolledProc(window, message, wParam, lParam);
  switch (message) {
    case MSG_LEFT_BUTTON_PRESSED:
    case MSG_RIGHT_BUTTON_PRESSED: item_view_press(window, lParam, scroll, list); break;
    case MSG_FREEZE_ITEMS: mglist_freeze(window, list, int(wParam)); return 0;
    case MSG_SV_SET_ITEM_DRAW: return swap(list->ops.draw, lParam);
    case MSG_SV_SET_ITEM_OPS:
      if (auto* ops = reinterpret_cast<const ScrollViewItemOps*>(lParam)) {
        // Only these three hooks are replaced; hit and rect stay as the control set them.
        list->ops.init = ops->init;
        list->ops.destroy = ops->destroy;
        list->ops.draw = ops->draw;
      }
      return 0;
    case MSG_SV_GET_HILIGHT_INDEX: return list->hilight ? mglist_get_item_index(list, list->hilight) : -1;
    case MSG_SV_SELECT_INDEX:
      if (ListItem* item = mglist_getitem_byindex(list, int(wParam))) {
        mglist_select_item(list, item, lParam != 0);
        mglist_refresh_item(list, item);
      }
      return 0;
    case MSG_SV_SHOW_ITEM: mglist_make_item_visible(list, scroll, item_named(list, wParam, lParam)); return 0;
    case MSG_SV_CHOOSE_ITEM: {
      ListItem* item = item_named(list, wParam, lParam);
      // Here a missing item is reported as -1, unlike the messages around it that return 0.
      if (!item) return -1;
      mglist_select_item(list, item, 1);
      mglist_make_item_visible(list, scroll, item);
      return 0;
    }
    case MSG_SV_HILIGHT_INDEX:
      if (ListItem* item = mglist_getitem_byindex(list, int(wParam))) {
        mglist_hilight_item(list, item);
        if (lParam) mglist_make_item_visible(list, scroll, item);
      }
      return 0;
    case MSG_SV_SET_INIT_ITEM: return swap(list->ops.init, lParam);
    case MSG_SV_SET_DESTROY_ITEM: return swap(list->ops.destroy, lParam);
    // Affects later insertions into a sorted list; items already present keep their order.
    case MSG_SV_SET_COMPARE: return swap(list->compare, lParam);
    case MSG_SV_SORT_ITEMS:
      // The comparison comes from lParam, not from list->compare, and takes two items. A null one
      // fails the sort and skips the repaint.
      if (mglist_sort_items(list, reinterpret_cast<void*>(lParam), 0) == 0) InvalidateRect(window, nullptr, 1);
      return 0;
    case MSG_SV_GET_ITEM_COUNT: return list->count;
    case MSG_SV_GET_ITEM_DATA:
      return reinterpret_cast<LRESULT>(mglist_get_item_adddata(item_named(list, wParam, lParam)));
    case MSG_SV_SET_ITEM_DATA:
      // lParam carries the data here, so the item can be named by index only. An index out of
      // range changes nothing.
      mglist_set_item_adddata(mglist_getitem_byindex(list, int(wParam)), reinterpret_cast<void*>(lParam));
      return 0;
    case MSG_SV_REFRESH_ITEM: mglist_refresh_item(list, item_named(list, wParam, lParam)); return 0;
  }
  return DefaultScrolledProc(window, message, wParam, lParam);
}
