// Windows over the live video: the menu-alpha slots that tell the video
// layer where menus are shown, the live-video area some dialogs paint with
// the transparency key, and the move of the menus to the other output.
#pragma once
#include <atomic>

#include "lumgui/types.h"

// Invalidates a preview window as InvalidateRect does and gives the
// rectangle a menu-alpha slot; any other window: nothing, 0. Any thread.
int PrevInvalidateRect(HWND window, const Rect* rect, int erase);
// Frees the slot held by the current output's preview window. Any thread.
void ClosePrevScrShow();
// Every slot of both outputs takes alpha & 0xFF. Any thread.
void RefreshMenuAlpha(int alpha);
// Recomputes the current output's full-screen flag. Any thread.
void UpdateFullScreenPreviewFlag();
// 1 when a slot of the output covers its whole screen.
int IsFullScreenPreview(int output);
// The output's live view: its first main window with EXSTYLE_PREVIEW, else
// the desktop's handle. Any thread.
HWND GetPreviewWindow(int output);
// Closes the current output's menus and empties its slots (the shutdown
// question's yes, the power key). Any thread.
void ResetPreviewRegions();

// With set the window owns the live-video area; without, the area and its
// slots are released. Returns the previous owner, -1 when none counts.
HWND ResetPreviewArea(HWND window, int set);
// Remembers the live-video area and fills it with the transparency key
// (dc 0: the screen).
void PaintPreviewArea(int x, int y, int w, int h, HDC dc);

// The switching-enabled flag: a word the desktop clears around its walks and
// a call that stores it and answers the flag.
struct SwitchDispDevFlag : std::atomic<int> {
  constexpr explicit SwitchDispDevFlag(int flag) noexcept : std::atomic<int>(flag) {}
  int operator()(int flag) noexcept {
    store(flag);
    return flag;
  }
};
extern SwitchDispDevFlag EnableSwitchDispDev;
// Moves the menus to the other output; nothing while switching is disabled
// or the application is not ready. The tick thread calls it.
void SwitchDispDev();
