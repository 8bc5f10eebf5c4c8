// The window-to-channel order of the live view as the order editor edits
// it: the channel table, how many cells exist, which order entry each cell
// of a page shows, and the edits (assign, default order, clear, the check
// for a channel in two windows). Plain functions over the order bytes.
#pragma once
#include <cstdint>

constexpr int ORDER_CHANNEL_COUNT = 18;
// A cell's value when it shows no channel.
constexpr int ORDER_CELL_NONE = 18;
constexpr uint8_t ORDER_ENTRY_EMPTY = 255;

struct order_channel_entry {
  char name[64];
  int32_t value;
};

// Every entry {"X", 255}; then "A1".."An" with values 0..n-1 (n analog
// channels, at most the table's size).
void reset_order_channels(order_channel_entry (&table)[ORDER_CHANNEL_COUNT], int analog_channels);
// Entries the editor works with: 64 when the device shows 32 live tiles,
// else 32.
int order_entry_count();
// Cells the editor creates for the main output: 16 on output 1; else 36, 32
// or 25 when the device offers such a layout on a combined output; else 16.
int count_order_cells();
// Side of the square grid an n-window split is drawn on.
int order_grid_side(int windows);
int order_page_count(int entries, int windows);
// The entry cell k shows on page (1-based) of an n-window split; -1 when the
// cell is not used there: past the created cells or past the entries.
int order_cell_entry(int page, int windows, int cell, int cells, int entries);

// Whether a channel stands in two entries of order[0..entries).
bool order_has_duplicate(const uint8_t* order, int entries);
// Puts channel into entry (empties it when it holds that channel already);
// the other entry emptied because it held the channel, or -1.
int assign_order_channel(uint8_t* order, int entries, int entry, int channel);
// The table's channels in windows 1..n, the rest empty.
void default_order(uint8_t* order, int entries, const order_channel_entry (&table)[ORDER_CHANNEL_COUNT]);
void clear_order(uint8_t* order, int entries);
