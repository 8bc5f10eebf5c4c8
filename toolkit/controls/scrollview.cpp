// The scroll view: items stacked from the content top, each as wide as the
// content, moved through with the arrow, Home and End keys.
#include "lumgui/scrollview.h"

#include <algorithm>
#include <new>
#include <vector>

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "controls/control_record.h"
#include "lumgui/dialog.h"
#include "lumgui/font.h"
#include "lumgui/gdi.h"
#include "lumgui/input.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/nonclient.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"
#include "lumgui/window.h"

namespace {

// Shows a ring of items stacked from the content's top. The record begins with its ScrollData, so
// the window's one data word serves both this code and the scrolled functions. Adding or removing
// an item updates total_height and from it the content height; a change there comes back through
// scrollview_set_svlist, which invalidates the view, and scrollview_draw then walks the items.
// Vertical requests are first tried as steps by whole rows. The total must match the sum of the
// item heights, because finding an item's place or the item at a point relies on it.
constexpr int kDefaultItemHeight = 16;
constexpr int kMargin = 5;

ScrollViewData* record_of(HWND window) { return reinterpret_cast<ScrollViewData*>(GetWindowAdditionalData2(window)); }

int item_rect(HWND context, ListItem* item, Rect* rect, int flag) {
  ScrollViewData* d = record_of(context);
  if (!d) return -1;
  // An item that is not in this list gives -1 here, and the caller's rectangle is left untouched.
  const int top = scrollview_get_item_ypos(d, item);
  if (top < 0) return -1;
  *rect = Rect{0, top, d->scroll.content_width, top + item->height};
  // Without the flag the result is in content coordinates. With it, a top margin of 5 and a
  // position of 40 turn 48 to 64 into 13 to 29.
  if (flag) {
    rect->top += d->scroll.top_margin - d->scroll.content_y;
    rect->bottom += d->scroll.top_margin - d->scroll.content_y;
    rect->left = d->scroll.left_margin - d->scroll.content_x;
    rect->right = rect->left + d->scroll.content_width;
  }
  return 1;
}

// The horizontal coordinate is ignored, since each item spans the content's width.
int hit_test(ItemList* list, int, int y, ListItem** item, int* item_top) {
  ScrollViewData* d = record_of(list->context);
  return d ? scrollview_is_in_item(d, y, item, item_top) : -1;
}

// The record's last word is 1 from an invalidation of the visible area
// (erasing it) to the paint that follows. Invalidating it again meanwhile
// would only erase the same pixels again: appending thousands of rows, each
// raising the content height, would erase the view thousands of times.
bool visible_area_pending(HWND window, const ScrollViewData& d, const Rect& r) {
  if (!d.reserved) return false;
  Rect pending{};
  GetUpdateRect(window, &pending);
  // The word alone is not enough: the view may have grown since, so the pending area must cover
  // the whole rectangle.
  return pending.left <= r.left && pending.top <= r.top && pending.right >= r.right && pending.bottom >= r.bottom;
}

void invalidate_visible(HWND window, ScrollViewData* d) {
  const ScrollData& s = d->scroll;
  Rect r{s.left_margin, s.top_margin, s.left_margin + s.visible_width, s.top_margin + s.visible_height};
  if (visible_area_pending(window, *d, r)) return;
  InvalidateRect(window, &r, 1);
  d->reserved = 1;
}

void free_items(ScrollViewData* d) {
  ItemList& list = d->list;
  // Cleared while the items still exist, before any is deleted.
  mglist_clear_selection(&list);
  // The list is a ring through its head and is empty when the head points to itself. The first
  // item is read anew each time, as the former one is gone.
  while (list.head.next != &list.head) {
    ListItem* item = list.head.next;
    mglist_del_item(&list, item);
    delete item;
  }
  list.total_height = 0;
}

void after_height_change(HWND window, ScrollViewData* d) {
  // The content is one pixel taller than its rows: three of 16 give 49. A frozen list keeps the
  // old content height.
  if (!(d->list.flags & ITEMLIST_FROZEN)) scrolled_set_cont_height(window, &d->scroll, d->list.total_height + 1);
}

// The item the key moves to, null for none.
ListItem* key_target(ItemList* list, int key) {
  ListItem* item = nullptr;
  bool forward = true;
  switch (key) {
    case KEY_CODE_DOWN:
      // With nothing highlighted, or at the last item, Down starts again at the first; Up does the
      // same towards the last.
      item = list->hilight ? mglist_get_next_item(list, list->hilight) : nullptr;
      if (!item) item = mglist_get_next_item(list, nullptr);
      break;
    case KEY_CODE_UP:
      item = list->hilight ? mglist_get_prev_item(list, list->hilight) : nullptr;
      if (!item) item = mglist_get_prev_item(list, nullptr);
      forward = false;
      break;
    case KEY_CODE_HOME: item = mglist_get_next_item(list, nullptr); break;
    case KEY_CODE_END:
      item = mglist_get_prev_item(list, nullptr);
      forward = false;
      break;
    default: return nullptr;
  }
  // Rows of no height can't be seen, so the search goes on in the key's direction. It doesn't wrap
  // again: if just such rows remain, the key does nothing.
  while (item && item->height <= 0)
    item = forward ? mglist_get_next_item(list, item) : mglist_get_prev_item(list, item);
  return item;
}

void scrollview_notify(HWND window, int code, const ListItem* item) {
  NotifyParentEx(window, GetDlgCtrlID(window), code, DWORD(reinterpret_cast<uintptr_t>(item)));
}

void navigate(HWND window, ScrollViewData* d, int key) {
  ListItem* item = key_target(&d->list, key);
  if (!item) return;
  if (item != d->list.hilight) {
    // The parent hears of the leaving while the old item is still highlighted, and that item may
    // be null. The change is reported after the new one is set.
    scrollview_notify(window, NOTIFY_SV_SEL_LEAVING, d->list.hilight);
    mglist_hilight_item(&d->list, item);
    scrollview_notify(window, NOTIFY_SV_SEL_CHANGED, item);
  }
  // Runs for an unchanged item too, which brings a highlighted row back after it was scrolled
  // away.
  mglist_make_item_visible(&d->list, &d->scroll, item);
}

LRESULT scrollview_create(HWND window) {
  auto* d = new (std::nothrow) ScrollViewData{};
  // Any result but 0 ends the creation before scrollview_init can touch the record.
  if (AttachControlRecord(window, d) != 0) return -1;
  scrollview_init(window, d);
  // Follows scrollview_init, which sets up the list these flags belong to.
  if (GetWindowStyle(window) & SCROLLVIEW_STYLE_SORTED) d->list.flags |= ITEMLIST_SORTED;
  return 0;
}

}  // namespace

int scrollview_init(HWND window, ScrollViewData* d) {
  if (!d) return -1;
  // The bars are hidden before the client area is read, so that the view is measured without them.
  ShowScrollBar(window, SCROLLBAR_HORZ, 0);
  ShowScrollBar(window, SCROLLBAR_VERT, 0);
  Rect client{};
  GetClientRect(window, &client);
  scrolled_init(window, &d->scroll, client.right - client.left - 2 * kMargin, client.bottom - client.top - 2 * kMargin);
  // Has to follow scrolled_init, which sets margins of its own. A client width of 200 leaves a
  // view of 190.
  scrolled_init_margins(&d->scroll, kMargin, kMargin, kMargin, kMargin);
  mglist_init(&d->list, window);
  d->default_height = kDefaultItemHeight;
  // The draw hook is not set here; until its owner sets one, scrollview_draw paints no rows.
  d->list.ops.rect = item_rect;
  d->list.ops.hit = hit_test;
  d->scroll.moved = scrollview_set_svlist;
  // Stored before the bars are updated, so code that they set off can find the record.
  SetWindowAdditionalData2(window, reinterpret_cast<LPARAM>(d));
  scrolled_set_hscrollinfo(window, &d->scroll);
  scrolled_set_vscrollinfo(window, &d->scroll);
  d->reserved = 0;
  return 0;
}

// Frees the items but not the record, which remains the caller's.
void scrollview_destroy(ScrollViewData* d) {
  if (d) free_items(d);
}

ListItem* scrollview_add_item_ex(HWND window, ScrollViewData* d, ListItem* after, ListItem* before,
                                 const ScrollViewItemInfo* info, int* index_out) {
  auto* item = new (std::nothrow) ListItem{};
  if (!item) return nullptr;
  // A missing height or one of 0 or less takes the default, so an item starts out visible;
  // scrollview_set_item_height can bring it to 0 later.
  item->height = info && info->height > 0 ? info->height : d->default_height;
  item->add_data = info ? info->add_data : nullptr;
  item->next = item->prev = item;
  // A refused item has not joined the list, so it is deleted here.
  if (mglist_add_item(&d->list, item, after, before, info ? info->position : -1, index_out) < 0) {
    delete item;
    return nullptr;
  }
  d->list.total_height += item->height;
  after_height_change(window, d);
  // The rows below the new one move down, and the content height doesn't tell of it while the rows
  // still fit the view.
  if (before) invalidate_visible(window, d);
  return item;
}

ListItem* scrollview_add_item(HWND window, ScrollViewData* d, ListItem* after, const ScrollViewItemInfo* info,
                              int* index_out) {
  return scrollview_add_item_ex(window, d, after, nullptr, info, index_out);
}

int scrollview_del_item(HWND window, ScrollViewData* d, int index, ListItem* item) {
  if (!item) item = mglist_getitem_byindex(&d->list, index);
  // The index counts when no item is given. An item from another list is refused before the links
  // or the total change.
  if (!item || mglist_get_item_index(&d->list, item) < 0) return -1;
  mglist_del_item(&d->list, item);
  // The height is still needed after the unlinking, so the item is deleted last.
  d->list.total_height -= item->height;
  delete item;
  if (!(d->list.flags & ITEMLIST_FROZEN)) {
    after_height_change(window, d);
    // Removing a row from a list shorter than the view leaves the content height as it was, so the
    // rows that move up need their own invalidation.
    invalidate_visible(window, d);
  }
  return 0;
}

void scrollview_reset_content(HWND window, ScrollViewData* d) {
  free_items(d);
  if (d->scroll.bar_mode != SCROLLED_BARS_ALWAYS) {
    ShowScrollBar(window, SCROLLBAR_HORZ, 0);
    ShowScrollBar(window, SCROLLBAR_VERT, 0);
  }
  scrolled_init_contsize(window, &d->scroll);
  // scrolled_init_contsize calls nobody, so the owner is told here that the position is back at 0.
  if (d->scroll.moved) d->scroll.moved(window, &d->scroll, 1);
  scrolled_set_hscrollinfo(window, &d->scroll);
  scrolled_set_vscrollinfo(window, &d->scroll);
  InvalidateRect(window, nullptr, 1);
}

int scrollview_get_item_index(HWND window, ListItem* item) {
  ScrollViewData* d = ControlRecord<ScrollViewData>(window);
  return d ? mglist_get_item_index(&d->list, item) : -1;
}

// A null item gives 0, even when nothing is highlighted.
int scrollview_is_item_hilight(HWND window, ListItem* item) {
  ScrollViewData* d = ControlRecord<ScrollViewData>(window);
  return d && item && d->list.hilight == item ? 1 : 0;
}

int scrollview_is_item_selected(ListItem* item) { return item && (item->flags & LIST_ITEM_SELECTED) ? 1 : 0; }

// Walks from both ends at once: the rows near the end of a long list are as
// quick to place as those near its start.
int scrollview_get_item_ypos(ScrollViewData* d, ListItem* item) {
  if (!item) return -1;
  const ListItem* head = &d->list.head;
  const ListItem* front = head->next;
  const ListItem* back = head->prev;
  int from_top = 0, below = 0;
  // Half the count, inclusive, lets the two walks meet on the middle row of an odd list. An empty
  // list ends at once, since its front is the head.
  for (int i = 0; i <= d->list.count / 2 && front != head; ++i) {
    if (front == item) return from_top;
    below += back->height;
    // In four rows of 16, the last is found in the first round: 64 - 16 = 48.
    if (back == item) return d->list.total_height - below;
    from_top += front->height;
    front = front->next;
    back = back->prev;
  }
  return -1;
}

// Returns the old height, which may itself be 0; failure and an unchanged height give -1. A height
// of 0 hides the row from painting, keys and row steps.
int scrollview_set_item_height(HWND window, ListItem* item, int height) {
  ScrollViewData* d = ControlRecord<ScrollViewData>(window);
  if (!d || !item || height < 0 || height == item->height) return -1;
  const int old = item->height;
  item->height = height;
  mglist_adjust_items_height(window, &d->list, &d->scroll, height - old);
  return old;
}

int scrollview_is_in_item(ScrollViewData* d, int y, ListItem** item, int* item_top) {
  if (y < 0 || y >= d->list.total_height) return -1;
  int top = 0, index = 0;
  for (ListItem* x = d->list.head.next; x != &d->list.head; x = x->next, ++index) {
    // A row of no height can't hold the point. For heights 16, 0 and 16, y = 16 passes over the
    // second and gives index 2 with top 16.
    if (top + x->height > y) {
      if (item) *item = x;
      if (item_top) *item_top = top;
      return index;
    }
    top += x->height;
  }
  return -1;
}

void scrollview_draw(HWND window, HDC dc, ScrollViewData* d) {
  const ScrollData& s = d->scroll;
  Rect visible{s.left_margin, s.top_margin, s.left_margin + s.visible_width, s.top_margin + s.visible_height};
  // Keeps rows that are partly in view from painting over the margins.
  ClipRectIntersect(dc, &visible);
  const int left = s.left_margin - s.content_x;
  int top = s.top_margin - s.content_y;
  for (ListItem* x = d->list.head.next; x != &d->list.head; x = x->next) {
    const int bottom = top + x->height;
    // The rows follow from top to bottom, so the first one below the view ends the walk. Those
    // above it just add their height.
    if (top >= visible.bottom) break;
    if (bottom > visible.top && x->height > 0 && d->list.ops.draw) {
      Rect r{left, top, left + s.content_width, bottom};
      d->list.ops.draw(window, x, dc, &r);
    }
    top = bottom;
  }
}

void scrollview_set_svlist(HWND window, ScrollData* scroll, int flag) {
  if (flag) {
    // The margins are included here, while a plain move repaints the visible area alone.
    InvalidateRect(window, nullptr, 1);
    return;
  }
  // Valid because the ScrollData is the record's first member.
  auto* d = reinterpret_cast<ScrollViewData*>(scroll);
  if (!(d->list.flags & ITEMLIST_FROZEN)) invalidate_visible(window, d);
}

namespace {

// The content tops of the drawn items, in order.
std::vector<int> row_tops(const ItemList& list) {
  std::vector<int> tops;
  int y = 0;
  for (const ListItem* i = list.head.next; i != &list.head; i = i->next) {
    // Leaving these out makes the tops strictly ascending, so a step to the next top is a real
    // move.
    if (i->height <= 0) continue;
    tops.push_back(y);
    y += i->height;
  }
  return tops;
}

// Where a vertical request puts the view's top among the rows: an arrow one
// row on, the track the rows of a page, the thumb onto the row it stands in;
// never past the last page, which ends with the last row whatever row top
// that leaves cut. -1 for a request that is no step among rows.
int row_target(const std::vector<int>& tops, const ScrollData& s, int code, int value) {
  const int y = s.content_y, h = s.visible_height;
  // With ten rows of 20 the content is 201, and a view of 50 has its last page at 151.
  const int last_page = std::max(s.content_height - h, 0);
  const auto after = [&](int at) {
    // Strictly after the position; past the last row it stays on that row's top. The row list must
    // not be empty here.
    const auto it = std::upper_bound(tops.begin(), tops.end(), at);
    return it == tops.end() ? tops.back() : *it;
  };
  // Needs a position of at least 0: the first top is 0, so there is then an element to step back
  // to.
  const auto at_or_before = [&](int at) { return *std::prev(std::upper_bound(tops.begin(), tops.end(), at)); };
  const auto at_or_after = [&](int at) {
    const auto it = std::lower_bound(tops.begin(), tops.end(), at);
    return it == tops.end() ? tops.back() : *it;
  };
  // The row above the view's top comes to the top; from the last page, where
  // the top row may be cut, the arrow moves at least half a row.
  const auto line_up = [&] {
    if (y <= 0) return 0;
    const int above = at_or_before(y - 1);
    const int height = after(above) > above ? after(above) - above : y - above;
    // With rows of 20 and the view at 45, the row at 40 is just 5 away, less than half, so the
    // arrow goes on to 20. From 55 the distance is 15 and it stops at 40.
    return y - above < (height + 1) / 2 && above > 0 ? at_or_before(above - 1) : above;
  };
  switch (code) {
    case SCROLL_LINE_DOWN: return std::min(after(y), last_page);
    case SCROLL_LINE_UP: return line_up();
    // The first row not wholly shown comes to the top (the next, when one
    // row is taller than the view).
    case SCROLL_PAGE_DOWN:
      // With rows of 20 and a view of 50, the step from 0 goes to 40, the row cut by the lower
      // edge. With rows of 60 no other row begins in the view, so it goes to 60.
      return std::min(std::max(at_or_before(y + h) > y ? at_or_before(y + h) : after(y), 0), last_page);
    // From 100 with rows of 20 and a view of 50, this gives 60. The second bound forces a move
    // when rows are taller than the view: with rows of 60, from 120 it goes to 60.
    case SCROLL_PAGE_UP: return y > 0 ? std::min(at_or_after(std::max(y - h, 0)), at_or_before(y - 1)) : 0;
    case SCROLL_THUMB_POSITION: return value >= last_page ? last_page : at_or_before(std::max(value, 0));
    default: return -1;
  }
}

// Scrolls an item view by whole rows, so that its top row shows whole but on
// the last page. False when the view has no rows or the request is no step.
bool scroll_by_rows(HWND window, ScrollViewData* d, int code, int value) {
  const std::vector<int> tops = row_tops(d->list);
  if (tops.empty()) return false;
  ScrollData& s = d->scroll;
  const int target = row_target(tops, s, code, value);
  // A request that leads to the present position counts as done, without a repaint.
  if (target < 0 || target == s.content_y) return target >= 0;
  scrolled_set_cont_pos(window, &s, -1, target);
  return true;
}

}  // namespace

void* scrollview_get_item_adddata(ListItem* item) { return mglist_get_item_adddata(item); }

LRESULT ScrollViewCtrlProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_WINDOW_CREATED) {
    // The record is attached before the message goes on to the default procedure.
    if (scrollview_create(window) != 0) return -1;
    return DefaultScrolledProc(window, message, wParam, lParam);
  }
  ScrollViewData* d = ControlRecord<ScrollViewData>(window);
  if (!d) return DefaultScrolledProc(window, message, wParam, lParam);
  switch (message) {
    case MSG_KEY_PRESSED: navigate(window, d, int(wParam & 0xFFFF)); break;
    case MSG_WINDOW_DESTROYING:
      // The items hang on the list inside the record, so they go first.
      free_items(d);
      DeleteControlRecord(window, d);
      return DefaultScrolledProc(window, message, wParam, lParam);
    case MSG_DRAW_CLIENT:
      // Cleared before the drawing, so an invalidation raised meanwhile counts as a new one.
      d->reserved = 0;
      PaintControl(window, [&](HDC dc) {
        SelectFont(dc, g_SysLogFont[3]);
        scrollview_draw(window, dc, d);
      });
      return 0;
    case MSG_QUERY_KEY_HANDLING: return 1;
    case MSG_VERT_SCROLL:
      // A request carried out by rows skips the item view's default handling; one that is no row
      // step falls through to it.
      if (!scroll_by_rows(window, d, int(wParam), int(lParam))) break;
      return DefaultControlProc(window, message, wParam, lParam);
    case MSG_SV_ADD_ITEM: {
      int index = -1;
      ListItem* item =
          scrollview_add_item(window, d, nullptr, reinterpret_cast<const ScrollViewItemInfo*>(lParam), &index);
      // The caller's pointer is written on failure too, with null, next to the result of -1.
      if (auto** out = reinterpret_cast<ListItem**>(wParam)) *out = item;
      return item ? index : -1;
    }
    // A given item wins over the index.
    case MSG_SV_DEL_ITEM: scrollview_del_item(window, d, int(wParam), reinterpret_cast<ListItem*>(lParam)); return 0;
    case MSG_SV_RESET: scrollview_reset_content(window, d); return 0;
    case MSG_SV_SET_ITEM_HEIGHT:
      scrollview_set_item_height(window, mglist_getitem_byindex(&d->list, int(wParam)), int(lParam));
      return 0;
  }
  return DefaultItemViewProc(window, message, wParam, lParam, &d->scroll, &d->list);
}

int RegisterScrollviewClass() {
  // The background colour is the table's value at the moment of registration.
  return RegisterControlClass("scrollview", 0, WinElementColors[WE_bkc_control_normal], ScrollViewCtrlProc);
}
