// The parts of the default procedures that the window manager also calls.
#pragma once
#include "window/window_frame.h"

void InstallDefaultProcs();
// Shows or hides the soft keyboard for a control; placement 0 places it
// by the control itself.
void ShowImeForControl(HWND placement, HWND control, int show);
// Lets go of the pointer when the window holds it for a control's frame.
void ReleaseWindowCapture(HWND window);
// The caption becomes a copy of text (the empty string for null).
void ReplaceCaption(WindowFields* window, const char* text);
