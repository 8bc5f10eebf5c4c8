// The list model of the item views: an ordered ring of variable-height items
// with one highlighted item and a ring of selected items. The owning control
// allocates the items and supplies the operations that measure, hit-test
// and draw them; the model only links them and invalidates through the
// owning window.
#pragma once
#include <cstdint>

#include "lumgui/scrolled.h"
#include "lumgui/types.h"

#define LIST_ITEM_SELECTED 0x2

struct ListItem {
  ListItem* next;
  ListItem* prev;
  ListItem* sel_next;
  ListItem* sel_prev;
  uint32_t flags;
  void* add_data;
  int32_t height;  // <= 0: not drawn, skipped by the keys
};

struct ItemList;

typedef int (*ItemInitFunc)(HWND context, ListItem* item);  // < 0 refuses the item
typedef void (*ItemDestroyFunc)(HWND context, ListItem* item);
typedef void (*ItemDrawFunc)(HWND window, ListItem* item, HDC dc, Rect* rect);
// flag 1: window coordinates, 0: content coordinates. < 0 failure; 1 when
// the rectangle has no horizontal meaning.
typedef int (*ItemRectFunc)(HWND context, ListItem* item, Rect* rect, int flag);
typedef int (*ItemHitFunc)(ItemList* list, int x, int y, ListItem** item, int* item_top);
// Mode 0 compares (a, b); mode 1 (list, a, b), see mglist_sort_items.
typedef int (*ItemCompareFunc)(ListItem* a, ListItem* b);
typedef int (*ItemListCompareFunc)(ItemList* list, ListItem* a, ListItem* b);

struct ItemOps {
  ItemInitFunc init;
  ItemDestroyFunc destroy;
  ItemDrawFunc draw;
  ItemRectFunc rect;
  ItemHitFunc hit;
};

#define ITEMLIST_SORTED 0x1
#define ITEMLIST_FROZEN 0x10

struct ItemList {
  int32_t count;
  int32_t total_height;
  ListItem* hilight;
  ListItem head;  // item ring; next/prev point to itself when empty
  ListItem sel_head;
  ItemCompareFunc compare;
  ItemOps ops;
  HWND context;
  uint32_t flags;
};

// While 0, mglist_refresh_item computes but does not invalidate. Shared by
// all lists; list views clear and set it.
extern int ListRefreshEnabled;

void mglist_init(ItemList* list, HWND context);
int mglist_add_item(ItemList* list, ListItem* item, ListItem* after, ListItem* before, int index, int* index_out);
int mglist_del_item(ItemList* list, ListItem* item);
int mglist_move_item(ItemList* list, ListItem* item, ListItem* before);
int mglist_adjust_items_height(HWND window, ItemList* list, ScrollData* scroll, int delta);
ListItem* mglist_getitem_byindex(ItemList* list, int index);
int mglist_get_item_index(ItemList* list, ListItem* item);
ListItem* mglist_get_next_item(ItemList* list, ListItem* item);
ListItem* mglist_get_prev_item(ItemList* list, ListItem* item);
void mglist_hilight_item(ItemList* list, ListItem* item);
void* mglist_get_item_adddata(ListItem* item);
void* mglist_set_item_adddata(ListItem* item, void* data);
void mglist_freeze(HWND window, ItemList* list, int flag);
// compare is an ItemCompareFunc (mode 0) or an ItemListCompareFunc (mode 1).
int mglist_sort_items(ItemList* list, void* compare, int mode);
void mglist_refresh_item(ItemList* list, ListItem* item);
void mglist_refresh_item_ex(ItemList* list, ListItem* item, const Rect* rect);
void mglist_redraw_item(ItemList* list, ListItem* item);
int mglist_make_item_visible(ItemList* list, ScrollData* scroll, ListItem* item);
ItemDrawFunc mglist_set_itemdraw(ItemList* list, ItemDrawFunc draw);
void mglist_set_itemops(ItemList* list, const ItemOps* ops);
void mglist_select_item(ItemList* list, ListItem* item, int select);
void mglist_clear_selection(ItemList* list);

LRESULT DefaultItemViewProc(HWND window, int message, WPARAM wParam, LPARAM lParam, ScrollData* scroll, ItemList* list);

// Messages every item view answers.
#define MSG_FREEZE_ITEMS 302
#define MSG_SV_SET_ITEM_DRAW 0xF302
#define MSG_SV_SET_ITEM_OPS 0xF30A  // l: {init, destroy, draw}
#define MSG_SV_GET_HILIGHT_INDEX 0xF31E
#define MSG_SV_SELECT_INDEX 0xF31F
#define MSG_SV_SHOW_ITEM 0xF320
#define MSG_SV_CHOOSE_ITEM 0xF321
#define MSG_SV_HILIGHT_INDEX 0xF322
#define MSG_SV_SET_INIT_ITEM 0xF323
#define MSG_SV_SET_DESTROY_ITEM 0xF324
#define MSG_SV_SET_COMPARE 0xF327
#define MSG_SV_SORT_ITEMS 0xF331
#define MSG_SV_GET_ITEM_COUNT 0xF332
#define MSG_SV_GET_ITEM_DATA 0xF333
#define MSG_SV_SET_ITEM_DATA 0xF334
#define MSG_SV_REFRESH_ITEM 0xF335

// The first three operations, as MSG_SV_SET_ITEM_OPS takes them.
struct ScrollViewItemOps {
  ItemInitFunc init;
  ItemDestroyFunc destroy;
  ItemDrawFunc draw;
};

// Notification codes.
#define NOTIFY_SV_CLICKED 1
#define NOTIFY_SV_SEL_CHANGED 2
#define NOTIFY_SV_SEL_LEAVING 4

// Style bit of item views: no NOTIFY_SV_CLICKED.
#define ITEMVIEW_STYLE_NO_CLICK 0x1
