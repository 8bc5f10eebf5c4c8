// The text-field controls: "sledit" (the skinned single-line field pages
// build on), "edit" (a plain fixed-font field) and "ipedit" (a row of
// sledit fields for an IPv4 or hardware address). All of them run on the
// thread of their main window; answers are 0 or the value asked for, -1 for
// a refused argument.
#pragma once
#include <cstdint>

#include "lumgui/types.h"

// "sledit" style bits (the low word and the two bits above it).
#define EDIT_STYLE_CENTER 0x1
#define EDIT_STYLE_RIGHT 0x2
#define EDIT_STYLE_NUM_KEYBOARD 0x4
#define EDIT_STYLE_UPPERCASE 0x8
#define EDIT_STYLE_LOWERCASE 0x10
#define EDIT_STYLE_PASSWORD 0x20
#define EDIT_STYLE_NO_PINYIN 0x100
#define EDIT_STYLE_DIGITS 0x200
#define EDIT_STYLE_NO_AUTO_SELECT 0x400
#define EDIT_STYLE_READONLY 0x800
#define EDIT_STYLE_FLAT 0x1000
#define EDIT_STYLE_HINT 0x8000
#define EDIT_STYLE_IPEDIT_FIELD 0x10000  // the tab-stop bit: a field of an "ipedit"
#define EDIT_STYLE_SELECT_ON_SET 0x20000

// Edit messages. Positions given as character indexes count multi-byte
// characters of the window font.
#define MSG_EDIT_GET_SEL_TEXT 0xF0B0   // w size, l buffer; no zero added
#define MSG_EDIT_SELECT_TO 0xF0B1      // l character index
#define MSG_EDIT_GET_SEL_END 0xF0B3    // w int* line, l int* character index
#define MSG_EDIT_GET_CARET_POS 0xF0B9  // w int* line, l int* position
#define MSG_EDIT_SET_CARET_POS 0xF0BA  // l character index ("edit": byte)
#define MSG_EDIT_GET_LIMIT 0xF0C3
#define MSG_EDIT_SET_LIMIT 0xF0C5  // w limit; cuts a longer "sledit" text
#define MSG_EDIT_SET_PASSWORD_CHAR 0xF0CC
#define MSG_EDIT_SET_RANGE 0xF0CD  // w minimum, l maximum (digits fields)
#define MSG_EDIT_SET_READONLY 0xF0CF
#define MSG_EDIT_GET_PASSWORD_CHAR 0xF0D2  // "sledit": into l; "edit": the answer
#define MSG_EDIT_SET_TIP_TEXT 0xF0DE       // w length, l text (EDIT_STYLE_HINT)
#define MSG_EDIT_GET_TIP_TEXT 0xF0DF       // w size, l buffer

// Notification codes of the edits.
#define NOTIFY_EDIT_CLICKED 1
#define NOTIFY_EDIT_DBLCLK 2
#define NOTIFY_EDIT_CHANGED_SLE 3
#define NOTIFY_EDIT_FOCUS_IN 0x100
#define NOTIFY_EDIT_FOCUS_OUT 0x200
#define NOTIFY_EDIT_CHANGED 0x300
#define NOTIFY_EDIT_MAX_TEXT 0x501
#define NOTIFY_EDIT_SEL_CHANGED 0x603
#define NOTIFY_EDIT_CHANGE_DONE 0x604
#define NOTIFY_EDIT_ENTER 0x700

// Key-handling answers of the edits: normal, and while the soft keyboard
// is open for one of them.
#define EDIT_KEYS_NORMAL 153
#define EDIT_KEYS_SOFT_KEYBOARD 157

// "ipedit" style: the kind is style & 7.
#define IPEDIT_STYLE_IPV4 1
#define IPEDIT_STYLE_MAC 2
#define IPEDIT_STYLE_READONLY 0x4
#define IPEDIT_STYLE_NOTIFY 0x8
#define IPEDIT_STYLE_FLAT 0x10
#define IPEDIT_STYLE_HOST_ADDRESS 0x20  // the first IPv4 field takes 1..223 (also 0x80)

#define MSG_IPEDIT_GET_WORD 0xF140        // the last field's window
#define MSG_IPEDIT_GET_FIELD_TEXT 0xF141  // w child index, l buffer of 5 bytes
#define MSG_IPEDIT_SHOW_CARET 0xF142

#define NOTIFY_IPEDIT_FIELD_DBLCLK 1
#define NOTIFY_IPEDIT_FIELD_CHANGED 4
#define NOTIFY_IPEDIT_FIELD_CLICKED 6

// Set whenever a digits field shows its range error box; the IP-address
// edit reads and clears it (GUI thread only).
extern int32_t RangeErrorShown;

// Style tests the soft keyboard asks; any window, 0 for an invalid one.
int IsDigitsOnlyEdit(HWND window);
int IsNoPinyinEdit(HWND window);
int IsPasswordEdit(HWND window);
