// Backgrounds that the small modal dialogs hand their erase message to, and
// the cancel helper a tab page uses to close the dialog that hosts it. They
// keep no state. GUI thread of the window.
#pragma once
#include "lumgui.h"

constexpr int DIALOG_BAND_HEIGHT = 50;

// The update rectangle of an erase message in the window's client
// coordinates: a main window's arrives in screen coordinates, a control's
// (a tab page, a side-bar page) already in its own client coordinates.
Rect update_rect_in_client(HWND window, const Rect& update);

// The DC an erase message brought, or a client DC of the window for the
// time of the drawing; the update rectangle, when given, limits it.
class EraseDC {
 public:
  EraseDC(HWND window, HDC given, const Rect* update);
  ~EraseDC();
  EraseDC(const EraseDC&) = delete;
  EraseDC& operator=(const EraseDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
  bool owned_;
};

// The menu background over the client area but a dark band of 50 pixels
// along the bottom. The update rectangle (screen coordinates) or null for
// all; a DC of 0 takes a client DC for the call. 0.
int erase_dialog_background_band(const Rect* update, HWND window, HDC dc);
// The same picture, DC first.
int erase_exporting_background(HDC dc, HWND window, const Rect* update);
// The client area in RGB(34,34,34). 0.
int erase_filemanage_background(HDC dc, HWND window, const Rect* update);
// Sends MSG_CLOSE_REQUEST to the window kept as the given window's
// additional data; an invalid window or data of 0 does nothing.
void close_host_window(HWND window);

// The client area in the menu background.
void fill_menu_background(HDC dc, HWND window);
// Fills the client area with the menu background (dc 0: a client DC of its
// own; rect, in screen coordinates, clips when given).
void preview_dialog_erase_background(HDC dc, HWND window, const Rect* rect);
// The menu background with the main menu's dark tip band along the bottom.
void fill_with_tip_band(HDC dc, HWND window);
// Fills the hint's background (dc 0: a client DC of its own; rect, in screen
// coordinates, clips when given).
void erase_shutdownhint_background(const Rect* rect, HWND window, HDC dc);
