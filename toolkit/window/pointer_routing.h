// Pointer input inside a main window: raw messages from the desktop become
// client and frame messages, and those reach the control under the pointer,
// the control holding the pointer for its scroll bar, or the focused control
// when the press was elsewhere.
#pragma once
#include "lumgui/window.h"

struct ChildHit {
  HWND child;  // 0 when no child is under the point
  int hit;     // the child's answer to MSG_LOCATE_POINT, -1 without procedure
};
// The first visible child (child-list order) whose window rectangle holds
// (x, y), client coordinates of window, that is not transparent there.
ChildHit ChildAtPoint(HWND window, int x, int y);

// Raw pointer messages 225-233 with the screen position.
void DispatchRawMouseMsg(HWND main_window, int raw_message, WPARAM wParam, LPARAM lParam);
// Client pointer messages 1-9 with the position in window's client
// coordinates (screen coordinates while a control holds the pointer).
void RouteClientMouseMessage(HWND window, int message, WPARAM wParam, LPARAM lParam);
// Lets go of the pointer that a window took for a control's scroll bar: for
// window 0 always, else only when window is that control or its main window.
void ReleaseWindowCapture(HWND window);

// Puts a message straight into the queue of the target's main window; a move
// (client or frame) only when the target is on the current output.
void QueueToMainWindow(HWND target, int message, WPARAM wParam, LPARAM lParam);
