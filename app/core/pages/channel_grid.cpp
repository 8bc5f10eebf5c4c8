// The channel grid, channel masks and channel names.
#include "core/pages/channel_grid.h"

#include <cstdio>
#include <string>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/layout_text.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"

namespace {

constexpr DWORD kToggleStyle = 0x4070;
constexpr int kMaxAnalogButtons = 32;
constexpr int kIpRowGap = 8;

int analog_count() { return device_caps.analog_channels; }

HWND grid_item(HWND parent, int id) { return GetDlgItem(parent, id); }

// A control that does not exist counts as unchecked, which lets callers sweep the whole id range
// without knowing which buttons were created.
int check_of(HWND parent, int id) {
  const HWND control = grid_item(parent, id);
  return control ? static_cast<int>(SendMessage(control, MSG_BTN_GET_CHECK, 0, 0)) : 0;
}

void set_grid_check(HWND parent, int id, int state) {
  if (const HWND control = grid_item(parent, id)) SendMessage(control, MSG_BTN_SET_CHECK, state, 0);
}

void set_enabled(HWND parent, int id, bool enabled) {
  if (const HWND control = grid_item(parent, id)) SendMessage(control, MSG_SET_ENABLED, enabled ? 1 : 0, 0);
}

// For these kinds the grid consults the user's rights mask and leaves out analog channels whose
// bit is clear; other kinds show every channel.
bool kind_filters_channels(int kind) { return kind == 1 || kind == 2 || kind == 4 || kind == 5; }
bool kind_without_ip_button(int kind) { return kind == 1 || kind == 3 || kind == 4 || kind == 5; }

HWND create_toggle(const channel_grid_desc& g, const ControlLayout& layout, int id, int y) {
  return CreateWindowEx("button", layout.caption ? layout.caption : "", g.style | kToggleStyle, g.ex_style, g.base + id,
                        layout.x, y, layout.w, layout.h, g.parent, 0);
}

struct GridPlace {
  int x = 0, y = 0, w = 0, h = 0;
};

// Creates the analog buttons; their count. last_y is the y of the last one.
int create_analog_buttons(const channel_grid_desc& g, const GridPlace& area, uint64_t mask, int& last_y) {
  if (g.kind == 4) return 0;
  int created = 0;
  char caption[16];
  for (int i = 0; i < analog_count() && i < kMaxAnalogButtons; ++i) {
    // A filtered channel leaves no gap: the place follows the number created, while id and caption
    // follow the channel. With mask 0b101, A1 takes the first place and A3 the second, yet A3
    // keeps id offset 2.
    if (kind_filters_channels(g.kind) && !(mask >> i & 1)) continue;
    // The remainder picks the column and the quotient the row. With 8 per row, the tenth button
    // (created is 9) lands in column 1 of row 1, both counted from 0.
    const int x = area.x + created % g.per_row * area.w;
    const int y = area.y + created / g.per_row * area.h;
    std::snprintf(caption, sizeof caption, "A%d", i + 1);
    CreateWindowEx("button", caption, g.style, g.ex_style, g.base + GRID_ANALOG_ID + i, x, y, area.w, area.h, g.parent,
                   0);
    // When no button is created last_y keeps the caller's value, so the caller must initialise it.
    last_y = y;
    ++created;
  }
  return created;
}

void append_run(std::string& text, char letter, int first, int last) {
  char part[32];
  if (last > first)
    std::snprintf(part, sizeof part, "%c%d~%c%d ", letter, first, letter, last);
  else
    std::snprintf(part, sizeof part, "%c%d ", letter, first);
  text += part;
}

// Runs of set bits from..to-1, numbered from 1.
void append_runs(std::string& text, char letter, uint64_t mask, int from, int to) {
  // Each pass either skips a clear bit or consumes a whole run. Mask 0b10111 over bits 0 to 4
  // gives "A1~A3 A5 ": the first run ends at bit 2, bit 3 is skipped, and bit 4 stands alone.
  for (int bit = from; bit < to;) {
    if (!(mask >> bit & 1)) {
      ++bit;
      continue;
    }
    int end = bit;
    while (end + 1 < to && (mask >> (end + 1) & 1)) ++end;
    // Subtracting from restarts the numbering for each group, so with 16 analog channels bit 16
    // becomes D1.
    append_run(text, letter, bit - from + 1, end - from + 1);
    bit = end + 1;
  }
}

// Only mask receives the checked rows; first and second are just zeroed. Each pointer may be null.
// Rows from 64 on are ignored because they have no bit in the mask.
void checked_rows_mask(uint64_t* first, uint64_t* second, uint64_t* mask, HWND list, int rows) {
  if (first) *first = 0;
  if (second) *second = 0;
  if (!mask) return;
  *mask = 0;
  for (int row = 0; row < rows && row < 64; ++row)
    if (SendMessage(list, MSG_LV_GET_CHECK, static_cast<WPARAM>(row), 0) > 0) *mask |= uint64_t{1} << row;
}

// The entry carries value alongside its text, so a camera is identified by its number rather than
// by its place in the list. A missing caption leaves just the number after a space.
void add_camera_entry(HWND combo, int message, const char* caption_key, int number, int value) {
  const char* caption = layout_caption("commons", caption_key);
  char text[96];
  std::snprintf(text, sizeof text, "%s %d", caption ? caption : "", number);
  SendMessage(combo, message, static_cast<WPARAM>(value), reinterpret_cast<LPARAM>(text));
}

}  // namespace

// Returns -1 for an unusable description, otherwise the bottom edge of the last visible row of
// buttons, or the area's height when no button was made. Callers can place what follows the grid
// by it.
int create_channel_grid(const channel_grid_desc* grid) {
  if (!grid || !grid->section || !grid->area_key || grid->per_row <= 0) return -1;
  const channel_grid_desc& g = *grid;
  // Kind 0 does not filter by rights, so the query is skipped and the zero mask is never
  // consulted.
  const uint64_t mask = g.kind ? get_right_channel_mask(g.right, get_output_user_index(current_output)) : 0;
  GridPlace area;
  if (const ControlLayout* a = layout_item(g.section, g.area_key)) area = {a->x, a->y, a->w, a->h};

  int last_y = -1, analog_buttons = 0;
  if (g.all_analog_key) {
    HWND toggle = HWND_INVALID;
    const ControlLayout* layout = layout_item(g.section, g.all_analog_key);
    if (analog_count() && layout) toggle = create_toggle(g, *layout, GRID_ALL_ANALOG_ID, layout->y);
    analog_buttons = create_analog_buttons(g, area, mask, last_y);
    // The toggle is created before the number of permitted channels is known, so it is hidden
    // afterwards if there is nothing for it to switch.
    if (!analog_buttons && toggle != HWND_INVALID) ShowWindow(toggle, SHOW_CMD_HIDE);
  }
  if (g.all_ip_key) {
    // The IP row goes below the analog rows, or takes their place when there are none. With last_y
    // 130 and a button height of 30 it starts at 130 + 30 + 8 = 168.
    const int y = analog_buttons ? last_y + area.h + kIpRowGap : area.y;
    HWND toggle = HWND_INVALID;
    if (const ControlLayout* layout = layout_item(g.section, g.all_ip_key))
      toggle = create_toggle(g, *layout, GRID_ALL_IP_ID, y);
    if (kind_without_ip_button(g.kind)) {
      // The hidden toggle does not move last_y, so this row adds nothing to the returned height.
      if (toggle != HWND_INVALID) ShowWindow(toggle, SHOW_CMD_HIDE);
    } else {
      CreateWindowEx("button", "D1", g.style, g.ex_style, g.base + GRID_IP_ID, area.x, y, area.w, area.h, g.parent, 0);
      last_y = y;
    }
  }
  return last_y < 0 ? area.h : last_y + area.h;
}

// Sweeps every id the grid may use; set_grid_check passes over those that were not created.
void channel_grid_set_checks(HWND parent, int state, int base) {
  set_grid_check(parent, base + GRID_ALL_ANALOG_ID, state);
  set_grid_check(parent, base + GRID_ALL_IP_ID, state);
  for (int i = 0; i < kMaxAnalogButtons; ++i) set_grid_check(parent, base + GRID_ANALOG_ID + i, state);
  set_grid_check(parent, base + GRID_IP_ID, state);
}

int channel_grid_set_all(uint32_t notification, HWND parent, int base) {
  // The high word is the notification code and the low word the control id. Only code 0 is acted
  // on; any other code is handed back to the caller.
  if (notification >> 16) return static_cast<int>(notification >> 16);
  const int id = static_cast<int>(notification & 0xFFFF);
  const int state = check_of(parent, id);
  if (id == base + GRID_ALL_ANALOG_ID) {
    for (int i = 0; i < kMaxAnalogButtons; ++i) set_grid_check(parent, base + GRID_ANALOG_ID + i, state);
  } else if (id == base + GRID_ALL_IP_ID) {
    set_grid_check(parent, base + GRID_IP_ID, state);
  }
  return 0;
}

// Unchecking one button also clears its group's toggle, since the group is no longer complete.
// Checking the last missing button does not set the toggle; only channel_grid_set_mask works that
// out.
void channel_grid_on_click(int base, HWND parent, int id) {
  if (check_of(parent, id)) return;
  if (id >= base + GRID_ANALOG_ID && id < base + GRID_ANALOG_ID + 32)
    set_grid_check(parent, base + GRID_ALL_ANALOG_ID, 0);
  else if (id >= base + GRID_IP_ID && id < base + GRID_IP_ID + 32)
    set_grid_check(parent, base + GRID_ALL_IP_ID, 0);
}

// Analog button i gives bit i, and the IP button gives the bit right after the analog channels:
// with 16 of them, A1 is bit 0 and D1 is bit 16. The "all" toggles are not read.
uint64_t get_channel_grid_mask(HWND parent, int base) {
  uint64_t mask = 0;
  for (int i = 0; i < kMaxAnalogButtons; ++i)
    if (check_of(parent, base + GRID_ANALOG_ID + i)) mask |= uint64_t{1} << i;
  if (check_of(parent, base + GRID_IP_ID)) mask |= uint64_t{1} << analog_count();
  return mask;
}

// The reverse of get_channel_grid_mask, but with no base: the ids are used without an offset, so
// it fits grids created with base 0.
void channel_grid_set_mask(HWND parent, uint64_t mask) {
  // Starting from false when there are no analog channels keeps the empty group's toggle
  // unchecked.
  bool all = analog_count() > 0;
  for (int i = 0; i < analog_count() && i < kMaxAnalogButtons; ++i) {
    const int state = mask >> i & 1 ? 1 : 0;
    set_grid_check(parent, GRID_ANALOG_ID + i, state);
    all = all && state;
  }
  set_grid_check(parent, GRID_ALL_ANALOG_ID, all ? 1 : 0);
  const int ip = mask >> analog_count() & 1 ? 1 : 0;
  set_grid_check(parent, GRID_IP_ID, ip);
  set_grid_check(parent, GRID_ALL_IP_ID, ip);
}

void channel_grid_enable(HWND parent) {
  bool any = false;
  for (int i = 0; i < kMaxAnalogButtons; ++i) {
    // Buttons that were not created must not count, or the toggle would be enabled for an empty
    // group.
    if (!grid_item(parent, GRID_ANALOG_ID + i)) continue;
    const bool enabled = i < 17;
    set_enabled(parent, GRID_ANALOG_ID + i, enabled);
    any = any || enabled;
  }
  set_enabled(parent, GRID_ALL_ANALOG_ID, any);
  const bool ip = analog_count() <= 16;
  set_enabled(parent, GRID_IP_ID, ip);
  set_enabled(parent, GRID_ALL_IP_ID, ip);
}

// Leaves only the analog group usable: every analog button that exists is enabled, its toggle
// follows if there is at least one, and the IP controls are disabled. Check marks are not changed.
void channel_grid_enable_analog(HWND parent) {
  bool any = false;
  for (int i = 0; i < kMaxAnalogButtons; ++i) {
    if (!grid_item(parent, GRID_ANALOG_ID + i)) continue;
    set_enabled(parent, GRID_ANALOG_ID + i, true);
    any = true;
  }
  set_enabled(parent, GRID_ALL_ANALOG_ID, any);
  set_enabled(parent, GRID_IP_ID, false);
  set_enabled(parent, GRID_ALL_IP_ID, false);
}

void get_checked_alarmin_mask(uint64_t* first, uint64_t* second, uint64_t* mask, HWND list) {
  checked_rows_mask(first, second, mask, list, device_caps.alarm_inputs);
}

void get_checked_alarmout_mask(uint64_t* first, uint64_t* second, uint64_t* mask, HWND list) {
  checked_rows_mask(first, second, mask, list, device_caps.alarm_outputs);
}

// The bit comes from the item's reported position, not from its row, so the mask does not depend
// on the order shown. A checked row 0 whose position is 5 sets bit 5; a position outside 0 to 63
// is dropped.
uint64_t get_checked_items_mask(HWND list) {
  uint64_t mask = 0;
  for (int row = 0; row < 18; ++row) {
    if (SendMessage(list, MSG_LV_GET_CHECK, static_cast<WPARAM>(row), 0) <= 0) continue;
    const LRESULT position = SendMessage(list, MSG_LV_GET_ITEM_POSITION, static_cast<WPARAM>(row), 0);
    if (position >= 0 && position < 64) mask |= uint64_t{1} << position;
  }
  return mask;
}

// Channels are numbered from 1, so 0 is refused with -2 and out is left untouched. With 16 analog
// channels, channel 16 is "A16" and channel 17 is "D1".
int channel_name(int channel, char* out, size_t size) {
  if (!out || size == 0) return -1;
  if (channel == 0) return -2;
  if (channel <= 16)
    std::snprintf(out, size, "A%d", channel);
  else
    std::snprintf(out, size, "D%d", channel - analog_count());
  return 0;
}

// With 16 analog channels, bits 0 to 3 and 16 give "A1~A4 D1 ", including the trailing space. An
// empty mask gives an empty string, and text too long for out is cut off but still terminated.
int format_channel_ranges(char* out, size_t size, uint64_t mask) {
  if (!out || size == 0) return -1;
  std::string text;
  append_runs(text, 'A', mask, 0, analog_count());
  append_runs(text, 'D', mask, analog_count(), 64);
  std::snprintf(out, size, "%s", text.c_str());
  return 0;
}

// Returns the value of the first entry, which is 1 if there are analog cameras, or the IP entry's
// value if only that was added. -1 means the list stayed empty.
int fill_camera_combobox(HWND parent, LPARAM id, int feature) {
  const HWND combo = grid_item(parent, id);
  SendMessage(combo, MSG_CB_RESET_CONTENT, 0, 0);
  for (int n = 1; n <= analog_count(); ++n) add_camera_entry(combo, MSG_CB_ADD_STRING, "all_analog", n, n);
  if (feature == 11) add_camera_entry(combo, MSG_CB_ADD_STRING_STATE8, "all_ipc", 1, analog_count() + 1);
  if (analog_count()) return 1;
  return feature == 11 ? analog_count() + 1 : -1;
}

// Lists only the cameras the current user may control by PTZ and returns the first of them, or -1
// for none. With four analog channels and mask 0b1100 it adds 3 and 4 and returns 3.
int fill_camera_combobox_b(HWND parent) {
  const HWND combo = grid_item(parent, 32);
  SendMessage(combo, MSG_CB_RESET_CONTENT, 0, 0);
  const uint64_t mask = get_right_channel_mask(RIGHT_LOCAL_PTZ, get_output_user_index(current_output));
  int first = -1;
  for (int n = 1; n <= analog_count(); ++n) {
    if (!(mask >> (n - 1) & 1)) continue;
    add_camera_entry(combo, MSG_CB_ADD_STRING, "all_analog", n, n);
    if (first < 0) first = n;
  }
  return first;
}

int fill_record_camera_combobox(HWND parent) {
  const HWND combo = grid_item(parent, 18705);
  SendMessage(combo, MSG_CB_RESET_CONTENT, 0, 0);
  for (int n = 1; n <= analog_count(); ++n) add_camera_entry(combo, MSG_CB_ADD_STRING, "all_analog", n, n);
  if (analog_count() <= 16) add_camera_entry(combo, MSG_CB_ADD_STRING, "all_ipc", 1, analog_count() + 1);
  // With no analog camera the IP entry has value 0 + 1, so the first entry's value is 1 in that
  // case too.
  return analog_count() ? 1 : analog_count() + 1;
}
