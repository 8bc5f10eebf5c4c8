#include "record/advrecord_page.h"

#include "record/record_menu.h"
#include "record/record_page_common.h"

LRESULT advrecordset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START:
      recordmenu_page = page;
      break;
    case MSG_KEY_PRESSED:
      if (recordmenu_page_tab_key(static_cast<int>(wParam), page) == 0) return 0;
      break;
    case MSG_WINDOW_DESTROYING:
      DestroyAllControls(page);
      return 0;
    case MSG_ERASE_BACKGROUND:
      erase_page_background(page, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_CLOSE_REQUEST:
      destroy_recordmenu_page(page);
      return 0;
    default:
      break;
  }
  return DefaultWindowProc(page, message, wParam, lParam);
}

HWND open_advrecordset(HWND menu) { return open_record_page(menu, "advrecordset", "win_advrecordset", 66, advrecordset_proc); }
