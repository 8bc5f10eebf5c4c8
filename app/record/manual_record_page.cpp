/*
 * Builds and runs the manual record and manual snapshot pages from one set of helpers, steered by
 * a ManualPageKind that names the layout keys, ids, pictures and tab procedure of each page. A
 * page procedure creates a sheet with one tab; the tab's creation loads the legend pictures,
 * places the channel grid and stores the grid's bottom edge. Painting later reads those stored
 * pictures and that edge, so both must be set before the legend is drawn. Clicks pass from the tab
 * command handlers to the all-toggles, the single channel buttons or, on the record page, the
 * all-day actions.
 */
#include "record/manual_record_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/device/settings_getters.h"
#include "core/pages/allday_record.h"
#include "core/pages/caption_format.h"
#include "core/pages/channel_grid.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "lumgui/skin.h"
#include "lumgui/sysres.h"

// Slots 0 and 1 are the schedule and manual legend pictures; 2 and 3 skin the all-day buttons. A
// slot with zero width means there is nothing to draw.
Bitmap manualrecord_pictures[4];
Bitmap manualsnapshot_pictures[2];
// Both slots get the same y from set_grid_bottom; the painter reads slot 1.
int32_t manualrecord_grid_bottom[2];
int32_t manualsnapshot_grid_bottom[2];

namespace {

constexpr DWORD kGridButtonStyle = 0x4800000B;
constexpr DWORD kAllDayButtonStyle = 0x4900000A;
constexpr DWORD kLegendStyle = 0x48000000;
constexpr DWORD kScaled = 0x500000;
// The y handed to create_allday_buttons when the user gets no grid, in place of the y below the
// legend.
constexpr int kNoGridTop = 10;

// What differs between the record and the snapshot page.
struct ManualPageKind {
  // Every layout key of the page is looked up in this section. The legend keys "onoff_schedule"
  // and "onoff_manual" are the same for both pages and so are not fields here.
  const char* section;
  const char* tab_key;
  const char* tab_page_key;
  WNDPROC tab_proc;
  const char* all_analog_key;
  const char* camera_key;
  const char* all_ip_key;
  const char* frame_key;
  int schedule_legend_id;
  int manual_legend_id;
  // Only slots 0 and 1 are reached through this pointer, although the record page's array has
  // four.
  Bitmap* pictures;  // schedule, manual
  int32_t* grid_bottom;
};

// The initialisers are positional and many are plain strings, so two swapped keys would still
// compile. The address of this object also matters: manual_tab_proc compares it to recognise the
// record page, so pass it by reference and never as a copy.
const ManualPageKind kRecordPage{"manualrecord",
                                 "tab_manualrecord",
                                 "tab_manualrecord_base",
                                 manualrecord_base_proc,
                                 "manualrecord_onoff_all_analog",
                                 "manualrecord_onoff_camera",
                                 "manualrecord_onoff_all_ipc",
                                 "manualrecord_onoff_rect",
                                 MANUALREC_SCHEDULE_LEGEND_ID,
                                 MANUALREC_MANUAL_LEGEND_ID,
                                 manualrecord_pictures,
                                 manualrecord_grid_bottom};
const ManualPageKind kSnapshotPage{"manualsnapshot",
                                   "tab_manualsnapshot",
                                   "tab_manualsnapshot_base",
                                   manualsnapshot_base_proc,
                                   "manualsnapshot_onoff_all_analog",
                                   "manualsnapshot_onoff_camera",
                                   "manualsnapshot_onoff_all_ipc",
                                   "manualsnapshot_onoff_rect",
                                   MANUALSNAP_SCHEDULE_LEGEND_ID,
                                   MANUALSNAP_MANUAL_LEGEND_ID,
                                   manualsnapshot_pictures,
                                   manualsnapshot_grid_bottom};

// A key missing from the layout counts as height 0, so row sums still work without it.
int entry_height(const char* section, const char* key) {
  const ControlLayout* item = layout_item(section, key);
  return item ? item->h : 0;
}

// The row is as tall as the taller of caption and picture: a caption of 20 with a picture of 24
// gives 24. Creation and painting both use this height, which keeps text and picture on the same
// row.
int legend_row_height(const char* section, const char* key, const Bitmap& picture) {
  return std::max(entry_height(section, key), static_cast<int>(picture.height));
}

// A failed load gives an all-zero bitmap, whatever the call left behind. Its zero height leaves
// the row to the caption, and its zero width makes draw_legend_picture skip it.
Bitmap load_picture(const char* section, const char* key) {
  Bitmap picture{};
  if (!GetLayoutBitmap(section, key, &picture)) picture = Bitmap{};
  return picture;
}

void set_grid_bottom(int32_t* bottom, int y) { bottom[0] = bottom[1] = y; }

// One legend static centred in its row; the y below the row.
int create_legend(HWND tab, const ManualPageKind& kind, const char* key, int id, const Bitmap& picture, int y) {
  // The row height is returned in y even when the caption entry is missing, so the next legend
  // does not move up into a row whose picture is still painted.
  const int row = legend_row_height(kind.section, key, picture);
  if (const ControlLayout* item = layout_item(kind.section, key))
    CreateWindowEx("static", item->caption ? item->caption : "", kLegendStyle, kScaled, id, item->x,
                   y + (row - item->h) / 2, item->w, item->h, tab, 0);
  return y + row;
}

// A switch is drawn at the top of its button and the caption centred in it:
// a button as tall as the switch, centred in its row, puts both on one line.
void centre_grid_switches(HWND tab) {
  const Bitmap* onoff = GetStockBitmap("onoff", -1, -1);
  // Half of a height below 2 would be 0 and collapse the buttons.
  if (!onoff || onoff->height < 2) return;
  const int switch_height = static_cast<int>(onoff->height) / 2;  // two rows of cells
  auto centre = [&](int id) {
    const HWND button = GetDlgItem(tab, id);
    if (!button) return;
    Rect r{};
    GetWindowRect(button, &r);
    const int height = r.bottom - r.top;
    // With a switch of 24 in a button of 30, the button moves down 3 and shrinks to 24. Buttons
    // that are no taller than the switch stay as they are.
    if (height > switch_height)
      MoveWindow(button, r.left, r.top + (height - switch_height) / 2, r.right - r.left, switch_height, FALSE);
  };
  centre(GRID_ALL_ANALOG_ID);
  centre(GRID_ALL_IP_ID);
  for (int i = 0; i < 32; ++i) centre(GRID_ANALOG_ID + i);
  centre(GRID_IP_ID);
}

// The switches are centred only after the grid exists, since the step looks the buttons up by id.
// The returned bottom was taken before that and still describes the full rows.
int create_grid(HWND tab, const ManualPageKind& kind) {
  const channel_grid_desc grid{kind.section,
                               kind.all_ip_key,
                               tab,
                               kind.all_analog_key,
                               kind.camera_key,
                               kGridButtonStyle,
                               kScaled,
                               0,
                               MANUAL_GRID_PER_ROW,
                               0,
                               0};
  const int bottom = create_channel_grid(&grid);
  centre_grid_switches(tab);
  return bottom;
}

void create_close_buttons(HWND tab, const char* section) {
  // Both buttons use the same "close" layout entry. This one is hidden at once; the visible one
  // carries PAGE_ID_CLOSE, the id that manual_tab_command answers.
  const HWND hidden = create_bottom_button(tab, section, "close", MANUAL_HIDDEN_CLOSE_ID, 0x40008000, kScaled);
  if (hidden != HWND_INVALID) ShowWindow(hidden, SHOW_CMD_HIDE);
  create_bottom_button(tab, section, "close", PAGE_ID_CLOSE, 0x48008000, kScaled);
}

// The grid and its legend; the y below the legend.
int create_grid_and_legend(HWND tab, const ManualPageKind& kind) {
  // The pictures must already be loaded, because their heights go into the legend rows. The grid
  // bottom is stored for draw_legend, which starts its first row at the same y.
  const int bottom = create_grid(tab, kind);
  set_grid_bottom(kind.grid_bottom, bottom);
  int y = create_legend(tab, kind, "onoff_schedule", kind.schedule_legend_id, kind.pictures[0], bottom);
  return create_legend(tab, kind, "onoff_manual", kind.manual_legend_id, kind.pictures[1], y);
}

// Takes the record page's slots 2 and 3, so load_record_pictures must have run with allday set.
void skin_allday_button(HWND button) {
  skin_onoff_switch(button, &manualrecord_pictures[2], &manualrecord_pictures[3]);
}

void create_allday_buttons(HWND tab, int y) {
  const ControlLayout* timing = layout_item("manualrecord", "alldayrec_timing");
  if (!timing) return;
  // The layout y of the timing entry is an offset from the given y, not a place on the tab. With y
  // 10, an offset of 20 and a height of 30, timing lands at 30 and motion at 60; the motion
  // entry's own y is not used.
  const int top = y + timing->y;
  const struct {
    const char* key;
    int id;
    int y;
  } buttons[] = {{"alldayrec_timing", MANUALREC_TIMING_ID, top},
                 {"alldayrec_motion", MANUALREC_MOTION_ID, top + timing->h}};
  for (const auto& b : buttons) {
    const ControlLayout* item = layout_item("manualrecord", b.key);
    if (!item) continue;
    const HWND button = create_labelled_control(item->w, kScaled, "button", item->caption, kAllDayButtonStyle, b.id,
                                                item->x, b.y, item->h, tab, 0);
    if (button != HWND_INVALID) skin_allday_button(button);
  }
}

void load_record_pictures(bool grid, bool allday) {
  // All four are cleared first, so a picture whose right is missing now does not linger from an
  // earlier opening of the page.
  for (Bitmap& picture : manualrecord_pictures) picture = Bitmap{};
  if (grid) {
    manualrecord_pictures[0] = load_picture("manualrecord", "on_schedule_bmp");
    manualrecord_pictures[1] = load_picture("manualrecord", "on_manual_bmp");
  }
  if (allday) {
    manualrecord_pictures[2] = load_picture("manualrecord", "handle_bmp");
    manualrecord_pictures[3] = load_picture("manualrecord", "handle_bg_bmp");
  }
}

void create_manual_record_tab(HWND tab) {
  // The two rights are independent: recording on at least one channel brings the grid and legend,
  // the parameter right brings the all-day buttons. A user may get either, both or just the close
  // button.
  const bool grid = any_channel_has_right(RIGHT_LOCAL_RECORD) != 0;
  const bool allday = user_has_right(RIGHT_LOCAL_PARAM, -1) != 0;
  load_record_pictures(grid, allday);
  create_close_buttons(tab, "manualrecord");
  int y = kNoGridTop;
  if (grid) {
    y = create_grid_and_legend(tab, kRecordPage);
  } else {
    // No legend is painted in this case, because erase_tab looks for the grid's buttons and not
    // for this -1.
    set_grid_bottom(manualrecord_grid_bottom, -1);
  }
  if (allday) create_allday_buttons(tab, y);
  if (grid) channel_grid_enable_analog(tab);
}

void create_manual_snapshot_tab(HWND tab) {
  manualsnapshot_pictures[0] = load_picture("manualsnapshot", "on_schedule_bmp");
  manualsnapshot_pictures[1] = load_picture("manualsnapshot", "on_manual_bmp");
  create_close_buttons(tab, "manualsnapshot");
  // Unlike the record tab, the grid is created without asking for a right; erase_tab counts on
  // that and draws this page's legend without looking for buttons.
  create_grid_and_legend(tab, kSnapshotPage);
  channel_grid_enable_analog(tab);
}

void draw_legend_picture(HDC dc, const ManualPageKind& kind, const char* key, const Bitmap& picture, int y) {
  const ControlLayout* item = layout_item(kind.section, key);
  if (!item || !picture.width) return;
  const double scale = static_cast<double>(screen_width()) / 1024.0;
  // The picture ends 2 layout units left of the caption, and the result is scaled from a 1024-wide
  // layout. A caption at 100 with a picture 20 wide gives 78, which becomes 98 on a screen 1280
  // wide.
  const int x = static_cast<int>(std::lround((item->x - static_cast<int>(picture.width) - 2) * scale));
  const int top = y + (std::max(item->h, static_cast<int>(picture.height)) - static_cast<int>(picture.height)) / 2;
  FillBoxWithBitmap(dc, x, top, static_cast<int>(picture.width), static_cast<int>(picture.height), &picture);
}

void draw_legend(HWND tab, HDC dc, const ManualPageKind& kind) {
  const int bottom = kind.grid_bottom[1];
  const int height = legend_row_height(kind.section, "onoff_schedule", kind.pictures[0]) +
                     legend_row_height(kind.section, "onoff_manual", kind.pictures[1]);
  if (const ControlLayout* frame = layout_item(kind.section, kind.frame_key)) {
    // The frame ends 8 units below the legend. With a top of 10, a grid bottom of 200 and 50 of
    // legend, h is 248 and the frame ends at 258, before scaling.
    int left = frame->x, width = frame->w, top = frame->y, h = bottom + 8 + height - frame->y;
    ScaleHorzToScreen(&left, &width);
    ScaleVertToScreen(&top, &h);
    const Rect box{left, top, left + width, top + h};
    DrawSkinFrame(GetWindowElementColorEx(tab, WE_bkc_control_normal), &box, dc, 0, 0x90011, TRUE);
  }
  draw_legend_picture(dc, kind, "onoff_schedule", kind.pictures[0], bottom);
  draw_legend_picture(dc, kind, "onoff_manual", kind.pictures[1],
                      bottom + legend_row_height(kind.section, "onoff_schedule", kind.pictures[0]));
}

void erase_tab(HWND tab, HDC given, const Rect* update, const ManualPageKind& kind) {
  // Without a DC from the message one is fetched here, and only that one is released at the end;
  // the given one belongs to the sender.
  const HDC dc = given ? given : GetClientDC(tab);
  if (!dc) return;
  if (update) {
    Rect clip = *update;
    IncludeClipRect(dc, &clip);
  }
  Rect client{};
  GetClientRect(tab, &client);
  SetBrushColor(dc, GetWindowBkColor(tab));
  FillBox(dc, 0, 0, client.right - client.left, client.bottom - client.top);
  // The kind is recognised by its address. The record tab may have no grid, so either all-analog
  // or the IP button must exist before its legend is drawn.
  const bool grid = &kind == &kSnapshotPage || GetDlgItem(tab, GRID_ALL_ANALOG_ID) || GetDlgItem(tab, GRID_IP_ID);
  if (grid) draw_legend(tab, dc, kind);
  if (!given) ReleaseDC(dc);
}

bool has_child(HWND tab, int id) { return GetDlgItem(tab, id) != 0; }

int check_of(HWND tab, int id) { return static_cast<int>(SendMessage(GetDlgItem(tab, id), MSG_BTN_GET_CHECK, 0, 0)); }

// The channels an all-toggle just switched.
uint64_t toggled_channels(HWND tab, int id) {
  // The IP channel's bit follows the analog ones: with 16 analog channels it is bit 16, or
  // 0x10000. Without the button the mask is 0.
  if (id == GRID_ALL_IP_ID) return has_child(tab, GRID_IP_ID) ? uint64_t{1} << device_caps.analog_channels : 0;
  uint64_t mask = 0;
  for (int i = 0; i < 32; ++i)
    if (has_child(tab, GRID_ANALOG_ID + i)) mask |= uint64_t{1} << i;
  return mask;
}

void toggle_all(HWND tab, int id, bool report) {
  // The all-button's own check state is copied to its channel buttons, so mixed channels end up
  // alike. Channels without a button are skipped.
  const int state = check_of(tab, id);
  if (id == GRID_ALL_ANALOG_ID) {
    for (int i = 0; i < 32; ++i)
      if (has_child(tab, GRID_ANALOG_ID + i))
        SendMessage(GetDlgItem(tab, GRID_ANALOG_ID + i), MSG_BTN_SET_CHECK, state, 0);
  } else if (has_child(tab, GRID_IP_ID)) {
    SendMessage(GetDlgItem(tab, GRID_IP_ID), MSG_BTN_SET_CHECK, state, 0);
  }
  // The buttons switch nothing on the device, so nothing can fail.
  if (report && state) report_manualrecord_failures(tab, toggled_channels(tab, id), 0);
}

bool is_channel_button(int id) {
  return (id >= GRID_ANALOG_ID && id < GRID_ANALOG_ID + 32) || (id >= GRID_IP_ID && id < GRID_IP_ID + 32);
}

void grid_command(HWND tab, int id, int code, bool record) {
  // Other notifications from the same buttons would otherwise toggle channels too.
  if (code != NOTIFY_BTN_CLICKED) return;
  if (id == GRID_ALL_ANALOG_ID || id == GRID_ALL_IP_ID)
    toggle_all(tab, id, record);
  else if (is_channel_button(id))
    channel_grid_on_click(0, tab, id);
}

void manual_tab_command(HWND tab, int id, int code, bool record) {
  if (id == PAGE_ID_CLOSE) {
    // The request goes to the menu window, not to this tab, so the whole page is closed from
    // there.
    SendMessage(manualmenu_window, MSG_CLOSE_REQUEST, 0, 0);
    return;
  }
  // The record test keeps the all-day actions off the snapshot page; there these ids fall through
  // to grid_command.
  if (record && id == MANUALREC_TIMING_ID) return start_allday_timing_record(tab, main_output);
  if (record && id == MANUALREC_MOTION_ID) return start_allday_motion_record(tab, main_output);
  grid_command(tab, id, code, record);
}

// record_tab_proc takes a plain function pointer with no room for the page kind, so each page has
// its own wrapper to fix the flag.
void record_tab_command(HWND tab, int id, int code) { manual_tab_command(tab, id, code, true); }
void snapshot_tab_command(HWND tab, int id, int code) { manual_tab_command(tab, id, code, false); }

// The record pages' tab procedure with the legend painted by the eraser.
LRESULT manual_tab_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam, const ManualPageKind& kind,
                        void (*created)(HWND)) {
  // Erasing is answered here and never reaches record_tab_proc, which would not know about the
  // legend. All other messages go on to it.
  if (message == MSG_ERASE_BACKGROUND) {
    erase_tab(tab, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam), kind);
    return 0;
  }
  const bool record = &kind == &kRecordPage;
  return record_tab_proc(tab, message, wParam, lParam, created, record ? record_tab_command : snapshot_tab_command,
                         nullptr);
}

void start_manual_page(HWND page, const ManualPageKind& kind) {
  const HWND sheet = create_item_sheet(page, kind.section, kind.tab_key);
  // Without a sheet there is nothing to add a tab to; the page then stays without one.
  if (sheet == HWND_INVALID) return;
  add_item_tab(sheet, kind.section, kind.tab_page_key, kind.tab_proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

// Both pages share this slot and its teardown, so they are handled as one manual page.
const menu_page_kind kManualMenuPage{&manualmenu_page, manual_page_tab_key, destroy_manual_page};

}  // namespace

// Turns the window handle into a status for the caller: 0 when the page opened, -1 when it did
// not.
int open_manualrecord(HWND menu) {
  return open_manual_page(menu, "manualrecord", "win_manualrecord", 44, manualrecord_proc) != HWND_INVALID ? 0 : -1;
}

int open_manualsnapshot(HWND menu) {
  return open_manual_page(menu, "manualsnapshot", "win_manualsnapshot", 45, manualsnapshot_proc) != HWND_INVALID ? 0
                                                                                                                 : -1;
}

LRESULT manualrecord_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return menu_page_proc(
      page, message, wParam, lParam, [](HWND p) { start_manual_page(p, kRecordPage); }, kManualMenuPage);
}

LRESULT manualsnapshot_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return menu_page_proc(
      page, message, wParam, lParam, [](HWND p) { start_manual_page(p, kSnapshotPage); }, kManualMenuPage);
}

LRESULT manualrecord_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return manual_tab_proc(tab, message, wParam, lParam, kRecordPage, create_manual_record_tab);
}

LRESULT manualsnapshot_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return manual_tab_proc(tab, message, wParam, lParam, kSnapshotPage, create_manual_snapshot_tab);
}

// Writes the set channels as "A" and "D" numbers, each followed by a space. With 16 analog
// channels, low 0x10005 gives "A1 A3 D1 ". An empty mask gives the "none" caption, and bits from
// 18 up are not listed.
void format_channel_mask(size_t size, uint32_t low, uint32_t high, char* out) {
  if (!out || size == 0) return;
  std::memset(out, 0, size);
  // The cast must come before the shift, since shifting a 32-bit value by 32 is undefined.
  const uint64_t mask = uint64_t{high} << 32 | low;
  if (mask == 0) {
    const char* none = layout_caption("logdetail", "none");
    std::snprintf(out, size, "%s", none ? none : "");
    return;
  }
  const int analog = device_caps.analog_channels;
  size_t used = 0;
  for (int bit = 0; bit < 18 && used + 1 < size; ++bit) {
    if (!(mask >> bit & 1)) continue;
    const int n = bit < analog ? std::snprintf(out + used, size - used, "A%d ", bit + 1)
                               : std::snprintf(out + used, size - used, "D%d ", bit - analog + 1);
    // snprintf returns the length it wanted, not what fitted, so the sum is capped at size - 1.
    // With size 8, "A1 A2 " fills 6, the third entry wants 3 more, used stops at 7 and the loop
    // ends with "A1 A2 A". A negative result counts as 0.
    used = std::min(size - 1, used + static_cast<size_t>(std::max(n, 0)));
  }
}

void report_manualrecord_failures(HWND owner, uint64_t switched_on, uint64_t failed) {
  // Shows nothing unless something was switched on and something failed; toggle_all passes 0 as
  // failed and so returns here.
  if (!switched_on || !failed) return;
  const char* format = layout_caption("manualrecord", "manualrecord_err_chan");
  if (!format) return;
  // Ample room: at most 18 entries of up to 4 characters, 72 in all, plus the terminator.
  char channels[256];
  format_channel_mask(sizeof channels, static_cast<uint32_t>(failed), static_cast<uint32_t>(failed >> 32), channels);
  char text[512];
  format_caption(text, sizeof text, format, "s", channels);
  show_text_box(text, owner, BOX_INFORMATION);
}
