// What the window system asks of the built-in controls: the messages they
// answer, the meaning of their answers and the class style bits it reads.
#pragma once
#include "lumgui/types.h"

// Button messages; the check state is 0 or 1 (0 to 2 for the three-state
// kinds) and SET returns the old one.
#define MSG_BTN_GET_CHECK 0xF0F0
#define MSG_BTN_SET_CHECK 0xF0F1
#define MSG_BTN_GET_STATE 0xF0F2
#define MSG_BTN_SET_PUSHED 0xF0F3
#define MSG_BTN_SET_STYLE 0xF0F4
#define MSG_BTN_CLICK 0xF0F5
#define MSG_BTN_GET_IMAGE 0xF0F6
#define MSG_BTN_SET_IMAGE 0xF0F7

// "button": the kind is style & 0xF.
#define BUTTON_STYLE_PUSH 0x0
#define BUTTON_STYLE_DEFAULT_PUSH 0x1
#define BUTTON_STYLE_CHECKBOX 0x2
#define BUTTON_STYLE_AUTO_CHECKBOX 0x3
#define BUTTON_STYLE_RADIO 0x4
#define BUTTON_STYLE_THREE_STATE 0x5
#define BUTTON_STYLE_AUTO_THREE_STATE 0x6
#define BUTTON_STYLE_PICTURE_PUSH 0x7
#define BUTTON_STYLE_PICTURE_FRAME 0x8
#define BUTTON_STYLE_AUTO_RADIO 0x9
#define BUTTON_STYLE_SKINNED 0xA
#define BUTTON_STYLE_ONOFF_THREE_STATE 0xB
#define BUTTON_STYLE_ONOFF 0xC
#define BUTTON_STYLE_ARROW 0xD
#define BUTTON_STYLE_PUSH_HILITE 0xE
#define BUTTON_STYLE_IMAGE 0x40  // content: the image instead of the caption
#define BUTTON_STYLE_FLAT 0x1000
#define BUTTON_STYLE_MULTILINE 0x2000
#define BUTTON_STYLE_NOTIFY 0x4000
#define BUTTON_STYLE_AUTO_SIZE 0x8000
#define BUTTON_STYLE_FRAMED 0x01000000
// Status word bits (MSG_BTN_GET_STATE).
#define BUTTON_STATUS_CHECK_MASK 0x3
#define BUTTON_STATUS_PUSHED 0x4
#define BUTTON_STATUS_FOCUSED 0x8
#define BUTTON_STATUS_POINTER_FOCUS 0x10
// Codes of MSG_ITEM_COMMAND; only "clicked" without BUTTON_STYLE_NOTIFY.
#define NOTIFY_BTN_CLICKED 0
#define NOTIFY_BTN_PUSHED 2
#define NOTIFY_BTN_RELEASED 3
#define NOTIFY_BTN_DBLCLK 5
#define NOTIFY_BTN_FOCUS_IN 6
#define NOTIFY_BTN_FOCUS_OUT 7

// "static": the kind is style & 0xF.
#define STATIC_STYLE_LEFT 0x0
#define STATIC_STYLE_CENTER 0x1
#define STATIC_STYLE_RIGHT 0x2
#define STATIC_STYLE_ICON 0x3
#define STATIC_STYLE_MENU_FILL 0x4
#define STATIC_STYLE_LABEL 0x5
#define STATIC_STYLE_SELECTED_FILL 0x6
#define STATIC_STYLE_BLACK_FRAME 0x7
#define STATIC_STYLE_GREY_FRAME 0x8
#define STATIC_STYLE_WHITE_FRAME 0x9
#define STATIC_STYLE_GROUP_BOX 0xA
#define STATIC_STYLE_PLAIN_LINE 0xB
#define STATIC_STYLE_LEFT_NOWRAP 0xC
#define STATIC_STYLE_FRAMED 0xD
#define STATIC_STYLE_BITMAP 0xE
#define STATIC_STYLE_NO_PREFIX 0x80
#define STATIC_STYLE_NOTIFY 0x100
#define STATIC_STYLE_CENTER_IMAGE 0x200
#define STATIC_STYLE_VCENTER 0x400
#define STATIC_STYLE_REAL_SIZE_IMAGE 0x800
#define STATIC_STYLE_HILITE_TEXT 0x1000
#define STATIC_STYLE_DIM_TEXT 0x2000
// Set on a caption cut with "..." by a static or a button; offered as a tip.
#define EXSTYLE_ELLIPSIS_TIP 0x1000u
#define MSG_STATIC_SET_IMAGE 0xF172
#define MSG_STATIC_GET_IMAGE 0xF173
// Codes of MSG_ITEM_COMMAND, sent only with STATIC_STYLE_NOTIFY.
#define NOTIFY_STATIC_DBLCLK 1
#define NOTIFY_STATIC_POINTER_ENTER 2
#define NOTIFY_STATIC_POINTER_LEAVE 3
#define NOTIFY_STATIC_CLICKED 4
// To a combo box: its edit field into the word at wParam, its second child
// (spin-time child, else the drop-down list) into the word at lParam.
#define MSG_CB_GET_CHILDREN 0xF172

// Bits of the MSG_QUERY_KEY_HANDLING answer.
#define KEY_HANDLING_TAB 0x0002           // takes Tab itself
#define KEY_HANDLING_ALL_KEYS 0x0004      // takes every key
#define KEY_HANDLING_DEFAULT_PUSH 0x0100  // the default push button
#define KEY_HANDLING_PUSH_BUTTON 0x0200
#define KEY_HANDLING_CHECK_BOX 0x0800
#define KEY_HANDLING_NOT_TARGET 0x1000  // skipped by navigation, keeps the focus on arrows
#define KEY_HANDLING_RADIO 0x2000
#define KEY_HANDLING_ENTER_ESCAPE 0x4000  // takes Enter and Escape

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
#define EDIT_HOST_NONE 0
#define EDIT_HOST_COMBOBOX_KIND1 1
#define EDIT_HOST_IPEDIT 2
#define EDIT_HOST_COMBOBOX 3
int GetEditHostKind(HWND edit);
// 1 for a control with style bit 0x1000 or hosted by neither a combo box nor
// an IP edit, else 0.
int IsPlainEdit(HWND control);

// Start-up: registers the built-in control classes in their fixed order,
// stopping at the first failure. The last registrar's result, 0 on failure.
int RegisterBuiltinControls();
