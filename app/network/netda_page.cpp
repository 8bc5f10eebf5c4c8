/*
 * Runs a maintenance menu page with three tabs: a graph of samples for one network interface, a
 * detect tab with address and export controls that also opens the network settings, and a list of
 * bandwidth by kind. open_netda checks the right and creates the page under netda_proc, which has
 * add_netda_tabs add the tabs in a fixed order that later code relies on by index. The tabs share
 * the global netda: the traffic tab resets the series and the interface count, and the detect tab
 * reads the count and notes that the settings were opened. That note makes the statistics list
 * refill when its tab is shown again.
 */
#include "network/netda_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/device/settings_getters.h"
#include "core/pages/app_messages.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/disk_format.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_open.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "lumgui/listview.h"
#include "network/dialog_items.h"
#include "network/netset.h"
#include "network/network_record.h"

// Gives the shared state usable values before a tab exists; on_netda_traffic_start sets both
// fields again each time the traffic tab is created.
netda_state netda = [] {
  netda_state state{};
  state.nic_count = 1;
  state.scale = 1024;
  return state;
}();

namespace {

constexpr char kNetdaSection[] = "netda";
constexpr int kNetdaVisit = 105;
constexpr int kTrafficPeriod = 10;
constexpr int kNeverInstalledTimer = 8197;
constexpr DWORD kNetdaListStyle = 0x484C4001;
constexpr int kGridColour = 7, kSeries1Colour = 10, kSeries2Colour = 14;
constexpr int kVerticalLines = 15, kHorizontalLines = 8, kPoints = NETDA_SAMPLES;
constexpr int kExportDevice = 4130;
// Each base id is followed by one id per interface. The bases lie 16 apart, so a row index above
// 15 would run into the next block, such as 21024 + 16 = 21040.
constexpr int kRowName = 21024, kRowAddress = 21040, kRowTraffic = 21056, kRowExport = 21072;

// Places a control by its layout item, moved down by dy so that one item can serve several rows. A
// key without an item gives HWND_INVALID, which callers must test before using the handle.
HWND create_control(HWND tab, const char* key, const char* cls, DWORD style, int id, int dy = 0) {
  const ControlLayout* item = layout_item(kNetdaSection, key);
  if (!item) return HWND_INVALID;
  return CreateWindowEx(cls, item->caption ? item->caption : "", style, 0, id, item->x, item->y + dy, item->w, item->h,
                        tab, 0);
}

HWND create_netda_row(HWND tab, const char* key, const char* cls, DWORD style, int id) {
  const ControlLayout* item = layout_item(kNetdaSection, key);
  if (!item) return HWND_INVALID;
  return create_labelled_control(item->w, 0, cls, item->caption ? item->caption : "", style, id, item->x, item->y,
                                 item->h, tab, 0);
}

// Every tab's close button ends here and closes the whole maintenance menu, not just the page.
void close_maintenance_menu() {
  if (maintenancemenu_window != HWND_INVALID) SendMessage(maintenancemenu_window, MSG_CLOSE_REQUEST, 0, 0);
}

// Common end of the three tab procedures. These two messages are answered here and do not reach
// DefaultPageProc.
LRESULT netda_tab_default(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_PAGE_VISIBILITY) return 1;
  if (message == MSG_PAGE_COMMAND) return 0;
  return DefaultPageProc(tab, message, wParam, lParam);
}

// ---- Traffic

void on_netda_traffic_start(HWND tab) {
  netda.current_nic = 0;
  // While the count is -1, the loops over interfaces on the detect tab run zero times.
  netda.nic_count = -1;
  netda.scale = 1024;
  netda.series1 = {};
  netda.series2 = {};
  netda.sent_counters = {};
  netda.received_counters = {};
  netda.series_valid = {};
  // Only interface 0 is marked valid, the one current_nic points to. Its samples are all zero at
  // this point, so both curves lie on the bottom edge of the graph.
  netda.series_valid[0] = 1;
  SetTimer(tab, TIMER_NETDA_TRAFFIC, kTrafficPeriod);
}

void create_netda_traffic_controls(HWND tab) {
  create_control(tab, "yaxis_max", "static", kStatic, NETDA_YMAX_ID);
  create_bottom_button(tab, kNetdaSection, "traffic_close", NETDA_TRAFFIC_CLOSE_ID, kPushButton);
  create_control(tab, "yaxis_min", "static", kStatic, NETDA_YMIN_ID);
  // The interface name and the two speeds stay empty: the device reports no
  // traffic.
  for (const auto& [key, id] : {std::pair{"cur_nic", NETDA_CURNIC_ID}, std::pair{"speed_upload", NETDA_UPLOAD_ID},
                                std::pair{"speed_download", NETDA_DOWNLOAD_ID}}) {
    if (const ControlLayout* item = layout_item(kNetdaSection, key))
      CreateWindowEx("static", "", kStatic, 0, id, item->x, item->y, item->w, item->h, tab, 0);
  }
  // Walks a range of ids, so the ids of the axis, interface and speed texts must stay together
  // between these two.
  for (int id = NETDA_YMAX_ID; id <= NETDA_DOWNLOAD_ID; ++id)
    SendDlgItemMessage(tab, id, MSG_STATIC_SET_COLOR, 0, SystemInfo.background_pixel);
  const HWND list = create_control(tab, "iflistv", "ListView", kNetdaListStyle, NETDA_IFLIST_ID);
  if (list != HWND_INVALID) SetNotificationCallback(list, ignore_notification);
  static const list_column_def kColumns[] = {{"nic_info_name", 0, nullptr}, {"nic_info_linkstatus", 0, nullptr},
                                             {"nic_info_type", 0, nullptr}, {"nic_info_mac", 0, nullptr},
                                             {"nic_info_mtu", 0, nullptr},  {"nic_info_nictype", 0, nullptr},
                                             {"nic_info_traf", 0, nullptr}};
  // The count must match the length of kColumns.
  fill_list_columns(kColumns, 7, tab, NETDA_IFLIST_ID, kNetdaSection);
}

// Takes the picture from one layout key and its place from another. A missing item or picture just
// leaves the legend out.
void draw_legend(HDC dc, const char* picture_key, const char* position_key) {
  Bitmap picture{};
  const ControlLayout* item = layout_item(kNetdaSection, position_key);
  if (!item || !GetLayoutBitmap(kNetdaSection, picture_key, &picture)) return;
  int x = item->x, w = item->w;
  // Only the horizontal place is scaled; y is used as the layout gives it. The scaled width goes
  // unused, because the picture is drawn at its own size.
  ScaleHorzToScreen(&x, &w);
  FillBoxWithBitmapEx(dc, x, item->y, static_cast<int>(picture.width), static_cast<int>(picture.height), &picture,
                      FALSE);
}

void erase_netda_traffic_background(HWND tab, HDC given, const Rect* update) {
  EraseDC dc(tab, given, nullptr);
  if (!dc.get()) return;
  if (update) {
    // The clip call wants a rectangle it may modify, and the one given is const, hence the copy.
    Rect clip = *update;
    IncludeClipRect(dc.get(), &clip);
  }
  Rect client{};
  GetClientRect(tab, &client);
  SetBrushColor(dc.get(), SystemInfo.background_pixel);
  // The plain fill comes first, because the grid and the legends are drawn on top of it.
  FillBox(dc.get(), 0, 0, client.right - client.left, client.bottom - client.top);
  Rect graph{};
  if (netda_graph_rect(&graph)) {
    const int x = graph.left, y = graph.top, w = graph.right - graph.left, h = graph.bottom - graph.top;
    SetPenColor(dc.get(), SysPixelIndex[kGridColour]);
    for (int k = 0; k < kVerticalLines; ++k) {
      // The step is a whole number: a width of 310 gives 310 / 15 = 20, so the lines run from x to
      // x + 280 and none falls on the right edge.
      MoveTo(dc.get(), x + k * (w / kVerticalLines), y);
      LineTo(dc.get(), x + k * (w / kVerticalLines), y + h);
    }
    for (int j = 1; j <= kHorizontalLines; ++j) {
      MoveTo(dc.get(), x, y + j * (h / kHorizontalLines));
      LineTo(dc.get(), x + w, y + j * (h / kHorizontalLines));
    }
  }
  draw_legend(dc.get(), "traf_bmp_send", "bmp_pos_upload");
  draw_legend(dc.get(), "traf_bmp_receive", "bmp_pos_download");
}

// Maps a sample to a pixel. Index 0 lands on the right edge and the last index on the left edge,
// with the others spread evenly between.
Point graph_point(const Rect& graph, int i, uint64_t sample) {
  const int64_t w = graph.right - graph.left, h = graph.bottom - graph.top;
  const int64_t x = std::clamp<int64_t>(graph.left + (w * (kPoints - 1 - i)) / (kPoints - 1), graph.left, graph.right);
  // A scale of 0 would divide by zero below, so it counts as 1.
  const int64_t scale = netda.scale ? static_cast<int64_t>(netda.scale) : 1;
  // The cap at 2 to the 40th keeps the product with the graph's height well inside 64 bits.
  const int64_t value = static_cast<int64_t>(std::min<uint64_t>(sample, uint64_t{1} << 40));
  // With top 100, bottom 300 and scale 1024, a sample of 512 gives 300 - 512 * 200 / 1024 = 200,
  // half way up. A sample of 2048 gives -100 and is held at the top, 100.
  const int64_t y = std::clamp<int64_t>(graph.bottom - value * h / scale, graph.top, graph.bottom);
  return Point{static_cast<int>(x), static_cast<int>(y)};
}

void draw_series(HDC dc, const Rect& graph, const std::array<uint64_t, NETDA_SAMPLES>& samples, int colour) {
  SetPenColor(dc, SysPixelIndex[colour]);
  const Point first = graph_point(graph, 0, samples[0]);
  // The pen starts at the right edge and the loop joins the samples leftwards, so n samples make n
  // - 1 lines.
  MoveTo(dc, first.x, first.y);
  for (int i = 1; i < kPoints; ++i) {
    const Point p = graph_point(graph, i, samples[static_cast<size_t>(i)]);
    LineTo(dc, p.x, p.y);
  }
}

void draw_netda_traffic_graph(HWND tab) {
  const HDC dc = BeginPaint(tab);
  const int nic = netda.current_nic;
  Rect graph{};
  // The index is checked against the array before series_valid is read with it. The drawing is
  // wrapped in the test rather than skipped by a return, so that EndPaint always follows
  // BeginPaint.
  if (nic >= 0 && nic < NETDA_NICS && netda.series_valid[static_cast<size_t>(nic)] && netda_graph_rect(&graph)) {
    draw_series(dc, graph, netda.series1[static_cast<size_t>(nic)], kSeries1Colour);
    // Drawn second, so it covers the first curve where the two meet.
    draw_series(dc, graph, netda.series2[static_cast<size_t>(nic)], kSeries2Colour);
  }
  EndPaint(tab, dc);
}

LRESULT netda_traffic_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_PAGE_CREATED:
      // The shared state is reset before the controls are made, so a reopened page does not show
      // the samples of an earlier visit.
      on_netda_traffic_start(tab);
      create_netda_traffic_controls(tab);
      return 0;
    case MSG_ERASE_BACKGROUND:
      erase_netda_traffic_background(tab, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_DRAW_CLIENT: draw_netda_traffic_graph(tab); return 0;
    case MSG_ITEM_COMMAND:
      if (command_id(wParam) == NETDA_TRAFFIC_CLOSE_ID) close_maintenance_menu();
      break;
    default: break;
  }
  return netda_tab_default(tab, message, wParam, lParam);
}

// ---- Detect

void enable_export_buttons(HWND tab) {
  for (int i = 0; i < netda.nic_count && i < NETDA_NICS; ++i)
    SendDlgItemMessage(tab, kRowExport + i, MSG_SET_ENABLED, backup_is_disc ? 0 : 1, 0);
}

void refresh_netda_detect(HWND tab) {
  // This also runs after the network settings close, so the old names are removed first to avoid
  // listing them twice.
  SendDlgItemMessage(tab, NETDA_NICSELECT_ID, MSG_CB_RESET_CONTENT, 0, 0);
  for (int i = 0; i < netda.nic_count && i < NETDA_NICS; ++i) {
    char name[33] = {};
    // Copies 32 bytes into a zeroed buffer of 33, so a name that fills all 32 still ends in a
    // zero.
    std::memcpy(name, netda.nic_names[i], 32);
    char shown[16] = {};
    get_nic_display_name(shown, name);
    SendDlgItemMessage(tab, NETDA_NICSELECT_ID, MSG_CB_ADD_STRING, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(shown));
  }
  // Each refresh goes back to the first interface, whatever was chosen before.
  SendDlgItemMessage(tab, NETDA_NICSELECT_ID, MSG_CB_SET_CUR_SEL, 0, 0);
  enable_export_buttons(tab);
}

void create_netda_detect_controls(HWND tab) {
  create_control(tab, "title_test", "static", kValueStatic, 21008);
  create_bottom_button(tab, kNetdaSection, "detect_close", NETDA_DETECT_CLOSE_ID, kPushButton);
  create_netda_row(tab, "nicselect", "combobox", kDropList, NETDA_NICSELECT_ID);
  create_netda_row(tab, "addr", "sledit", kEdit, NETDA_ADDR_ID);
  limit_field(tab, NETDA_ADDR_ID, 128);
  create_control(tab, "test", "button", kPushButton, NETDA_TEST_ID);
  create_control(tab, "title_export", "static", kValueStatic, 21012);
  create_netda_row(tab, "device", "combobox", kDropList, kExportDevice);
  create_control(tab, "refresh", "button", kPushButton, NETDA_REFRESH_ID);
  const ControlLayout* row = layout_item(kNetdaSection, "nicname");
  // Rows are spaced by the height of the name item: at height 30, the third row lies 60 below the
  // first. The other columns use the same step, whatever their own heights.
  const int step = row ? row->h : 0;
  for (int i = 0; i < netda.nic_count && i < NETDA_NICS; ++i) {
    create_control(tab, "nicname", "static", kStatic, kRowName + i, i * step);
    create_control(tab, "nicipaddr", "static", kStatic, kRowAddress + i, i * step);
    create_control(tab, "nictraffic", "static", kStatic, kRowTraffic + i, i * step);
    create_control(tab, "export", "button", kPushButton, kRowExport + i, i * step);
  }
  create_bottom_button(tab, kNetdaSection, "detect", NETDA_DETECT_ID, kPushButton);
  create_bottom_button(tab, kNetdaSection, "netset", NETDA_NETSET_ID, kPushButton);
}

void on_netda_netset(HWND tab) {
  if (!user_has_right(RIGHT_LOCAL_PARAM, -1)) {
    show_no_permission(tab);
    return;
  }
  // Read by on_netda_tab_changed, which refills the statistics list once this is set.
  netda.netset_opened = 1;
  // The menu takes no input while the settings are open. It must be enabled again after the call,
  // or the user could no longer work in it.
  EnableWindow(maintenancemenu_window, 0);
  open_netdanetset(tab);
  EnableWindow(maintenancemenu_window, 1);
  // The interface names are read again, in case they changed while the settings were open.
  refresh_netda_detect(tab);
}

LRESULT netda_detect_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_PAGE_CREATED:
      // netda outlives the page, so the note left by an earlier visit is cleared here.
      netda.netset_opened = 0;
      create_netda_detect_controls(tab);
      refresh_netda_detect(tab);
      return 0;
    case MSG_ERASE_BACKGROUND:
      erase_tab_background(tab, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    // Nothing is drawn, but the BeginPaint and EndPaint pair marks the area as painted; otherwise
    // the paint request would stay pending.
    case MSG_DRAW_CLIENT: EndPaint(tab, BeginPaint(tab)); break;
    case MSG_ITEM_COMMAND:
      switch (command_id(wParam)) {
        case NETDA_REFRESH_ID:
          SetCursor(GetSystemCursor(13));
          enable_export_buttons(tab);
          SetCursor(GetSystemCursor(0));
          break;
        case NETDA_NETSET_ID: on_netda_netset(tab); break;
        case NETDA_DETECT_CLOSE_ID: close_maintenance_menu(); break;
        default: break;
      }
      break;
    default: break;
  }
  return netda_tab_default(tab, message, wParam, lParam);
}

// ---- Statistics

struct BandwidthKind {
  // The key finds the caption in the layout; the value serves as the row's key in the list and as
  // the argument to kind_listed and bandwidth_of.
  const char* key;
  int value;
};

// The array order is the order of the rows on screen.
const BandwidthKind kKinds[] = {{"net_res_ipc", 0},      {"net_res_prev", 1},       {"net_res_play", 2},
                                {"net_res_nethdd", 3},   {"net_res_idle_total", 4}, {"net_res_idle_receive", 5},
                                {"net_res_idle_send", 6}};

// Kind 3 is not listed, and kinds 0 to 2 are. The idle kinds depend on netstat_class: class 1
// shows the total, class 2 shows receive and send, class 3 shows all of them, and other classes
// show none. Class 2 therefore lists 0, 1, 2, 5 and 6.
bool kind_listed(int kind) {
  const int net_class = netstat_class();
  if (kind == 3) return false;
  if (kind == 4) return net_class == 1 || net_class == 3;
  if (kind == 5 || kind == 6) return net_class == 2 || net_class == 3;
  return true;
}

// The device reports no bandwidth in use.
int64_t bandwidth_of(int) { return 0; }

void fill_netda_stat_list(HWND tab) {
  const HWND list = GetDlgItem(tab, NETDA_STATLIST_ID);
  if (!list) return;
  // The refresh button and the tab change both refill a list that may already have rows, so it is
  // emptied first.
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  for (const BandwidthKind& kind : kKinds) {
    if (!kind_listed(kind.value)) continue;
    char cells[2][128] = {};
    const char* caption = layout_caption(kNetdaSection, kind.key);
    // A missing caption gives an empty cell but keeps the row, and a long one is cut to 127
    // characters.
    std::snprintf(cells[0], sizeof cells[0], "%s", caption ? caption : "");
    format_bitrate_text(cells[1], sizeof cells[1], bandwidth_of(kind.value));
    list_add_row(list, kind.value, 2, cells[0]);
  }
}

void on_netda_stat_start(HWND tab) {
  create_control(tab, "stat_refresh", "button", kPushButton, NETDA_STAT_REFRESH_ID);
  create_bottom_button(tab, kNetdaSection, "stat_close", NETDA_STAT_CLOSE_ID, kPushButton);
  const HWND list = create_control(tab, "netstatlist", "ListView", kNetdaListStyle, NETDA_STATLIST_ID);
  if (list != HWND_INVALID) SetNotificationCallback(list, ignore_notification);
  static const list_column_def kColumns[] = {{"net_res_type", 0, nullptr}, {"net_res_bandw", 0, nullptr}};
  fill_list_columns(kColumns, 2, tab, NETDA_STATLIST_ID, kNetdaSection);
  // Comes after the columns are added, since each row brings two cells for them.
  fill_netda_stat_list(tab);
}

LRESULT netda_stat_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_PAGE_CREATED: on_netda_stat_start(tab); return 0;
    case MSG_ERASE_BACKGROUND:
      erase_page_background(tab, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_ITEM_COMMAND:
      if (command_id(wParam) == NETDA_STAT_REFRESH_ID) fill_netda_stat_list(tab);
      if (command_id(wParam) == NETDA_STAT_CLOSE_ID) close_maintenance_menu();
      break;
    default: break;
  }
  return netda_tab_default(tab, message, wParam, lParam);
}

// ---- Page

HWND sheet_page(HWND page, int index) {
  const HWND sheet = GetDlgItem(page, PAGE_PROPSHEET_ID);
  if (!sheet) return 0;
  // A missing sheet gives 0, and callers also test the reply for HWND_INVALID before they use it.
  return static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, static_cast<WPARAM>(index), 0));
}

void add_netda_tabs(HWND page) {
  const HWND sheet = create_item_sheet(page, kNetdaSection, "tab_netda");
  if (sheet == HWND_INVALID) return;
  // The order fixes the indexes: traffic 0, detect 1, statistics 2. close_netda asks for 0 and
  // on_netda_tab_changed for 2, so moving a tab means changing them too.
  add_item_tab(sheet, kNetdaSection, "tab_netda_traffic", netda_traffic_proc);
  add_item_tab(sheet, kNetdaSection, "tab_netda_detect", netda_detect_proc);
  add_item_tab(sheet, kNetdaSection, "tab_netda_stat", netda_stat_proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

void on_netda_tab_changed(HWND page) {
  // Until the settings have been opened, the list filled at creation is kept. Afterwards each
  // switch to the statistics tab refills it, because which kinds are listed depends on
  // netstat_class.
  if (!netda.netset_opened) return;
  const HWND sheet = GetDlgItem(page, PAGE_PROPSHEET_ID);
  const int index = static_cast<int>(SendMessage(sheet, MSG_PS_GET_ACTIVE_INDEX, 0, 0));
  const HWND tab = sheet_page(page, index);
  if (index == 2 && tab && tab != HWND_INVALID) fill_netda_stat_list(tab);
}

// The traffic timer lives on the traffic tab that set it, so it goes there.
void close_netda(HWND page) {
  // The slot is emptied before the window goes, so code that reads it does not find the handle of
  // a destroyed page.
  maintenancemenu_page = HWND_INVALID;
  const HWND traffic = sheet_page(page, 0);
  if (traffic && traffic != HWND_INVALID && IsTimerInstalled(traffic, TIMER_NETDA_TRAFFIC))
    KillTimer(traffic, TIMER_NETDA_TRAFFIC);
  if (IsTimerInstalled(page, kNeverInstalledTimer)) KillTimer(page, kNeverInstalledTimer);
  // The window must be destroyed before its thread data is cleaned up.
  DestroyMainWindow(page);
  MainWindowThreadCleanup(page);
}

LRESULT netda_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  static const menu_page_kind kKind{&maintenancemenu_page, maintenance_page_tab_key, close_netda};
  // Only acts on the sheet's page change; the message still goes on to menu_page_proc afterwards.
  if (message == MSG_ITEM_COMMAND && command_id(wParam) == PAGE_PROPSHEET_ID &&
      command_code(wParam) == NOTIFY_PS_PAGE_CHANGED)
    on_netda_tab_changed(page);
  return menu_page_proc(page, message, wParam, lParam, add_netda_tabs, kKind);
}

}  // namespace

// Both the grid and the curves take their area from here, which keeps them lined up. On failure it
// returns false and leaves the rectangle untouched, so callers must test the result.
bool netda_graph_rect(Rect* graph) {
  const ControlLayout* item = layout_item(kNetdaSection, "netda_traffic_rect");
  if (!item || !graph) return false;
  int x = item->x, w = item->w;
  ScaleHorzToScreen(&x, &w);
  *graph = Rect{x, item->y, x + w, item->y + item->h};
  return true;
}

// Returns 0 when refused as well as when opened, so the caller cannot tell the two apart from the
// result.
int open_netda(HWND menu) {
  if (!user_has_right(RIGHT_LOCAL_LOG, -1)) {
    show_no_permission(menu);
    return 0;
  }
  create_menu_page(menu, kNetdaSection, "win_netda", kNetdaVisit, netda_proc, maintenancemenu_content_rect);
  return 0;
}
