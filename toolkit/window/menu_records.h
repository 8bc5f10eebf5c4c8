// The menu records inside the toolkit: their heaps and the registry of live
// records, the tracking record of a popup on screen, the mark picture, and
// the steps the desktop runs for tracked popups.
#pragma once
#include <vector>

#include "lumgui/bitmap.h"
#include "lumgui/menu.h"

inline constexpr WORD kMenuLive = 2;
inline constexpr WORD kMenuFreed = 255;

// ---- Records and their registry --------------------------------------------------

// Fresh records, registered as live; null without memory.
MenuBarRecord* NewMenuBar();
MenuItemRecord* NewMenuItem(WORD kind);
// Unregisters the record, marks it freed and gives it back (with its text).
void FreeMenuItem(MenuItemRecord* item);
void FreeMenuBar(MenuBarRecord* bar);
// Frees an item list with the submenus of its items.
void FreeMenuList(MenuItemRecord* first);
// The kind of a live record, 0 for anything else. Any thread.
int LiveMenuKind(HMENU menu);
inline HMENU menu_handle(const void* record) { return reinterpret_cast<uintptr_t>(record); }

// True for types whose type data is a text owned by the record.
bool MenuTypeHasText(DWORD type);
bool MenuItemDisabled(const MenuItemRecord* item);

// The menu font: system logical font 4, else 1, else 0.
struct LogFont;
LogFont* menu_font();

// Draws a main window's bar into a DC of the whole window.
void DrawMenuBarItems(HWND main_window, HDC dc);

// ---- The popup on screen -------------------------------------------------------

struct MenuTrackRecord {
  Rect rect;
  Rect top_button;
  Rect bottom_button;
  Rect visible;
  Rect hilite_box;
  MenuItemRecord* first_visible;
  int reserved;
  MenuItemRecord* menu;  // a popup header or the first item of a list
  MenuBarRecord* bar;
  int bottom_button_shown, top_button_shown, refresh;
  int bar_index;
  MenuItemRecord* hilited;
  HWND owner;
  DWORD flags;
  MenuTrackRecord* parent;
  MenuTrackRecord* child;
  int alpha_slot;
};

MenuTrackRecord* NewTrackRecord();
void FreeTrackRecord(MenuTrackRecord* record);

// One row of a laid-out popup: the title row (a header's text) or an item.
struct PopupRow {
  MenuItemRecord* item;
  Rect box;  // screen coordinates
  bool title;
  bool shown = true;  // inside the visible area of a scrolled or scrolling popup
};

// Row measures of the current output.
struct PopupMeasures {
  int ry, ox, minx, hf;
  int picture_width, picture_height;  // the stock picture "tarsa_menu"
};
PopupMeasures popup_measures();

// The items a popup shows, in order (a header's items, or the list).
std::vector<MenuItemRecord*> popup_items(const MenuItemRecord* menu);
int popup_columns(int rows);
void LayoutPopupMenu(MenuTrackRecord* record);
// The rows with their boxes, title first, as scrolled.
std::vector<PopupRow> popup_rows(const MenuTrackRecord* record);
// The same where they lie before any scrolling.
std::vector<PopupRow> laid_out_popup_rows(const MenuTrackRecord* record);

// Scrolling of popups taller than the screen: the buttons and the visible
// area from the first visible row, set up unscrolled after a layout.
void SetUpPopupScrolling(MenuTrackRecord* record);
// How far the rows are shifted up.
int popup_scroll_offset(const MenuTrackRecord* record);
// Shifts the rows by one non-separator row (step 1: on, -1: back); false
// when there is nothing to scroll that way.
bool ScrollPopupRows(MenuTrackRecord* record, int step);
bool PopupRowShown(const MenuTrackRecord* record, const Rect& box);
int DrawPopupMenu(MenuTrackRecord* record);
// Draws one row highlighted or normally.
void DrawPopupRow(const MenuTrackRecord* record, const PopupRow& row, bool hilite);
LRESULT PopupMenuWindowProc(MenuTrackRecord* record, int message, WPARAM wParam, LPARAM lParam);
// The popup's rectangle in the current output's menu-alpha slots.
void AcquireMenuAlphaSlot(MenuTrackRecord* record);
void ReleaseMenuAlphaSlot(MenuTrackRecord* record);

// The shared 16 x 12 mark picture painted with one of the shapes; null
// before InitMenuHeaps. Desktop thread.
enum class MenuMark { Check, Radio, Arrow };
const Bitmap* PaintMenuMark(MenuMark mark, uint32_t foreground, uint32_t background);
inline constexpr int kMenuMarkWidth = 16;
inline constexpr int kMenuMarkHeight = 12;

// ---- The desktop's side, on the desktop thread -------------------------------------

LRESULT DesktopTrackPopupMenu(MenuTrackRecord* record);
LRESULT DesktopEndMenuTracking(MenuTrackRecord* record);
// Close-all: 1 when a chain existed.
LRESULT DesktopCloseTrackedMenus();
// Forgets the chain without touching it: its records went with the heaps.
void ForgetTrackedMenus();
MenuTrackRecord* DesktopFirstTrackedMenu();
MenuTrackRecord* DesktopLastTrackedMenu();
// The tracked popups' rectangles, for the whole recomputation of regions.
std::vector<Rect> DesktopTrackedMenuRects();
