/*
 * Turns layout items into windows: menu pages become main windows, dialogs run modally, and tabs
 * and buttons are added to a window that exists already. The page openers ask the menu for its
 * content rectangle, let menu_page_template choose between that and the layout item, and create
 * the window with the menu as host. Most of them also count a visit on the main output. The two
 * message helpers are called from window procedures: one passes a page's messages on to
 * menu_page_proc, the other answers those that tabs handle alike.
 */
#include "core/pages/page_open.h"

#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"

namespace {

constexpr DWORD kScreenPixels = 0x20000000;
constexpr DWORD kDesignPixels = 0x20F00000;

// A menu page's main window: over the menu's content area (screen pixels)
// when the menu gives one, else at its own layout item (design pixels).
DialogTemplate menu_page_template(const ControlLayout* item, const Rect* content) {
  DialogTemplate page{};
  page.style = STYLE_VISIBLE;
  // The style must match the source of the rectangle: the menu's area is already in screen pixels,
  // and scaling it again would misplace the page.
  page.ex_style = content ? kScreenPixels : kDesignPixels;
  page.caption = item && item->caption ? item->caption : "";
  // With neither a layout item nor a menu area the page gets an empty rectangle at 0, 0.
  const Rect own = item ? Rect{item->x, item->y, item->x + item->w, item->y + item->h} : Rect{};
  const Rect& area = content ? *content : own;
  page.x = area.left;
  page.y = area.top;
  page.w = area.right - area.left;
  page.h = area.bottom - area.top;
  return page;
}

}  // namespace

HWND open_systemmenu_page(const char* section, const char* win_key, HWND menu, WNDPROC proc) {
  Rect content{};
  // The content query returns 0 on success; other results lead to the layout item's rectangle.
  const bool in_menu = systemmenu_content_rect(&content, menu) == 0;
  const DialogTemplate page = menu_page_template(layout_item(section, win_key), in_menu ? &content : nullptr);
  return CreateMainWindowIndirectParam(&page, menu, proc, 0);
}

HWND open_param_systemmenu_page(const char* section, const char* win_key, HWND menu, WNDPROC proc, int visit_page) {
  // The right is checked before anything is created, so a refused request opens no page and counts
  // no visit.
  if (!user_has_right(RIGHT_LOCAL_PARAM, -1)) {
    show_no_permission(menu);
    return HWND_INVALID;
  }
  const HWND page = open_systemmenu_page(section, win_key, menu, proc);
  count_page_visit(main_output, visit_page);
  return page;
}

// The sheet key only decides whether a sheet is built; its size comes from the page's client area.
void build_single_tab_sheet(HWND page, const char* section, const char* sheet_key, const char* tab_key, WNDPROC proc) {
  if (!layout_item(section, sheet_key)) return;
  Rect client{};
  GetClientRect(page, &client);
  const HWND sheet =
      CreateWindowEx("propsheet", "", 0x08000002, 0, PAGE_PROPSHEET_ID, 0, 0, client.right, client.bottom, page, 0);
  // The tab has to be added before index 0 can be made active.
  add_layout_tab(sheet, section, tab_key, proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

int run_centred_dialog(const char* section, const char* win_key, HWND host, WNDPROC proc, DWORD style, int visit_page) {
  const DialogTemplate dialog = centred_dialog_template(section, win_key, style, kScreenPixels);
  // Counted before the dialog runs, because the next call returns only once the dialog has closed.
  // A negative visit_page counts nothing.
  if (visit_page >= 0) count_page_visit(main_output, visit_page);
  return DialogBoxIndirectParam(&dialog, host, proc, 0);
}

LRESULT systemmenu_page_message(HWND page, int message, WPARAM wParam, LPARAM lParam, void (*build)(HWND),
                                void (*close)(HWND)) {
  const menu_page_kind kind{&systemmenu_page, systemmenu_page_tab_key, close};
  return menu_page_proc(page, message, wParam, lParam, build, kind);
}

bool settings_tab_message(HWND tab, int message, LRESULT* result) {
  *result = 0;
  switch (message) {
    case MSG_DRAW_CLIENT: {
      // The empty paint pair marks the area as drawn, so the paint message is not raised again for
      // it.
      const HDC dc = BeginPaint(tab);
      EndPaint(tab, dc);
      return true;
    }
    case MSG_PAGE_VISIBILITY: *result = 1; return true;
    case MSG_PAGE_COMMAND: return true;
    default: return false;
  }
}

void add_layout_tab(HWND sheet, const char* section, const char* key, WNDPROC proc) {
  const ControlLayout* item = layout_item(section, key);
  if (!item) return;
  DialogTemplate tab{};
  tab.caption = item->caption ? item->caption : "";
  SendMessage(sheet, MSG_PS_ADD_PAGE, reinterpret_cast<WPARAM>(&tab), reinterpret_cast<LPARAM>(proc));
}

// The item's y is ignored: in a client area 600 pixels high the button starts at 560.
HWND create_bottom_button(HWND window, const char* section, const char* key, int id, DWORD style, DWORD ex_style) {
  const ControlLayout* item = layout_item(section, key);
  if (!item) return HWND_INVALID;
  Rect client{};
  GetClientRect(window, &client);
  return CreateWindowEx("button", item->caption ? item->caption : "", style, ex_style, id, item->x, client.bottom - 40,
                        item->w, item->h, window, 0);
}

// The visit is counted before the window is created, so a failed creation counts too. The callback
// takes the menu first and the rectangle second, the reverse of systemmenu_content_rect.
HWND create_menu_page(HWND menu, const char* section, const char* window_key, int visit_id, WNDPROC proc,
                      int (*content_rect)(HWND menu, Rect* rect)) {
  Rect content{};
  const bool in_menu = content_rect(menu, &content) == 0;
  const DialogTemplate page = menu_page_template(layout_item(section, window_key), in_menu ? &content : nullptr);
  count_page_visit(main_output, visit_id);
  return CreateMainWindowIndirectParam(&page, menu, proc, 0);
}

HWND open_manual_page(HWND menu, const char* section, const char* win_key, int visit_id, WNDPROC proc) {
  const ControlLayout* item = layout_item(section, win_key);
  Rect content{};
  const bool in_menu = manualmenu_content_rect(menu, &content) == 0;
  // in_menu keeps its value, so a menu that gave an area now passes on the emptied one, and the
  // page has no size.
  if (!item) content = Rect{};  // a manual page without its item gets no area
  const DialogTemplate page = menu_page_template(item, in_menu ? &content : nullptr);
  count_page_visit(main_output, visit_id);
  return CreateMainWindowIndirectParam(&page, menu, proc, 0);
}
