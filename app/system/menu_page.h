// How the settings pages of the system menu and its dialogs are opened:
// pages as main windows in the menu's content area, dialogs and wizard steps
// centred on the screen. GUI thread.
#pragma once
#include "lumgui.h"

// A menu posts this to itself once its buttons exist; it opens the first
// permitted item's page.
constexpr int MSG_APP_OPEN_ITEM = 0x809;

// The page window at the system menu's content rectangle (screen pixels), or
// at the layout item win_key of section when the menu gives none (design
// pixels, scaled); HWND_INVALID when it cannot be made.
HWND open_systemmenu_page(const char* section, const char* win_key, HWND menu, WNDPROC proc);
// A modal dialog of the size of (section, win_key) centred on the screen,
// with the style given; visit_page >= 0 is counted on the main output first.
int run_centred_dialog(const char* section, const char* win_key, HWND host, WNDPROC proc, DWORD style,
                       int visit_page);

// Dialog styles of the settings dialogs and of the wizard's steps.
constexpr DWORD SETTINGS_DIALOG_STYLE = 0x38400000;
constexpr DWORD WIZARD_DIALOG_STYLE = 0x28400000;
