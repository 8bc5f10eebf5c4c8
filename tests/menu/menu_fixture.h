// What the menu tests share: a running toolkit, items described in one
// line, popups tracked for a logging owner window, and input handed to the
// desktop as the event thread hands it.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "lumgui.h"
#include "support/gui_session.h"
#include "window/menu_records.h"

namespace menutest {

// An item: a text (null for a separator), its id, state and submenu.
struct Item {
  const char* text = nullptr;
  int id = 0;
  DWORD state = 0;
  HMENU submenu = 0;
  DWORD type = MENU_TYPE_TEXT;
};
Item Separator();

MenuItemInfo InfoOf(const Item& item);
// An empty info asking for the fields of mask.
MenuItemInfo Mask(DWORD mask);
// Appends the items to a bar or header.
void Append(HMENU menu, std::initializer_list<Item> items);
// A popup header with a title and items.
HMENU Popup(const char* title, std::initializer_list<Item> items);
// n text items with ids 1 to n.
HMENU PopupOf(int n);
// The ids of a menu's items in order.
std::vector<int> IdsOf(HMENU menu);

class MenuTest : public GuiSessionTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The owner of the popups a test tracks.
  HWND owner() const { return owner_; }

 private:
  HWND owner_ = 0;
};

// Input as the desktop receives it, answered before these return.
void Key(WPARAM code);
void Pointer(int message, int x, int y);
// The tracked popups, first to deepest (read after a synchronous send, so
// the desktop thread is done with them).
std::vector<MenuTrackRecord*> Chain();
// The centre of an item's row in a tracked popup.
Point RowCentre(const MenuTrackRecord* popup, int id);
// What the owner's queue brought it, after pumping it.
std::vector<LoggedMessage> Delivered(HWND owner, int message);

}  // namespace menutest
