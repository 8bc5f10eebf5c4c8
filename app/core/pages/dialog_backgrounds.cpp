/*
 * Paints dialog backgrounds and settles which device context and clip area to paint with. An erase
 * message may come with a DC or without one, and with an update rectangle or without one; EraseDC
 * covers these cases for the painters here and in other pages. The fills take their size from the
 * client rectangle at each call, so they follow the window's current size.
 */
#include "core/pages/dialog_backgrounds.h"

#include "core/pages/layout_text.h"
#include "core/pages/menu_layout.h"

// A main window's update rectangle is in screen coordinates and has both corners converted; for
// other windows it is returned unchanged.
Rect update_rect_in_client(HWND window, const Rect& update) {
  if (!IsMainWindow(window)) return update;
  Rect r = update;
  ScreenToClient(window, &r.left, &r.top);
  ScreenToClient(window, &r.right, &r.bottom);
  return r;
}

// Ownership is fixed by whether a DC was given. Without an update rectangle no clip is added, and
// get() may be null, so callers test it.
EraseDC::EraseDC(HWND window, HDC given, const Rect* update) : dc_(given), owned_(given == 0) {
  if (owned_) dc_ = GetClientDC(window);
  if (!dc_ || !update) return;
  const Rect clip = update_rect_in_client(window, *update);
  IncludeClipRect(dc_, &clip);
}

EraseDC::~EraseDC() {
  // A DC that was passed in is left for its owner to release.
  if (owned_ && dc_) ReleaseDC(dc_);
}

namespace {

// Draws two boxes that meet without overlapping: with a height of 300 and a band of 50, the menu
// colour covers rows 0 to 249 and the band 250 to 299.
void paint_band(HWND window, HDC given, const Rect* update) {
  EraseDC dc(window, given, update);
  Rect client{};
  if (!dc.get() || !GetClientRect(window, &client)) return;
  const int w = client.right - client.left, h = client.bottom - client.top;
  SetBrushColor(dc.get(), SystemInfo.background_pixel);
  FillBox(dc.get(), 0, 0, w, h - DIALOG_BAND_HEIGHT);
  SetBrushColor(dc.get(), screen_pixel(28, 26, 27));
  FillBox(dc.get(), 0, h - DIALOG_BAND_HEIGHT, w, DIALOG_BAND_HEIGHT);
}

}  // namespace

int erase_dialog_background_band(const Rect* update, HWND window, HDC dc) {
  paint_band(window, dc, update);
  return 0;
}

int erase_exporting_background(HDC dc, HWND window, const Rect* update) {
  paint_band(window, dc, update);
  return 0;
}

int erase_filemanage_background(HDC given, HWND window, const Rect* update) {
  EraseDC dc(window, given, update);
  Rect client{};
  if (!dc.get() || !GetClientRect(window, &client)) return 0;
  SetBrushColor(dc.get(), screen_pixel(34, 34, 34));
  FillBox(dc.get(), 0, 0, client.right - client.left, client.bottom - client.top);
  return 0;
}

void close_host_window(HWND window) {
  // The window's additional data carries the host's handle; 0 means there is no host to close.
  const auto host = static_cast<HWND>(GetWindowAdditionalData(window));
  if (host == 0) return;
  SendMessage(host, MSG_CLOSE_REQUEST, 0, 0);
}

void fill_menu_background(HDC dc, HWND window) {
  Rect client{};
  GetClientRect(window, &client);
  SetBrushColor(dc, SystemInfo.background_pixel);
  FillBox(dc, 0, 0, client.right - client.left, client.bottom - client.top);
}

void preview_dialog_erase_background(HDC dc, HWND window, const Rect* rect) {
  MenuEraseDC target(window, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(rect));
  if (target) fill_menu_background(target.get(), window);
}

void fill_with_tip_band(HDC dc, HWND window) {
  Rect client{};
  GetClientRect(window, &client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  SetBrushColor(dc, SystemInfo.background_pixel);
  FillBox(dc, 0, 0, w, h);
  // The band is as high as the layout's tip item and lies along the bottom edge; without that item
  // the plain fill remains.
  if (const ControlLayout* tip = layout_item("mainmenu", "tipinfo")) {
    SetBrushColor(dc, screen_pixel(28, 26, 27));
    FillBox(dc, 0, h - tip->h, w, tip->h);
  }
}

void erase_shutdownhint_background(const Rect* rect, HWND window, HDC given) {
  MenuEraseDC dc(window, reinterpret_cast<WPARAM>(given), reinterpret_cast<LPARAM>(rect));
  if (dc) fill_with_tip_band(dc.get(), window);
}
