// Tracking popup menus: opening one from the owner's thread, and the
// desktop thread's handling of each tracked popup (keys, pointer, choosing
// an item, closing). A chosen item reaches the owner as a notification.
#include "lumgui/cursor.h"
#include "lumgui/input.h"
#include "lumgui/message.h"
#include "lumgui/metrics.h"
#include "lumgui/sysres.h"
#include "window/desktop.h"
#include "window/menu_alpha_slots.h"
#include "window/menu_records.h"
#include "window/window_record.h"

namespace {

// Queued to the owner's main window when one of its popups hides.
constexpr int kMsgPopupHidden = 361;

// Follows the child links to the end of the chain; null in gives null out. Keys and the wheel act
// on this last popup, while the bar and the owner are read from the first one.
MenuTrackRecord* deepest(MenuTrackRecord* first) {
  while (first && first->child) first = first->child;
  return first;
}

// The result points into the caller's vector, so that vector must outlive it. Rows scrolled out of
// view are skipped even when their box contains the point.
const PopupRow* row_at(const std::vector<PopupRow>& rows, int x, int y) {
  for (const PopupRow& row : rows)
    if (row.shown && ContainsPoint(row.box, x, y)) return &row;
  return nullptr;
}

// A title row never matches, even if it carries the item asked for. The result points into the
// rows passed in.
const PopupRow* row_of(const std::vector<PopupRow>& rows, const MenuItemRecord* item) {
  for (const PopupRow& row : rows)
    if (!row.title && row.item == item) return &row;
  return nullptr;
}

// Disabled items pass this test: they can be highlighted, and the callers that open or choose
// check MenuItemDisabled separately.
bool selectable(const MenuItemRecord* item) { return !(item->item_type & (MENU_TYPE_SEPARATOR | MENU_TYPE_NODRAW)); }

void close_deeper_than(MenuTrackRecord* r) {
  if (r->child) DesktopEndMenuTracking(r->child);
}

// Moves the highlight to an item, or removes it for null, redrawing just the two rows concerned.
// An item whose row is scrolled out of view gets the state bit but an empty hilite_box, which
// reveal() fills in later.
void set_hilite(MenuTrackRecord* r, MenuItemRecord* item) {
  // A nonzero refresh forces the work even when the item stays the same; pointer_outside() sets it
  // for that purpose.
  if (r->hilited == item && !r->refresh) return;
  const std::vector<PopupRow> rows = popup_rows(r);
  if (MenuItemRecord* old = r->hilited) {
    old->state &= ~MENU_STATE_HILITE;
    if (const PopupRow* row = row_of(rows, old); row && row->shown) DrawPopupRow(r, *row, false);
  }
  r->hilited = item;
  r->refresh = 0;
  r->hilite_box = Rect{};
  if (!item) return;
  item->state |= MENU_STATE_HILITE;
  if (const PopupRow* row = row_of(rows, item); row && row->shown) {
    r->hilite_box = row->box;
    DrawPopupRow(r, *row, true);
  }
}

// Scrolls until the item's row is in view, then draws the popup again with
// it highlighted; nothing when it was in view.
void reveal(MenuTrackRecord* r, MenuItemRecord* item) {
  bool moved = false;
  for (;;) {
    // The rows are fetched again on each pass because every scroll step shifts their boxes and
    // changes which are shown.
    const std::vector<PopupRow> rows = popup_rows(r);
    const PopupRow* row = row_of(rows, item);
    if (!row || row->shown) break;
    // A row starting above the visible area needs a step up, otherwise one down: with visible.top
    // at 20, a row at 4 gives -1. The loop also ends when ScrollPopupRows can go no further, so a
    // row that cannot be fully shown does not hang it.
    if (!ScrollPopupRows(r, row->box.top < r->visible.top ? -1 : 1)) break;
    moved = true;
  }
  if (!moved) return;
  DrawPopupMenu(r);
  // Boxes computed before the scrolling no longer fit, so hilite_box is taken from a new layout.
  const std::vector<PopupRow> rows = popup_rows(r);
  if (const PopupRow* row = row_of(rows, item); row && row->shown) r->hilite_box = row->box;
}

// The pointer over a scroll button scrolls one row and leaves no row
// highlighted; true when it was over one.
bool scroll_button_hovered(MenuTrackRecord* r, int x, int y) {
  int step = 0;
  if (r->top_button_shown && ContainsPoint(r->top_button, x, y))
    step = -1;
  else if (r->bottom_button_shown && ContainsPoint(r->bottom_button, x, y))
    step = 1;
  if (!step) return false;
  // A submenu stands beside its item's row, which is about to move, so it is closed first.
  close_deeper_than(r);
  const bool had_hilite = r->hilited;
  if (MenuItemRecord* old = r->hilited) old->state &= ~MENU_STATE_HILITE;
  r->hilited = nullptr;
  r->hilite_box = Rect{};
  // The scroll call stands first so that it runs whether or not a row was highlighted. If nothing
  // moved, a redraw is still needed to erase an old highlight.
  if (ScrollPopupRows(r, step) || had_hilite) DrawPopupMenu(r);
  return true;
}

// The highlight bit is kept in the menu's items, not in the track record, so without this it would
// still be set when the same menu opens again.
void clear_hilite_states(const MenuTrackRecord* r) {
  for (MenuItemRecord* item : popup_items(r->menu)) item->state &= ~MENU_STATE_HILITE;
}

// A submenu opens beside the row of its item, inheriting the parent's owner,
// flags and bar.
void open_submenu(MenuTrackRecord* parent, MenuItemRecord* item) {
  // A popup has at most one child, so callers close the old submenu before opening the next.
  if (!item->submenu || parent->child) return;
  MenuTrackRecord* r = NewTrackRecord();
  if (!r) return;
  const std::vector<PopupRow> rows = popup_rows(parent);
  const PopupRow* row = row_of(rows, item);
  const int top = row ? row->box.top : parent->rect.top;
  // The rectangle has no size yet; it carries just the corner to open at, the parent's right edge
  // level with the row.
  r->rect = Rect{parent->rect.right, top, parent->rect.right, top};
  r->menu = item->submenu;
  r->bar = parent->bar;
  r->bar_index = parent->bar_index;
  r->owner = parent->owner;
  r->flags = parent->flags;
  // A nonzero result means the record was not taken over and is still ours to free. Once accepted,
  // it is freed in end().
  if (DesktopTrackPopupMenu(r) != 0) FreeTrackRecord(r);
}

// The bar's window (the chain's owner) and the item under a screen point.
bool bar_item_at(const MenuTrackRecord* r, int x, int y, HWND* window, int* position) {
  // TrackMenuBar() is what gives a chain its bar; for other popups there is no item to find.
  if (!r->bar) return false;
  *window = r->owner;
  // The point is made relative to the window's corner: x 150 in a window whose left edge is at 100
  // is looked up as 50.
  Rect w{};
  if (!GetWindowRect(*window, &w)) return false;
  *position = GetMenuBarItemAtPoint(*window, x - w.left, y - w.top);
  return *position >= 0;
}

// Id, owner and message are copied first because closing the menus frees the chain's records,
// including first. The command goes out after the popups are closed.
void choose(MenuTrackRecord* first, const MenuItemRecord* item) {
  const int id = item->id;
  const HWND owner = first->owner;
  const int message = (first->flags & TRACK_FRAME_COMMAND) ? MSG_FRAME_COMMAND : MSG_ITEM_COMMAND;
  DesktopCloseTrackedMenus();
  SendNotifyMessage(owner, message, static_cast<WPARAM>(id), 0);
}

// Closes the chain and opens the menu of another item of the same bar.
void switch_bar_item(MenuTrackRecord* first, int step) {
  // The owner and the next position must be read before the close below, which frees first.
  HWND window = first->owner;
  int count = GetMenuItemCount(menu_handle(first->bar));
  if (count <= 0) return;
  // The second modulo wraps negative values: with 5 items, index 0 and step -1 give -1, then 4;
  // index 4 and step 1 give 0. The count was checked above because a zero would divide by zero.
  int next = ((first->bar_index + step) % count + count) % count;
  DesktopCloseTrackedMenus();
  TrackMenuBar(window, next);
}

void move_hilite(MenuTrackRecord* r, int step) {
  const std::vector<MenuItemRecord*> items = popup_items(r->menu);
  const int n = static_cast<int>(items.size());
  if (n == 0) return;
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (items[i] == r->hilited) at = i;
  // With nothing highlighted the search starts just outside the list, so Down reaches item 0 first
  // and Up reaches item n - 1.
  if (at < 0) at = step > 0 ? -1 : n;
  // At most n steps are taken, so a menu without a selectable item ends the loop with nothing
  // changed. If the highlighted item is the sole selectable one, the last step comes back to it.
  for (int tries = 0; tries < n; ++tries) {
    at = ((at + step) % n + n) % n;
    if (selectable(items[at])) {
      close_deeper_than(r);
      set_hilite(r, items[at]);
      reveal(r, items[at]);
      return;
    }
  }
}

// Handles a key for the whole chain: the deepest popup supplies the highlighted item, the first
// one the bar and the command's owner. The branches that close menus may free both records, so
// neither is touched afterwards.
LRESULT menu_key_pressed(MenuTrackRecord* first, WPARAM code) {
  MenuTrackRecord* d = deepest(first);
  MenuItemRecord* h = d->hilited;
  const bool usable = h && !MenuItemDisabled(h);
  switch (code) {
    case KEY_CODE_ESCAPE: DesktopEndMenuTracking(d); return 0;
    case KEY_CODE_ENTER:
      if (!usable || !selectable(h)) return 1;
      if (h->submenu)
        open_submenu(d, h);
      else
        choose(first, h);
      return 1;
    case KEY_CODE_UP:
    case KEY_CODE_DOWN: move_hilite(d, code == KEY_CODE_DOWN ? 1 : -1); return 1;
    // Right opens the highlighted item's submenu if it has one and is enabled; otherwise a chain
    // opened from a bar moves on to the next bar item.
    case KEY_CODE_RIGHT:
      if (usable && h->submenu)
        open_submenu(d, h);
      else if (first->bar)
        switch_bar_item(first, 1);
      return 1;
    case KEY_CODE_LEFT:
      if (!usable) return 1;
      // A popup with a parent is a submenu and closes back to it. Without one, d is the first
      // popup, and Left goes to the previous bar item.
      if (d->parent)
        DesktopEndMenuTracking(d);
      else if (first->bar)
        switch_bar_item(first, -1);
      return 1;
    default: return 1;
  }
}

// The deepest popup of the chain that contains the point.
MenuTrackRecord* popup_at(MenuTrackRecord* first, int x, int y, bool needs_hilite = false) {
  MenuTrackRecord* found = nullptr;
  // Popups may overlap, so the walk keeps the last match, which is the deepest one.
  for (MenuTrackRecord* r = first; r; r = r->child)
    if (ContainsPoint(r->rect, x, y) && (!needs_hilite || r->hilited)) found = r;
  return found;
}

void pointer_outside(MenuTrackRecord* first, int x, int y) {
  MenuTrackRecord* d = deepest(first);
  if (d->hilited && !d->child) {
    // set_hilite() resets refresh to 0, so the flag has to be set after it. It makes the next
    // pointer move inside the popup go through the full update.
    set_hilite(d, nullptr);
    d->refresh = 1;
  }
  HWND window = 0;
  int position = -1;
  // The item whose menu is already open is left alone, otherwise moving along it would reopen the
  // menu again and again.
  if (bar_item_at(first, x, y, &window, &position) && position != first->bar_index) {
    DesktopCloseTrackedMenus();
    TrackMenuBar(window, position);
  }
}

void pointer_moved(MenuTrackRecord* first, int x, int y) {
  MenuTrackRecord* p = popup_at(first, x, y);
  if (!p) return pointer_outside(first, x, y);
  // The scroll buttons are tried before the rows; a hit ends the handling, as the rows may have
  // shifted.
  if (scroll_button_hovered(p, x, y)) return;
  const std::vector<PopupRow> rows = popup_rows(p);
  const PopupRow* row = row_at(rows, x, y);
  // Titles, separators and undrawn rows give null, which removes the highlight instead of moving
  // it.
  MenuItemRecord* item = row && !row->title && selectable(row->item) ? row->item : nullptr;
  if (item == p->hilited && !p->refresh) {
    // Back over the row whose submenu is open: that submenu keeps only itself.
    if (MenuTrackRecord* child = p->child) {
      close_deeper_than(child);
      set_hilite(child, nullptr);
    }
    return;
  }
  // The old submenu has to go first: open_submenu() does nothing while the popup still has a
  // child.
  close_deeper_than(p);
  set_hilite(p, item);
  if (item && item->submenu && !MenuItemDisabled(item)) open_submenu(p, item);
}

void button_released(MenuTrackRecord* first, int message, int x, int y) {
  // Just popups with a highlighted row are considered, so a release over one where nothing was
  // highlighted chooses nothing.
  MenuTrackRecord* p = popup_at(first, x, y, true);
  if (!p) return;
  const std::vector<PopupRow> rows = popup_rows(p);
  const PopupRow* row = row_at(rows, x, y);
  if (!row || row->title) return;
  const MenuItemRecord* item = row->item;
  // An item with a submenu is not a command; its submenu opens when the pointer moves onto it or
  // by key.
  if (!selectable(item) || MenuItemDisabled(item) || item->submenu) return;
  if (message != MSG_LEFT_BUTTON_RELEASED) return;
  choose(first, item);
}

LRESULT button_pressed(MenuTrackRecord* first, int x, int y) {
  // A press inside a popup changes nothing here, since the choice is made on release. A press on
  // the bar item the chain was opened from is let through likewise; elsewhere it closes the chain.
  if (popup_at(first, x, y)) return 0;
  HWND window = 0;
  int position = -1;
  if (bar_item_at(first, x, y, &window, &position) && position == first->bar_index) return 0;
  DesktopCloseTrackedMenus();
  return 1;
}

// Every popup of the chain ends, deepest first; a bar item opened from
// stands normal again.
void close_chain(MenuTrackRecord* first) {
  // Copied before the loop, which frees first along with the other records.
  const HWND bar_window = first->bar ? first->owner : 0;
  const int bar_index = first->bar_index;
  // The loop relies on DesktopEndMenuTracking taking the last popup off the chain. The highlight
  // bits are cleared before that, while the record and its menu still exist.
  while (MenuTrackRecord* last = DesktopLastTrackedMenu()) {
    clear_hilite_states(last);
    DesktopEndMenuTracking(last);
  }
  if (bar_window) HiliteMenuBarItem(bar_window, bar_index, 0);
}

void hide(MenuTrackRecord* r) {
  // Popups still shown that this one covered part of are drawn again.
  for (MenuTrackRecord* other = DesktopFirstTrackedMenu(); other; other = other->child) {
    Rect overlap;
    if (IntersectRect(&overlap, &other->rect, &r->rect)) DrawPopupMenu(other);
  }
  clear_hilite_states(r);
  ReleaseMenuAlphaSlot(r);
  // The owner may be gone by now, so it is checked before its main window is looked up.
  if (IsWindow(r->owner)) PostMessage(GetMainWindowHandle(r->owner), kMsgPopupHidden, 0, 0);
}

// The record goes back to its heap; the popup that started the chain takes
// its menu along when asked to. This is the one place a tracked menu is
// destroyed, so it happens exactly once however the chain ends.
void end(MenuTrackRecord* r) {
  if (r->owner && r->owner != desktop_window())
    SendNotifyMessage(r->owner, MSG_DESK_END_MENU_TRACKING, menu_handle(r->menu), menu_handle(r->bar));
  // Submenus inherit the flags, so the parent test limits the destruction to the first popup. The
  // record is freed last because its menu and flags are read until here.
  if (!r->parent && (r->flags & TRACK_DESTROY)) DestroyMenu(menu_handle(r->menu));
  FreeTrackRecord(r);
}

// Each coordinate fills a whole parameter, x in wParam and y in lParam, and is read as signed, so
// positions left of or above the origin stay negative.
int x_of(WPARAM x) { return static_cast<int>(static_cast<intptr_t>(x)); }
int y_of(LPARAM y) { return static_cast<int>(y); }

}  // namespace

// The slot is chosen from the record's rectangle, so the popup must have been laid out before.
void AcquireMenuAlphaSlot(MenuTrackRecord* record) { record->alpha_slot = TakeMenuAlphaSlotForPopup(record->rect); }

void ReleaseMenuAlphaSlot(MenuTrackRecord* record) { GiveBackPopupMenuAlphaSlot(&record->alpha_slot); }

// For layout, show, hide and end, r is one popup; the input and close cases treat it as the first
// of the chain. Closing can free r, so no case reads it after its handler returns.
LRESULT PopupMenuWindowProc(MenuTrackRecord* r, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_MENU_WINDOW_LAYOUT:
      GetStockBitmap("caption", -1, -1);
      // -1 stands for no slot, since 0 is a valid index; the show case takes one after drawing.
      r->alpha_slot = -1;
      LayoutPopupMenu(r);
      return 0;
    case MSG_MENU_WINDOW_SHOW: {
      int drawn = DrawPopupMenu(r);
      AcquireMenuAlphaSlot(r);
      return drawn;
    }
    case MSG_MENU_WINDOW_HIDE: hide(r); return 0;
    case MSG_DESK_END_MENU_TRACKING: end(r); return 0;
    case MSG_DESK_CLOSE_MENU: close_chain(r); return 0;
    case MSG_LEFT_BUTTON_PRESSED:
    case MSG_RIGHT_BUTTON_PRESSED: return button_pressed(r, x_of(wParam), y_of(lParam));
    case MSG_LEFT_BUTTON_RELEASED:
    case MSG_RIGHT_BUTTON_RELEASED: button_released(r, message, x_of(wParam), y_of(lParam)); return 1;
    case MSG_POINTER_MOVED: pointer_moved(r, x_of(wParam), y_of(lParam)); return 1;
    // A wheel step acts like an arrow key: it moves the highlight by one selectable item, wrapping
    // at the ends, and scrolls when needed.
    case MSG_WHEEL_DOWN:
    case MSG_WHEEL_UP: menu_key_pressed(r, message == MSG_WHEEL_DOWN ? KEY_CODE_DOWN : KEY_CODE_UP); return 0;
    case MSG_KEY_PRESSED: return menu_key_pressed(r, wParam);
    case MSG_KEY_RELEASED:
      if (wParam == kKeyLeftAlt || wParam == kKeyRightAlt) DesktopCloseTrackedMenus();
      return 1;
    case MSG_LEFT_BUTTON_DOUBLE_CLICK:
    case MSG_RIGHT_BUTTON_DOUBLE_CLICK: return 0;
    default: return 1;
  }
}

int TrackPopupMenu(HMENU menu, DWORD flags, int x, int y, HWND owner) {
  const int kind = IsMenu(menu);
  if (kind != MENU_KIND_POPUP && kind != MENU_KIND_ITEM) return MENU_ERR_DEAD;
  // An earlier chain is closed before the new one is set up.
  SendMessage(desktop_window(), MSG_DESK_CLOSE_MENU, 0, 1);
  MenuTrackRecord* r = NewTrackRecord();
  if (!r) return -1;
  r->rect = Rect{x, y, x, y};
  r->menu = reinterpret_cast<MenuItemRecord*>(menu);
  r->owner = owner;
  r->flags = flags;
  // The owner is told before the popup is tracked, and the call waits for it, so changes it makes
  // to the menu come before the layout.
  if (IsWindow(owner)) SendMessage(owner, MSG_POPUP_MENU_OPENING, 0, static_cast<LPARAM>(menu));
  if (SendMessage(desktop_window(), MSG_DESK_TRACK_POPUP_MENU, 0, reinterpret_cast<LPARAM>(r)) != 0) {
    FreeTrackRecord(r);
    return -1;
  }
  return 0;
}

int TrackMenuBar(HWND window, int position) {
  Rect box{}, w{};
  const HMENU item = GetMenuBarItemRect(window, position, &box);
  if (!item || !GetWindowRect(window, &w)) return MENU_ERR_DEAD;
  MenuItemRecord* submenu = reinterpret_cast<MenuItemRecord*>(item)->submenu;
  // These checks come before the close below, so a bar item without a submenu leaves an open chain
  // as it was.
  if (!submenu) return MENU_ERR_DEAD;
  SendMessage(desktop_window(), MSG_DESK_CLOSE_MENU, 0, 1);
  MenuTrackRecord* r = NewTrackRecord();
  if (!r) return -1;
  // The popup hangs from the item's lower edge, shifted left by half the item offset: window left
  // 100, item left 40 and offset 10 give x 135.
  const int x = w.left + box.left - WinMainMetrics[MWM_menuitemoffx] / 2, y = w.top + box.bottom;
  r->rect = Rect{x, y, x, y};
  r->menu = submenu;
  r->bar = reinterpret_cast<MenuBarRecord*>(GetMenu(window));
  r->bar_index = position;
  r->owner = window;
  // This marks the bar item as open; close_chain() sets it back to 0 when the chain ends.
  HiliteMenuBarItem(window, position, 2);
  SendMessage(window, MSG_POPUP_MENU_OPENING, static_cast<WPARAM>(position), static_cast<LPARAM>(menu_handle(submenu)));
  if (SendMessage(desktop_window(), MSG_DESK_TRACK_POPUP_MENU, 0, reinterpret_cast<LPARAM>(r)) != 0) {
    FreeTrackRecord(r);
    return -1;
  }
  return 0;
}

// Works on the first popup of the open chain and returns its record, or null when no menu is
// tracked. If several selectable items share the id, the last one keeps the highlight, because
// set_hilite() clears the one before.
void* SetMenuItemHilight(HMENU, int id) {
  MenuTrackRecord* first = DesktopFirstTrackedMenu();
  if (!first) return nullptr;
  for (MenuItemRecord* item : popup_items(first->menu))
    if (item->id == id && selectable(item)) set_hilite(first, item);
  return first;
}
