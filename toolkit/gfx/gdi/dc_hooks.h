// What device contexts read of the layers that are built on them: window
// records, the software cursor and the system fonts. Each table is installed
// by its owner while it runs (the window layer in the device-context start-up
// step, the cursor and font systems when they start); without it, before
// start-up and after shut-down, the default answers "no window", "no cursor
// shown" and "no font".
#pragma once
#include <cstdint>

#include "lumgui/gdi.h"

// Where a window lies, read at one time: its rectangles in screen
// coordinates and what its ancestors' client areas leave of the screen.
struct DCWindowPlace {
  Rect window_rect;
  Rect client_rect;
  // Set for a control that does not float: drawing stays inside clip,
  // which every ancestor's client area cuts.
  bool inside_ancestors;
  Rect ancestors_clip;
};

struct DCWindowOps {
  bool (*is_live)(HWND window);
  bool (*is_desktop)(HWND window);
  bool (*is_control)(HWND window);
  HWND (*parent)(HWND window);  // 0 for main windows and the desktop
  uint32_t (*style)(HWND window);
  uint32_t (*ex_style)(HWND window);
  // A control's rectangles are in its parent's client coordinates, a main
  // window's in screen coordinates.
  Rect (*window_rect)(HWND window);
  Rect (*client_rect)(HWND window);
  // The window's clip info with a hold that keeps it allocated, also after
  // the window is gone, until drop_clip; null for no window.
  WindowClipInfo* (*clip_info)(HWND window);
  void (*drop_clip)(WindowClipInfo* info);
  void (*lock_clip)(WindowClipInfo* info);
  void (*unlock_clip)(WindowClipInfo* info);
  const ClipRgn* (*visible_region)(WindowClipInfo* info);  // screen coordinates
  uint32_t (*clip_age)(WindowClipInfo* info);
  HDC (*private_client_dc)(HWND window);
  Rect (*screen_rect)();  // g_rcScr
  // The output the window draws on; the current output for none.
  int (*output)(HWND window);
  // Every window that has gone as its font takes replacement instead.
  void (*replace_font)(const LogFont* gone, LogFont* replacement);
  // True for a live window that is visible with every ancestor.
  bool (*shown)(HWND window);
  // False for a handle that is not a live window.
  bool (*place)(HWND window, DCWindowPlace* place);
  // Grows after anything that can change a shown answer; while it holds,
  // an answer read after it stays true.
  uint64_t (*shown_age)();
};

// The cursor guard's calls; CursorLock is held around all three.
struct DCCursorHooks {
  // Erases the cursor when its 32 x 32 box meets the rectangle; true if so.
  bool (*hide_if_over)(const Rect* rect);
  // Draws the cursor again after hide_if_over erased it.
  void (*show)();
  // True, with the pixel saved beneath the cursor, when the shown cursor
  // covers the point.
  bool (*saved_pixel)(int x, int y, uint32_t* pixel);
};

struct DCFontHooks {
  LogFont* (*system_font)(int index);  // g_SysLogFont entry
  uint32_t (*style)(const LogFont* font);
};

// Null restores the default. Install before any DC is in use.
void SetDCWindowOps(const DCWindowOps* ops);
void SetDCCursorHooks(const DCCursorHooks* hooks);
void SetDCFontHooks(const DCFontHooks* hooks);
const DCWindowOps& DCWindows();
const DCCursorHooks& DCCursor();
const DCFontHooks& DCFonts();
