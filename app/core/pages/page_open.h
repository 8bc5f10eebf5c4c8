// How the menus' pages and dialogs are opened: pages as main windows in
// their menu's content area, dialogs and wizard steps centred on the screen.
// GUI thread.
#pragma once
#include "core/pages/app_messages.h"
#include "lumgui.h"

// The page window at the system menu's content rectangle (screen pixels), or
// at the layout item win_key of section when the menu gives none (design
// pixels, scaled); HWND_INVALID when it cannot be made.
HWND open_systemmenu_page(const char* section, const char* win_key, HWND menu, WNDPROC proc);
// A system page that needs the parameter right: "permission" without it
// (HWND_INVALID), else the page, counted as a visit of visit_page.
HWND open_param_systemmenu_page(const char* section, const char* win_key, HWND menu, WNDPROC proc, int visit_page);
// A page with one tab: the property sheet over the client area when the
// layout has sheet_key, with the tab tab_key active.
void build_single_tab_sheet(HWND page, const char* section, const char* sheet_key, const char* tab_key, WNDPROC proc);
// A modal dialog of the size of (section, win_key) centred on the screen,
// with the style given; visit_page >= 0 is counted on the main output first.
int run_centred_dialog(const char* section, const char* win_key, HWND host, WNDPROC proc, DWORD style, int visit_page);

// A page window's procedure for the system menu: on start it takes the
// menu's page slot and runs build; Left and Right walk the tabs; close runs
// on the close request. Everything else goes to the default procedure.
LRESULT systemmenu_page_message(HWND page, int message, WPARAM wParam, LPARAM lParam, void (*build)(HWND),
                                void (*close)(HWND));
// The messages every tab page answers alike (painting, visibility, page
// commands); true with *result when handled.
bool settings_tab_message(HWND tab, int message, LRESULT* result);
// A property-sheet page captioned by the layout item; nothing when missing.
void add_layout_tab(HWND sheet, const char* section, const char* key, WNDPROC proc);
// A button of the item's x, width and height, 40 pixels above the bottom of
// the window's client area; HWND_INVALID when the item is missing.
HWND create_bottom_button(HWND window, const char* section, const char* key, int id, DWORD style, DWORD ex_style = 0);

// Dialog styles of the settings dialogs and of the wizard's steps.
constexpr DWORD SETTINGS_DIALOG_STYLE = 0x38400000;
constexpr DWORD WIZARD_DIALOG_STYLE = 0x28400000;

// A menu page's main window in the menu's content area (content_rect), or
// at its own layout item, scaled, when there is none; counts the visit.
HWND create_menu_page(HWND menu, const char* section, const char* window_key, int visit_id, WNDPROC proc,
                      int (*content_rect)(HWND menu, Rect* rect));
// A page of the manual menu in its content rectangle (the layout entry's
// own rectangle when the menu gives none), counted as a visit of visit_id.
HWND open_manual_page(HWND menu, const char* section, const char* win_key, int visit_id, WNDPROC proc);
