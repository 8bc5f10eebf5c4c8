// The list model of the item views: item and selection rings, highlight,
// sorting and the invalidations that follow the items.
#include "lumgui/item_list.h"

#include <algorithm>
#include <vector>

#include "controls/item_list_sort.h"
#include "lumgui/gdi.h"
#include "lumgui/paint.h"
#include "lumgui/window.h"

// Items sit on two circular rings whose sentinels live inside the list: one in display order, one
// in the order of selection. Adding, deleting, moving and sorting relink nodes without allocating
// or freeing them, and the count and the selected flag have to stay in step with the rings.
// Geometry and drawing come from the hooks in ops, so refreshing an item means asking for its
// rectangle and invalidating it. While the list is frozen, refreshes and height changes leave the
// window alone; thawing catches up with one scroll height update and one invalidation of the
// viewport.
int ListRefreshEnabled = 1;

namespace {

// at->prev is read for both neighbours before the last write replaces it. Passing the sentinel
// appends, also on an empty ring. The item's old links are overwritten unread, so it must already
// be off the ring.
void link_before(ListItem* item, ListItem* at) {
  item->next = at;
  item->prev = at->prev;
  at->prev->next = item;
  at->prev = item;
}

// Ends with the item linked to itself, so unlinking it twice does no damage to the ring.
void unlink(ListItem* item) {
  item->prev->next = item->next;
  item->next->prev = item->prev;
  item->next = item->prev = item;
}

bool frozen(const ItemList* list) { return list->flags & ITEMLIST_FROZEN; }

void item_list_invalidate_visible(HWND window, const ScrollData* scroll) {
  Rect r{scroll->left_margin, scroll->top_margin, scroll->left_margin + scroll->visible_width,
         scroll->top_margin + scroll->visible_height};
  InvalidateRect(window, &r, 1);
}

// Relies on the window's second additional data holding its ScrollData; mglist_freeze copes with
// null.
ScrollData* scroll_of(const ItemList* list) {
  return reinterpret_cast<ScrollData*>(GetWindowAdditionalData2(list->context));
}

}  // namespace

// Both rings point into the list itself, so an initialised list must not be copied or moved in
// memory. Items linked earlier are forgotten without a destroy call.
void mglist_init(ItemList* list, HWND context) {
  *list = ItemList{};
  list->head.next = list->head.prev = &list->head;
  list->sel_head.sel_next = list->sel_head.sel_prev = &list->sel_head;
  list->context = context;
}

int mglist_add_item(ItemList* list, ListItem* item, ListItem* after, ListItem* before, int index, int* index_out) {
  item->flags = 0;
  item->sel_next = item->sel_prev = nullptr;
  // The hook runs before any linking, so a negative result leaves the rings and the count
  // untouched.
  if (list->ops.init && list->ops.init(list->context, item) < 0) return -1;
  int at = 0;
  // A sorted list ignores after, before and index. The scan passes equal items, so a newcomer
  // lands behind them: adding 5 to 3, 5, 8 stops at 8 and gives position 2.
  if ((list->flags & ITEMLIST_SORTED) && list->compare) {
    ListItem* x = list->head.next;
    while (x != &list->head && list->compare(item, x) >= 0) {
      x = x->next;
      ++at;
    }
    link_before(item, x);
  } else if (after) {
    at = list->count;
    link_before(item, after->next);
  } else if (before) {
    at = list->count;
    link_before(item, before);
  } else if (index < 0 || index >= list->count) {
    at = list->count;
    link_before(item, &list->head);
  } else {
    at = index;
    link_before(item, mglist_getitem_byindex(list, index));
  }
  ++list->count;
  if (index_out) *index_out = at;
  return 0;
}

// The item is still read after the destroy hook, so the hook may release what the item holds but
// not the item itself. Selection and highlight are dropped so that neither keeps pointing at a
// removed item.
int mglist_del_item(ItemList* list, ListItem* item) {
  if (list->ops.destroy) list->ops.destroy(list->context, item);
  if (item->flags & LIST_ITEM_SELECTED) mglist_select_item(list, item, 0);
  if (list->hilight == item) list->hilight = nullptr;
  unlink(item);
  --list->count;
  return 0;
}

// A null before moves the item to the end. before must be another item, because unlinking has
// already reset the moved item's own links.
int mglist_move_item(ItemList* list, ListItem* item, ListItem* before) {
  unlink(item);
  link_before(item, before ? before : &list->head);
  return 0;
}

int mglist_adjust_items_height(HWND window, ItemList* list, ScrollData* scroll, int delta) {
  // The total is kept current even while frozen, because thawing takes the scroll height from it.
  list->total_height += delta;
  if (!frozen(list)) {
    scrolled_set_cont_height(window, scroll, list->total_height + 1);
    item_list_invalidate_visible(window, scroll);
  }
  return 0;
}

ListItem* mglist_getitem_byindex(ItemList* list, int index) {
  if (index < 0 || index >= list->count) return nullptr;
  ListItem* x = list->head.next;
  // Walks from the nearer end: with 10 items, index 8 is one step back from the tail.
  if (index > list->count / 2) {
    x = list->head.prev;
    for (int i = list->count - 1; i > index; --i) x = x->prev;
    return x;
  }
  while (index--) x = x->next;
  return x;
}

// Walks from both ends at once, so items near either end are found quickly.
int mglist_get_item_index(ItemList* list, ListItem* item) {
  if (!item) return -1;
  ListItem* front = list->head.next;
  ListItem* back = list->head.prev;
  for (int i = 0; i <= list->count / 2 && front != &list->head; ++i, front = front->next, back = back->prev) {
    if (front == item) return i;
    if (back == item) return list->count - 1 - i;
  }
  return -1;
}

// Null asks for the first item, and the sentinel is turned into null so that it never reaches a
// caller as an item.
ListItem* mglist_get_next_item(ItemList* list, ListItem* item) {
  ListItem* next = item ? item->next : list->head.next;
  return next == &list->head ? nullptr : next;
}

ListItem* mglist_get_prev_item(ItemList* list, ListItem* item) {
  ListItem* prev = item ? item->prev : list->head.prev;
  return prev == &list->head ? nullptr : prev;
}

void mglist_select_item(ItemList* list, ListItem* item, int select) {
  const bool selected = item->flags & LIST_ITEM_SELECTED;
  // Keeps an item from being linked twice, or unlinked through the null selection links of an
  // unselected item.
  if (selected == (select != 0)) return;
  if (select) {
    item->sel_next = &list->sel_head;
    item->sel_prev = list->sel_head.sel_prev;
    list->sel_head.sel_prev->sel_next = item;
    list->sel_head.sel_prev = item;
    item->flags |= LIST_ITEM_SELECTED;
  } else {
    item->sel_prev->sel_next = item->sel_next;
    item->sel_next->sel_prev = item->sel_prev;
    item->sel_next = item->sel_prev = nullptr;
    item->flags &= ~uint32_t(LIST_ITEM_SELECTED);
  }
}

// Each pass deselects the first item of the selection ring, which shortens it until only the
// sentinel is left. The old highlight is refreshed last, once its state has changed.
void mglist_clear_selection(ItemList* list) {
  ListItem* old = list->hilight;
  list->hilight = nullptr;
  while (list->sel_head.sel_next != &list->sel_head) mglist_select_item(list, list->sel_head.sel_next, 0);
  mglist_refresh_item(list, old);
}

void mglist_hilight_item(ItemList* list, ListItem* item) {
  if (!item) return;
  ListItem* old = list->hilight;
  list->hilight = item;
  mglist_select_item(list, item, 1);
  mglist_refresh_item(list, old);
  mglist_refresh_item(list, item);
}

void* mglist_get_item_adddata(ListItem* item) { return item ? item->add_data : nullptr; }

void* mglist_set_item_adddata(ListItem* item, void* data) {
  if (!item) return nullptr;
  void* old = item->add_data;
  item->add_data = data;
  return old;
}

// Freezing only sets the flag. The flag has to be cleared and the full height applied on thawing,
// since changes made meanwhile never reached the window.
void mglist_freeze(HWND window, ItemList* list, int flag) {
  if (flag) {
    list->flags |= ITEMLIST_FROZEN;
    return;
  }
  list->flags &= ~uint32_t(ITEMLIST_FROZEN);
  if (ScrollData* scroll = scroll_of(list)) {
    scrolled_set_cont_height(window, scroll, list->total_height);
    item_list_invalidate_visible(window, scroll);
  }
}

// order must hold every item of the list exactly once, as the count is not recomputed. Stale links
// do no harm, because link_before overwrites them.
static void relink_in_order(ItemList* list, const std::vector<ListItem*>& order) {
  list->head.next = list->head.prev = &list->head;
  for (ListItem* item : order) link_before(item, &list->head);
}

// mode tells which signature the untyped pointer really has: 0 takes two items, otherwise the list
// comes first. A mismatch would call through the wrong function type.
static bool item_goes_before(ItemList* list, void* compare, int mode, ListItem* a, ListItem* b) {
  if (mode == 0) return reinterpret_cast<ItemCompareFunc>(compare)(a, b) < 0;
  return reinterpret_cast<ItemListCompareFunc>(compare)(list, a, b) < 0;
}

// The reference order: each item moves before the first earlier item it
// compares below, so equal items keep their order.
static void insertion_sort_items(ItemList* list, void* compare, int mode) {
  ListItem* current = list->head.next;
  while (current != &list->head) {
    // Saved first, because moving current changes its next link.
    ListItem* following = current->next;
    for (ListItem* x = list->head.next; x != current; x = x->next) {
      if (item_goes_before(list, compare, mode, current, x)) {
        unlink(current);
        link_before(current, x);
        break;
      }
    }
    current = following;
  }
}

// The same order in n log n: a stable merge that takes from the right run
// only when its item compares below.
static void stable_sort_items(ItemList* list, void* compare, int mode) {
  std::vector<ListItem*> order;
  order.reserve(size_t(list->count));
  for (ListItem* x = list->head.next; x != &list->head; x = x->next) order.push_back(x);
  std::stable_sort(order.begin(), order.end(),
                   [&](ListItem* a, ListItem* b) { return item_goes_before(list, compare, mode, a, b); });
  relink_in_order(list, order);
}

static int sort_items_with(ItemList* list, void* compare, int mode, void (*sorter)(ItemList*, void*, int)) {
  if (!compare || (mode != 0 && mode != 1)) return -1;
  // Mutes refreshes while the order is in flux. The closing thaw repaints once, and also thaws a
  // list that was frozen before the sort.
  list->flags |= ITEMLIST_FROZEN;
  sorter(list, compare, mode);
  mglist_freeze(list->context, list, 0);
  return 0;
}

int mglist_sort_items(ItemList* list, void* compare, int mode) {
  return sort_items_with(list, compare, mode, stable_sort_items);
}

int mglist_insertion_sort_items(ItemList* list, void* compare, int mode) {
  return sort_items_with(list, compare, mode, insertion_sort_items);
}

void mglist_refresh_item(ItemList* list, ListItem* item) {
  if (!item || frozen(list) || !list->ops.rect) return;
  Rect r{};
  // A negative result means there is no rectangle to invalidate.
  if (list->ops.rect(list->context, item, &r, 1) < 0) return;
  if (ListRefreshEnabled) InvalidateRect(list->context, &r, 1);
}

// rect is relative to the item's corner and is clipped to the item. For an item at 10,20 to
// 110,40, the part 90,5 to 120,30 becomes 100,25 to 110,40; an empty result invalidates nothing.
void mglist_refresh_item_ex(ItemList* list, ListItem* item, const Rect* rect) {
  if (!item || !rect || frozen(list) || !list->ops.rect) return;
  Rect whole{};
  if (list->ops.rect(list->context, item, &whole, 1) < 0) return;
  Rect r{rect->left + whole.left, rect->top + whole.top, rect->right + whole.left, rect->bottom + whole.top};
  r.left = std::max(r.left, whole.left);
  r.top = std::max(r.top, whole.top);
  r.right = std::min(r.right, whole.right);
  r.bottom = std::min(r.bottom, whole.bottom);
  if (r.right > r.left && r.bottom > r.top) InvalidateRect(list->context, &r, 1);
}

// Draws at once instead of invalidating, and does so even while the list is frozen.
void mglist_redraw_item(ItemList* list, ListItem* item) {
  if (!item || !list->ops.rect) return;
  Rect r{};
  if (list->ops.rect(list->context, item, &r, 1) < 0) return;
  HDC dc = GetClientDC(list->context);
  if (!dc) return;
  if (list->ops.draw) list->ops.draw(list->context, item, dc, &r);
  ReleaseDC(dc);
}

int mglist_make_item_visible(ItemList* list, ScrollData* scroll, ListItem* item) {
  if (!item || !list->ops.rect) return 0;
  Rect r{};
  const int kind = list->ops.rect(list->context, item, &r, 0);
  if (kind < 0) return 0;
  const int x = kind == 1 ? -1 : (r.left < scroll->content_x ? r.left : r.right);
  // Aims at the top edge if it lies above the view, otherwise at the bottom: with content_y 100,
  // an item spanning 60 to 80 gives 60, one spanning 300 to 320 gives 320.
  const int y = r.top < scroll->content_y ? r.top : r.bottom;
  scrolled_make_pos_visible(list->context, scroll, x, y);
  return 0;
}

ItemDrawFunc mglist_set_itemdraw(ItemList* list, ItemDrawFunc draw) {
  ItemDrawFunc old = list->ops.draw;
  list->ops.draw = draw;
  return old;
}

// Replaces all hooks at once; null keeps the current ones.
void mglist_set_itemops(ItemList* list, const ItemOps* ops) {
  if (ops) list->ops = *ops;
}
