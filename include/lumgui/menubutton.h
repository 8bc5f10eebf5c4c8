// The "menubutton" control: a button showing its current item beside a
// down arrow; the arrow opens a popup menu of all items. GUI thread only;
// answers as listed per message.
#pragma once
#include <cstddef>
#include <cstdint>

struct Bitmap;

#define MENUBUTTON_STYLE_SORTED 0x1
#define MENUBUTTON_STYLE_ARROW_LEFT 0x2
#define MENUBUTTON_STYLE_NO_FRAME 0x4

#define MSG_MENUBTN_ADD_ITEM 0xF200  // w position (<0 end, 0 first, n after item n), l MenuButtonItemInfo*; index or -3
#define MSG_MENUBTN_DEL_ITEM 0xF201  // w index; 0 or -2
#define MSG_MENUBTN_RESET 0xF202
#define MSG_MENUBTN_SET_ITEM 0xF203     // w index, l info*; 0, -2, -3
#define MSG_MENUBTN_GET_ITEM 0xF204     // w index, l info*; 0 or -2
#define MSG_MENUBTN_GET_CUR 0xF206      // -2 for none
#define MSG_MENUBTN_SET_CUR 0xF207      // w index; the previous current index
#define MSG_MENUBTN_SET_COMPARE 0xF208  // l compare; -1 unless the list is empty

#define NOTIFY_MENUBTN_SEL_CHANGED 1
#define NOTIFY_MENUBTN_MENU_CLOSED 2
#define NOTIFY_MENUBTN_MENU_OPENED 4
#define NOTIFY_MENUBTN_MENU_CANCELLED 5
#define NOTIFY_MENUBTN_CLICKED 6
#define NOTIFY_MENUBTN_NO_MEMORY 255

#define MENUBUTTON_INFO_TEXT 0x1
#define MENUBUTTON_INFO_PICTURE 0x2
#define MENUBUTTON_INFO_DATA 0x4

struct MenuButtonItemInfo {
  uint32_t mask;
  const char* text;
  Bitmap* picture;
  uint32_t add_data;
};

// Compares two item texts over length bytes: negative, 0 or positive.
typedef int (*MenuButtonCompare)(const char* a, const char* b, size_t length);
