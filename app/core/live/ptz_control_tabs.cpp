// The PTZ panel's four tabs: one list each of the user's PTZ cameras, the
// presets, the patrols and the patterns.
#include <cstdio>
#include <string>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/live/live_view.h"
#include "core/live/ptz_control.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/ptz_state.h"
#include "lumgui/listview.h"

namespace {

// Builds the single list that a tab page holds and fills it, driven by a table that gives each tab
// its control id, columns and row count. A page makes its list on MSG_PAGE_CREATED and fills it
// through ptz_fill_tab_list, the same public entry that later refills use. Camera rows come from
// the channels the output's user may control, the other rows from fixed counts. A double click on
// a camera row leads to ptz_select_camera, while the other lists only have their selection read.
constexpr const char* kPtzTabsSection = "ptzplay";
constexpr DWORD kPtzListStyle = 0x484c4000;
constexpr int kPresets = 256;
constexpr int kPatrols = 4;
constexpr int kPatterns = 1;
constexpr int kPlayPicture = 12;  // "listv_bmp_ptzplay" of the commons list pictures
constexpr int kStopPicture = 13;  // "listv_bmp_ptzstop"

// The values index kLists, so the two must keep the same order.
enum Tab { CAMERA_TAB, PRESET_TAB, PATROL_TAB, PATTERN_TAB };

struct TabList {
  const char* list_key;
  int id;
  DWORD ex_style;
  list_column_def columns[3];
  int column_count;
  const char* number_key;  // the rows' caption, and what the list needs to be filled
  // Stays 0 for the cameras, whose rows fill_cameras works out from the channels and the user's
  // rights.
  int rows;
};

// In Tab's order. The camera entry's number_key is used only for the layout check in
// ptz_fill_tab_list, since fill_cameras writes its own row text.
const TabList kLists[] = {
    {"cameralistv", PTZ_ID_CAMERA_LIST, 0x90011, {{"camera", 0, nullptr}}, 1, "preset_no", 0},
    {"presetlistv", PTZ_ID_PRESET_LIST, 0, {{"preset_no", 0, nullptr}}, 1, "preset_no", kPresets},
    {"patrollistv",
     PTZ_ID_PATROL_LIST,
     0,
     {{"patrol_no", 0, nullptr}, {"patrol_play", 0, nullptr}, {"patrol_stop", 0, nullptr}},
     3,
     "patrol_no",
     kPatrols},
    {"patternlistv",
     PTZ_ID_PATTERN_LIST,
     0,
     {{"pattern_no", 0, nullptr}, {"pattern_play", 0, nullptr}, {"pattern_stop", 0, nullptr}},
     3,
     "pattern_no",
     kPatterns},
};

// Returns the row handle that set_cell needs. The position passed in is the channel or item number
// itself, counted from 1, so camera positions have gaps where the user lacks a channel.
LRESULT add_row(HWND list, int position) {
  ListViewItemInfo item{};
  item.position = position;
  item.height = list_row_height(current_output);
  return SendMessage(list, MSG_LV_ADD_ITEM, 0, reinterpret_cast<LPARAM>(&item));
}

// A null picture makes a plain text cell; picture cells pass an empty text.
void set_cell(HWND list, LRESULT row, int column, const char* text, const Bitmap* picture) {
  ListViewSubItemInfo cell{};
  cell.flags = picture ? LVCF_BITMAP : 0;
  cell.column = column;
  cell.text = const_cast<char*>(text);
  cell.image = picture;
  cell.text_colour = SysPixelIndex[15];
  SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

// The number stands one blank after the name, as on the PTZ settings page,
// whether or not the caption ends in a blank.
std::string row_text(const char* format_rtl, const char* format, const char* caption, int number) {
  std::string name = caption ? caption : "";
  // A caption of blanks only, or an empty one, gives npos here, and npos + 1 wraps to 0, so the
  // whole name is erased. Otherwise "Preset " with number 3 ends up as "Preset 3".
  name.erase(name.find_last_not_of(' ') + 1);
  char text[160];
  std::snprintf(text, sizeof text, is_rtl_language() ? format_rtl : format, name.c_str(), number);
  return text;
}

void fill_cameras(HWND list) {
  const int user = get_output_user_index(current_output);
  // An output without a valid user index gets no camera rows.
  if (user < 0 || user > 31) return;
  // User 0 skips the rights lookup and gets every channel bit set.
  const uint64_t mask = user == 0 ? ~uint64_t{0} : get_right_channel_mask(RIGHT_LOCAL_PTZ, user);
  for (int channel = 1; channel <= device_caps.analog_channels; ++channel) {
    // Channel n is bit n - 1: a mask of 5 lists channels 1 and 3.
    if (!(mask >> (channel - 1) & 1)) continue;
    char text[32];
    std::snprintf(text, sizeof text, is_rtl_language() ? "A%d  " : "A%d", channel);
    const LRESULT row = add_row(list, channel);
    set_cell(list, row, 0, text, nullptr);
    // Puts the selection back on the controlled camera, since a refill has just deleted the old
    // rows.
    if (channel == ptz_control_camera) SendMessage(list, MSG_LV_SELECT_AND_SHOW, 0, row);
  }
}

void fill_numbered(HWND list, const TabList& t) {
  const char* caption = layout_caption(kPtzTabsSection, t.number_key);
  for (int i = 1; i <= t.rows; ++i) {
    const LRESULT row = add_row(list, i);
    set_cell(list, row, 0, row_text("%s %d  ", "%s %d", caption, i).c_str(), nullptr);
    // Presets have one column; patrols and patterns go on to get their play and stop pictures in
    // columns 1 and 2.
    if (t.column_count < 3) continue;
    set_cell(list, row, 1, "", &commons_list_pictures[kPlayPicture]);
    set_cell(list, row, 2, "", &commons_list_pictures[kStopPicture]);
  }
}

int selected_position(HWND list) {
  int position = -1;
  // No selection gives -1, which the camera > 0 test in on_list_notice turns away.
  if (SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position)) == 0) return -1;
  return position;
}

LRESULT on_list_notice(HWND list, LPARAM id, int code, DWORD) {
  if (id == PTZ_ID_CAMERA_LIST) {
    if (code != NOTIFY_LV_ITEM_DBLCLK) return 0;
    const int camera = selected_position(list);
    // Choosing the camera that is already controlled does nothing, which spares the refill of the
    // other lists.
    if (camera > 0 && camera != ptz_control_camera) ptz_select_camera(camera, current_output);
    return 0;
  }
  // Presets, patrols and patterns have no device operation: the row is only read.
  if (code == NOTIFY_LV_ITEM_DBLCLK || code == NOTIFY_LV_CELL_CLICKED + 1 || code == NOTIFY_LV_CELL_CLICKED + 2)
    selected_position(list);
  return 0;
}

void create_list(HWND tab, Tab which) {
  const TabList& t = kLists[which];
  const ControlLayout* item = layout_item(kPtzTabsSection, t.list_key);
  // Without a layout entry the tab stays empty, and later refills stop at the missing control.
  if (!item) return;
  Rect client{};
  GetClientRect(tab, &client);
  // The height comes from the tab's client area, not from the layout entry.
  const HWND list = CreateWindowEx("ListView", "List View", kPtzListStyle, t.ex_style, t.id, item->x, item->y, item->w,
                                   client.bottom - client.top, tab, 0);
  if (!list || list == HWND_INVALID) return;
  SendMessage(list, MSG_LV_SET_HEADER_HEIGHT, 0, 0);
  // The columns have to exist before ptz_fill_tab_list sets cells in them.
  fill_list_columns(t.columns, t.column_count, tab, t.id, kPtzTabsSection);
  SetNotificationCallback(list, on_list_notice);
  ptz_fill_tab_list(tab, which);
}

LRESULT tab_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam, Tab which) {
  if (message == MSG_PAGE_CREATED) {
    create_list(tab, which);
    return 0;
  }
  if (message == MSG_WINDOW_DESTROYING) {
    DestroyAllControls(tab);
    return 0;
  }
  return DefaultPageProc(tab, message, wParam, lParam);
}

}  // namespace

void ptz_fill_tab_list(HWND tab, int which) {
  // which comes in as a plain int, so it is checked before it indexes kLists.
  if (which < CAMERA_TAB || which > PATTERN_TAB) return;
  const TabList& t = kLists[which];
  const HWND list = GetDlgItem(tab, t.id);
  if (!list || list == HWND_INVALID) return;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  // The old rows are already gone here, so a missing caption entry leaves an empty list, not a
  // stale one.
  if (!layout_item(kPtzTabsSection, t.number_key)) return;
  if (which == CAMERA_TAB)
    fill_cameras(list);
  else
    fill_numbered(list, t);
}

LRESULT ptzplay_camera_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return tab_proc(tab, message, wParam, lParam, CAMERA_TAB);
}
LRESULT ptzplay_preset_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return tab_proc(tab, message, wParam, lParam, PRESET_TAB);
}
LRESULT ptzplay_patrol_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return tab_proc(tab, message, wParam, lParam, PATROL_TAB);
}
LRESULT ptzplay_pattern_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return tab_proc(tab, message, wParam, lParam, PATTERN_TAB);
}
