#include "window/unbuilt_units.h"

void ClaimMenuAlphaSlot(HWND) {}
void PrevInvalidateRect(HWND, const Rect*, int) {}
void ResetPreviewRegions() {}

void HideImeWindow() {}
