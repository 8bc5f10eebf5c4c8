// The PTZ settings page: the serial tab (each camera's line, protocol and
// address, edits kept per camera until Apply) and the PTZ tab (presets,
// patterns, patrols of key points, direction pad and speed). Opened from
// the camera menu as a sub-page or from the PTZ control as a modal dialog;
// both forms belong to the main output. GUI thread of the page.
#pragma once
#include <cstdint>

#include "core/device/outputs.h"
#include "lumgui.h"

// The page's layout section.
constexpr char PTZSET_SECTION[] = "ptzset";

// Serial tab controls (labels: id + 256).
constexpr int PTZSERIAL_CAMERA_ID = 16;
constexpr int PTZSERIAL_BAUD_ID = 17;
constexpr int PTZSERIAL_DATA_ID = 18;
constexpr int PTZSERIAL_STOP_ID = 19;
constexpr int PTZSERIAL_PARITY_ID = 20;
constexpr int PTZSERIAL_FLOW_ID = 21;
constexpr int PTZSERIAL_PROTOCOL_ID = 22;
constexpr int PTZSERIAL_ADDRESS_ID = 23;
constexpr int PTZSERIAL_RANGE_ID = 24;
constexpr int PTZSERIAL_COPY_ID = 25;
constexpr int PTZSERIAL_APPLY_ID = 26;
constexpr int PTZSERIAL_BACK_ID = 27;

// PTZ tab controls.
constexpr int PTZTAB_CAMERA_ID = 32;
constexpr int PTZTAB_PRESET_SAVE_ID = 33;
constexpr int PTZTAB_PRESET_FIRST_ID = 34;  // preset1..preset17: 34..50
constexpr int PTZTAB_PRESETMORE_ID = 51;
constexpr int PTZTAB_PRESET_CALL_ID = 52;
constexpr int PTZTAB_PATTERN_ID = 53;
constexpr int PTZTAB_PATTERN_RECORD_ID = 54;
constexpr int PTZTAB_PATTERN_SAVE_ID = 55;
constexpr int PTZTAB_PATTERN_PLAY_ID = 56;
constexpr int PTZTAB_PATROL_ID = 57;
constexpr int PTZTAB_KEYPOINT_LIST_ID = 58;
constexpr int PTZTAB_PATROL_PLAY_ID = 60;
constexpr int PTZTAB_PATROL_ADD_ID = 61;
constexpr int PTZTAB_PTZ_ID = 62;
constexpr int PTZTAB_BACK_ID = 63;
constexpr int PTZTAB_PATTERN_STOP_ID = 64;
constexpr int PTZTAB_PATROL_STOP_ID = 65;
constexpr int PTZTAB_KEY_UP_ID = 66;
constexpr int PTZTAB_KEY_DOWN_ID = 67;
constexpr int PTZTAB_CLEAR_ALL_ID = 68;
constexpr int PTZTAB_PAD_FIRST_ID = 256;  // 18 pad buttons: 256..273
constexpr int PTZTAB_AUTO_ID = 263;
constexpr int PTZTAB_SPEED_ID = 274;
constexpr int PTZTAB_BUTTONINFO_ID = 275;

struct ptz_serial_params {
  int32_t baud;
  uint8_t data_bits;
  uint8_t stop_bits;
  uint8_t parity;
  uint8_t flow_control;
  uint16_t protocol;
  uint16_t address;
};
struct ptz_serial_entry {
  ptz_serial_params params;
  int32_t changed;
};
extern ptz_serial_params ptz_serial_working;
extern ptz_serial_entry ptz_serial_pending[32];
extern int32_t ptz_serial_camera;

// The PTZ settings window of the main and auxiliary output (dialog form).
extern OutputWindowPair ptzset_window_slot;

// Whether the output's page came from the camera menu; an output above 3
// reads the current output's entry.
int ptzset_opened_from_menu(int output);
// Whether the main output's page came from the camera menu.
inline bool ptzset_from_menu() { return ptzset_opened_from_menu(main_output) != 0; }

HWND open_ptzset(HWND menu);
// The modal form over the PTZ control; 0.
int open_ptzset_from_ptzplay(HWND parent);
void close_ptz_dialog(int output);

LRESULT ptzset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT ptzset_ptz_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT ptzset_serial_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);

void refresh_ptz_tab(HWND tab);
void fill_keypoint_list(HWND tab);
void resync_ptz_protocol_box(HWND tab);
// Stash 1 keeps the working record as the shown camera's pending copy;
// stash 0 applies every pending copy. 0, or -2 for a refused address.
int apply_ptz_serial_params(HWND tab, int stash);
