/*
 * Supplies the window procedures that pages, tabs and dialogs share, and the makers of their
 * controls. A page's own code comes in as callbacks: the procedures unpack the message, call
 * start, created, command or paint, and leave the rest to the toolkit's default procedure. A page
 * is entered in its menu's slot before its start callback runs. The makers look up a layout item
 * by section and key and return HWND_INVALID, or false for a tab, when it is missing.
 */
#include "core/pages/page_procs.h"

#include <cstdio>

#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "lumgui/skin.h"

int scale_design_x(int value) {
  int x = value, w = 0;
  // The call scales a position and a width together; the width is a dummy here.
  ScaleHorzToScreen(&x, &w);
  return x;
}

HWND create_item_control(HWND parent, const char* section, const char* key, const char* class_name, DWORD style, int id,
                         LPARAM data) {
  const ControlLayout* item = layout_item(section, key);
  if (!item) return HWND_INVALID;
  return CreateWindowEx(class_name, item->caption ? item->caption : "", style, 0x500000, id, item->x, item->y, item->w,
                        item->h, parent, data);
}

HWND create_item_labelled(HWND parent, const char* section, const char* key, const char* class_name, DWORD style,
                          int id, DWORD ex_style) {
  const ControlLayout* item = layout_item(section, key);
  if (!item) return HWND_INVALID;
  return create_labelled_control(item->w, ex_style, class_name, item->caption, style, id, item->x, item->y, item->h,
                                 parent, 0);
}

// True needs both the layout item and a sheet that accepted the page; a negative answer to the
// message gives false.
bool add_item_tab(HWND sheet, const char* section, const char* key, WNDPROC proc) {
  const ControlLayout* item = layout_item(section, key);
  if (!item) return false;
  DialogTemplate page{};
  page.caption = item->caption ? item->caption : "";
  return SendMessage(sheet, MSG_PS_ADD_PAGE, reinterpret_cast<WPARAM>(&page), reinterpret_cast<LPARAM>(proc)) >= 0;
}

HWND create_item_sheet(HWND page, const char* section, const char* key) {
  if (!layout_item(section, key)) return HWND_INVALID;
  Rect client{};
  GetClientRect(page, &client);
  return CreateWindowEx("propsheet", "", 0x08000002, 0, PAGE_PROPSHEET_ID, 0, 0, client.right - client.left,
                        client.bottom - client.top, page, 0);
}

void enable_child(HWND parent, int id, bool enable) {
  SendMessage(GetDlgItem(parent, id), MSG_SET_ENABLED, enable ? 1 : 0, 0);
}

// The kind carries what differs between menus: the slot, the tab keys and the closing function.
// The start message still goes on to the default procedure after start has run.
LRESULT menu_page_proc(HWND page, int message, WPARAM wParam, LPARAM lParam, void (*start)(HWND page),
                       const menu_page_kind& kind) {
  switch (message) {
    case MSG_DIALOG_START:
      *kind.page_slot = page;
      start(page);
      break;
    case MSG_KEY_PRESSED:
      // Only a used key stops here; others, answered with -1, go on to the default procedure.
      if (kind.tab_key(static_cast<int>(wParam), page) == 0) return 0;
      break;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(page); return 0;
    case MSG_ERASE_BACKGROUND: return 0;  // the tabs cover the page
    case MSG_CLOSE_REQUEST: kind.close(page); return 0;
    case MSG_DRAW_CLIENT: EndPaint(page, BeginPaint(page)); break;
    default: break;
  }
  return DefaultWindowProc(page, message, wParam, lParam);
}

LRESULT record_page_proc(HWND page, int message, WPARAM wParam, LPARAM lParam, void (*start)(HWND page)) {
  static const menu_page_kind kRecordPage{&recordmenu_page, recordmenu_page_tab_key, destroy_recordmenu_page};
  return menu_page_proc(page, message, wParam, lParam, start, kRecordPage);
}

// Erasing is answered here in full, while creation, painting and commands also go on to the
// default page procedure. A paint callback replaces the empty paint pair, so it has to do its own
// BeginPaint and EndPaint.
LRESULT record_tab_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam, void (*created)(HWND tab),
                        void (*command)(HWND tab, int id, int code), void (*paint)(HWND tab)) {
  switch (message) {
    case MSG_PAGE_CREATED: created(tab); break;
    case MSG_ERASE_BACKGROUND:
      erase_page_background(tab, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_DRAW_CLIENT:
      if (paint)
        paint(tab);
      else
        EndPaint(tab, BeginPaint(tab));
      break;
    case MSG_PAGE_VISIBILITY: return 1;
    case MSG_PAGE_COMMAND: return 0;
    // The low 16 bits are the control id and the high 16 the notification code: 0x00020101 is id
    // 257 with code 2.
    case MSG_ITEM_COMMAND: command(tab, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16)); break;
    default: break;
  }
  return DefaultPageProc(tab, message, wParam, lParam);
}

LRESULT record_dialog_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam, void (*start)(HWND dialog),
                           void (*command)(HWND dialog, int id, int code)) {
  // The shared modal handling goes first; a message it answers reaches neither start nor command.
  if (auto answer = modal_dialog_basics(dialog, message, wParam, lParam)) return *answer;
  switch (message) {
    case MSG_DIALOG_START: start(dialog); break;
    case MSG_ITEM_COMMAND:
      command(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16));
      // A cancel that gets this far is passed to command but not to the base procedure.
      if ((wParam & 0xFFFF) == DLG_ID_CANCEL) return 0;
      break;
    case MSG_ERASE_BACKGROUND:
      erase_dialog_background(dialog, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

HWND create_labelled_row(HWND parent, const char* section, const char* key, const char* class_name, DWORD style, int id,
                         DWORD label_ex, DWORD ex_style, const char* label_text) {
  const ControlLayout* item = layout_item(section, key);
  if (!item) return HWND_INVALID;
  // With a width of 205 and label_width_tenths at 4 the label gets 205 * 4 / 10 = 82 pixels and
  // the control the other 123. The control takes the remainder, so rounding leaves no gap.
  const int label_width = item->w * label_width_tenths / 10;
  CreateWindowEx("static", label_text ? label_text : (item->caption ? item->caption : ""), 0x48000105, label_ex,
                 id + LABEL_ID_OFFSET, item->x, item->y, label_width, item->h, parent, 0);
  return CreateWindowEx(class_name, "", style, ex_style, id, item->x + label_width, item->y, item->w - label_width,
                        item->h, parent, 0);
}

// The button is given pointers to both pictures, and the handle's is stored in its additional data
// as well, so the handle picture must outlive the button's use of it. When the track is smaller in
// either direction the button is left as it was.
void skin_onoff_switch(HWND button, Bitmap* handle, Bitmap* track) {
  if (track->width < handle->width || track->height < handle->height) {
    std::fputs("Error: Background bitmap cannot smaller than forceground bitmap!\n", stderr);
    return;
  }
  SetWindowSkinBitmaps(button, handle, track, 1);
  // The skinned button draws its face from its additional data.
  SetWindowAdditionalData(button, reinterpret_cast<LPARAM>(handle));
}
