// The "combobox" control: a read-only edit showing the current value with,
// by kind (style & 7), a list that is always shown or drops down, spin
// arrows, a month calendar or a time spinner. Messages go to the control on
// its own thread. Answers: 0 or the value asked for; -3 no such entry or a
// value outside a range, -4 a disabled entry, -1 an unsupported message.
#pragma once

#include "lumgui/controls.h"

// Kinds.
#define COMBOBOX_KIND_LIST 0
#define COMBOBOX_KIND_SPIN 1
#define COMBOBOX_KIND_SPIN_LIST 2
#define COMBOBOX_KIND_DROPDOWN 3
#define COMBOBOX_KIND_DATE 4
#define COMBOBOX_KIND_FIXED_DROPDOWN 5
#define COMBOBOX_KIND_TIME 6

// Style bits besides the kind.
#define COMBOBOX_STYLE_NOTIFY 0x8
#define COMBOBOX_STYLE_ARROWS_VERTICAL 0x10
#define COMBOBOX_STYLE_ARROWS_SIDES 0x20
#define COMBOBOX_STYLE_GRID 0x40
#define COMBOBOX_STYLE_FLAT 0x80
#define COMBOBOX_STYLE_SORTED 0x100
#define COMBOBOX_STYLE_WRAP 0x200
#define COMBOBOX_STYLE_FLAT_ERASE 0x400
#define COMBOBOX_STYLE_LANGUAGES 0x800
#define COMBOBOX_STYLE_UPPERCASE 0x2000
#define COMBOBOX_STYLE_LOWERCASE 0x4000
#define COMBOBOX_STYLE_NONE_DAY 0x8000

// Children by id.
#define COMBOBOX_EDIT_ID 100
#define COMBOBOX_LIST_ID 101
#define COMBOBOX_CALENDAR_ID 102
#define COMBOBOX_SPINNER_ID 103

#define MSG_CB_GET_EDIT_SEL_TEXT 0xF140
#define MSG_CB_SET_EDIT_LIMIT 0xF141
#define MSG_CB_EDIT_SELECT_TO 0xF142
#define MSG_CB_ADD_STRING 0xF143        // w value, l text; the index
#define MSG_CB_DELETE_STRING 0xF144     // w index
#define MSG_CB_UNSUPPORTED_F145 0xF145  // answers -1
#define MSG_CB_GET_COUNT 0xF146
#define MSG_CB_SELECT_EDIT_TEXT 0xF147  // the entry equal to the edit's text; -1 none
#define MSG_CB_GET_TEXT 0xF148          // w index, l buffer of MSG_CB_GET_TEXT_LEN + 1 bytes
#define MSG_CB_GET_TEXT_LEN 0xF149
#define MSG_CB_INSERT_STRING 0xF14A
#define MSG_CB_RESET 0xF14B
#define MSG_CB_FIND_STRING 0xF14C
#define MSG_CB_UNSUPPORTED_F14D 0xF14D  // answers -1
#define MSG_CB_SET_CUR_SEL 0xF14E       // w index
#define MSG_CB_GET_ITEM_DATA 0xF150
#define MSG_CB_SET_ITEM_DATA 0xF151
#define MSG_CB_GET_DROP_RECT 0xF152  // l Rect*
#define MSG_CB_SET_ITEM_HEIGHT 0xF153
#define MSG_CB_GET_ITEM_HEIGHT 0xF154
#define MSG_CB_IS_POINTER_IN_DROP 0xF157
#define MSG_CB_FIND_STRING_EXACT 0xF158
#define MSG_CB_SPIN_SET_FORMAT 0xF162  // l format with one "%d" or "%i" (a width allowed); else -3
#define MSG_CB_SPIN_SET_RANGE 0xF163   // w minimum, l maximum
#define MSG_CB_SPIN_GET_RANGE 0xF164   // w int*, l int*
#define MSG_CB_SPIN_SET_VALUE 0xF165
#define MSG_CB_SPIN_GET_VALUE 0xF166
#define MSG_CB_SPIN_SET_STEPS 0xF167  // w line step, l page step (0 keeps)
#define MSG_CB_SPIN_GET_STEPS 0xF168  // w int*, l int*
#define MSG_CB_SPIN_LINE 0xF169       // w 0 up, else down; list kinds: add an "all" entry
#define MSG_CB_ADD_STRING_ALL 0xF169
#define MSG_CB_ADD_STRING_STATE8 0xF16A
#define MSG_CB_ADD_STRING_STATE80 0xF16B
#define MSG_CB_ADD_STRING_STATE200 0xF16C
#define MSG_CB_SPIN_PAGE 0xF170
#define MSG_CB_SET_LB_COMPARE 0xF171
#define MSG_CB_DATE_GET_YEAR 0xF173
#define MSG_CB_DATE_GET_MONTH 0xF174
#define MSG_CB_DATE_GET_DAY 0xF175
#define MSG_CB_DATE_SET_YEAR 0xF176
#define MSG_CB_DATE_SET_MONTH 0xF177
#define MSG_CB_DATE_SET_DAY 0xF178
#define MSG_CB_DATE_SET_DAY_MARK 0xF179
#define MSG_CB_SPIN_CLEAR 0xF17A
#define MSG_CB_DATE_SET_YEAR_RANGE 0xF180
#define MSG_CB_GET_CUR_VALUE 0xF181
#define MSG_CB_SET_CUR_VALUE 0xF182
#define MSG_CB_RESET_CONTENT 0xF183
#define MSG_CB_DELETE_VALUE 0xF184  // -3 when no entry has the value
#define MSG_CB_TIME_SET_FIELDS 0xF185
#define MSG_CB_TIME_GET_FIELD 0xF186
#define MSG_CB_TIME_SET_FIELD 0xF187
#define MSG_CB_UNSUPPORTED_F18A 0xF18A  // answers -1
#define MSG_CB_TIME_SET_FIELD0_RANGE 0xF18B
#define MSG_CB_TIME_SET_FIELD1_RANGE 0xF18C
#define MSG_CB_TIME_SET_FIELD2_RANGE 0xF18D
#define MSG_CB_TIME_SET_FIELD3_RANGE 0xF18E
#define MSG_CB_DATE_SET_TODAY 0xF190
#define MSG_CB_ADD_STRING_DISABLED 0xF191

// Notification codes.
#define NOTIFY_CB_SEL_CHANGED 1
#define NOTIFY_CB_EDIT_NOTIFY 2
#define NOTIFY_CB_FOCUS_IN 3
#define NOTIFY_CB_FOCUS_OUT 4
#define NOTIFY_CB_CHANGED 5
#define NOTIFY_CB_DROPDOWN 7
#define NOTIFY_CB_CLOSED 8
#define NOTIFY_CB_SELECT_OK 9
#define NOTIFY_CB_SELECT_CANCEL 10
#define NOTIFY_CB_BUTTON_UP 11
#define NOTIFY_CB_SPIN_KEY 12
