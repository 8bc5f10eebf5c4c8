/*
 * Opens an empty captioned window over a menu's content rectangle and runs its message procedure.
 * The address of the caller's page slot travels as the creation parameter, is kept in the window's
 * additional data, and lets the window enter itself at start and clear the slot on closing.
 */
#include "core/menu_page_placeholder.h"

#include "core/menu_layout.h"

namespace {

constexpr DWORD kPageStyle = STYLE_CAPTION | STYLE_VISIBLE | STYLE_BORDER;

HWND* slot_of(HWND page) { return reinterpret_cast<HWND*>(GetWindowAdditionalData(page)); }

void forget(HWND page) {
  // Only a slot that still names this page is cleared, so a page closing late cannot wipe a
  // successor's entry, and the repeated call on destruction does nothing.
  if (HWND* slot = slot_of(page); slot && *slot == page) *slot = HWND_INVALID;
}

LRESULT placeholder_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START:
      // The slot address must be stored first, because slot_of reads it back from the window.
      SetWindowAdditionalData(page, lParam);
      if (HWND* slot = slot_of(page)) *slot = page;
      return 0;
    case MSG_KEY_PRESSED:
      // An empty page has nothing to do with keys; its menu takes them (Escape closes it).
      return SendMessage(GetHosting(page), message, wParam, lParam);
    case MSG_CLOSE_REQUEST:
      forget(page);
      DestroyMainWindowIndirect(page);
      return 0;
    case MSG_WINDOW_DESTROYING:
      forget(page);
      return 0;
    default:
      return DefaultWindowProc(page, message, wParam, lParam);
  }
}

}  // namespace

HWND open_menu_page_placeholder(HWND menu, const char* section, const char* item_key, HWND* page_slot,
                                ContentRectFn content_rect) {
  Rect area{};
  if (content_rect(menu, &area) != 0) return HWND_INVALID;
  const ControlLayout* item = menu_entry(section, item_key);
  DialogTemplate page{};
  page.style = kPageStyle;
  page.ex_style = EXSTYLE_NO_CLOSE_BOX;
  page.x = area.left;
  page.y = area.top;
  page.w = area.right - area.left;
  page.h = area.bottom - area.top;
  page.caption = item && item->caption ? item->caption : "";
  return CreateMainWindowIndirectParam(&page, menu, placeholder_proc, reinterpret_cast<LPARAM>(page_slot));
}
