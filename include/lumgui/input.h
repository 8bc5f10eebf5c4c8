// Input as the toolkit reports it: the key codes, the key status word that
// pointer and key messages carry, the key and button state, and the
// touch-screen calibration of pointer positions.
#pragma once

#include "lumgui/types.h"

// Key codes are the scan codes the input engine reports.
#define KEY_CODE_ESCAPE 1
#define KEY_CODE_BACKSPACE 14
#define KEY_CODE_TAB 15
#define KEY_CODE_ENTER 28
#define KEY_CODE_LEFT_SHIFT 42
#define KEY_CODE_SPACE 57
#define KEY_CODE_UP 103
#define KEY_CODE_LEFT 105
#define KEY_CODE_RIGHT 106
#define KEY_CODE_DOWN 108
#define KEY_CODE_POWER 120
#define KEY_CODE_SOFTKBD_SWITCH 154
#define KEY_CODE_HIDE_SOFTKBD 156
#define KEY_CODE_SWITCH 157
#define KEY_CODE_NEXT_ITEM 178
#define KEY_CODE_PREV_ITEM 179

// Button codes for GetKeyStatus.
#define KEY_CODE_LEFT_BUTTON 0x1000
#define KEY_CODE_RIGHT_BUTTON 0x2000
#define KEY_CODE_MIDDLE_BUTTON 0x4000

// The key status word: wParam of pointer messages, lParam of key messages.
#define KS_RIGHT_SHIFT 0x0001
#define KS_LEFT_SHIFT 0x0002
#define KS_RIGHT_ALT 0x0004
#define KS_LEFT_ALT 0x0008
#define KS_RIGHT_CTRL 0x0010
#define KS_LEFT_CTRL 0x0020
#define KS_SCROLL_LOCK 0x0040
#define KS_NUM_LOCK 0x0080
#define KS_CAPS_LOCK 0x0100
#define KS_LEFT_BUTTON 0x1000
#define KS_RIGHT_BUTTON 0x2000  // only while the left one is up, after a key event
#define KS_WHEEL 0x4000
// Lock lights as last sent, set when a lock key toggles.
#define KS_SCROLL_LIGHT 0x10000
#define KS_NUM_LIGHT 0x20000
#define KS_CAPS_LIGHT 0x40000

// Any thread, without a lock. A button code (0x1000 left, 0x2000 right,
// 0x4000 middle, or several): non-zero while one of them is down. A key code
// 0-255: non-zero while the key is down. Anything else: 0.
int GetKeyStatus(int code);
DWORD GetShiftKeyStatus();

// Five points each, the four corners in order and the centre: from then on
// every pointer position is mapped from the source to the destination
// points (the mean of the four corner triangles' affine maps), before it is
// clamped to the screen. 1 on success; 0, with nothing installed, when a
// source triangle has its points on one line.
int SetMouseCalibrationParameters(const Point* source, const Point* destination);
