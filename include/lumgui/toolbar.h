// The "toolbar" control: a row of picture buttons loaded from picture
// files, each reporting its command id as the notification code when
// clicked. GUI thread only.
#pragma once
#include <cstdint>

#include "lumgui/types.h"

#define TOOLBAR_PATH_SIZE 1034
#define MSG_TOOLBAR_ADD_ITEM 0xFE00  // l ToolbarItemInfo*

// The caller's item: paths are read within their TOOLBAR_PATH_SIZE bytes;
// an empty hover or pressed path uses the normal picture.
struct ToolbarItemInfo {
  uint32_t unused;
  int32_t id;
  char normal[TOOLBAR_PATH_SIZE];
  char hover[TOOLBAR_PATH_SIZE];
  char pressed[TOOLBAR_PATH_SIZE];
};

// ---- "newtoolbar": buttons cut from one picture strip ----
// GUI thread only. Notification code: the button's id after a left click,
// id | NTB_RIGHT_CLICK after a right click.
struct Bitmap;

#define STYLE_NTB_TEXT 0x01
#define STYLE_NTB_TEXT_BESIDE 0x02
#define STYLE_NTB_HOT_FRAME 0x04
#define STYLE_NTB_GROOVES 0x08
#define STYLE_NTB_VERTICAL 0x10
#define STYLE_NTB_MULTILINE 0x20

#define MSG_NTB_ADD_ITEM 0xFE00      // l NewToolbarItemInfo*; 0, -1 without memory
#define MSG_NTB_GET_ITEM 0xFE01      // w id, l info*; 0, -1 for no info or no such id
#define MSG_NTB_SET_ITEM 0xFE02      // w id, l info*; 0 or -1
#define MSG_NTB_ENABLE_ITEM 0xFE03   // w id, l 0 disables; 0, -1 for no such id
#define MSG_NTB_SET_PICTURES 0xFE04  // l NewToolbarPictures*; -1 without a usable one

#define NTB_RIGHT_CLICK 0x8000

// Item kinds (low 4 bits of the flags) and states.
#define NTB_KIND_MASK 0x0F
#define NTB_KIND_BUTTON 1
#define NTB_KIND_DROPDOWN 2
#define NTB_KIND_SEPARATOR 3
#define NTB_KIND_CHECK 5
#define NTB_KIND_LINE_BREAK 8
#define NTB_ITEM_DISABLED 0x10
#define NTB_ITEM_CHECKED 0x20

// Fields of NewToolbarItemInfo named by its mask.
#define NTB_INFO_FLAGS 0x01
#define NTB_INFO_ID 0x02
#define NTB_INFO_TEXT 0x04
#define NTB_INFO_TIP 0x08
#define NTB_INFO_PICTURE 0x10
#define NTB_INFO_DROPDOWN 0x20
#define NTB_INFO_DATA 0x40

#define NTB_TEXT_SIZE 16
#define NTB_TIP_SIZE 256

// The strip: row r holds the cells of picture index r, one per state
// (normal, hot or checked, pressed or checked, disabled). Zero cells per row
// mean 4, zero cell sizes divide the strip evenly. The strip stays the
// caller's and must outlive the toolbar. Rows must be at least 1.
struct NewToolbarPictures {
  Bitmap* strip;
  int32_t rows;
  int32_t cells_per_row;
  int32_t cell_width;
  int32_t cell_height;
};

// Called when a drop-down button is released over its arrow: the arrow in
// screen coordinates and the release point as the toolbar received it.
typedef void (*NewToolbarDropDown)(HWND toolbar, int id, const Rect* arrow_on_screen, int x, int y);

// The caller's button. MSG_NTB_ADD_ITEM takes every field; GET and SET only
// those the mask names (GET copies text and tip into the caller's buffers,
// at most 15 and 255 bytes plus the zero).
struct NewToolbarItemInfo {
  uint32_t mask;
  uint32_t flags;
  int32_t id;
  char* text;
  char* tip;
  int32_t picture_index;
  NewToolbarDropDown drop_down;
  Rect arrow;  // from the button's top-left
  uint32_t add_data;
};
