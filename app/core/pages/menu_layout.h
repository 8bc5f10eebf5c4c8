// What the menus read from their layout section and how they draw their
// backgrounds. GUI thread.
#pragma once
#include "lumgui.h"

// The entry of the section, or null when it is missing (a failed look-up
// points at another page's record, which must not stand in for it).
const ControlLayout* menu_entry(const char* section, const char* key);
// A dialog template placed and captioned by a layout entry; at (0, 0), empty,
// with an empty caption when the entry is null.
DialogTemplate dialog_template_at(const ControlLayout* item, DWORD style, DWORD ex_style);
// A copy of the section's picture record; an empty picture when missing.
Bitmap menu_picture(const char* section, const char* key);

// The device context a menu draws its background with: the one the erase
// message brought, or the menu's own client DC for the time of the drawing;
// a screen rectangle the message brought limits the drawing.
class MenuEraseDC {
 public:
  MenuEraseDC(HWND menu, WPARAM given_dc, LPARAM screen_rect);
  ~MenuEraseDC();
  MenuEraseDC(const MenuEraseDC&) = delete;
  MenuEraseDC& operator=(const MenuEraseDC&) = delete;

  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != 0; }

 private:
  HDC dc_;
  bool owned_;
};

// Menus with a column of items left of a divider ('divline' of the section)
// and their page right of it. The background: the menu's grey with the
// divider drawn at its screen-scaled place.
void draw_divided_menu_background(const char* section, HWND menu, WPARAM given_dc, LPARAM screen_rect);
// The screen rectangle right of the divider in which the menu's pages are
// created. 0; -1 for menu -1, a null rectangle or no divider.
int divided_menu_content_rect(const char* section, HWND menu, Rect* rect);

// The keys, erase, destroy and close messages every such menu answers alike,
// its window and page kept in the two slots: true when the message was
// handled, its result in *result.
bool submenu_common_message(HWND menu, int message, WPARAM wParam, LPARAM lParam, const char* section,
                            HWND* window_slot, HWND* page_slot, LRESULT* result);

// The modal template of such a menu from its section's rectangle item (an
// empty caption and rectangle without it).
DialogTemplate divided_menu_template(const char* section, const char* rect_key);
// Creates a page of such a menu in its content rectangle (content_rect), or
// at the page's own layout item, scaled from the design size, when there is
// none; counts the visit on the main output. The window or HWND_INVALID.
HWND open_divided_menu_page(HWND menu, int (*content_rect)(HWND, Rect*), const char* section, const char* window_key,
                            int visit_id, WNDPROC proc);

// A colour in the screen's pixel format.
uint32_t screen_pixel(uint8_t r, uint8_t g, uint8_t b);
