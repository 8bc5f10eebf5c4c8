// The shared handlers of the settings pages.
#include "core/pages/page_handlers.h"

#include "core/pages/dialog_backgrounds.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"

namespace {

constexpr int kPageBandHeight = 50;

uint32_t grey_pixel(HDC dc) { return RGB2Pixel(dc, 34, 34, 34); }

void clip_to(HDC dc, const Rect* update) {
  if (!update) return;
  Rect r = *update;
  IncludeClipRect(dc, &r);
}

// Grey goes over the whole area first, then the background colour over all but the bottom 50
// pixels. In a client 600 high, rows 0 to 549 end up in the background colour and 550 to 599 stay
// grey. The order matters, since the second box covers the first.
void fill_with_band(HDC dc, int width, int height) {
  SetBrushColor(dc, grey_pixel(dc));
  FillBox(dc, 0, 0, width, height);
  SetBrushColor(dc, SystemInfo.background_pixel);
  FillBox(dc, 0, 0, width, height - kPageBandHeight);
}

// The erase DC is made without the update rectangle; clip_to applies it afterwards. The boxes can
// therefore always be given for the full client, and the clip limits what is drawn.
void fill_plain(HWND window, HDC given, const Rect* update) {
  EraseDC dc(window, given, nullptr);
  if (!dc.get()) return;
  Rect client{};
  GetClientRect(window, &client);
  clip_to(dc.get(), update);
  SetBrushColor(dc.get(), SystemInfo.background_pixel);
  FillBox(dc.get(), 0, 0, client.right - client.left, client.bottom - client.top);
}

// Any key but Left and Right gives -1, the same answer as a tab key that has nothing to do.
int tab_key(int key, HWND page, HWND menu, int exit_id) {
  if (key == KEY_CODE_LEFT) return propsheet_prev_tab(page, menu, exit_id);
  if (key == KEY_CODE_RIGHT) return propsheet_next_tab(page);
  return -1;
}

// The slot is a reference to the menu's own variable and is cleared before the window goes, so
// code running during the destruction no longer finds the page there. Thread cleanup comes after
// the destruction and is skipped for a null or invalid handle.
void destroy_page(HWND page, HWND& slot) {
  slot = HWND_INVALID;
  DestroyMainWindow(page);
  if (page != 0 && page != HWND_INVALID) MainWindowThreadCleanup(page);
}

}  // namespace

void erase_dialog_background(HWND window, HDC given, const Rect* update) {
  EraseDC dc(window, given, update);
  if (!dc.get()) return;
  Rect client{};
  GetClientRect(window, &client);
  fill_with_band(dc.get(), client.right - client.left, client.bottom - client.top);
}

void erase_page_background(HWND window, HDC dc, const Rect* update) { fill_plain(window, dc, update); }

void erase_tab_background(HWND window, HDC dc, const Rect* update) { fill_plain(window, dc, update); }

void erase_handleset_tab_background(HWND window, HDC given, const Rect* update) {
  EraseDC dc(window, given, nullptr);
  if (!dc.get()) return;
  Rect client{};
  GetClientRect(window, &client);
  clip_to(dc.get(), update);
  fill_with_band(dc.get(), client.right - client.left, client.bottom - client.top);
}

// Each wrapper ties a page to its menu's window and exit control; the two must belong to the same
// menu, as the focus returns to that control from the first tab.
int systemmenu_page_tab_key(int key, HWND page) { return tab_key(key, page, systemmenu_window, SYSTEMMENU_EXIT_ID); }
int recordmenu_page_tab_key(int key, HWND page) { return tab_key(key, page, recordmenu_window, RECORDMENU_EXIT); }
int manual_page_tab_key(int key, HWND page) { return tab_key(key, page, manualmenu_window, MANUALMENU_EXIT_ID); }
int maintenance_page_tab_key(int key, HWND page) {
  return tab_key(key, page, maintenancemenu_window, MAINTENANCEMENU_EXIT_ID);
}

void destroy_systemmenu_page(HWND page) { destroy_page(page, systemmenu_page); }
void destroy_recordmenu_page(HWND page) { destroy_page(page, recordmenu_page); }
void destroy_manual_page(HWND page) { destroy_page(page, manualmenu_page); }
void destroy_maintenance_page(HWND page) { destroy_page(page, maintenancemenu_page); }

LRESULT ignore_notification(HWND, LPARAM, int, DWORD) { return 0; }
