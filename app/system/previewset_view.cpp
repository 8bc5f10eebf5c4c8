// The view tab of the live-view settings page: the order editor.
#include "system/previewset_view.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "core/device/capabilities.h"
#include "core/device/device.h"
#include "core/device/live_windows.h"
#include "core/device/outputs.h"
#include "core/device/preview_order.h"
#include "core/pages/caption_format.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "core/pages/result_pager.h"
#include "lumgui/combine.h"
#include "lumgui/listview.h"
#include "system/previewset_page.h"

namespace {

constexpr char kPreviewViewSection[] = "previewset";
constexpr DWORD kViewPushButton = 0x48008000, kViewDropList = 0x4800000B, kChannelList = 0x484C4008;
constexpr DWORD kCellStyle = 0x48000009, kOrderTextStyle = 0x48000400, kPictureButton = 0x48004D0A;
constexpr int kOrderGroup = 1;  // the window map's group that holds the order
// Columns and rows of the grid in which create_cells first lays out the cells; six by six gives
// the 36 of kMaxCells.
constexpr int kGridColumns = 6;
constexpr int kMaxCells = 36;
constexpr int kFrameColour = 23;

// A button's layout item and the keys of its normal and disabled pictures. The keys must be among
// those Pictures loads.
struct LayoutButton {
  const char* key;
  const char* face;
  const char* disabled_face;
};
// The position is the layout code less one: "view_4x4" at index 5 is code 6. A new entry in the
// middle would shift the codes after it.
const LayoutButton kLayoutButtons[] = {{"view_1x1", "1x1_bmp", "1x1_dis_bmp"}, {"view_2x2", "2x2_bmp", "2x2_dis_bmp"},
                                       {"view_1+5", "1+5_bmp", "1+5_dis_bmp"}, {"view_1+7", "1+7_bmp", "1+7_dis_bmp"},
                                       {"view_3x3", "3x3_bmp", "3x3_dis_bmp"}, {"view_4x4", "4x4_bmp", "4x4_dis_bmp"},
                                       {"view_5x5", "5x5_bmp", "5x5_dis_bmp"}, {"view_32", "32_bmp", "32_dis_bmp"},
                                       {"view_6x6", "6x6_bmp", "6x6_dis_bmp"}};
// Entry i gets the id PREVIEWSET_ORDER_DEFAULT + i, so this order must follow that of the ids.
const LayoutButton kOrderButtons[] = {{"order_play", "order_play_bmp", "order_play_dis_bmp"},
                                      {"order_stop", "order_stop_bmp", "order_stop_dis_bmp"},
                                      {"order_prev", "order_prev_bmp", "order_prev_dis_bmp"},
                                      {"order_next", "order_next_bmp", "order_next_dis_bmp"}};

// The tab's pictures by key; loaded each time the tab is made, kept while it
// lives because buttons and list rows point at them.
class Pictures {
 public:
  void load() {
    for (Entry& e : entries_) {
      // Starts from an empty bitmap, so that nothing of an earlier tab's picture remains in the
      // entry.
      e.bitmap = Bitmap{};
      GetLayoutBitmap(kPreviewViewSection, e.key, &e.bitmap);
    }
  }
  // The pointer leads into entries_ and stays valid between tabs, but load() replaces what it
  // points at. An unlisted key gives nullptr.
  Bitmap* get(const char* key) {
    for (Entry& e : entries_)
      if (std::strcmp(e.key, key) == 0) return &e.bitmap;
    return nullptr;
  }
  int width(const char* key) {
    const Bitmap* b = get(key);
    // An unknown key counts as width 0, so the button row can still be laid out.
    return b ? static_cast<int>(b->width) : 0;
  }

 private:
  struct Entry {
    const char* key;
    Bitmap bitmap;
  };
  // The array's size must equal the number of keys listed. With fewer keys the rest would be null
  // pointers, which strcmp in get() cannot take.
  std::array<Entry, 30> entries_{{{"btn_bg_bmp", {}},
                                  {"btn_bg_hover_bmp", {}},
                                  {"order_play_bmp", {}},
                                  {"order_stop_bmp", {}},
                                  {"order_prev_bmp", {}},
                                  {"order_next_bmp", {}},
                                  {"order_play_dis_bmp", {}},
                                  {"order_stop_dis_bmp", {}},
                                  {"order_prev_dis_bmp", {}},
                                  {"order_next_dis_bmp", {}},
                                  {"1x1_bmp", {}},
                                  {"2x2_bmp", {}},
                                  {"1+5_bmp", {}},
                                  {"1+7_bmp", {}},
                                  {"3x3_bmp", {}},
                                  {"4x4_bmp", {}},
                                  {"5x5_bmp", {}},
                                  {"32_bmp", {}},
                                  {"6x6_bmp", {}},
                                  {"1x1_dis_bmp", {}},
                                  {"2x2_dis_bmp", {}},
                                  {"1+5_dis_bmp", {}},
                                  {"1+7_dis_bmp", {}},
                                  {"3x3_dis_bmp", {}},
                                  {"4x4_dis_bmp", {}},
                                  {"5x5_dis_bmp", {}},
                                  {"32_dis_bmp", {}},
                                  {"6x6_dis_bmp", {}},
                                  {"order_camplay_bmp", {}},
                                  {"order_camstop_bmp", {}}}};
};

// The tab's state; one page exists at a time.
struct ViewTab {
  HWND tab = 0;
  int output = -1;
  preview_config work{};
  // The layout code on show. choose_layout changes this one and leaves work.layout_mode alone.
  int mode = 0;
  // Counted from 1.
  int page = 1;
  // The cell's index on the page, not its entry in the order; marked_entry() converts it.
  int marked = 0;
  int cells = 0;  // cells created
  Rect grid{};    // "rect_order" on the screen's scale
  kept_preview_copy kept[KEPT_PREVIEW_SLOTS]{};
  // What a cell shows for a channel, by channel number: a value and a name. An entry whose value
  // is ORDER_ENTRY_EMPTY has nothing to show.
  order_channel_entry table[ORDER_CHANNEL_COUNT]{};
  Pictures pictures;
};
ViewTab view;

// Points into view.work, so edits through it are edits of the working record, and loading another
// output changes what it shows.
uint8_t* order() { return view.work.windows[kOrderGroup]; }
int entries() { return order_entry_count(); }
int windows() { return layout_window_count(view.mode); }
// Cells a page uses: the split's windows, but never a cell that was not made.
int used_cells() { return std::min(windows(), view.cells); }
int page_count() { return order_page_count(entries(), windows()); }

HWND view_item(int id) { return GetDlgItem(view.tab, id); }
HWND cell(int k) { return view_item(PREVIEWSET_ORDER_CELL + k); }
// Window calls report a missing control as 0 or as HWND_INVALID; both are treated alike.
bool exists(HWND control) { return control != 0 && control != HWND_INVALID; }
void enable_view_item(int id, bool on) { SendDlgItemMessage(view.tab, id, MSG_SET_ENABLED, on ? 1 : 0, 0); }
void enable_apply() { enable_view_item(PAGE_ID_APPLY, true); }
int view_current_value(int id) {
  return static_cast<int>(SendDlgItemMessage(view.tab, id, MSG_CB_GET_CUR_VALUE, 0, 0));
}
void select_output(int output) {
  SendDlgItemMessage(view.tab, PREVIEWSET_VIEW_OUTPUT, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(output), 0);
}

// Searches the whole order, including the pages not on show.
bool placed(int channel) {
  const uint8_t* o = order();
  return std::find(o, o + entries(), channel) != o + entries();
}

// ---- the channel list ----

HWND order_list() { return view_item(PREVIEWSET_ORDER_LIST); }

void update_order_channel_row(int channel) {
  // The range check lets callers pass whatever an order entry held, even when that was no channel.
  if (channel < 0 || channel >= device_caps.analog_channels || channel >= ORDER_CHANNEL_COUNT) return;
  const HWND list = order_list();
  // The row's index is the channel number, because fill_order_channel_list adds the rows in
  // channel order.
  const LRESULT row = SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, static_cast<WPARAM>(channel), 0);
  if (row == 0 || row == -1) return;
  char name[16];
  std::snprintf(name, sizeof name, "A%d", channel + 1);
  ListViewSubItemInfo first{};
  first.flags = LVCF_BITMAP;
  first.column = 0;
  first.text = name;
  first.text_colour = SysPixelIndex[SYSCOLOR_LIGHTWHITE];
  // The picture tells whether the channel is in the order, so the order must be changed before
  // this is called.
  first.image = view.pictures.get(placed(channel) ? "order_camplay_bmp" : "order_camstop_bmp");
  SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&first));
}

void fill_order_channel_list() {
  const HWND list = order_list();
  if (!exists(list)) return;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  // Limited to the size of the channel table, however many channels the device reports.
  const int channels = std::min<int>(device_caps.analog_channels, ORDER_CHANNEL_COUNT);
  for (int c = 0; c < channels; ++c) {
    ListViewItemInfo info{};
    info.position = c;
    info.height = list_row_height(current_output);
    const LRESULT row = SendMessage(list, MSG_LV_ADD_ITEM, 0, reinterpret_cast<LPARAM>(&info));
    if (row == 0 || row == -1) continue;
    // Fills column 0 with the picture and the short name; the long name in column 1 never changes
    // and is set here.
    update_order_channel_row(c);
    char name[32];
    std::snprintf(name, sizeof name, "Channel%d", c + 1);
    ListViewSubItemInfo text{};
    text.column = 1;
    text.text = name;
    text.text_colour = SysPixelIndex[SYSCOLOR_LIGHTWHITE];
    SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&text));
  }
  SendMessage(list, MSG_LV_SELECT_ITEM, 0, 0);
}

// ---- the cells ----

void show_entry(int k, int entry) {
  // An entry outside the order reads as empty, which lets fill_order_cells pass every cell's
  // index, even past the end.
  const int value = entry >= 0 && entry < entries() ? order()[entry] : ORDER_ENTRY_EMPTY;
  // A cell shows "X" in two cases: its entry holds no channel number, or the table has nothing to
  // show for that channel.
  if (value < ORDER_CHANNEL_COUNT && view.table[value].value != ORDER_ENTRY_EMPTY)
    SendMessage(cell(k), MSG_COMBINE_SET_VALUE_TEXT, static_cast<WPARAM>(view.table[value].value),
                reinterpret_cast<LPARAM>(view.table[value].name));
  else
    SendMessage(cell(k), MSG_COMBINE_SET_VALUE_TEXT, ORDER_CELL_NONE, reinterpret_cast<LPARAM>("X"));
}

void set_mark(int k, bool on) {
  // The mark can point past the cells, for instance at 0 when none were made; such a call does
  // nothing.
  if (k >= 0 && k < view.cells) SendMessage(cell(k), MSG_COMBINE_SET_MARKED, on ? 1 : 0, 0);
}

void move_mark(int k) {
  // The old mark goes first. Marking the same cell again therefore ends with it marked, and not
  // with the mark taken off.
  set_mark(view.marked, false);
  view.marked = k;
  set_mark(k, true);
}

void remark_first() { move_mark(0); }

// Caption, entry and visibility of every cell the page uses; a cell whose
// entry would lie past the order is hidden.
void show_page_cells() {
  for (int k = 0; k < used_cells(); ++k) {
    const int entry = order_cell_entry(view.page, windows(), k, view.cells, entries());
    if (entry < 0) {
      ShowWindow(cell(k), SHOW_CMD_HIDE);
      continue;
    }
    // Entries count from 0 and captions from 1, over all pages: entry 16 is labelled 17.
    char caption[16];
    std::snprintf(caption, sizeof caption, "%d", entry + 1);
    SendMessage(cell(k), MSG_COMBINE_SET_CAPTION, 0, reinterpret_cast<LPARAM>(caption));
    show_entry(k, entry);
    ShowWindow(cell(k), SHOW_CMD_SHOW);
  }
}

void fill_order_cells() {
  for (int k = 0; k < view.cells; ++k)
    SendMessage(cell(k), MSG_COMBINE_SET_VALUE_TEXT, 0, reinterpret_cast<LPARAM>("X"));
  // Cell k gets entry k, as on the first page. Callers follow up with arrange_order_cells, which
  // returns to page 1 and hides the cells the split does not use.
  for (int k = 0; k < view.cells; ++k) show_entry(k, k);
  remark_first();
}

void update_order_text() {
  const int total = view.output > 3 ? 1 : entries();
  char text[256] = "";
  if (const char* format = layout_caption(kPreviewViewSection, "ordertext_hint"))
    format_caption(text, sizeof text, format, "dd", view.page, total);
  SendDlgItemMessage(view.tab, PREVIEWSET_ORDER_TEXT, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
  // Runs after the buttons have been enabled and takes that back when there is nothing to page
  // through. Outputs above 3 count as a total of 1 and so have both buttons disabled here.
  if (total == 1) {
    enable_view_item(PREVIEWSET_ORDER_PREV, false);
    enable_view_item(PREVIEWSET_ORDER_NEXT, false);
  }
}

Rect window_rect(int n, int side, int k) {
  // Whole-number division: a grid 600 wide with 3 windows to a side gives 200 each, and any
  // remainder is left unused.
  const int cw = (view.grid.right - view.grid.left) / side, ch = (view.grid.bottom - view.grid.top) / side;
  Rect r{0, 0, view.grid.right - view.grid.left, view.grid.bottom - view.grid.top};
  // The layout is worked out from a corner at 0,0 and moved to the grid's place below. A single
  // window skips this and takes the whole grid.
  if (n != 1) window_rect_in_layout(n, k, &r, side, cw, ch, cw, ch);
  return Rect{r.left + view.grid.left, r.top + view.grid.top, r.right + view.grid.left, r.bottom + view.grid.top};
}

void arrange_order_cells() {
  view.page = 1;
  // All cells are hidden first, since going from 16 windows to 4 would otherwise leave the other
  // 12 on the screen.
  for (int k = 0; k < view.cells; ++k) ShowWindow(cell(k), SHOW_CMD_HIDE);
  const int n = windows(), side = order_grid_side(n);
  for (int k = 0; k < used_cells(); ++k) {
    const Rect r = window_rect(n, side, k);
    MoveWindow(cell(k), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  }
  show_page_cells();
  enable_view_item(PREVIEWSET_ORDER_PREV, false);
  enable_view_item(PREVIEWSET_ORDER_NEXT, true);
  // Comes last, as it may have to disable the next button enabled just above.
  update_order_text();
}

void focus_view_item(int id) {
  if (const HWND control = view_item(id); exists(control)) SetFocusChild(control);
}

void step_page(int step) {
  const int last = page_count();
  // An upper bound below 1 would make std::clamp's range invalid, hence the max. Stepping past
  // either end stays on the last page there.
  view.page = std::clamp(view.page + step, 1, std::max(last, 1));
  show_page_cells();
  // After a step there is a page to go back to, so the opposite button is enabled.
  enable_view_item(step < 0 ? PREVIEWSET_ORDER_NEXT : PREVIEWSET_ORDER_PREV, true);
  if (step < 0 && view.page == 1) {
    enable_view_item(PREVIEWSET_ORDER_PREV, false);
    focus_view_item(PREVIEWSET_ORDER_NEXT);
  } else if (step > 0 && view.page == last) {
    // The button just pressed is disabled at the end of its direction, so the focus moves to the
    // other one. With 3 pages, a step from 2 to 3 disables next and focuses previous.
    enable_view_item(PREVIEWSET_ORDER_NEXT, false);
    focus_view_item(PREVIEWSET_ORDER_PREV);
  }
  // The mark is a cell's index and would otherwise carry over to an unrelated entry of the new
  // page.
  remark_first();
  update_order_text();
}

// ---- edits ----

int marked_entry() { return order_cell_entry(view.page, windows(), view.marked, view.cells, entries()); }

void cell_command(int k, int code) {
  if (k < 0 || k >= used_cells()) return;
  // Both notifications that reach this move the mark; only a click on the mark goes on to empty
  // the entry.
  move_mark(k);
  if (code != NOTIFY_COMBINE_MARK_CLICKED) return;
  const int entry = order_cell_entry(view.page, windows(), k, view.cells, entries());
  if (entry < 0) return;
  // What the cell shows and what the order holds are both read before the next two lines clear
  // them.
  const int shown = static_cast<int>(SendMessage(cell(k), MSG_COMBINE_GET_VALUE, 0, 0));
  const int held = order()[entry];
  SendMessage(cell(k), MSG_COMBINE_SET_CUR, ORDER_CELL_NONE, 0);
  order()[entry] = ORDER_ENTRY_EMPTY;
  // A cell that showed no channel has changed nothing, so neither a row nor the apply button needs
  // an update.
  if (shown == ORDER_CELL_NONE) return;
  // The entry is already empty here, so placed() finds the channel gone and the row gets its other
  // picture.
  update_order_channel_row(held);
  enable_apply();
}

void assign_selected_channel(bool by_key) {
  int channel = -1;
  const LRESULT row = SendMessage(order_list(), MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&channel));
  if (row == 0 || row == -1 || channel < 0) {
    // The key explains why nothing happened; a click without a selected row is ignored silently.
    if (by_key) show_hint_box("commons", "itemselect", view.tab, BOX_INFORMATION);
    return;
  }
  const int entry = marked_entry();
  // The marked cell has no entry in the order, so there is nothing to assign to.
  if (entry < 0) return;
  // Read before the assignment overwrites it, because the replaced channel's row needs a new
  // picture as well.
  const int held = order()[entry];
  assign_order_channel(order(), entries(), entry, channel);
  // The assignment was given the whole order, so the whole page is shown again and not just the
  // marked cell.
  show_page_cells();
  update_order_channel_row(channel);
  if (held != channel) update_order_channel_row(held);
  enable_apply();
}

void default_or_clear(bool is_default) {
  if (is_default) {
    default_order(order(), entries(), view.table);
    show_page_cells();
  } else {
    // Goes through all cells made, not just those of the current split, so that no hidden cell
    // keeps an old channel.
    for (int k = 0; k < view.cells; ++k)
      SendMessage(cell(k), MSG_COMBINE_SET_VALUE_TEXT, ORDER_CELL_NONE, reinterpret_cast<LPARAM>("X"));
    clear_order(order(), entries());
  }
  remark_first();
  // Any channel may have entered or left the order, so the whole list is filled again.
  fill_order_channel_list();
  enable_apply();
}

// ---- keeping and applying ----

enum class KeepForm { keep, apply };

int previewset_view_keep_or_apply(KeepForm form) {
  // Applies to both forms: an order that names a channel twice can neither be applied nor left for
  // another output or layout.
  if (order_has_duplicate(order(), entries())) return PREVIEWSET_ORDER_SAME;
  if (form == KeepForm::keep) {
    if (view.output >= 0 && view.output < KEPT_PREVIEW_SLOTS) view.kept[view.output] = {1, view.work};
    return 0;
  }
  // The device keeps no live-view settings: the records are built and handed
  // nowhere.
  const int chosen = exists(view_item(PREVIEWSET_VIEW_OUTPUT)) ? view_current_value(PREVIEWSET_VIEW_OUTPUT) : -1;
  preview_config record{};
  load_preview_record(chosen, &record);
  // Replaces the order's entries alone; the other groups of the map and the fields of the base tab
  // stay as loaded.
  std::copy_n(order(), entries(), record.windows[kOrderGroup]);
  for (int i = 0; i < KEPT_PREVIEW_SLOTS; ++i) {
    // The chosen output was handled above from the working order, which is newer than its kept
    // copy.
    if (i == chosen || !view.kept[i].kept) continue;
    load_preview_record(i, &record);
    std::copy_n(view.kept[i].config.windows[kOrderGroup], entries(), record.windows[kOrderGroup]);
  }
  // Cleared after an apply only; the keep form has returned before this.
  for (kept_preview_copy& slot : view.kept) slot = kept_preview_copy{};
  return 0;
}

void rebuild_for_output() {
  // A record without a layout code is shown as code 1.
  view.mode = view.work.layout_mode ? view.work.layout_mode : 1;
  reset_order_channels(view.table, device_caps.analog_channels);
  fill_order_cells();
  arrange_order_cells();
}

void show_layout_buttons_for(int output) {
  for (int mode = 1; mode <= 9; ++mode) {
    const HWND button = view_item(PREVIEWSET_LAYOUT_BUTTON + mode);
    // create_button_row makes buttons just for the layouts of the main output, so some of the nine
    // can be missing.
    if (!exists(button)) continue;
    // Outputs from 4 up have a fixed view: the button of layout 1 is shown but disabled, the
    // others are hidden.
    const bool offered = output < 4 ? is_preview_mode_supported(layout_window_count(mode), output) : mode == 1;
    ShowWindow(button, offered ? SHOW_CMD_SHOW : SHOW_CMD_HIDE);
    enable_view_item(PREVIEWSET_LAYOUT_BUTTON + mode, offered && output < 4);
  }
  enable_view_item(PREVIEWSET_ORDER_NEXT, output < 4);
}

bool load_view_output(int output) {
  preview_config loaded{};
  // Edits kept for the output come before the device's record. view.work is replaced only once one
  // of the two has been found.
  if (output >= 0 && output < KEPT_PREVIEW_SLOTS && view.kept[output].kept) {
    loaded = view.kept[output].config;
  } else if (load_preview_record(output, &loaded) != 0) {
    show_hint_box("commons", "getsettingshint", view.tab, BOX_STOP);
    return false;
  }
  view.work = loaded;
  return true;
}

void switch_view_output() {
  const int chosen = view_current_value(PREVIEWSET_VIEW_OUTPUT);
  if (chosen == view.output) return enable_apply();
  // Files the working record under the output being left, so it must run before view.output
  // changes. A duplicate in the order puts the old selection back.
  if (const int code = previewset_view_keep_or_apply(KeepForm::keep); code != 0) {
    previewset_report_error(view.tab, code);
    select_output(view.output);
    return;
  }
  const int left = view.output;
  view.output = chosen;
  if (!load_view_output(chosen)) {
    // view.work was not touched by the failed load, so restoring the number and the selection is
    // enough.
    view.output = left;
    select_output(left);
    return;
  }
  rebuild_for_output();
  show_layout_buttons_for(chosen);
  // Repeated after the layout buttons, which set the next button by output number alone; a total
  // of 1 disables it again.
  update_order_text();
  fill_order_channel_list();
  enable_apply();
}

void choose_layout(int mode) {
  if (const int code = previewset_view_keep_or_apply(KeepForm::keep); code != 0) {
    previewset_report_error(view.tab, code);
    return;
  }
  // Choosing the current layout again rearranges nothing but still enables apply.
  if (mode != view.mode) {
    view.mode = mode;
    arrange_order_cells();
    remark_first();
  }
  enable_apply();
}

void apply() {
  // Apply stays enabled after an error, so it can be tried again once the order is changed.
  if (const int code = previewset_view_keep_or_apply(KeepForm::apply); code != 0)
    previewset_report_error(view.tab, code);
  else
    enable_view_item(PAGE_ID_APPLY, false);
}

// ---- creation ----

Rect scaled_item(const char* key) {
  const ControlLayout* entry = layout_item(kPreviewViewSection, key);
  if (!entry) return Rect{};
  int x = entry->x, w = entry->w;
  // The horizontal values alone are scaled; top and height are used as the layout gives them.
  ScaleHorzToScreen(&x, &w);
  return Rect{x, entry->y, x + w, entry->y + entry->h};
}

void create_cells() {
  // Without this item view.cells stays 0, and the loops over the cells have nothing to do.
  if (!layout_item(kPreviewViewSection, "rect_order")) return;
  view.grid = scaled_item("rect_order");
  const int w = (view.grid.right - view.grid.left) / kGridColumns,
            h = (view.grid.bottom - view.grid.top) / kGridColumns;
  // The cells are made once for the largest arrangement; arrange_order_cells later moves, shows
  // and hides them for the split.
  view.cells = std::min(count_order_cells(), kMaxCells);
  for (int k = 0; k < view.cells; ++k) {
    char caption[16];
    std::snprintf(caption, sizeof caption, "%d", k + 1);
    // Filled row by row: k = 8 lands in column 2 of row 1.
    CreateWindowEx("combine", caption, kCellStyle, 0x500000, PREVIEWSET_ORDER_CELL + k,
                   view.grid.left + w * (k % kGridColumns), view.grid.top + h * (k / kGridColumns), w, h, view.tab, 0);
  }
}

// x advanced past the button.
int create_view_picture_button(const LayoutButton& b, int id, int x) {
  const ControlLayout* entry = layout_item(kPreviewViewSection, b.key);
  if (!entry) return x;
  Bitmap* face = view.pictures.get(b.face);
  const HWND button = CreateWindowEx("button", entry->caption ? entry->caption : "", kPictureButton, 0, id, x, entry->y,
                                     entry->w, entry->h, view.tab, reinterpret_cast<LPARAM>(face));
  if (exists(button)) {
    // States 1 and 2 put the normal face on the plain and the hover background; state 3 puts the
    // disabled face on the plain one.
    SetWindowSkinBitmaps(button, face, view.pictures.get("btn_bg_bmp"), 1);
    SetWindowSkinBitmaps(button, face, view.pictures.get("btn_bg_hover_bmp"), 2);
    SetWindowSkinBitmaps(button, view.pictures.get(b.disabled_face), view.pictures.get("btn_bg_bmp"), 3);
  }
  // Leaves 2 pixels between buttons: from x = 10, a picture 40 wide puts the next button at 52.
  return x + view.pictures.width(b.face) + 2;
}

void create_button_row() {
  int left = 0, right = 0;
  if (layout_item(kPreviewViewSection, "rect_orderbg")) {
    const Rect bg = scaled_item("rect_orderbg");
    left = bg.left + 6;
    right = bg.right - 6;
  }
  if (const ControlLayout* text = layout_item(kPreviewViewSection, "order_text")) {
    // The text ends at the right edge, 6 pixels inside the background.
    CreateWindowEx("static", "", kOrderTextStyle, 0x20, PREVIEWSET_ORDER_TEXT, right - text->w, text->y, text->w,
                   text->h, view.tab, 0);
    // Makes room for the four order buttons, each its width plus 2 pixels: for pictures 30 wide
    // that is 4 * 30 + 8 = 128. The last loop then places them from left to right.
    right -= text->w + 4 * view.pictures.width("order_next_bmp") + 8;
  }
  // Runs once per tab, for the main output. Later switches of output show or hide these buttons
  // but create no new ones.
  for (int mode = 1; mode <= 9; ++mode)
    if (is_preview_mode_supported(layout_window_count(mode), main_output))
      left = create_view_picture_button(kLayoutButtons[mode - 1], PREVIEWSET_LAYOUT_BUTTON + mode, left);
  for (int i = 0; i < 4; ++i) right = create_view_picture_button(kOrderButtons[i], PREVIEWSET_ORDER_DEFAULT + i, right);
}

void create_channel_list() {
  const ControlLayout* entry = layout_item(kPreviewViewSection, "view_listv");
  if (!entry) return;
  const HWND list = CreateWindowEx("ListView", "List View", kChannelList, 0x500000, PREVIEWSET_ORDER_LIST, entry->x,
                                   entry->y, entry->w, entry->h, view.tab, 0);
  if (!exists(list)) return;
  static const list_column_def kColumns[] = {{"view_listv_no", 0, nullptr}, {"view_listv_name", 0, nullptr}};
  fill_list_columns(kColumns, 2, view.tab, PREVIEWSET_ORDER_LIST, kPreviewViewSection);
  // The list reports through this callback; view_command has no case for it.
  SetNotificationCallback(list, order_list_notify);
}

void create_view_controls() {
  create_bottom_button(view.tab, kPreviewViewSection, "view_apply", PAGE_ID_APPLY, kViewPushButton | STYLE_DISABLED,
                       0x500000);
  create_bottom_button(view.tab, kPreviewViewSection, "view_close", PAGE_ID_CLOSE, kViewPushButton, 0x500000);
  if (const ControlLayout* row = layout_item(kPreviewViewSection, "view_outport")) {
    create_labelled_control(row->w, 0x590000, "combobox", row->caption ? row->caption : "", kViewDropList,
                            PREVIEWSET_VIEW_OUTPUT, row->x, row->y, row->h, view.tab, 0);
    // The label is a control of its own, found at a fixed offset from the combobox's id.
    if (const HWND label = view_item(PREVIEWSET_VIEW_OUTPUT + LABEL_ID_OFFSET); exists(label))
      SetWindowExStyle(label, 0x500011);
  }
  create_channel_list();
  create_cells();
  create_button_row();
}

void fill_view() {
  // Copies from an earlier page must not be taken for edits of this one.
  for (kept_preview_copy& slot : view.kept) slot = kept_preview_copy{};
  reset_order_channels(view.table, device_caps.analog_channels);
  view.marked = 0;
  view.page = 1;
  view.mode = 0;
  fill_output_list(view.tab, PREVIEWSET_VIEW_OUTPUT);
  view.output = main_output;
  select_output(view.output);
  if (view.output < 0)
    view.work = preview_config{};
  else
    load_preview_record(view.output, &view.work);
  view.mode = view.work.layout_mode ? view.work.layout_mode : 1;
  // Needs view.work loaded, because the rows' pictures depend on the order.
  fill_order_channel_list();
  fill_order_cells();
  for (int mode = 1; mode <= 9; ++mode) enable_view_item(PREVIEWSET_LAYOUT_BUTTON + mode, view.output < 4);
  enable_view_item(PREVIEWSET_ORDER_NEXT, view.output < 4);
  // Enables the next button whatever the output; for outputs above 3 its closing update_order_text
  // disables it again.
  arrange_order_cells();
}

void erase_view(HWND tab, HDC given, const Rect* update) {
  EraseDC erase(tab, given, update);
  const HDC dc = erase.get();
  Rect client{};
  // Without a device context or a client size nothing is painted.
  if (!dc || !GetClientRect(tab, &client)) return;
  SetBrushColor(dc, SystemInfo.background_pixel);
  FillBox(dc, 0, 0, client.right - client.left, client.bottom - client.top);
  if (!layout_item(kPreviewViewSection, "rect_orderbg")) return;
  const Rect bg = scaled_item("rect_orderbg");
  DrawSkinFrame(GetWindowElementColorEx(tab, kFrameColour), &bg, dc, 0x10001, 1, TRUE);
  FillBoxWithBitampCombineEx(dc, bg.left, bg.bottom, bg.right - bg.left, 0, result_pager_bitmap("page_bkg"), TRUE, TRUE,
                             FALSE, FALSE);
}

void view_command(int id, int code) {
  // The cells' ids form a block as long as the number of cells made, so with none made the test
  // never matches.
  if (id >= PREVIEWSET_ORDER_CELL && id < PREVIEWSET_ORDER_CELL + view.cells) {
    if (code == NOTIFY_COMBINE_CHANGED || code == NOTIFY_COMBINE_MARK_CLICKED)
      cell_command(id - PREVIEWSET_ORDER_CELL, code);
    return;
  }
  // The block starts one past its base, so the offset is the layout code itself: base + 4 is code
  // 4.
  if (id > PREVIEWSET_LAYOUT_BUTTON && id <= PREVIEWSET_LAYOUT_BUTTON + 9) {
    if (code == NOTIFY_BTN_CLICKED) choose_layout(id - PREVIEWSET_LAYOUT_BUTTON);
    return;
  }
  switch (id) {
    case PAGE_ID_APPLY: apply(); break;
    case PAGE_ID_CLOSE:
      if (systemmenu_window != HWND_INVALID) SendMessage(systemmenu_window, MSG_CLOSE_REQUEST, 0, 0);
      break;
    case PREVIEWSET_VIEW_OUTPUT:
      if (code == NOTIFY_CB_SEL_CHANGED) switch_view_output();
      break;
    case PREVIEWSET_ORDER_DEFAULT:
    case PREVIEWSET_ORDER_CLEAR:
      if (code == NOTIFY_BTN_CLICKED) default_or_clear(id == PREVIEWSET_ORDER_DEFAULT);
      break;
    case PREVIEWSET_ORDER_PREV:
    case PREVIEWSET_ORDER_NEXT:
      if (code == NOTIFY_BTN_CLICKED) step_page(id == PREVIEWSET_ORDER_PREV ? -1 : 1);
      break;
    default: break;
  }
}

}  // namespace

LRESULT order_list_notify(HWND, LPARAM, int code, DWORD) {
  // A single click on a list cell assigns as well as a double click, in both cases without the
  // hint for a missing selection.
  if (code == NOTIFY_LV_ITEM_DBLCLK || code == NOTIFY_LV_CELL_CLICKED) assign_selected_channel(false);
  return 0;
}

// Hands out the working order itself, not a copy. Writing through it changes what is kept and
// applied but redraws no cell.
uint8_t* previewset_view_order() { return order(); }

void previewset_report_error(HWND owner, int code) {
  // Codes with a text of their own return from here; the rest get a formatted text with a number
  // below.
  switch (code) {
    case PREVIEWSET_PARAM_ERROR: show_hint_box(kPreviewViewSection, "paramerror_hint", owner, BOX_STOP); return;
    case PREVIEWSET_ORDER_SAME: show_hint_box(kPreviewViewSection, "ordersame_hint", owner, BOX_INFORMATION); return;
    case -1: show_hint_box("commons", "savefailed", owner, BOX_STOP); return;
    default: break;
  }
  char text[256] = "";
  if (code == PREVIEWSET_MAX_IPC) {
    DeviceConfig config{};
    get_device_config(&config);
    // The text carries the limit from the device's configuration in place of the error code. If
    // the caption is missing the box is shown with an empty text.
    if (const char* format = layout_caption(kPreviewViewSection, "maxipc_hint"))
      format_caption(text, sizeof text, format, "d", config.option_172[8]);
    show_text_box(text, owner, BOX_INFORMATION);
    return;
  }
  if (const char* format = layout_caption("commons", "savefailed_code"))
    format_caption(text, sizeof text, format, "d", code);
  show_text_box(text, owner, BOX_STOP);
}

LRESULT previewset_view_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_KEY_PRESSED:
      // The key assigns only while the channel list has the focus. It then goes on to the default
      // handling like any other key.
      if ((wParam & 0xFFFF) == ORDER_KEY_ASSIGN && GetFocusChild(tab) == order_list()) assign_selected_channel(true);
      break;
    case MSG_ERASE_BACKGROUND:
      erase_view(tab, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_PAGE_CREATED:
      // Set first, since view_item and the helpers built on it look up controls through it.
      view.tab = tab;
      view.cells = 0;
      // The buttons are given pointers to these pictures, so they are loaded before any control is
      // made.
      view.pictures.load();
      create_view_controls();
      fill_view();
      break;
    case MSG_ITEM_COMMAND: view_command(static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16)); break;
    default: {
      LRESULT result = 0;
      // Messages common to the settings tabs are answered there; those it declines go on to the
      // default handling.
      if (settings_tab_message(tab, message, &result)) return result;
    }
  }
  return DefaultPageProc(tab, message, wParam, lParam);
}
