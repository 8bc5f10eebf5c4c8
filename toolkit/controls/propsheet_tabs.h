// The tab strip of a property sheet: its modes, the widths and places of
// the tabs, the scroll position, and its painting.
#pragma once
#include "controls/propsheet.h"

// The skin pictures of the tabs, shared by every sheet: null slots give
// the plain look.
struct PropsheetSkin {
  const Bitmap* light;  // the active tab (and every tab without dark)
  const Bitmap* dark;
};
extern PropsheetSkin propsheet_skin;

// A sheet created without PROPSHEET_STYLE_PLAIN fetches the pictures, one
// with it empties both slots.
void LoadPropsheetSkin(DWORD style);
bool PropsheetSkinned();

bool ScrollingTabs(DWORD style);
bool BottomTabs(DWORD style);
bool NoTabs(DWORD style);

int PageIndex(const PropsheetData& d, const PropsheetPage* page);
PropsheetPage* PageAt(const PropsheetData& d, long long index);
int StripWidth(const PropsheetData& d);
int ArrowBoxWidth();

// Widths of every tab; the total becomes the visible width outside the
// scrolling mode.
void LayOutTabs(HWND sheet, PropsheetData& d);
// One tab's width from its title and picture.
int MeasureTab(HWND sheet, const PropsheetData& d, const PropsheetPage& page);
// Overflow, visible width and the first shown tab after a change.
void UpdateScrollPosition(PropsheetData& d);
// The strip's place and the tabs in it (MSG_ADJUST_CLIENT_RECT).
void LayOutStrip(HWND sheet, PropsheetData& d, int width, int height);

// Where tab number `index` (from the first tab drawn) lies: the same
// rectangles serve painting and clicks.
struct TabPlaces {
  int first;  // index of the first tab drawn
  std::vector<Rect> rects;
};
TabPlaces PlaceTabs(const PropsheetData& d, DWORD style);

void PaintStrip(HWND sheet, HDC dc, const PropsheetData& d);
