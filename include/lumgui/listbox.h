// The "listbox" control: text entries with a value, a state and add data
// each, one current entry, optional check marks and pictures, and a grid mode
// of numbered cells six to a row. Messages go to the control on its own
// thread. Answers: 0 or the value asked for; -3 no such entry or a bad
// argument, -2 no memory, -4 a disabled entry.
#pragma once
#include <cstdint>

#include "lumgui/types.h"

// Style bits.
#define LISTBOX_STYLE_NOTIFY 0x1
#define LISTBOX_STYLE_SORTED 0x2
#define LISTBOX_STYLE_MULTIPLE 0x8
#define LISTBOX_STYLE_GRADIENT 0x10    // grid cells as gradients; the class background stays
#define LISTBOX_STYLE_LANGUAGES 0x100  // values 1..30 pick a language font
#define LISTBOX_STYLE_GRID 0x800       // numbered cells, six per row
#define LISTBOX_STYLE_CHECKS 0x1000
#define LISTBOX_STYLE_PICTURES 0x2000
#define LISTBOX_STYLE_AUTO_CHECK 0x4000  // a click on the mark or space toggles it
#define LISTBOX_STYLE_KEEP_BARS 0x8000   // bars stay, disabled while not needed

// Entry state bits.
#define LBE_SELECTED 0x1
#define LBE_BITMAP 0x2
#define LBE_ADDED 0x4
#define LBE_STYLE2 0x8
#define LBE_CHECKED 0x10
#define LBE_PARTLY 0x20
#define LBE_ALL 0x40
#define LBE_STYLE3 0x80
#define LBE_DISABLED 0x100
#define LBE_STYLE4 0x200

// Check flags of ListBoxItemInfo.
#define LBIF_CHECKED 0x1
#define LBIF_PARTLY 0x2
#define LBIF_BITMAP 0x10

// The l of the add messages under the check or picture style, and of the
// item-info messages.
struct ListBoxItemInfo {
  const char* text;
  uint32_t check_flags;
  void* picture;  // Bitmap* with LBIF_BITMAP, else an icon handle
};

// Compares two texts over the given length, as strncmp does.
using ListBoxCompare = int (*)(const char* a, const char* b, size_t length);

#define MSG_LB_ADD_STRING 0xF180     // w value, l text (or info); the index
#define MSG_LB_INSERT_STRING 0xF181  // w position and value, l text; the index
#define MSG_LB_DELETE_STRING 0xF182  // w index
#define MSG_LB_RESET 0xF184
#define MSG_LB_SET_SEL 0xF185      // multiple selection: w 1/0/-1, l index; always -3
#define MSG_LB_SET_CUR_SEL 0xF186  // w index; the previous current index
#define MSG_LB_GET_SEL 0xF187      // w index; the selected bit
#define MSG_LB_GET_CUR_SEL 0xF188
#define MSG_LB_GET_TEXT 0xF189  // w index, l buffer of MSG_LB_GET_TEXT_LEN + 1 bytes
#define MSG_LB_GET_TEXT_LEN 0xF18A
#define MSG_LB_GET_COUNT 0xF18B
#define MSG_LB_GET_TOP_INDEX 0xF18E
#define MSG_LB_FIND_STRING 0xF18F  // w start, l text; whole texts only
#define MSG_LB_GET_SEL_COUNT 0xF190
#define MSG_LB_GET_SEL_ITEMS 0xF191  // w capacity, l int array
#define MSG_LB_SET_TOP_INDEX 0xF197
#define MSG_LB_GET_ITEM_RECT 0xF198  // w index, l Rect*
#define MSG_LB_GET_ITEM_INFO 0xF199
#define MSG_LB_SET_ITEM_INFO 0xF19A
#define MSG_LB_SET_CUR_SEL2 0xF19E
#define MSG_LB_GET_CARET_INDEX 0xF19F
#define MSG_LB_SET_ITEM_HEIGHT 0xF1A0
#define MSG_LB_GET_ITEM_HEIGHT 0xF1A1
#define MSG_LB_FIND_STRING_EXACT 0xF1A2
#define MSG_LB_SET_TEXT 0xF1AA  // replaces the text; answers -3 in every case
#define MSG_LB_GET_CHECK 0xF1AB
#define MSG_LB_SET_CHECK 0xF1AC
#define MSG_LB_GET_ITEM_DATA 0xF1AD
#define MSG_LB_SET_ITEM_DATA 0xF1AE
#define MSG_LB_SET_COMPARE 0xF1AF  // l ListBoxCompare; only on an empty list
#define MSG_LB_ADD_STRING_DISABLED 0xF1B0
#define MSG_LB_ADD_STRING_ALL 0xF1B1
#define MSG_LB_ADD_STRING_STATE8 0xF1B2
#define MSG_LB_GET_CUR_VALUE 0xF1B3
#define MSG_LB_SET_CUR_VALUE 0xF1B4  // w value; selects the entry holding it
#define MSG_LB_ADD_STRING_STATE80 0xF1B8
#define MSG_LB_ADD_STRING_STATE200 0xF1B9
#define MSG_LB_RESET_ALL 0xF1BA

// Notification codes (only with LISTBOX_STYLE_NOTIFY).
#define NOTIFY_LB_SEL_CHANGED 1
#define NOTIFY_LB_DBLCLK 2
#define NOTIFY_LB_CHECK_CLEARED 3
#define NOTIFY_LB_FOCUS_IN 4
#define NOTIFY_LB_FOCUS_OUT 5
#define NOTIFY_LB_CHECK_CLICKED 6
#define NOTIFY_LB_CLICKED 7
#define NOTIFY_LB_ENTER 8
#define NOTIFY_LB_NO_MEMORY 255
