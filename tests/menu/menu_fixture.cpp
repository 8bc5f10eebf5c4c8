/*
 * Builds menus from short item descriptions and drives them through the desktop window. Items pass
 * through InfoOf into InsertMenuItem; Key and Pointer send input synchronously, Chain then reads
 * the open popups, and RowCentre turns an item id into a point to aim at. MenuTest supplies the
 * owner window, whose logged messages Delivered picks out after pumping it.
 */
#include "menu/menu_fixture.h"

#include "window/window_access.h"

namespace menutest {

Item Separator() { return Item{nullptr, 0, 0, 0, MENU_TYPE_SEPARATOR}; }

MenuItemInfo InfoOf(const Item& item) {
  MenuItemInfo info{};
  info.type = item.type;
  info.state = item.state;
  info.id = item.id;
  info.submenu = item.submenu;
  info.type_data = const_cast<char*>(item.text);
  return info;
}

MenuItemInfo Mask(DWORD mask) {
  MenuItemInfo info{};
  info.mask = mask;
  return info;
}

void Append(HMENU menu, std::initializer_list<Item> items) {
  for (const Item& item : items) {
    MenuItemInfo info = InfoOf(item);
    // Position 1000 is past the end of these short menus, so the item is appended.
    ASSERT_EQ(InsertMenuItem(menu, 1000, 1, &info), 0) << (item.text ? item.text : "separator");
  }
}

HMENU Popup(const char* title, std::initializer_list<Item> items) {
  MenuItemInfo info{};
  info.type_data = const_cast<char*>(title);
  HMENU menu = CreatePopupMenu(&info);
  Append(menu, items);
  return menu;
}

HMENU PopupOf(int n) {
  MenuItemInfo header{};
  header.type_data = const_cast<char*>("Menu");
  HMENU menu = CreatePopupMenu(&header);
  for (int i = 1; i <= n; ++i) {
    // InfoOf stores only a pointer to the text, so the string must outlive the insertion.
    std::string text = "Item " + std::to_string(i);
    MenuItemInfo info = InfoOf(Item{text.c_str(), i});
    InsertMenuItem(menu, i, 1, &info);
  }
  return menu;
}

std::vector<int> IdsOf(HMENU menu) {
  std::vector<int> ids;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
  return ids;
}

void MenuTest::SetUp() {
  GuiSessionTest::SetUp();
  owner_ = MakeMainWindow(Rect{600, 500, 900, 700});
  ASSERT_NE(owner_, HWND_INVALID);
  PumpMessages(owner_);
  // Drops the messages of the window's creation, so a test sees only what it caused.
  message_log().clear();
}

void MenuTest::TearDown() {
  SendMessage(desktop_window(), MSG_DESK_CLOSE_MENU, 0, 1);
  DestroyAndCleanUp(owner_);
}

void Key(WPARAM code) { SendMessage(desktop_window(), MSG_KEY_PRESSED, code, 0); }

void Pointer(int message, int x, int y) {
  // Packs y above x in 16 bits each: (10, 20) gives 0x0014000A. The masks keep a negative x from
  // spilling into y.
  SendMessage(desktop_window(), message, 0, static_cast<LPARAM>((y & 0xFFFF) << 16 | (x & 0xFFFF)));
}

std::vector<MenuTrackRecord*> Chain() {
  // A synchronous round trip first: whatever the desktop was doing is done.
  SendMessage(desktop_window(), MSG_DESK_GET_CAPTURE, 0, 0);
  std::vector<MenuTrackRecord*> chain;
  for (MenuTrackRecord* r = DesktopFirstTrackedMenu(); r; r = r->child) chain.push_back(r);
  return chain;
}

Point RowCentre(const MenuTrackRecord* popup, int id) {
  for (const PopupRow& row : popup_rows(popup))
    if (!row.title && row.item->id == id)
      return Point{(row.box.left + row.box.right) / 2, (row.box.top + row.box.bottom) / 2};
  ADD_FAILURE() << "no row with id " << id;
  return Point{0, 0};
}

std::vector<LoggedMessage> Delivered(HWND owner, int message) {
  PumpMessages(owner);
  std::vector<LoggedMessage> found;
  for (const LoggedMessage& m : message_log().entries(owner))
    if (m.message == message) found.push_back(m);
  return found;
}

}  // namespace menutest
