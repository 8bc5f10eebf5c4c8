// The channel grid: check buttons "A1".. for the analog channels, "D1" for
// the IP channel and two all-toggles, with the choice kept as a 64-bit
// channel mask (bit n-1 = channel n; the IP channel's bit is bit
// analog_channels). And the channel names used throughout the program.
#pragma once
#include <cstddef>
#include <cstdint>

#include "lumgui.h"

// Control ids relative to the page's base.
constexpr int GRID_ALL_ANALOG_ID = 4176;
constexpr int GRID_ALL_IP_ID = 4177;
constexpr int GRID_ANALOG_ID = 4192;  // + channel index (0-based)
constexpr int GRID_IP_ID = 4224;

struct channel_grid_desc {
  const char* section;
  const char* all_ip_key;  // null: no IP part
  HWND parent;
  const char* all_analog_key;  // null: no analog part
  const char* area_key;        // x, y: the grid's origin; w, h: each button's size
  DWORD style;
  DWORD ex_style;
  uint32_t right;  // kinds 1, 2, 4, 5 show only the user's channels for it
  int per_row;
  int kind;
  int base;
};
// Creates the grid; the bottom of the last button, or -1 without a section,
// an area key or a per-row count.
int create_channel_grid(const channel_grid_desc* grid);
void channel_grid_set_checks(HWND parent, int state, int base);
// A click on a toggle sets its buttons to its state; a notification word
// with a non-zero high half is ignored (returned shifted down).
int channel_grid_set_all(uint32_t notification, HWND parent, int base);
// An unchecked channel button unchecks its toggle.
void channel_grid_on_click(int base, HWND parent, int id);
uint64_t get_channel_grid_mask(HWND parent, int base);
void channel_grid_set_mask(HWND parent, uint64_t mask);
void channel_grid_enable(HWND parent);
void channel_grid_enable_analog(HWND parent);

// The checked rows of a check list: alarm inputs or outputs by row, items by
// their position value.
void get_checked_alarmin_mask(uint64_t* first, uint64_t* second, uint64_t* mask, HWND list);
void get_checked_alarmout_mask(uint64_t* first, uint64_t* second, uint64_t* mask, HWND list);
uint64_t get_checked_items_mask(HWND list);

// "A<n>" for channels up to 16, "D<n - analog>" above, into size bytes. -1
// for a null text, -2 for channel 0, else 0.
int channel_name(int channel, char* out, size_t size);
// Runs of the mask: "A1~A3 A5 D1 ". 0; -1 for a null text.
int format_channel_ranges(char* out, size_t size, uint64_t mask);

// Camera choice lists; each returns the first channel listed, -1 when none.
int fill_camera_combobox(HWND parent, LPARAM id, int feature);
int fill_camera_combobox_b(HWND parent);
int fill_record_camera_combobox(HWND parent);
