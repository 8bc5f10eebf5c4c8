// The live view's window-to-channel order and its edits.
#include "core/device/preview_order.h"

#include <cstdio>

#include "core/device/device.h"
#include "core/device/outputs.h"

// Works on order bytes in which the position is a window and the value a channel's table index, or
// 255 for none. The table filled here feeds default_order, while the page and cell functions
// translate a place on screen into an entry. No state is kept: the caller owns the arrays, and
// only the entry and cell counts depend on the device.
void reset_order_channels(order_channel_entry (&table)[ORDER_CHANNEL_COUNT], int analog_channels) {
  for (order_channel_entry& entry : table) entry = {"X", ORDER_ENTRY_EMPTY};
  for (int c = 0; c < analog_channels && c < ORDER_CHANNEL_COUNT; ++c) {
    std::snprintf(table[c].name, sizeof table[c].name, "A%d", c + 1);
    table[c].value = c;
  }
}

int order_entry_count() { return device_caps.max_live_tiles == 32 ? 64 : 32; }

int count_order_cells() {
  if (main_output == 1 || !(device_caps.display_flags & 0x1)) return 16;
  struct Layout {
    uint32_t bit;
    int cells;
  };
  // Tried from the largest down, so a device offering both 0x1000 and 0x800 gets 32 cells.
  for (const Layout layout : {Layout{0x2000, 36}, Layout{0x1000, 32}, Layout{0x800, 25}})
    if (device_caps.preview_layouts & layout.bit) return layout.cells;
  return 16;
}

// Three splits have fixed sides; the rest take the whole square root, so 16 gives 4.
int order_grid_side(int windows) {
  switch (windows) {
    case 6: return 3;
    case 8: return 4;
    case 32: return 7;
    default: {
      int side = 1;
      while ((side + 1) * (side + 1) <= windows) ++side;
      return side;
    }
  }
}

// Rounds up: 32 entries in 9 windows make 4 pages.
int order_page_count(int entries, int windows) { return windows > 0 ? (entries + windows - 1) / windows : 0; }

int order_cell_entry(int page, int windows, int cell, int cells, int entries) {
  if (page < 1 || cell < 0 || cell >= windows || cell >= cells) return -1;
  // Page 2 of a 16-window split shows entry 19 in cell 3.
  const int entry = (page - 1) * windows + cell;
  return entry < entries ? entry : -1;
}

bool order_has_duplicate(const uint8_t* order, int entries) {
  bool seen[256] = {};
  for (int i = 0; i < entries; ++i) {
    if (order[i] == ORDER_ENTRY_EMPTY) continue;
    if (seen[order[i]]) return true;
    seen[order[i]] = true;
  }
  return false;
}

int assign_order_channel(uint8_t* order, int entries, int entry, int channel) {
  if (entry < 0 || entry >= entries || channel < 0 || channel >= ORDER_ENTRY_EMPTY) return -1;
  // Choosing the same channel again works as a toggle.
  if (order[entry] == channel) {
    order[entry] = ORDER_ENTRY_EMPTY;
    return -1;
  }
  order[entry] = static_cast<uint8_t>(channel);
  // Stops at the first other holder, enough as long as the order had no duplicate before.
  for (int j = 0; j < entries; ++j) {
    if (j != entry && order[j] == channel) {
      order[j] = ORDER_ENTRY_EMPTY;
      return j;
    }
  }
  return -1;
}

void default_order(uint8_t* order, int entries, const order_channel_entry (&table)[ORDER_CHANNEL_COUNT]) {
  int next = 0;
  for (int i = 0; i < entries; ++i) {
    while (next < ORDER_CHANNEL_COUNT && table[next].value == ORDER_ENTRY_EMPTY) ++next;
    // Stores the table index, which reset_order_channels makes equal to the entry's value.
    order[i] = next < ORDER_CHANNEL_COUNT ? static_cast<uint8_t>(next++) : ORDER_ENTRY_EMPTY;
  }
}

void clear_order(uint8_t* order, int entries) {
  for (int i = 0; i < entries; ++i) order[i] = ORDER_ENTRY_EMPTY;
}
