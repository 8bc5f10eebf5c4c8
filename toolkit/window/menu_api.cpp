// Building and changing menus: bars, popup headers and their item lists.
// Every entry checks the handle against the registry of live records first.
#include <algorithm>
#include <cstring>

#include "lumgui/heap.h"
#include "lumgui/message.h"
#include "window/menu_records.h"
#include "window/window_access.h"

namespace {

// Builds and edits menus as singly linked lists of item records, with a handle being the record's
// address. A bar keeps its list in first, a popup header in submenu, and an item's handle stands
// for the list that starts at that item. The entry points ask LiveMenuKind before they read a
// record, find the list from the kind, and then find the item by position or id. New items take
// their values through fill_from_info, which copies texts and keeps pictures as plain pointers.
// Errors are told from kinds by being below zero.
MenuItemRecord* as_item(HMENU menu) { return reinterpret_cast<MenuItemRecord*>(menu); }
MenuBarRecord* as_bar(HMENU menu) { return reinterpret_cast<MenuBarRecord*>(menu); }

// The link that holds the first item of a bar's or a header's list; null
// for any other kind.
MenuItemRecord** list_link(HMENU menu, int kind) {
  // The kind must come from LiveMenuKind for this same handle, as it decides which record type the
  // address is read as. Handing out the link rather than the item lets callers replace the first
  // item.
  if (kind == MENU_KIND_BAR) return &as_bar(menu)->first;
  if (kind == MENU_KIND_POPUP) return &as_item(menu)->submenu;
  return nullptr;
}

// The items of a bar or header, or the list that starts at an item.
MenuItemRecord* first_of(HMENU menu, int kind) {
  if (kind == MENU_KIND_ITEM) return as_item(menu);
  // Needs a kind other than 0, since list_link gives null for an unknown one and the result is
  // read at once.
  return *list_link(menu, kind);
}

// The link that holds the item named by position or id, or null.
MenuItemRecord** find_link(MenuItemRecord** head, int item, bool by_position) {
  // Returning the link and not the item spares insertion and removal a special case for the head.
  // In a list A, B, C, position 1 gives the next field of A, which holds B. Negative positions and
  // those past the end give null, and of equal ids the first wins.
  int position = 0;
  for (MenuItemRecord** link = head; *link; link = &(*link)->next, ++position)
    if (by_position ? position == item : (*link)->id == item) return link;
  return nullptr;
}

MenuItemRecord* find_item(MenuItemRecord* first, int item, bool by_position) {
  // The link found may be this local variable, so only the item it holds is passed on.
  MenuItemRecord* head = first;
  MenuItemRecord** link = find_link(&head, item, by_position);
  return link ? *link : nullptr;
}

// The item named in a live menu of any kind; null when there is none.
MenuItemRecord* item_in(HMENU menu, int item, bool by_position) {
  int kind = LiveMenuKind(menu);
  return kind ? find_item(first_of(menu, kind), item, by_position) : nullptr;
}

// A type of 0 is a plain text item, so it needs a text although no text bit is set.
bool needs_text(DWORD type) { return type == 0 || (type & (MENU_TYPE_TEXT2 | MENU_TYPE_BITMAP_TEXT)); }

bool base_type_needs_text(DWORD type) {
  // These bits only modify an item. Without the mask, a type of just MENU_TYPE_RADIOCHECK would
  // not compare equal to 0 and would pass without a text.
  return needs_text(type & ~(MENU_TYPE_RADIOCHECK | MENU_TYPE_TWO_COLUMNS | MENU_TYPE_THREE_COLUMNS));
}

bool info_is_sound(const MenuItemInfo* info) {
  if (!info) return false;
  if (base_type_needs_text(info->type) && !info->type_data) return false;
  return !((info->type & MENU_TYPE_BITMAP_TEXT) && !info->picture);
}

void apply_picture_defaults(MenuItemRecord* item) {
  if (item->item_type & MENU_TYPE_BITMAP) {
    // A bitmap item may bring its picture as type data. This comes before the next line, which
    // uses the picture as the default for the checked one.
    if (!item->picture) item->picture = static_cast<Bitmap*>(item->type_data);
    if (!item->checked_picture) item->checked_picture = item->picture;
  } else if ((item->item_type & MENU_TYPE_BITMAP_TEXT) && !item->checked_picture) {
    item->checked_picture = item->picture;
  }
}

// The type data a record keeps: its own copy of a text, else the pointer.
void* kept_type_data(DWORD type, void* data) {
  // A text becomes the record's own and is freed by SetMenuItemInfo when the type changes; other
  // data remains the caller's pointer.
  if (!MenuTypeHasText(type)) return data;
  return data ? FixStrDup(static_cast<const char*>(data)) : nullptr;
}

// Takes every field whatever the info's mask says, and leaves the submenu to the caller.
void fill_from_info(MenuItemRecord* item, const MenuItemInfo* info) {
  item->item_type = info->type;
  item->state = info->state;
  item->id = info->id;
  item->picture = info->picture;
  item->checked_picture = info->checked_picture;
  item->overlay = info->overlay;
  item->checked_overlay = info->checked_overlay;
  item->item_data = info->item_data;
  item->type_data = kept_type_data(info->type, info->type_data);
  // Must come last, because it reads the type, the pictures and the type data just stored.
  apply_picture_defaults(item);
}

void link_item(MenuItemRecord** head, MenuItemRecord* item, int where, bool by_position) {
  MenuItemRecord** link = find_link(head, where, by_position);
  // An item that is not found means the end of the list: with A, B, a position of 1 inserts
  // between them, while 5 or -1 appends after B.
  if (!link) {
    link = head;
    while (*link) link = &(*link)->next;
  }
  // The new item takes over the rest of the list before the link is turned to it; the other way
  // round the rest would be lost.
  item->next = *link;
  *link = item;
}

// Unlinks the item named; null when the menu has no such item.
MenuItemRecord* unlink_item(MenuItemRecord** head, int item, bool by_position) {
  MenuItemRecord** link = find_link(head, item, by_position);
  if (!link) return nullptr;
  MenuItemRecord* found = *link;
  *link = found->next;
  // Cuts the item off from its former followers, so that DeleteMenu's FreeMenuList stops at it and
  // does not free the items still in the menu.
  found->next = nullptr;
  return found;
}

// The kind of a bar or header, or the error for anything else.
int list_kind_or_error(HMENU menu) {
  // A null handle and an item's handle give the kind error, a handle no longer registered the dead
  // one. Items are refused because there is no link through which their list could be changed at
  // its head.
  if (!menu) return MENU_ERR_KIND;
  int kind = LiveMenuKind(menu);
  if (!kind) return MENU_ERR_DEAD;
  if (kind != MENU_KIND_BAR && kind != MENU_KIND_POPUP) return MENU_ERR_KIND;
  return kind;
}

// Copies a text into the caller's buffer, ending it within length bytes.
void copy_text(const char* text, char* buffer, int length) {
  if (!buffer || length <= 0) return;
  if (!text) text = "";
  // One byte is set aside for the terminator: with a length of 5, "Settings" arrives as "Sett".
  size_t n = std::min(std::strlen(text), static_cast<size_t>(length - 1));
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
}

}  // namespace

HMENU CreateMenu() { return menu_handle(NewMenuBar()); }

HMENU CreatePopupMenu(const MenuItemInfo* info) {
  if (!info_is_sound(info)) return 0;
  MenuItemRecord* header = NewMenuItem(MENU_KIND_POPUP);
  if (!header) return 0;
  // The info's submenu is not used for a header; its list is filled afterwards with
  // InsertMenuItem.
  fill_from_info(header, info);
  return menu_handle(header);
}

int InsertMenuItem(HMENU menu, int item, DWORD by_position, const MenuItemInfo* info) {
  // Info and handle are both checked before a record is made, so that a refused call leaves
  // nothing to free.
  if (!info_is_sound(info)) return MENU_ERR_INFO;
  int kind = list_kind_or_error(menu);
  if (kind < 0) return kind;
  MenuItemRecord* record = NewMenuItem(MENU_KIND_ITEM);
  if (!record) return MENU_ERR_MEMORY;
  fill_from_info(record, info);
  // The submenu is linked, not copied: later changes to its records show here as well.
  record->submenu = (info->type & MENU_TYPE_SEPARATOR) ? nullptr : as_item(info->submenu);
  link_item(list_link(menu, kind), record, item, by_position != 0);
  return 0;
}

int RemoveMenu(HMENU menu, int item, DWORD flags) {
  int kind = list_kind_or_error(menu);
  if (kind < 0) return kind;
  MenuItemRecord* removed = unlink_item(list_link(menu, kind), item, flags & MENU_BY_POSITION);
  // An item with a submenu stays alive, so that the submenu can be used on.
  if (removed && !removed->submenu) FreeMenuItem(removed);
  return 0;
}

int DeleteMenu(HMENU menu, int item, DWORD flags) {
  int kind = list_kind_or_error(menu);
  if (kind < 0) return kind;
  // Unlike RemoveMenu, an item with a submenu is freed too. An item that is not found still counts
  // as success.
  MenuItemRecord* removed = unlink_item(list_link(menu, kind), item, flags & MENU_BY_POSITION);
  if (removed) FreeMenuList(removed);
  if (kind == MENU_KIND_BAR) PostMessage(desktop_window(), MSG_DRAW_CLIENT, 0, 0);
  return 0;
}

int DestroyMenu(HMENU menu) {
  if (!menu) return 0;
  int kind = LiveMenuKind(menu);
  if (!kind) return MENU_ERR_DEAD;
  if (kind == MENU_KIND_BAR) {
    // The items go first, as they can be reached only through the bar's record.
    FreeMenuList(as_bar(menu)->first);
    FreeMenuBar(as_bar(menu));
  } else {
    // A header and an item are both handled as the start of a list, so an item's handle also frees
    // the items after it.
    FreeMenuList(as_item(menu));
  }
  return 0;
}

// The result is the kind of the menu, 0 when the handle is not live.
int IsMenu(HMENU menu) { return LiveMenuKind(menu); }

int GetMenuItemCount(HMENU menu) {
  int kind = LiveMenuKind(menu);
  if (!kind) return MENU_ERR_DEAD;
  int count = 0;
  // An item's handle counts from that item on: the third of five gives 3.
  for (MenuItemRecord* i = first_of(menu, kind); i; i = i->next) ++count;
  return count;
}

int GetMenuItemID(HMENU menu, int position) {
  int kind = LiveMenuKind(menu);
  if (!kind) return MENU_ERR_DEAD;
  MenuItemRecord* item = find_item(first_of(menu, kind), position, true);
  return item ? item->id : MENU_ERR_POSITION;
}

HMENU GetPopupSubMenu(HMENU header) {
  if (LiveMenuKind(header) != MENU_KIND_POPUP) return 0;
  return menu_handle(as_item(header)->submenu);
}

HMENU StripPopupHead(HMENU header) {
  if (LiveMenuKind(header) != MENU_KIND_POPUP) return 0;
  // Read before the header is freed. What remains is a list known by its first item, which
  // InsertMenuItem and RemoveMenu no longer accept.
  MenuItemRecord* items = as_item(header)->submenu;
  FreeMenuItem(as_item(header));
  return menu_handle(items);
}

HMENU GetSubMenu(HMENU menu, int position) {
  MenuItemRecord* item = item_in(menu, position, true);
  return item ? menu_handle(item->submenu) : 0;
}

int GetMenuItemInfo(HMENU menu, int item, DWORD by_position, MenuItemInfo* info) {
  MenuItemRecord* found = item_in(menu, item, by_position != 0);
  if (!found || !info) return MENU_ERR_KIND;
  if (info->mask & MENU_INFO_STATE) info->state = found->state;
  if (info->mask & MENU_INFO_ID) info->id = found->id;
  if (info->mask & MENU_INFO_SUBMENU) info->submenu = menu_handle(found->submenu);
  if (info->mask & MENU_INFO_PICTURES) {
    info->picture = found->picture;
    info->checked_picture = found->checked_picture;
    info->overlay = found->overlay;
    info->checked_overlay = found->checked_overlay;
  }
  if (info->mask & MENU_INFO_DATA) info->item_data = found->item_data;
  if (info->mask & MENU_INFO_TYPE) {
    info->type = found->item_type;
    // For a text the caller must have set type_data to a buffer and text_length to its size
    // beforehand; for other types type_data is overwritten with the stored pointer.
    if (MenuTypeHasText(found->item_type))
      copy_text(static_cast<const char*>(found->type_data), static_cast<char*>(info->type_data), info->text_length);
    else
      info->type_data = found->type_data;
  }
  return 0;
}

int SetMenuItemInfo(HMENU menu, int item, DWORD by_position, const MenuItemInfo* info) {
  MenuItemRecord* found = item_in(menu, item, by_position != 0);
  if (!found || !info) return MENU_ERR_KIND;
  // The type and picture as they will be after the change. An item that already has a picture can
  // thus become a bitmap text without passing the picture again.
  const DWORD type = (info->mask & MENU_INFO_TYPE) ? info->type : found->item_type;
  Bitmap* picture = (info->mask & MENU_INFO_PICTURES) ? info->picture : found->picture;
  // Checked before anything changes, so that a refused change leaves the item whole.
  if ((type & MENU_TYPE_BITMAP_TEXT) && !picture) return MENU_ERR_INFO;
  if ((info->mask & MENU_INFO_TYPE) && base_type_needs_text(type) && !info->type_data) return MENU_ERR_INFO;
  if (info->mask & MENU_INFO_PICTURES) {
    found->picture = info->picture;
    found->checked_picture = info->checked_picture;
    found->overlay = info->overlay;
    found->checked_overlay = info->checked_overlay;
  }
  if (info->mask & MENU_INFO_DATA) found->item_data = info->item_data;
  if (info->mask & MENU_INFO_ID) found->id = info->id;
  if (info->mask & MENU_INFO_STATE) found->state = info->state;
  if (info->mask & MENU_INFO_SUBMENU) found->submenu = (type & MENU_TYPE_SEPARATOR) ? nullptr : as_item(info->submenu);
  if (info->mask & MENU_INFO_TYPE) {
    // The old type decides whether there is a text to free, so this has to precede the new type.
    if (MenuTypeHasText(found->item_type)) FreeFixStr(static_cast<char*>(found->type_data));
    found->item_type = info->type;
    found->type_data = kept_type_data(info->type, info->type_data);
    // Needed for a change of type alone, where the mask leaves the submenu unmentioned and the old
    // one would stay.
    if (found->item_type & MENU_TYPE_SEPARATOR) found->submenu = nullptr;
  }
  apply_picture_defaults(found);
  return 0;
}

int EnableMenuItem(HMENU menu, int item, DWORD flags) {
  if (menu && !LiveMenuKind(menu)) return MENU_ERR_DEAD;
  MenuItemRecord* found = item_in(menu, item, flags & MENU_BY_POSITION);
  if (!found) return MENU_ERR_NOT_FOUND_ID;
  DWORD old = found->state;
  // The low four bits are replaced and the higher ones kept. The caller gets the old low bits
  // back: a state of 0x13 returns 3.
  found->state = flags | (old & ~0xFu);
  return static_cast<int>(old & 0xFu);
}

int CheckMenuRadioItem(HMENU menu, int first, int last, int checked, DWORD flags) {
  if (menu && !LiveMenuKind(menu)) return MENU_ERR_DEAD;
  const bool by_position = flags & MENU_BY_POSITION;
  MenuItemRecord* item = item_in(menu, first, by_position);
  if (!item) return MENU_ERR_KIND;
  // The count starts at first because that is where the item was found. With positions 2 to 4 and
  // 3 checked, 2 and 4 are cleared and 3 is set; when last is never met the walk runs to the end
  // of the list.
  for (int position = first; item; item = item->next, ++position) {
    const int key = by_position ? position : item->id;
    item->item_type |= MENU_TYPE_RADIOCHECK;
    if (key == checked)
      item->state = (item->state & ~MENU_STATE_DISABLED) | MENU_STATE_CHECKED;
    else
      item->state &= ~0xFu;
    if (key == last) break;
  }
  return 0;
}

int SetMenuItemBitmaps(HMENU menu, int item, DWORD flags, Bitmap* picture, Bitmap* checked_picture, Bitmap* overlay,
                       Bitmap* checked_overlay) {
  MenuItemRecord* found = item_in(menu, item, flags & MENU_BY_POSITION);
  if (!found) return MENU_ERR_KIND;
  if ((found->item_type & MENU_TYPE_BITMAP_TEXT) && !picture) return MENU_ERR_INFO;
  found->picture = picture;
  found->checked_picture = checked_picture;
  found->overlay = overlay;
  found->checked_overlay = checked_overlay;
  // A null picture on a bitmap item is filled in again from its type data.
  apply_picture_defaults(found);
  return 0;
}
