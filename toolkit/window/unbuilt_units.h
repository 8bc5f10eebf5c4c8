// Calls into units of the window system that are not built yet: preview
// windows and the soft keyboard. Each stands in with the answer of
// "nothing there" until its unit replaces it.
#pragma once
#include "lumgui/window.h"

// Preview windows and their menu-alpha slots.
void ClaimMenuAlphaSlot(HWND main_window);
void PrevInvalidateRect(HWND preview, const Rect* rect, int erase);
void ResetPreviewRegions();

// The soft keyboard's own hiding.
void HideImeWindow();
