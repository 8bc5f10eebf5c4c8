// The bubble tip: a small framed text shown next to a control that has a
// tip. One tip window serves the whole system from a GUI thread of its own;
// the desktop hides it on every key press, pointer press and menu close.
//
// A control's thread asks for a tip with MSG_TIP_SHOW (wParam the control,
// lParam the point y << 16 | x) as a notify message; the tip window then
// sends the control MSG_QUERY_TIP_TEXT (wParam the point, lParam a TipRecord)
// and shows the text at its next timer tick. MSG_TIP_HIDE hides it (with
// wParam and lParam a control and its window that the pointer left, only
// when the last MSG_TIP_SHOW was for one of them), MSG_TIP_GET_CONTROL
// answers the control of the last MSG_TIP_SHOW.
#pragma once
#include <cstdint>

#include "lumgui/types.h"

// Where a control wants its tip (any other value places it like
// TIP_ABOVE_AT_POINTER_X).
#define TIP_CENTRED_ABOVE 1
#define TIP_ABOVE_AT_POINTER_X 2
#define TIP_ABOVE_POINTER 4

#define TIP_TEXT_SIZE 256

// The tip window's request record. A control answering MSG_QUERY_TIP_TEXT
// fills placement and text (at most TIP_TEXT_SIZE - 1 characters) and
// answers above 0; the other fields belong to the tip window.
struct TipRecord {
  int32_t buffer_size;  // TIP_TEXT_SIZE
  int32_t placement;
  char text[TIP_TEXT_SIZE];
  HWND tip_window;
  HWND control;
  Rect control_rect;  // the control's window rectangle on the screen
  Rect tip_rect;      // the tip window on the screen
  Rect text_rect;     // the text area inside the tip window
  int32_t wanted;     // from an accepted MSG_TIP_SHOW until the tip is hidden
};

// The tip window's timer and its text control.
#define TIP_TIMER_ID 9478
#define TIP_TIMER_TICKS 4
#define TIP_TEXT_CONTROL_ID 9479

// Starts the tip window's thread and returns the window once it exists;
// HWND_INVALID when the thread or the window cannot be made, or a tip window
// exists already. Any thread. The thread ends when the window is sent
// MSG_CLOSE_REQUEST; it is joinable (WaitMainWindowClose).
HWND bubbletipWindow();
