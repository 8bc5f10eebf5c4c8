// What every built-in control class shares: registration with the common
// defaults, font selection, the enable message of self-repainting classes
// and the answer to a bubble tip's text question.
#pragma once
#include "lumgui/message.h"

// Registers a control class (style, extended style and additional data 0)
// with system cursor `cursor_index` and the given background pixel; 1 when
// the registry accepted it, 0 otherwise.
int RegisterControlClass(const char* name, int cursor_index, DWORD background_pixel, WNDPROC proc);

// Picks the control's font by its extended style, then selects the window's
// logical font into dc.
void SelectControlFont(HWND control, HDC dc);

// MSG_SET_ENABLED of the classes that repaint themselves: sets or clears
// STYLE_DISABLED and repaints with erasing only when the state changed.
// Answers 0.
LRESULT SetControlEnabled(HWND control, WPARAM enable);

// Whether a control the pointer took the focus from can have it back: still
// a visible, enabled child of the same parent.
bool CanTakeFocusBack(HWND control, HWND parent);

// MSG_QUERY_TIP_TEXT answered from a caption: clears the record's text,
// copies at most size - 1 bytes, terminates them and sets the placement.
// Answers the bytes copied; 0 without caption or record.
LRESULT AnswerTipText(const char* caption, LPARAM tip_record, int placement);

// The placement word a tip record holds now; 0 without a record.
int TipPlacement(LPARAM tip_record);

// What a class leaves alone goes to the default control procedure.
LRESULT DefaultControlProc(HWND control, int message, WPARAM wParam, LPARAM lParam);
