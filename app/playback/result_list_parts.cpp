/*
 * Builds checkable result lists out of toolkit controls and answers the commands of their pager
 * strip. create_list makes the list view and, once that exists, the pager under it. The handle
 * add_row returns is what set_text and set_picture need to fill the row's cells. pager_command
 * turns the strip's buttons into page steps and has the passed fill function rebuild the rows. The
 * state kept here is a set of static bitmaps that later calls overwrite.
 */
#include "playback/result_list_parts.h"

#include <cstdio>
#include <cstring>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/settings_getters.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "lumgui/listview.h"
#include "playback/playback_common.h"

namespace result_lists {

namespace {

int row_height() { return list_row_height(main_output); }

}  // namespace

// A key other than the first two compared yields the unlock picture. The result points at static
// storage: it is not null, must not be freed, and is rewritten by the next call for the same
// picture. A failed lookup leaves it blank.
Bitmap* commons_picture(const char* key) {
  static Bitmap play{}, lock{}, unlock{};
  Bitmap* target = std::strcmp(key, "listv_bmp_play") == 0   ? &play
                   : std::strcmp(key, "listv_bmp_lock") == 0 ? &lock
                                                             : &unlock;
  // Taken afresh each time: a copy kept from an earlier toolkit session
  // would point at the pixels that session's layout freed.
  if (!GetLayoutBitmap("commons", key, target)) *target = Bitmap{};
  return target;
}

// With 16 analog channels, 16 gives "A16" and 18 gives "D2".
void channel_text(int channel, char* out) {
  if (channel < 17)
    std::snprintf(out, 128, "A%d", channel);
  else
    std::snprintf(out, 128, "D%d", channel - device_caps.analog_channels);
}

LRESULT add_row(HWND list, int position, bool checkable) {
  ListViewItemInfo item{};
  item.position = position;
  item.height = row_height();
  item.flags = checkable ? 0 : LVIF_NOT_CHECKABLE;
  return list_add_item(list, item, checkable);
}

// Column 0 of the result lists carries the row's check box.
void set_text(HWND list, LRESULT row, int column, const char* text) {
  ListViewSubItemInfo cell{};
  cell.flags = column == 0 ? LVCF_CHECKBOX : 0;
  cell.column = column;
  cell.text = const_cast<char*>(text);
  SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

void set_picture(HWND list, LRESULT row, int column, const Bitmap* picture) {
  ListViewSubItemInfo cell{};
  cell.flags = LVCF_BITMAP;
  cell.column = column;
  cell.image = picture;
  SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

// The message returns the row handle and writes the position through lParam; toggle_highlighted
// passes 0 there because it needs the handle alone.
int selected_position(HWND list) {
  int position = -1;
  if (SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position)) == 0) return -1;
  return position;
}

HWND create_static(HWND dialog, const char* section, const char* key, int id, bool bottom) {
  const ControlLayout* item = layout_item(section, key);
  if (!item) return HWND_INVALID;
  Rect client{};
  GetClientRect(dialog, &client);
  // In a client area 600 high, a bottom static lands at y 560; x, width and height still come from
  // the item.
  const int y = bottom ? client.bottom - client.top - 40 : item->y;
  return CreateWindowEx("static", "", kResultStaticStyle, 0x20, id, item->x, y, item->w, item->h, dialog, 0);
}

HWND create_list(HWND dialog, const char* section, const char* key, int id, NOTIFPROC notify) {
  const ControlLayout* item = layout_item(section, key);
  if (!item) return HWND_INVALID;
  const HWND list = CreateWindowEx("ListView", "List View", kResultListStyle, kResultListExStyle, id, item->x, item->y,
                                   item->w, item->h, dialog, 0);
  if (list == HWND_INVALID) return list;
  SetNotificationCallback(list, notify);
  create_result_pager(dialog, item->x, item->y, item->h, item->w);
  return list;
}

bool list_has_focus(HWND dialog, int list_id) { return GetFocusChild(dialog) == GetDlgItem(dialog, list_id); }

// Toggles the highlighted row's check box; true when it is checked now.
bool toggle_highlighted(HWND list) {
  const LRESULT row = SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, 0);
  if (SendMessage(list, MSG_LV_GET_CHECK, 0, row) > 0) {
    SendMessage(list, MSG_LV_CLEAR_CHECK, 0, row);
    // The heading box stands for all rows being checked, which no longer holds once one is
    // cleared.
    SendMessage(list, MSG_LV_SET_HEADER_CHECK, 0, 0);
    return false;
  }
  SendMessage(list, MSG_LV_SET_CHECK, 0, row);
  return true;
}

bool pager_command(HWND dialog, int id, int code, WPARAM command, int slot, result_page_fill fill) {
  if (id >= PAGER_FIRST_ID && id <= PAGER_LAST_ID) {
    // Swallowed: reported as handled, but the page stays.
    if (id == PAGER_FIRST_ID && code != 0) return true;
    // The rows are rebuilt only when the step changed the page; the command counts as handled
    // either way.
    if (step_result_page(slot, id)) fill(main_output, dialog, command, 0);
    return true;
  }
  if (id == PAGER_GO_ID) {
    goto_result_page(command, slot, dialog, main_output, 0, fill);
    return true;
  }
  return false;
}

}  // namespace result_lists
