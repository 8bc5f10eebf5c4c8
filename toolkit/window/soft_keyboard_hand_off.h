// Handing the soft keyboard to the control the user works on.
#pragma once
#include "lumgui/window.h"

// Shows or hides the soft keyboard for a control; placement 0 places it by
// the control itself. Nothing without a registered keyboard, for no control,
// or for a control of the keyboard's own window or of a window that wants
// no keyboard.
void ShowImeForControl(HWND placement, HWND control, int show);
// The registered soft keyboard is shown.
bool SoftKeyboardVisible();
// The control the keyboard types into, 0 when there is none (also without a
// keyboard): the keyboard is asked.
HWND SoftKeyboardTarget();
// A press (left or right) in the client area of control: an edit takes the
// pointer and the keyboard, most other controls let the keyboard go. target
// is what SoftKeyboardTarget answered before the press was passed on.
void HandOffKeyboardOnPress(HWND control, int message, HWND target);
