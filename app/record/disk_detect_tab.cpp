/*
 * Shows the bad track scan of a chosen disk as a 64 by 64 map of coloured blocks, with texts for
 * state, capacity and errors. While a scan runs, a timer reads the device's status; each reading
 * marks only what is new since the last one and invalidates the map. Painting draws just the
 * blocks whose state is 0 and then sets them to 1, so code that lets the map be covered has to set
 * the states back. Sectors become blocks through detect_block_size, which must be set for the
 * chosen disk before anything is marked. The map and the last shown values are globals, reset when
 * the tab is created, a scan is started or another disk is chosen.
 */
#include "record/disk_detect_tab.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/device/disk_list.h"
#include "core/device/outputs.h"
#include "core/pages/app_messages.h"
#include "core/pages/caption_format.h"
#include "core/pages/dialog_items.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "record/disk_base_page.h"
#include "record/disk_menu.h"

// One entry per map cell, row by row. State 0 means still to be drawn and 1 means drawn; the
// colour is also the only record of whether a block is good, bad or shielded.
badtrack_block badtrack_map[BADTRACK_BLOCKS]{};
// Bytes covered by one map cell; 0 until a disk has been shown.
uint64_t detect_block_size = 0;
// The chosen scan type, 1 for full and 2 for metadata. It outlives the tab, so reopening the tab
// selects the last choice again.
int32_t detect_type = 2;
// The percent last written to the status text. -1 stands for none, so that even 0 counts as a
// change and gets written.
int32_t detect_progress_shown = -1;
// How many of the reported errors are already on the map, and so the index of the first one still
// to be marked.
int32_t detect_errors_shown = 0;
// The sector up to which the scanned range has been marked; the next reading carries on from its
// block.
uint64_t detect_position_shown = 0;

// Gives a reference to the main output's own entry, so the timer functions can assign to it
// directly.
int32_t& disk_idle_lock() { return output_copy(output_idle_lock_enabled, main_output); }

namespace {

constexpr char kDetectSection[] = "disk_detect";
constexpr int kMapSide = 64;
constexpr int kScanPeriod = 50;
constexpr int kRunning = 1;
constexpr int kPaused = 2;
constexpr int kGreen = 10;
constexpr int kRed = 12;
constexpr int kYellow = 14;
constexpr int kGrid = 7;
constexpr uint64_t kSectorBytes = 512;

// status_text passes the length 6 by hand, so a new entry here needs that count raised as well.
const value_key_item kDetectStatusTable[] = {{"detect_status_none", 0},   {"detect_status_running", 1},
                                             {"detect_status_pause", 2},  {"detect_status_complete", 3},
                                             {"detect_status_exceed", 4}, {"detect_status_abort", 5}};

struct MapGeometry {
  int x = 0, y = 0, cell_w = 0, cell_h = 0;
};

MapGeometry map_geometry() {
  MapGeometry g;
  const ControlLayout* area = layout_item(kDetectSection, "area");
  if (!area) return g;
  int x = area->x, w = area->w;
  ScaleHorzToScreen(&x, &w);
  const int screen_h = screen_height();
  const double factor = screen_h > 0 ? screen_h / 768.0 : 0.0;
  // The layout height is meant for a screen 768 high. At 1080 the factor is 1.40625, so a height
  // of 400 becomes 562.5 and is rounded to 563.
  const int h = static_cast<int>(area->h * factor + 0.5);
  g.x = x;
  g.y = area->y;
  // The division drops the remainder so that all cells are equally large. A width of 500 gives
  // cells of 7, and the map then covers 448 pixels of it.
  g.cell_w = w / kMapSide;
  g.cell_h = h / kMapSide;
  return g;
}

// Covers the cells only, not the remainder of the layout area. With erase the background is wiped
// as well, which suits a map whose blocks are all waiting to be drawn, since drawn ones would not
// come back.
void invalidate_badtrack_area(HWND tab, bool erase) {
  if (!layout_item(kDetectSection, "area")) return;
  const MapGeometry g = map_geometry();
  const Rect box{g.x, g.y, g.x + g.cell_w * kMapSide, g.y + g.cell_h * kMapSide};
  InvalidateRect(tab, &box, erase ? 1 : 0);
}

// Keeps the colours and only asks for redrawing. Nothing appears until the area is invalidated and
// painted.
void repaint_all_blocks() {
  for (badtrack_block& block : badtrack_map) block.state = 0;
}

// Clears the colours together with the three last shown values. They belong together: with an old
// error count or position left in place, the next reading would skip marks that the map no longer
// has.
void reset_badtrack_map() {
  for (badtrack_block& block : badtrack_map) block = badtrack_block{0, SystemInfo.background_pixel};
  detect_progress_shown = -1;
  detect_errors_shown = 0;
  detect_position_shown = 0;
}

uint64_t block_of(uint64_t sector) {
  // With a block size of 256000000 bytes, sector 1000000 lies at byte 512000000 and so in block 2.
  // A block size of 0 is replaced by the sector size, which avoids a division by zero.
  return sector * kSectorBytes / (detect_block_size ? detect_block_size : kSectorBytes);
}

// Does no range check, so callers must keep block below BADTRACK_BLOCKS. The new entry has state 0
// and is therefore drawn at the next paint.
void mark(uint64_t block, int colour) { badtrack_map[block] = badtrack_block{0, SysPixelIndex[colour]}; }

bool marked_bad_or_shielded(uint64_t block) {
  const uint32_t colour = badtrack_map[block].colour;
  return colour == SysPixelIndex[kRed] || colour == SysPixelIndex[kYellow];
}

int detect_chosen_disk(HWND tab) {
  return static_cast<int>(SendDlgItemMessage(tab, DETECT_DISK_ID, MSG_CB_GET_CUR_VALUE, 0, 0));
}

detect_status read_status(int disk) {
  detect_status status{};
  disk_device.get_detect_status(disk, &status);
  // The loops over error_sectors run up to this count, so it is limited before anyone uses the
  // status.
  status.error_count = std::clamp(status.error_count, 0, DETECT_MAX_ERRORS);
  return status;
}

// Two positions per port, numbered from 1: port 1 with position 0 is disk 3, and port 1 with
// position 1 is disk 4.
int status_disk(const detect_status& status) { return status.port * 2 + status.position + 1; }

std::string status_text(int status) {
  char text[128];
  value_to_layout_text(text, kDetectStatusTable, 6, kDetectSection, status, sizeof text);
  return text;
}

void show_percent(HWND tab, int percent) {
  char text[160];
  std::snprintf(text, sizeof text, "%s %d%%", status_text(kRunning).c_str(), percent);
  set_item_text(tab, DETECT_STATUS_ID, text);
}

void mark_new_errors(const detect_status& status) {
  // Starts after the errors already marked, so a reading without new ones does nothing here.
  for (int i = detect_errors_shown; i < status.error_count; ++i) {
    const uint64_t block = block_of(status.error_sectors[i]);
    if (block < BADTRACK_BLOCKS) mark(block, kRed);
    // A sector that falls just one block past the end is counted to the last block; those further
    // out are left off the map.
    if (block == BADTRACK_BLOCKS) mark(BADTRACK_BLOCKS - 1, kRed);
  }
  detect_errors_shown = status.error_count;
}

void mark_scanned_range(const detect_status& status) {
  if (status.current == detect_position_shown) return;
  const uint64_t first = block_of(detect_position_shown);
  const uint64_t limit = std::min<uint64_t>(block_of(status.current), BADTRACK_BLOCKS);
  detect_position_shown = status.current;
  // The block holding the current sector waits until the scan has left it. With 1000 sectors per
  // block, going from 2500 to 5200 marks blocks 2, 3 and 4, and the next reading starts at block
  // 5.
  for (uint64_t block = first; block < limit; ++block) {
    // Red and yellow stay, so a scanned block that has an error or is shielded does not turn
    // green.
    if (!marked_bad_or_shielded(block)) mark(block, kGreen);
  }
}

void show_detect_status(HWND tab, int disk, const detect_status& status) {
  if (disk < 1) return;
  // The status describes the disk the device is scanning, which need not be the chosen one. For
  // another disk the texts are set to no scan and 0 errors, and nothing is marked.
  const bool own = status_disk(status) == disk;
  if (!own) {
    set_item_text(tab, DETECT_STATUS_ID, status_text(0).c_str());
    set_item_text(tab, DETECT_ERRORS_ID, "0");
  } else {
    if (status.status == kRunning) {
      // The percent stays within 0..100 whatever the device reports.
      int percent = 0;
      if (status.end != status.start) {
        const uint64_t span = status.end > status.start ? status.end - status.start : 0;
        const uint64_t done = status.current > status.start ? status.current - status.start : 0;
        // From 1000 to 5000 with the current sector at 2000, done is 1000 and span 4000, which
        // gives 25. An end before the start has span 0 and shows 100, while equal ends keep 0.
        percent = span ? static_cast<int>(std::min<uint64_t>(done * 100 / span, 100)) : 100;
      }
      if (percent != detect_progress_shown) {
        detect_progress_shown = percent;
        show_percent(tab, percent);
      }
    } else {
      set_item_text(tab, DETECT_STATUS_ID, status_text(status.status).c_str());
    }
    // Has to come before mark_new_errors, which sets detect_errors_shown to the new count; after
    // it the two would be equal and the text would not change.
    if (status.error_count != detect_errors_shown) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", status.error_count);
      set_item_text(tab, DETECT_ERRORS_ID, text);
    }
  }
  if (detect_block_size == 0) detect_block_size = kSectorBytes;
  if (!own) return;
  mark_new_errors(status);
  mark_scanned_range(status);
}

// Reads the disk list afresh at each call. When the number is not found, out is left as it was.
bool find_disk(int number, disk_info* out) {
  disk_list_record disks{};
  disk_device.get_disk_list(&disks);
  for (int i = 0; i < std::clamp(disks.count, 0, DISK_LIST_MAX); ++i) {
    if (disk_number_of(disks.disks[i]) == number) {
      *out = disks.disks[i];
      return true;
    }
  }
  return false;
}

void show_detect_disk(HWND tab, int number, const detect_status& status) {
  disk_info disk{};
  if (number < 1 || !find_disk(number, &disk)) return;
  char text[16];
  format_size_text(text, sizeof text, disk.capacity * DISK_MEGABYTE);
  set_item_text(tab, DETECT_CAPACITY_ID, text);
  // The capacity is in megabytes, and a megabyte divided by the 4096 cells of the map is 256
  // bytes. A capacity of 1000000 gives 256000000 bytes per block. This must precede
  // show_detect_status, which marks blocks by this size.
  detect_block_size = uint64_t{disk.capacity} * 256;
  format_size_text(text, sizeof text, static_cast<int64_t>(detect_block_size));
  set_item_text(tab, DETECT_BLOCK_ID, text);
  show_detect_status(tab, number, status);
}

void mark_shielded_blocks(int disk) {
  if (disk < 1) return;
  auto shields = std::make_unique<shield_list>();
  disk_device.get_shield_list(disk, shields.get());
  const int count = std::clamp(shields->count, 0, SHIELD_MAX_RANGES);
  for (int i = 0; i < count; ++i) {
    // Capping the limit at the map size keeps mark inside the array even for a range that reaches
    // beyond the disk.
    const uint64_t limit = std::min<uint64_t>(block_of(shields->ranges[i].end), BADTRACK_BLOCKS);
    for (uint64_t block = block_of(shields->ranges[i].first); block < limit; ++block) mark(block, kYellow);
  }
}

void show(HWND tab, int id, bool visible) { ShowWindow(GetDlgItem(tab, id), visible ? SHOW_CMD_SHOW : SHOW_CMD_HIDE); }

void enable_detect_controls(HWND tab, int disk, const detect_status& status) {
  if (disk < 1) return;
  const bool errors = status.error_count != 0;
  if (status_disk(status) != disk) {
    // Another disk is chosen than the one in the status: start is offered only if no scan is
    // running, and the pause button is shown greyed in place of resume.
    enable_child(tab, DETECT_START_ID, status.status != kRunning);
    enable_child(tab, DETECT_INFO_ID, false);
    show(tab, DETECT_PAUSE_ID, true);
    enable_child(tab, DETECT_PAUSE_ID, false);
    show(tab, DETECT_RESUME_ID, false);
    enable_child(tab, PAGE_ID_CANCEL, false);
    return;
  }
  const bool running = status.status == kRunning;
  const bool paused = status.status == kPaused;
  // The disk and the type stay locked while a scan is running or paused, so the map keeps
  // belonging to the scanned disk. Pause and resume take turns: exactly one of them is visible.
  enable_labelled_control(tab, running || paused ? 0 : 1, DETECT_DISK_ID);
  enable_child(tab, DETECT_TYPE_ID, !(running || paused));
  enable_child(tab, DETECT_START_ID, !running);
  enable_child(tab, DETECT_INFO_ID, errors);
  show(tab, DETECT_PAUSE_ID, !paused);
  enable_child(tab, DETECT_PAUSE_ID, running);
  show(tab, DETECT_RESUME_ID, paused);
  if (paused) enable_child(tab, DETECT_RESUME_ID, true);
  enable_child(tab, PAGE_ID_CANCEL, running || paused);
}

void stop_scan_timer(HWND tab) {
  if (IsTimerInstalled(tab, TIMER_BADTRACK_SCAN)) KillTimer(tab, TIMER_BADTRACK_SCAN);
  // Set whether or not a timer was installed, so repeated calls are harmless. start_scan_timer
  // sets the same entry to 0 for as long as the status is polled.
  disk_idle_lock() = 1;
}

void start_scan_timer(HWND tab) {
  if (!IsTimerInstalled(tab, TIMER_BADTRACK_SCAN)) SetTimer(tab, TIMER_BADTRACK_SCAN, kScanPeriod);
  disk_idle_lock() = 0;
}

void follow_status(HWND tab, int disk) {
  const detect_status status = read_status(disk);
  show_detect_status(tab, disk, status);
  invalidate_badtrack_area(tab, false);
  enable_detect_controls(tab, disk, status);
}

void start_detection(HWND tab) {
  const int disk = detect_chosen_disk(tab);
  if (disk < 1) return;
  const int type = static_cast<int>(SendDlgItemMessage(tab, DETECT_TYPE_ID, MSG_CB_GET_CUR_VALUE, 0, 0));
  // The reset wipes the yellow marks too, so the shielded blocks have to be marked again after it.
  reset_badtrack_map();
  mark_shielded_blocks(disk);
  if (disk_device.start_scan(disk, type) != 0) return;
  if (!IsTimerInstalled(tab, TIMER_BADTRACK_SCAN)) start_scan_timer(tab);
  enable_labelled_control(tab, 0, DETECT_DISK_ID);
  enable_child(tab, DETECT_TYPE_ID, false);
  enable_child(tab, DETECT_START_ID, false);
  enable_child(tab, DETECT_INFO_ID, false);
  show(tab, DETECT_RESUME_ID, false);
  show(tab, DETECT_PAUSE_ID, true);
  enable_child(tab, DETECT_PAUSE_ID, true);
  enable_child(tab, PAGE_ID_CANCEL, true);
  // Writes the text without touching detect_progress_shown, which is still -1 from the reset, so
  // the first running status writes its percent in any case.
  show_percent(tab, 0);
  set_item_text(tab, DETECT_ERRORS_ID, "0");
  invalidate_badtrack_area(tab, true);
}

void refresh_detection(HWND tab) {
  const int disk = detect_chosen_disk(tab);
  if (disk < 1) return;
  const detect_status status = read_status(disk);
  show_detect_status(tab, disk, status);
  invalidate_badtrack_area(tab, false);
  enable_detect_controls(tab, disk, status);
  // Checked after the status has been shown, so the final state and the last errors reach the tab
  // before the polling ends.
  if (status.status != kRunning) stop_scan_timer(tab);
}

void pause_resume_cancel(HWND tab, int id) {
  const int disk = detect_chosen_disk(tab);
  if (disk < 1) return;
  if (id == DETECT_RESUME_ID) {
    start_scan_timer(tab);
  } else {
    stop_scan_timer(tab);
  }
  // The percent text gives way to another status text here. Without the -1, a scan going on at the
  // same percent would count as unchanged and the running text would not return.
  if (id == DETECT_PAUSE_ID) detect_progress_shown = -1;
  follow_status(tab, disk);
}

void show_detect_errors(HWND tab) {
  const int disk = detect_chosen_disk(tab);
  if (disk < 1) return;
  const detect_status status = read_status(disk);
  show_detect_status(tab, disk, status);
  invalidate_badtrack_area(tab, false);
  if (status.error_count == 0) {
    const ControlLayout* ok = layout_item(kDetectSection, "test_ok");
    if (ok && ok->caption) show_text_box(ok->caption, tab, BOX_INFORMATION);
  } else {
    std::string list;
    try {
      for (int i = 0; i < status.error_count; ++i)
        list += std::to_string(static_cast<long long>(status.error_sectors[i])) + "  ";
      const ControlLayout* info = layout_item(kDetectSection, "err_info");
      if (info && info->caption) {
        // The room beyond the caption and the list is for the line break, which is the first of
        // the two strings put in, and for the terminating zero.
        std::string text(std::strlen(info->caption) + list.size() + 16, '\0');
        format_caption(text.data(), text.size(), info->caption, "ss", "\n", list.c_str());
        show_text_box(text.c_str(), tab, BOX_INFORMATION);
      }
    } catch (const std::bad_alloc&) {
      return;
    }
  }
  // The message box may have covered the map, and blocks already drawn are skipped when painting,
  // so they are all set to be drawn again.
  repaint_all_blocks();
  invalidate_badtrack_area(tab, false);
}

void close_detect_tab(HWND tab) {
  stop_scan_timer(tab);
  SendMessage(maintenancemenu_window, MSG_CLOSE_REQUEST, 0, 0);
}

HWND plain(HWND tab, const char* key, const char* class_name, DWORD style, int id, DWORD ex_style) {
  const ControlLayout* item = layout_item(kDetectSection, key);
  if (!item) return HWND_INVALID;
  return CreateWindowEx(class_name, item->caption ? item->caption : "", style, ex_style, id, item->x, item->y, item->w,
                        item->h, tab, 0);
}

void create_detect_controls(HWND tab) {
  if (const ControlLayout* close = layout_item(kDetectSection, "close")) {
    Rect client{};
    GetClientRect(tab, &client);
    // The button is placed 40 above the lower edge of the tab's client area; only its x and size
    // come from the layout.
    CreateWindowEx("button", close->caption ? close->caption : "", 0x48008000, 0x500000, PAGE_ID_CLOSE, close->x,
                   client.bottom - 40, close->w, close->h, tab, 0);
  }
  create_labelled_row(tab, kDetectSection, "hdd", "combobox", 0x4800000B, DETECT_DISK_ID, 0x500011, 0x500000);
  plain(tab, "type", "combobox", 0x4800000B, DETECT_TYPE_ID, 0x590000);
  plain(tab, "detect", "button", 0x48008000, DETECT_START_ID, 0x500000);
  create_labelled_row(tab, kDetectSection, "capacity", "static", 0x4800C10D, DETECT_CAPACITY_ID, 0x500001, 0x510000);
  create_labelled_row(tab, kDetectSection, "block", "static", 0x4800C10D, DETECT_BLOCK_ID, 0x500010, 0x580000);
  create_labelled_row(tab, kDetectSection, "status", "static", 0x4800C10D, DETECT_STATUS_ID, 0x500001, 0x510000);
  create_labelled_row(tab, kDetectSection, "err", "static", 0x4800000D, DETECT_ERRORS_ID, 0x500010, 0x580000);
  plain(tab, "info", "button", 0x4C008000, DETECT_INFO_ID, 0x500000);
  plain(tab, "pause", "button", 0x48008000, DETECT_PAUSE_ID, 0x500000);
  plain(tab, "resume", "button", 0x40008000, DETECT_RESUME_ID, 0x500000);
  plain(tab, "cancel", "button", 0x48008000, PAGE_ID_CANCEL, 0x500000);
  // The caption centres itself in the item's height, as the square is.
  const std::pair<const char*, int> kLegends[] = {
      {"color_success", 20124}, {"color_fail", 20125}, {"color_shield", 20126}};
  for (const auto& [key, id] : kLegends) {
    // The caption starts 22 to the right of the item, which leaves room for the 16 wide square
    // that erase_detect_tab_background draws at the item's own x.
    if (const ControlLayout* item = layout_item(kDetectSection, key))
      CreateWindowEx("static", item->caption ? item->caption : "", 0x48000000, 0xF00020, id, item->x + 22, item->y,
                     item->w, item->h, tab, 0);
  }
}

void init_detect_tab(HWND tab) {
  // No disk is chosen yet, so the status is read with 0; its port and position then tell which
  // disk a scan belongs to.
  const detect_status status = read_status(0);
  SendDlgItemMessage(tab, DETECT_DISK_ID, MSG_CB_RESET_CONTENT, 0, 0);
  disk_list_record disks{};
  disk_device.get_disk_list(&disks);
  int first = -1;
  for (int i = 0; i < std::clamp(disks.count, 0, DISK_LIST_MAX); ++i) {
    const int number = disk_number_of(disks.disks[i]);
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    SendDlgItemMessage(tab, DETECT_DISK_ID, MSG_CB_ADD_STRING, static_cast<WPARAM>(number),
                       reinterpret_cast<LPARAM>(text));
    if (first < 0) first = number;
  }
  if (first < 1) return;
  const bool scanning = status.status == kRunning || status.status == kPaused;
  // A running or paused scan decides the selection, so reopening the tab leads back to the scanned
  // disk. Otherwise the first disk in the list is taken.
  const int disk = scanning ? status_disk(status) : first;
  SendDlgItemMessage(tab, DETECT_DISK_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(disk), 0);
  SendDlgItemMessage(tab, DETECT_TYPE_ID, MSG_CB_RESET_CONTENT, 0, 0);
  const std::pair<const char*, int> kTypes[] = {{"detect_type_full", 1}, {"detect_type_metadata", 2}};
  for (const auto& [key, value] : kTypes) {
    const ControlLayout* item = layout_item("typecfg", key);
    if (item && item->caption)
      SendDlgItemMessage(tab, DETECT_TYPE_ID, MSG_CB_ADD_STRING, static_cast<WPARAM>(value),
                         reinterpret_cast<LPARAM>(item->caption));
  }
  SendDlgItemMessage(tab, DETECT_TYPE_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(detect_type), 0);
  // Needed as a start value, because show_detect_status writes the error count only when it
  // differs from the last shown one, which is 0 after the reset.
  set_item_text(tab, DETECT_ERRORS_ID, "0");
  show_detect_disk(tab, disk, status);
  enable_detect_controls(tab, disk, status);
  // Comes after show_detect_disk, which sets the block size and may turn blocks green; the
  // shielded ones are then painted over in yellow.
  mark_shielded_blocks(disk);
  invalidate_badtrack_area(tab, false);
}

void on_detect_disk_changed(HWND tab, int code) {
  if (code == NOTIFY_CB_SEL_CHANGED) {
    const int disk = detect_chosen_disk(tab);
    if (disk < 1) return;
    reset_badtrack_map();
    const detect_status status = read_status(disk);
    show_detect_disk(tab, disk, status);
    enable_detect_controls(tab, disk, status);
    mark_shielded_blocks(disk);
  } else if (code == NOTIFY_CB_CLOSED) {
    // The opened list may have lain over the map, so all blocks are drawn again when it closes,
    // even with the selection unchanged.
    repaint_all_blocks();
  } else {
    return;
  }
  invalidate_badtrack_area(tab, false);
}

void on_detect_type_changed(HWND tab, int code) {
  if (code == NOTIFY_CB_SEL_CHANGED)
    detect_type = static_cast<int32_t>(SendDlgItemMessage(tab, DETECT_TYPE_ID, MSG_CB_GET_CUR_VALUE, 0, 0));
  else if (code != NOTIFY_CB_CLOSED)
    return;
  repaint_all_blocks();
  invalidate_badtrack_area(tab, false);
}

void erase_detect_tab_background(HWND tab, HDC given, const Rect* update) {
  const HDC dc = given ? given : GetClientDC(tab);
  // Limits the filling to the part that needs erasing when the message names one.
  if (update) IncludeClipRect(dc, update);
  Rect client{};
  GetClientRect(tab, &client);
  SetBrushColor(dc, SystemInfo.background_pixel);
  FillBox(dc, 0, 0, client.right - client.left, client.bottom - client.top);
  const double sx = screen_width() / 1024.0;
  const double sy = screen_height() / 768.0;
  const std::pair<const char*, int> kSquares[] = {
      {"color_success", kGreen}, {"color_fail", kRed}, {"color_shield", kYellow}};
  for (const auto& [key, colour] : kSquares) {
    const ControlLayout* item = layout_item(kDetectSection, key);
    if (!item) continue;
    SetBrushColor(dc, SysPixelIndex[colour]);
    // Positions are scaled from a 1024 by 768 layout, while the square stays 16 by 16. An item 24
    // high puts it 4 lower, in the middle of the line, before scaling.
    FillBox(dc, static_cast<int>(item->x * sx + 0.5), static_cast<int>((item->y + (item->h - 16) / 2) * sy + 0.5), 16,
            16);
  }
  // Only a context fetched here is released; one that came with the message belongs to the sender.
  if (!given) ReleaseDC(dc);
}

void detect_created(HWND tab) {
  // The globals may still hold the map of an earlier opening, and init_detect_tab already marks
  // blocks, so the reset comes first.
  reset_badtrack_map();
  create_detect_controls(tab);
  init_detect_tab(tab);
}

void detect_command(HWND tab, int id, int code) {
  if (id == PAGE_ID_CANCEL || id == DETECT_PAUSE_ID || id == DETECT_RESUME_ID) pause_resume_cancel(tab, id);
  if (id == PAGE_ID_CLOSE) close_detect_tab(tab);
  if (id == DETECT_DISK_ID) on_detect_disk_changed(tab, code);
  if (id == DETECT_TYPE_ID) on_detect_type_changed(tab, code);
  if (id == DETECT_START_ID) start_detection(tab);
  if (id == DETECT_INFO_ID) show_detect_errors(tab);
}

void paint_badtrack_map(HWND tab) {
  const HDC dc = BeginPaint(tab);
  paint_badtrack_blocks(tab, dc);
  EndPaint(tab, dc);
}

}  // namespace

void paint_badtrack_blocks(HWND, HDC dc) {
  if (!layout_item(kDetectSection, "area")) return;
  const MapGeometry g = map_geometry();
  for (int i = 0; i < BADTRACK_BLOCKS; ++i) {
    badtrack_block& block = badtrack_map[i];
    if (block.state != 0) continue;
    // Set even if the block lies outside the part being painted. That is why covered blocks need
    // repaint_all_blocks before the next paint.
    block.state = 1;
    SetBrushColor(dc, block.colour);
    // The index runs along the rows: block 130 is in column 2 of row 2, as 130 = 2 * 64 + 2.
    FillBox(dc, g.x + (i % kMapSide) * g.cell_w, g.y + (i / kMapSide) * g.cell_h, g.cell_w, g.cell_h);
  }
  // The grid is drawn on every paint and after the blocks, since a newly filled cell covers the
  // lines at its left and top edge. 64 cells need 65 lines each way.
  SetPenColor(dc, SysPixelIndex[kGrid]);
  for (int k = 0; k <= kMapSide; ++k) {
    MoveTo(dc, g.x + k * g.cell_w, g.y);
    LineTo(dc, g.x + k * g.cell_w, g.y + kMapSide * g.cell_h);
    MoveTo(dc, g.x, g.y + k * g.cell_h);
    LineTo(dc, g.x + kMapSide * g.cell_w, g.y + k * g.cell_h);
  }
}

void reset_badtrack_blocks(int sheet_id, HWND page) {
  // Acts only while the sheet's page with index 1 is active. It sets the states alone, so the
  // caller has to see to the repainting.
  if (SendDlgItemMessage(page, sheet_id, MSG_PS_GET_ACTIVE_INDEX, 0, 0) == 1) repaint_all_blocks();
}

LRESULT disk_detect_badtrack_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_ERASE_BACKGROUND) {
    erase_detect_tab_background(tab, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
    return 0;
  }
  // The timer message is also passed on to record_tab_proc, unlike the erase message, which ends
  // above because the tab fills its own background.
  if (message == MSG_TIMER_FIRED && static_cast<int>(wParam) == TIMER_BADTRACK_SCAN) refresh_detection(tab);
  return record_tab_proc(tab, message, wParam, lParam, detect_created, detect_command, paint_badtrack_map);
}
