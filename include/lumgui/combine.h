// The "combine" control: a captioned cell holding one value, either a
// read-only edit with a clickable mark (value form) or a stepped combo box
// (list form). Messages go to it on its own thread.
#pragma once

#define COMBINE_STYLE_VALUE 0x1  // value form, else list form
#define COMBINE_STYLE_NOTIFY 0x8
#define COMBINE_EXSTYLE_NO_MARK 0x20000000u

#define COMBINE_VALUE_CHILD_ID 201
#define COMBINE_LIST_CHILD_ID 200

#define MSG_COMBINE_GET_CHILD 0xF250    // l HWND*
#define MSG_COMBINE_ADD_STRING 0xF251   // list form: w value, l text
#define MSG_COMBINE_SET_CUR 0xF252      // value form: the value; list form: the entry index
#define MSG_COMBINE_SET_CAPTION 0xF253  // l text; at most 255 bytes kept; -1 without l
#define MSG_COMBINE_GET_CUR 0xF254
#define MSG_COMBINE_GET_CAPTION 0xF255  // w buffer size, l buffer; the bytes copied
#define MSG_COMBINE_GET_VALUE 0xF256
#define MSG_COMBINE_RESET 0xF257
#define MSG_COMBINE_DELETE_STRING 0xF258
#define MSG_COMBINE_DELETE_VALUE 0xF259
#define MSG_COMBINE_SET_VALUE_TEXT 0xF25A  // value form: w value, l text
#define MSG_COMBINE_GET_VALUE_TEXT 0xF25B  // value form: w size, l buffer
#define MSG_COMBINE_SET_MARKED 0xF25C
#define MSG_COMBINE_GET_MARKED 0xF25D

#define NOTIFY_COMBINE_EDIT_DONE 2
#define NOTIFY_COMBINE_FOCUS_IN 3
#define NOTIFY_COMBINE_FOCUS_OUT 4
#define NOTIFY_COMBINE_MARK_CLICKED 5
#define NOTIFY_COMBINE_CHANGED 6
