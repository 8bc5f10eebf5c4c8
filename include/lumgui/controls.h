// What the window system asks of the built-in controls: the messages they
// answer, the meaning of their answers and the class style bits it reads.
#pragma once
#include "lumgui/types.h"

// Button messages; the check state is 0 or 1 (0 to 2 for the three-state
// kinds) and SET returns the old one.
#define MSG_BTN_GET_CHECK 0xF0F0
#define MSG_BTN_SET_CHECK 0xF0F1
// To a combo box: its edit field into the word at wParam, its second child
// (spin-time child, else the drop-down list) into the word at lParam.
#define MSG_CB_GET_CHILDREN 0xF172

// Bits of the MSG_QUERY_KEY_HANDLING answer.
#define KEY_HANDLING_TAB 0x0002          // takes Tab itself
#define KEY_HANDLING_ALL_KEYS 0x0004     // takes every key
#define KEY_HANDLING_DEFAULT_PUSH 0x0100 // the default push button
#define KEY_HANDLING_PUSH_BUTTON 0x0200
#define KEY_HANDLING_CHECK_BOX 0x0800
#define KEY_HANDLING_NOT_TARGET 0x1000   // skipped by navigation, keeps the focus on arrows
#define KEY_HANDLING_RADIO 0x2000
#define KEY_HANDLING_ENTER_ESCAPE 0x4000 // takes Enter and Escape

// MSG_QUERY_SOFT_KEYBOARD answers; anything else wants none.
#define SOFT_KEYBOARD_TEXT 1
#define SOFT_KEYBOARD_NUMERIC 3

// Placement kinds a control writes into the tip record.
#define TIP_CENTRED_ABOVE 1
#define TIP_ABOVE_AT_POINTER_X 2
#define TIP_ABOVE_POINTER 4

// The kind of control hosting an edit, read from its parent: 1 a combo box
// with style bit 0x4, 3 another combo box, 2 an IP edit, else 0 (also for an
// invalid edit and a parent that is none or a main window).
int GetEditHostKind(HWND edit);
// 1 for a control with style bit 0x1000 or hosted by neither a combo box nor
// an IP edit, else 0.
int IsPlainEdit(HWND control);

// Start-up: registers the built-in control classes in their fixed order,
// stopping at the first failure. The last registrar's result, 0 on failure.
int RegisterBuiltinControls();
