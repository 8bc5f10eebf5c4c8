// The view tab of the live-view settings page: per output, which channel
// each live-view window shows, edited on a grid of numbered cells beside
// the channel list, page by page in the chosen split. GUI thread.
#pragma once
#include <cstdint>

#include "lumgui.h"

enum PreviewsetViewIds {
  PREVIEWSET_ORDER_LIST = 20460,
  PREVIEWSET_ORDER_TEXT = 20461,
  PREVIEWSET_LAYOUT_BUTTON = 20463,  // + layout mode 1..9
  PREVIEWSET_ORDER_DEFAULT = 20480,
  PREVIEWSET_ORDER_CLEAR = 20481,
  PREVIEWSET_ORDER_PREV = 20482,
  PREVIEWSET_ORDER_NEXT = 20483,
  PREVIEWSET_ORDER_CELL = 20484,  // + cell index
};

// Key code that gives the highlighted channel to the marked cell.
constexpr int ORDER_KEY_ASSIGN = 150;

// Result codes of checking and storing an order.
constexpr int PREVIEWSET_PARAM_ERROR = 0x200012;
constexpr int PREVIEWSET_ORDER_SAME = 0x200113;
constexpr int PREVIEWSET_MAX_IPC = 0x200114;

LRESULT previewset_view_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
// The channel list's notifications: a double click or a click on the
// channel column gives the channel to the marked cell.
LRESULT order_list_notify(HWND list, LPARAM id, int code, DWORD data);
// The open view tab's working order (its entries, one per window), for
// checks from outside the tab.
uint8_t* previewset_view_order();
// Shows what a non-zero result of keeping or applying means.
void previewset_report_error(HWND owner, int code);
