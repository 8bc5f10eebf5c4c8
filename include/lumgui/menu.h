// Menus: item lists the caller builds and the toolkit shows, as a menu bar
// above a main window's client area or as popup menus that the desktop
// tracks. A menu handle is the address of a live menu record; a freed record
// is no longer a menu and is never read. Menus are built and changed by the
// thread that owns them; while a popup is shown the desktop thread reads its
// records, so the owner leaves them alone meanwhile.
#pragma once
#include <cstdint>

#include "lumgui/types.h"
#include "lumgui/window.h"

struct Bitmap;

// Record kinds, answered by IsMenu.
#define MENU_KIND_BAR 33
#define MENU_KIND_POPUP 34
#define MENU_KIND_ITEM 35

// Item types.
#define MENU_TYPE_TEXT 0x0u
#define MENU_TYPE_BITMAP 0x4u
#define MENU_TYPE_NODRAW 0x100u
#define MENU_TYPE_RADIOCHECK 0x200u
#define MENU_TYPE_SEPARATOR 0x800u
#define MENU_TYPE_BITMAP_TEXT 0x10000u
#define MENU_TYPE_TEXT2 0x20000u
#define MENU_TYPE_BANNER 0x100000u
// Set by the popup layout on a menu shown in two or three columns.
#define MENU_TYPE_TWO_COLUMNS 0x40000u
#define MENU_TYPE_THREE_COLUMNS 0x80000u

// Item states.
#define MENU_STATE_DISABLED 0x3u
#define MENU_STATE_CHECKED 0x8u
#define MENU_STATE_HILITE 0x80u

// In a flags argument: the item is named by its position, not its id.
#define MENU_BY_POSITION 0x400u

// MenuItemInfo mask bits.
#define MENU_INFO_STATE 0x1u
#define MENU_INFO_ID 0x2u
#define MENU_INFO_SUBMENU 0x4u
#define MENU_INFO_PICTURES 0x8u
#define MENU_INFO_TYPE 0x10u
#define MENU_INFO_DATA 0x20u

// Track flags.
#define TRACK_HCENTER 0x4u
#define TRACK_RIGHT 0x8u
#define TRACK_VCENTER 0x10u
#define TRACK_BOTTOM 0x20u
#define TRACK_DESTROY 0x1000u
#define TRACK_FRAME_COMMAND 0x2000u

// Error answers of the menu API.
#define MENU_ERR_NOT_FOUND_ID -1  // EnableMenuItem
#define MENU_ERR_DEAD -3
#define MENU_ERR_KIND -4
#define MENU_ERR_POSITION -5  // GetMenuItemID
#define MENU_ERR_MEMORY -7
#define MENU_ERR_INFO -23

// A popup header and an item share this layout.
struct MenuItemRecord {
  WORD type;  // 2 while alive, 255 once freed
  WORD kind;  // MENU_KIND_POPUP or MENU_KIND_ITEM
  DWORD item_type;
  DWORD state;
  int id;
  Bitmap* picture;
  Bitmap* checked_picture;  // picture-and-text items: the highlighted picture
  Bitmap* overlay;          // menu bar only
  Bitmap* checked_overlay;
  uintptr_t item_data;      // the caller's; a banner header's body picture
  void* type_data;          // text types: the record's own copy of the text
  int size;                 // row height in a popup, item width in a bar
  MenuItemRecord* submenu;  // a header: its first item
  MenuItemRecord* next;
  int reserved;
};

struct MenuBarRecord {
  WORD type;
  WORD kind;  // MENU_KIND_BAR
  HWND owner;
  int reserved;
  MenuItemRecord* first;
  int reserved2;
};

// The caller's description of an item. type_data: the text (or, for
// GetMenuItemInfo, the buffer of text_length bytes) or a picture.
struct MenuItemInfo {
  DWORD mask;
  DWORD type;
  DWORD state;
  int id;
  HMENU submenu;
  Bitmap* picture;
  Bitmap* checked_picture;
  Bitmap* overlay;
  Bitmap* checked_overlay;
  uintptr_t item_data;
  void* type_data;
  int text_length;
};

// Start-up and shut-down: the record heaps and the 16 x 12 mark picture.
// InitMenuHeaps answers 0 when the picture's memory cannot be had.
int InitMenuHeaps();
void TermMenuHeaps();

// Building and changing menus, on the owner's thread. Errors: MENU_ERR_*.
HMENU CreateMenu();
HMENU CreatePopupMenu(const MenuItemInfo* info);
int InsertMenuItem(HMENU menu, int item, DWORD by_position, const MenuItemInfo* info);
int RemoveMenu(HMENU menu, int item, DWORD flags);
int DeleteMenu(HMENU menu, int item, DWORD flags);
int DestroyMenu(HMENU menu);
// The record's kind while it is a live menu record, else 0. Any thread.
int IsMenu(HMENU menu);
int GetMenuItemCount(HMENU menu);
int GetMenuItemID(HMENU menu, int position);
HMENU GetPopupSubMenu(HMENU header);
HMENU StripPopupHead(HMENU header);
HMENU GetSubMenu(HMENU menu, int position);
// A text is copied into type_data and always ends within text_length bytes.
int GetMenuItemInfo(HMENU menu, int item, DWORD by_position, MenuItemInfo* info);
int SetMenuItemInfo(HMENU menu, int item, DWORD by_position, const MenuItemInfo* info);
int EnableMenuItem(HMENU menu, int item, DWORD flags);
int CheckMenuRadioItem(HMENU menu, int first, int last, int checked, DWORD flags);
int SetMenuItemBitmaps(HMENU menu, int item, DWORD flags, Bitmap* picture, Bitmap* checked_picture, Bitmap* overlay,
                       Bitmap* checked_overlay);

// Menu bars of main windows, on the window's thread.
HMENU SetMenu(HWND main_window, HMENU bar);
HMENU GetMenu(HWND main_window);
HMENU GetSystemMenu(HWND main_window);
void DrawMenuBar(HWND main_window);
// rect gets the item's box in window coordinates; the item, or 0.
HMENU GetMenuBarItemRect(HWND main_window, int position, Rect* rect);
// mode 0 normal, 1 raised, 2 pressed; 1, or 0 without such an item.
int HiliteMenuBarItem(HWND main_window, int position, int mode);
// The position of the bar item under (x, y) in window coordinates, or -1.
int GetMenuBarItemAtPoint(HWND main_window, int x, int y);

// Popup menus. Tracking starts on the owner's thread and goes on on the
// desktop thread; the choice reaches the owner as MSG_ITEM_COMMAND (or
// MSG_FRAME_COMMAND) with the item's id. 0, -3 for a dead menu or window,
// -1 when the desktop refuses.
int TrackPopupMenu(HMENU menu, DWORD flags, int x, int y, HWND owner);
int TrackMenuBar(HWND main_window, int position);
// Highlights the item with that id in the first tracked popup; its tracking
// record, or null when no popup is tracked. Desktop thread.
void* SetMenuItemHilight(HMENU menu, int id);
// Any thread: 1 while a popup menu shows on that output; the first tracked
// menu, or 0.
int IsMenuPopup(int output);
HMENU GetMenuPopup();
