// What the menus' pages and dialogs share beyond the common handlers: the
// page, tab and dialog procedures and the control makers. GUI thread of the
// page.
#pragma once
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "lumgui.h"

// The window procedure every record page shares; start builds its tabs.
LRESULT record_page_proc(HWND page, int message, WPARAM wParam, LPARAM lParam, void (*start)(HWND page));
// The same for the pages of any menu: the page registers in page_slot as it
// starts, tab_key walks its tabs and close destroys it.
struct menu_page_kind {
  HWND* page_slot;
  int (*tab_key)(int key, HWND page);
  void (*close)(HWND page);
};
LRESULT menu_page_proc(HWND page, int message, WPARAM wParam, LPARAM lParam, void (*start)(HWND page),
                       const menu_page_kind& kind);
// The procedure of a record page's tab: created builds it, command takes
// (tab, control id, notification code), paint draws it (null: nothing).
LRESULT record_tab_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam, void (*created)(HWND tab),
                        void (*command)(HWND tab, int id, int code), void (*paint)(HWND tab));
// The procedure of a modal dialog of the record pages: start builds it,
// command takes the control ids but cancel, which closes it.
LRESULT record_dialog_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam, void (*start)(HWND dialog),
                           void (*command)(HWND dialog, int id, int code));

// Creates the control of the item at the item's rectangle scaled by the
// design width (x and width); HWND_INVALID when the item is missing.
HWND create_item_control(HWND parent, const char* section, const char* key, const char* class_name, DWORD style, int id,
                         LPARAM data = 0);
// The record pages' buttons take the framework's scaling extended style.
constexpr DWORD kBottomButtonExStyle = 0x500000;
// A labelled field over the item's rectangle; HWND_INVALID when missing.
HWND create_item_labelled(HWND parent, const char* section, const char* key, const char* class_name, DWORD style,
                          int id, DWORD ex_style = 0x590000);
// Adds a tab page from an empty template captioned with the item's caption;
// false when the item is missing.
bool add_item_tab(HWND sheet, const char* section, const char* key, WNDPROC proc);
// The property sheet over the client area when the item exists, else HWND_INVALID.
HWND create_item_sheet(HWND page, const char* section, const char* key);
// Sends MSG_SET_ENABLED to the child.
void enable_child(HWND parent, int id, bool enable);
// Screen scale of a design x: v * (screen width / 1024) + 0.5, truncated.
int scale_design_x(int value);
// A label ("static", id + 256, the item's caption or label_text) over
// the item's width x label_width_tenths / 10 and the control right of it.
// HWND_INVALID when the item is missing.
HWND create_labelled_row(HWND parent, const char* section, const char* key, const char* class_name, DWORD style, int id,
                         DWORD label_ex, DWORD ex_style, const char* label_text = nullptr);
// Puts an on/off switch's handle and track pictures on the button; a track
// smaller than the handle is reported on standard error and left off.
void skin_onoff_switch(HWND button, Bitmap* handle, Bitmap* track);
