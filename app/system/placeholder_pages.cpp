// The pages of the system menu whose own screens come later: each opens an
// empty page in the menu's content area, so the menu still walks its items.
#include "core/menu_page_slots.h"
#include "system/menu_page.h"
#include "system/page_handlers.h"
#include "system/system_pages.h"

namespace {

void build_nothing(HWND) {}

LRESULT placeholder_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_ERASE_BACKGROUND) {
    erase_page_background(page, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
    return 0;
  }
  return systemmenu_page_message(page, message, wParam, lParam, build_nothing, destroy_systemmenu_page);
}

HWND open_placeholder(HWND menu) { return open_systemmenu_page("systemmenu", "placeholder", menu, placeholder_proc); }

}  // namespace

HWND open_alarmset(HWND menu) { return open_placeholder(menu); }
HWND open_exceptionset(HWND menu) { return open_placeholder(menu); }
