// The scroll view ("scrollview"): a vertical list of items of any height,
// drawn by an operation its user supplies, in a scrolled content area. The
// list view builds on it.
#pragma once
#include <cstdint>

#include "lumgui/item_list.h"
#include "lumgui/scrolled.h"

// Style bits.
#define SCROLLVIEW_STYLE_NO_CLICK ITEMVIEW_STYLE_NO_CLICK
#define SCROLLVIEW_STYLE_SORTED 0x4

struct ScrollViewData {
  ScrollData scroll;
  ItemList list;
  int32_t default_height;
  int32_t reserved;  // 1 while the visible area waits for the paint it was erased for
};

struct ScrollViewItemInfo {
  int32_t position;  // < 0 or >= count appends
  int32_t height;    // <= 0: the default height
  void* add_data;
};

LRESULT ScrollViewCtrlProc(HWND window, int message, WPARAM wParam, LPARAM lParam);

int scrollview_init(HWND window, ScrollViewData* data);
void scrollview_destroy(ScrollViewData* data);
// The new item, 0 when none was added.
ListItem* scrollview_add_item(HWND window, ScrollViewData* data, ListItem* after, const ScrollViewItemInfo* info,
                              int* index_out);
ListItem* scrollview_add_item_ex(HWND window, ScrollViewData* data, ListItem* after, ListItem* before,
                                 const ScrollViewItemInfo* info, int* index_out);
int scrollview_del_item(HWND window, ScrollViewData* data, int index, ListItem* item);
void scrollview_reset_content(HWND window, ScrollViewData* data);
int scrollview_get_item_index(HWND window, ListItem* item);
int scrollview_is_item_hilight(HWND window, ListItem* item);
int scrollview_is_item_selected(ListItem* item);
int scrollview_get_item_ypos(ScrollViewData* data, ListItem* item);
// The old height; -1 for an unchanged or refused height.
int scrollview_set_item_height(HWND window, ListItem* item, int height);
int scrollview_is_in_item(ScrollViewData* data, int y, ListItem** item, int* item_top);
void scrollview_draw(HWND window, HDC dc, ScrollViewData* data);
void scrollview_set_svlist(HWND window, ScrollData* scroll, int flag);
void* scrollview_get_item_adddata(ListItem* item);

#define MSG_SV_ADD_ITEM 0xF300  // w ListItem** out (may be 0), l ScrollViewItemInfo*
#define MSG_SV_DEL_ITEM 0xF301  // w index, l item (0: by index)
#define MSG_SV_RESET 0xF309
#define MSG_SV_SET_ITEM_HEIGHT 0xF336  // w index, l height
