// The menu-alpha slots of each output and the live-video area, shared by the
// threads that paint main windows, the desktop thread and the tick thread.
//
// One lock guards both tables, the live-video area and the slot field of
// every main window. It is taken with no other toolkit lock held, and under
// it only the window registry (shared) may be taken; no message is sent or
// posted and no window is painted while it is held.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

#include "lumgui/preview.h"
#include "lumgui/window.h"

inline constexpr int kMenuAlphaSlotCount = 3;
// The alpha of the slot the live video is shown through.
inline constexpr int kLiveVideoAlpha = 3;

// Whether inner is wholly inside outer.
inline bool LiesInside(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

struct MenuAlphaSlots {
  int32_t changed;
  int32_t full_screen;
  int32_t enabled[kMenuAlphaSlotCount];
  int32_t alpha[kMenuAlphaSlotCount];
  int32_t x[kMenuAlphaSlotCount], y[kMenuAlphaSlotCount], w[kMenuAlphaSlotCount], h[kMenuAlphaSlotCount];
  int32_t preview_owned[kMenuAlphaSlotCount];
};

// The area some dialogs paint with the transparency key so that the live
// video shows through it.
struct LiveVideoArea {
  HWND owner = HWND_INVALID;
  int x = 0, y = 0, w = 0, h = 0;
  int flag = 0;
  int slot = -1;
};

std::mutex& MenuAlphaLock();

// Under MenuAlphaLock: the table of an output (the main one for the main
// output, the auxiliary one for any other) and the live-video area.
MenuAlphaSlots& MenuAlphaSlotsOf(int output);
MenuAlphaSlots& CurrentMenuAlphaSlots();
LiveVideoArea& TheLiveVideoArea();
Rect MenuAlphaSlotRect(const MenuAlphaSlots& slots, int index);
bool MenuAlphaSlotFree(const MenuAlphaSlots& slots, int index);
// Enabled 0, rectangle 0; the flags stay for the caller.
void EmptyMenuAlphaSlot(MenuAlphaSlots& slots, int index);
// Stores the rectangle with the output's menu transparency and aligns it for
// the video layer; false (the slot emptied again) when too little is left.
// The current output's full-screen flag is recomputed on success.
bool FillMenuAlphaSlot(MenuAlphaSlots& slots, int index, const Rect& rect);
void RecomputeFullScreenFlag(MenuAlphaSlots& slots);
// The output's menu-transparency byte of the device information.
int OutputMenuAlpha(int output);
// The device's live-view option that turns on the live-video-area rule.
bool LiveVideoAreaRuleOn();
// A main window's slot field (-1 none; also for a window that is not live).
int WindowMenuAlphaSlot(HWND window);
void SetWindowMenuAlphaSlot(HWND window, int slot);

// Locking entry points.
// The paint-time claim of a visible main window on the current output.
void ClaimMenuAlphaSlot(HWND main_window);
// ShowWindow (window, 0) of a main window.
void ReleaseMenuAlphaSlotOnHide(HWND main_window);
// MoveWindow of a main window holding a slot.
void ReleaseMenuAlphaSlotOnMove(HWND main_window);
// DestroyMainWindow, for the window's record (no longer live by then).
void ReleaseMenuAlphaSlotOnDestroy(int* slot_field);
// A popup menu opening on the current output: -1 when a slot already shows
// its rectangle or none can be had, else the slot it now holds.
int TakeMenuAlphaSlotForPopup(const Rect& popup);
// A popup menu hiding: its slot (when it holds one) is emptied, the field
// becomes -1.
void GiveBackPopupMenuAlphaSlot(int* slot_field);
// Empties the three slots of an output.
void ClearMenuAlphaSlots(int output);

// Raised where the menus of an output are closed wholesale (idle time-out,
// language change); the next output switch closes the new output's menus.
extern std::atomic<int> MenusToCloseOnSwitch;
