// The private records of a "propsheet" control: one per page, and the
// sheet's own in its second additional data word.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "lumgui/window.h"

struct Bitmap;

#define PROPSHEET_PAGE_TAB_DISABLED 0x1u

struct PropsheetPage {
  std::string title;  // empty: none
  int icon;           // not 0: system bitmap icon - 2 before the title
  int tab_width;
  HWND page_window;  // a hidden "static" that hosts the template's controls
  WNDPROC page_procedure;
  uint32_t flags;
  const Bitmap* tab_picture;  // replaces the icon
};

struct PropsheetData {
  Rect strip;         // client coordinates
  int visible_width;  // scrolling: room between the arrow boxes; else all tabs together
  PropsheetPage* active_page;
  PropsheetPage* first_shown_tab;                     // scrolling: the leftmost tab in view
  int overflow;                                       // scrolling: the tabs do not fit, the arrow boxes show
  std::vector<std::unique_ptr<PropsheetPage>> pages;  // in the order added
};

LRESULT PropsheetCtrlProc(HWND control, int message, WPARAM wParam, LPARAM lParam);
