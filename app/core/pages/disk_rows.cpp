/*
 * Turns disk records and S.M.A.R.T. data into list view cells. Values pass through the small
 * tables here or the shared formatters into stack buffers, which are then sent to the list cell by
 * cell. The same tables feed disk_cell_texts, whose sample texts let fill_disk_list_columns fit
 * the columns to what the rows can show. A row handle from the list ties the calls together: cells
 * and check boxes are set on a row that already exists.
 */
#include "core/pages/disk_rows.h"

#include <algorithm>
#include <cstdio>

#include "core/device/outputs.h"
#include "core/pages/formatting.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "lumgui/listview.h"

namespace {

// The words are layout keys in section "disk_base". disk_type_text passes the number of entries as
// a literal 6, which must change along with this table.
const value_key_item kTypeTable[] = {{"disk_type_local", 1}, {"disk_type_nfs", 4}, {"disk_type_iscsi", 5},
                                     {"disk_type_esata", 7}, {"disk_type_vd", 6},  {"disk_type_minisas", 8}};
// disk_attribute_text passes the number of entries as a literal 3, which must change along with
// this table.
const value_key_item kAttributeTable[] = {
    {"disk_attr_redundancy", 0}, {"disk_attr_readonly", 1}, {"disk_attr_readwrite", 2}};

// 64 bits wide so that the product with a 32-bit megabyte count does not wrap: 5000 MB is
// 5,242,880,000 bytes, more than 32 bits hold.
constexpr int64_t kMegabyte = int64_t{1} << 20;

// Fixed English names looked up by attribute id, unlike the type and attribute words, which come
// from the layout.
const value_key_item kAttributeNames[] = {
    {"Unknown attribute", 0},
    {"Raw Read Error Rate", 1},
    {"Throughput Performance", 2},
    {"Spin Up Time", 3},
    {"Start/Stop Count", 4},
    {"Reallocated Sector Count", 5},
    {"Read Channel Margin", 6},
    {"Seek Error Rate", 7},
    {"Seek Time Performance", 8},
    {"Power-on Hours Count", 9},
    {"Spin Up Retry Count", 10},
    {"Calibration Retry Count", 11},
    {"Power Cycle Count", 12},
    {"Soft Read Error Rate", 13},
    {"Reported Uncorrectable Errors", 187},
    {"High Fly Writes", 189},
    {"Temperature Difference from 100", 190},
    {"G-Sense Error Rate", 191},
    {"Power Off Retract Count", 192},
    {"Load/Unload Cycle Count", 193},
    {"Power temperature", 194},
    {"ECC on the Fly count", 195},
    {"Reallocation Event Count", 196},
    {"Current Pending Sector Count", 197},
    {"Off-line Scan Uncorrect. Sector Count", 198},
    {"Ultra ATA CRC Error Rate", 199},
    {"Write Error Count", 200},
    {"TA Increase Count", 202},
    {"Run Out Cancel", 203},
    {"Shock Count Write Opern", 204},
    {"Shock Rate Write Opern", 205},
    {"Flying Height Measurement", 206},
    {"Spin High Current", 207},
    {"Spin Buzz", 208},
    {"Offline Seek Performance", 209},
    {"Disk Shift", 220},
    {"G-Sense Error Rate", 221},
    {"Loaded Hours", 222},
    {"Load Retry Count", 223},
    {"Load Friction", 224},
    {"Load Cycle Count", 225},
    {"Load-in Time", 226},
    {"Torq-amp Count", 227},
    {"Power Off Retract Count", 228},
    {"Head Amplitude", 230},
    {"Temperature Celsius", 231},
    {"Head Flying Hours", 240},
    {"Read Error Retry Rate", 250},
};
constexpr int kAttributeNameCount = sizeof kAttributeNames / sizeof kAttributeNames[0];
static_assert(kAttributeNameCount == 48);

bool loses_check_box(const disk_info& disk) {
  return disk.status == 11 || disk.status == 12 || disk.status == 16 || disk.status == 17;
}

}  // namespace

// Callers reuse their text buffer for the next cell, so this relies on the list having taken the
// text by the time SendMessage returns.
void set_disk_cell(HWND list, LRESULT row, int column, const char* text, uint32_t flags, const Bitmap* image) {
  ListViewSubItemInfo cell{};
  cell.flags = flags;
  cell.column = column;
  cell.text = const_cast<char*>(text);
  cell.text_colour = SysPixelIndex[15];
  cell.image = image;
  SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

void set_disk_size_cell(HWND list, LRESULT row, int column, uint32_t megabytes) {
  char text[64];
  format_size_text(text, sizeof text, megabytes * kMegabyte);
  set_disk_cell(list, row, column, text);
}

void set_disk_state_cells(HWND list, LRESULT row, const disk_info& disk) {
  char text[64];
  set_disk_size_cell(list, row, 1, disk.capacity);
  disk_status_text(text, static_cast<int>(disk.status), sizeof text);
  set_disk_cell(list, row, 2, text);
  disk_attribute_text(text, disk, sizeof text);
  set_disk_cell(list, row, 3, text);
  set_disk_size_cell(list, row, 5, disk.free);
  // The check box follows the status on each call, so a row that lost its box gets it back once
  // the status changes.
  SendMessage(list, loses_check_box(disk) ? MSG_LV_REMOVE_CHECKBOX : MSG_LV_ADD_CHECKBOX, 0, row);
}

namespace {

std::string size_text(int64_t bytes) {
  char text[64];
  format_size_text(text, sizeof text, bytes);
  return text;
}

}  // namespace

// Collects sample texts for measuring, not the present disks' values. The outer index is the
// column number, so it must match the columns that set_disk_state_cells writes: 1 capacity, 2
// state, 3 attribute, 5 free space.
std::vector<std::vector<std::string>> disk_cell_texts() {
  std::vector<std::vector<std::string>> cells(7);
  cells[0] = {std::to_string(DISK_LIST_MAX)};
  for (const value_key_item& status : disk_status_table) {
    char text[128];
    disk_status_text(text, status.value, sizeof text);
    cells[2].emplace_back(text);
  }
  // Just below the switch to gigabytes, and a big disk.
  cells[1] = {size_text(int64_t{99'999'999} << 10), size_text(int64_t{16'000} << 30)};
  cells[5] = cells[1];
  cells[3] = captions_of(disk_attribute_items(), "disk_base");
  cells[4] = captions_of(disk_type_items(), "disk_base");
  // The dash that disk_type_text shows for a type outside the table is not among the captions, so
  // it is added by hand.
  cells[4].emplace_back("-");
  cells[6] = {std::to_string(DISK_LIST_MAX)};
  return cells;
}

void fill_disk_list_columns(std::span<const list_column_def> columns, HWND parent, LPARAM list_id,
                            const char* section) {
  // Starts zeroed and is read for its count alone, which is clamped to 0 to DISK_LIST_MAX before
  // it serves as the number of rows.
  disk_list_record disks{};
  disk_device.get_disk_list(&disks);
  fill_fitted_list_columns(columns.data(), static_cast<int>(columns.size()), parent, list_id, section,
                           disk_cell_texts(), std::clamp(disks.count, 0, DISK_LIST_MAX));
}

void toggle_selected_row_check(HWND tab, HWND list, bool only_one) {
  int position = -1;
  const LRESULT row = SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position));
  if (!row) {
    show_hint_box("commons", "itemselect", tab, BOX_INFORMATION);
    return;
  }
  // A checked row is unchecked and the function ends there. The header's check goes too, as it
  // would no longer hold for the whole list.
  if (SendMessage(list, MSG_LV_GET_CHECK, 0, row) == 1) {
    SendMessage(list, MSG_LV_SET_HEADER_CHECK, 0, 0);
    SendMessage(list, MSG_LV_CLEAR_CHECK, 0, row);
    return;
  }
  if (only_one) {
    // Setting the header check first gives the toggle a known start, so it always goes from
    // checked to unchecked and clears the rows, whatever the header showed before.
    SendMessage(list, MSG_LV_SET_HEADER_CHECK, 1, 0);
    SendMessage(list, MSG_LV_TOGGLE_HEADER_CHECK, 0, 0);
  }
  SendMessage(list, MSG_LV_SET_CHECK, 0, row);
}

// Rebuilds the list from nothing, with refreshing suspended so that it does not redraw for each
// cell. The resume at the end must be reached, so a skipped entry uses continue and not return.
void fill_smart_attribute_list(HWND list, const smart_info& info) {
  if (!list) return;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  SendMessage(list, MSG_LV_SUSPEND_REFRESH, 0, 0);
  for (int i = 0; i < SMART_ENTRIES; ++i) {
    const smart_attribute_entry& entry = info.attributes[i];
    // An id of 0 marks an unused slot.
    if (entry.id == 0) continue;
    ListViewItemInfo item{};
    item.position = i;
    item.height = list_row_height(current_output);
    const LRESULT row = SendMessage(list, MSG_LV_ADD_ITEM, 0, reinterpret_cast<LPARAM>(&item));
    // Both 0 and -1 mean that no row was added, and there is then nothing to put cells on.
    if (row == 0 || row == -1) continue;
    // Thresholds are matched to attributes by slot index, not by id.
    const int threshold = info.thresholds[i].threshold;
    // The value must lie strictly above the threshold: 51 against 50 is OK, 50 against 50 is ILL.
    const bool ok = entry.value > threshold;
    uint64_t raw = 0;
    // The six raw bytes are stored lowest first, so they are joined from the last down: 10 27 00
    // 00 00 00 in hexadecimal becomes 0x2710, which is shown as 10000.
    for (int b = 5; b >= 0; --b) raw = raw << 8 | entry.raw[b];
    char texts[8][128];
    std::snprintf(texts[0], sizeof texts[0], "0x%x", entry.id);
    value_to_text(kAttributeNames, kAttributeNameCount, entry.id, texts[1], sizeof texts[1]);
    std::snprintf(texts[2], sizeof texts[2], "%s", ok ? "OK" : "ILL");
    std::snprintf(texts[3], sizeof texts[3], "%x", entry.flags);
    std::snprintf(texts[4], sizeof texts[4], "%d", threshold);
    std::snprintf(texts[5], sizeof texts[5], "%d", entry.value);
    std::snprintf(texts[6], sizeof texts[6], "%d", entry.worst);
    std::snprintf(texts[7], sizeof texts[7], "%llu", static_cast<unsigned long long>(raw));
    for (int column = 0; column < 8; ++column) {
      ListViewSubItemInfo cell{};
      cell.column = column;
      cell.text = texts[column];
      // The whole row takes the colour of its verdict, not just the OK or ILL cell.
      cell.text_colour = SysPixelIndex[ok ? 15 : 12];
      SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
    }
  }
  SendMessage(list, MSG_LV_RESUME_REFRESH, 0, 0);
}

int disk_attribute_text(char* out, const disk_info& disk, int length) {
  return value_to_layout_text(out, kAttributeTable, 3, "disk_base", disk_attribute(disk), length);
}

int disk_type_text(char* out, const disk_info& disk, int length) {
  return value_or_dash_text(out, kTypeTable, 6, "disk_base", static_cast<int>(disk.type), length);
}

// Both spans view static tables, so callers may keep them for the life of the program.
std::span<const value_key_item> disk_attribute_items() { return kAttributeTable; }
std::span<const value_key_item> disk_type_items() { return kTypeTable; }
