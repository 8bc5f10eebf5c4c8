// What the toolkit reads, writes and calls of the menu application above it:
// the simulated device's records, the per-output state and a few questions
// to the user. The application hands them over as one table before InitGUI;
// it is the toolkit's only way up, so the toolkit links without the
// application and tests install tables of their own.
#pragma once
#include <cstddef>
#include <cstdint>

#include "lumgui/types.h"

// The simulated device's capability record. Complete before InitGUI runs and
// constant afterwards. Fields named field_<offset> keep their place and
// default value but are read by no one or by a single page.
struct DeviceCaps {
  uint8_t field_0;
  uint8_t field_1;
  uint16_t device_class;
  uint8_t field_4;
  uint8_t hdmi_output;
  uint8_t vga_output;
  uint8_t output_option;
  uint8_t field_8;
  uint8_t pad_9[3];
  uint32_t vga_resolution_mask;
  uint32_t hdmi_resolution_mask;
  uint32_t display_flags;
  uint8_t field_24;
  uint8_t esata_ports;
  uint8_t field_26;
  uint8_t field_27;
  uint8_t field_28;
  uint8_t field_29;
  uint16_t minisas_option;
  uint32_t field_32;
  uint32_t field_36;
  uint32_t field_40;
  uint32_t field_44;
  uint32_t event_types;
  uint32_t vca_event_types;
  uint32_t field_56;
  uint32_t features;
  uint8_t analog_channels;
  uint8_t field_65;
  uint8_t field_66;
  uint8_t field_67;
  uint16_t field_68;
  uint16_t field_70;
  uint8_t field_72;
  uint8_t field_73;
  uint8_t field_74;
  uint8_t field_75;
  uint8_t field_76;
  uint8_t field_77;
  uint8_t field_78;
  uint8_t field_79;
  uint8_t field_80;
  uint8_t field_81;
  uint8_t field_82;
  uint8_t field_83;
  uint32_t field_84;
  uint8_t nic_count;
  uint8_t field_89;
  uint16_t field_90;
  uint16_t field_92;
  uint16_t field_94;
  uint32_t net_class;
  uint32_t field_100;
  uint8_t field_104;
  uint8_t pad_105[3];
  uint32_t net_features;
  uint32_t field_112;
  uint32_t field_116;
  uint32_t field_120;
  uint32_t field_124;
  uint32_t field_128;
  uint8_t field_132;
  uint8_t field_133;
  uint8_t pad_134[2];
  uint32_t main_stream_resolutions;
  uint32_t main_stream_max_bitrate[32];
  uint32_t main_stream_frame_rates[32];
  uint32_t sub_stream_resolutions;
  uint32_t sub_stream_max_bitrate[32];
  uint32_t sub_stream_frame_rates[32];
  uint8_t osd_option;
  uint8_t pad_657;
  uint16_t capture_resolutions;
  uint16_t field_660;
  uint8_t pad_662[6];
  uint32_t preview_layouts;
  uint32_t live_features;
  uint8_t local_outputs;  // 0 no screen, 1 one output, 2 or more an auxiliary output too
  uint8_t pixel_mode;
  uint8_t field_678;
  uint8_t pad_679;
  uint32_t display_option_bits;
  uint8_t max_sync_playback;
  uint8_t max_reverse_playback;
  uint16_t field_686;
  uint32_t field_688;
  uint8_t field_692;
  uint8_t field_693;
  uint8_t pad_694[2];
  uint32_t rs485_baud_rates;
  uint32_t rs232_baud_rates;
  uint32_t field_704;
  uint8_t alarm_inputs;
  uint8_t alarm_outputs;
  uint8_t field_710;
  uint8_t pad_711;
  uint8_t field_712;
  uint8_t pad_713[3];
  uint32_t field_716;
  uint8_t max_live_tiles;
  uint8_t pad_721;
  uint16_t stream_protocols;
  uint32_t network_flags;
  uint16_t field_728;
  uint16_t field_730;
  uint16_t field_732;
  uint8_t pad_734[2];
  uint32_t key_flags;
  uint32_t storage_flags;
  uint32_t event_flags;
  uint32_t system_flags;
};
static_assert(sizeof(DeviceCaps) == 752);
static_assert(offsetof(DeviceCaps, analog_channels) == 64);
static_assert(offsetof(DeviceCaps, nic_count) == 88);
static_assert(offsetof(DeviceCaps, main_stream_max_bitrate) == 140);
static_assert(offsetof(DeviceCaps, sub_stream_frame_rates) == 528);
static_assert(offsetof(DeviceCaps, local_outputs) == 676);
static_assert(offsetof(DeviceCaps, alarm_inputs) == 708);
static_assert(offsetof(DeviceCaps, max_live_tiles) == 720);
static_assert(offsetof(DeviceCaps, system_flags) == 748);

// One output's block of the device information.
struct DeviceOutputBlock {
  uint8_t video_standard;   // 1 NTSC (480 lines), 2 PAL (576 lines)
  uint8_t menu_alpha;       // alpha of the output's menu slots; 7 is special
  uint16_t idle_lock_time;  // 1-6: 60, 120, 300, 600, 1200, 1800 s; others: never
  uint8_t settings_4[6];
  uint8_t display_mode;  // 0-3
  uint8_t settings_11[21];
};
static_assert(sizeof(DeviceOutputBlock) == 32);
static_assert(offsetof(DeviceOutputBlock, idle_lock_time) == 2);
static_assert(offsetof(DeviceOutputBlock, display_mode) == 10);

// The device-information record: the one record the simulated device
// stores. Callers always work on copies.
struct DeviceInfo {
  int32_t status;    // non-zero asks for a new login; copies handed out carry 0
  int32_t language;  // language id
  char name[32];     // not necessarily NUL-terminated
  int32_t device_number;
  DeviceOutputBlock outputs[4];
  uint8_t pad_172[16];
  uint8_t hdmi_resolution;
  uint8_t pad_189[15];
  uint8_t vga_resolution;
  uint8_t pad_205[47];
  uint8_t daylight_saving[24];
  uint16_t pointer_scale;
  uint16_t pointer_threshold;
  uint8_t date_format;  // 0 y-m-d, 1 m-d-y, 2 d-m-y
  uint8_t event_hint_enable;
  uint8_t display_option;
  uint8_t pad_283;
};
static_assert(sizeof(DeviceInfo) == 284);
static_assert(offsetof(DeviceInfo, outputs) == 44);
static_assert(offsetof(DeviceInfo, hdmi_resolution) == 188);
static_assert(offsetof(DeviceInfo, vga_resolution) == 204);
static_assert(offsetof(DeviceInfo, daylight_saving) == 252);
static_assert(offsetof(DeviceInfo, pointer_scale) == 276);
static_assert(offsetof(DeviceInfo, date_format) == 280);

// Word 0 of a session record is the login id of the output's user.
struct OutputSession {
  int32_t login_id;
  int32_t device_words[6];
};

// A main and an auxiliary copy of a per-output word.
struct OutputPair {
  int32_t main_copy;
  int32_t aux_copy;
};

struct AppServices {
  // Complete before InitGUI runs and constant afterwards.
  DeviceCaps* device_caps;
  // The application's copy of the device information, the one the whole
  // program reads (among others for the language id).
  DeviceInfo* device_info;

  // Output ids 0-3: the main and the auxiliary output, and the one the user
  // works on. The toolkit writes current_output only at start-up and on an
  // output switch.
  int32_t* main_output;
  int32_t* aux_output;
  int32_t* current_output;
  OutputPair* output_view_mode;
  OutputPair* output_idle_lock_enabled;
  int32_t* idle_handling_enabled;
  int32_t* output_switch_ready;
  int32_t* switch_key_pressed;
  int32_t* resolution_change_pending;

  // Copies the stored record into out with the defaults for empty fields:
  // status 0, language 2 for 0, name "Zizidado Raz OZI" for an empty name,
  // device number 255 for 0. Any thread.
  void (*get_device_info)(DeviceInfo* out);
  // Copies a whole edited record back into the store. Any thread.
  void (*set_device_info)(const DeviceInfo* in);
  // Stores the output's login id in its session record and returns the
  // record; an output above 3 gives the current output's record unchanged.
  OutputSession* (*get_output_session)(int output);
  // Stores the view mode of the main or auxiliary output (nothing for other
  // ids); returns the output.
  int (*set_output_view_mode)(int output, int mode);
  // The view mode of the main or auxiliary output, 0 for any other id.
  int (*get_output_view_mode)(int output);
  // The playback window of the output (main copy for the main output, else
  // the auxiliary copy); -1 when none.
  HWND (*get_output_playback_window)(int output);
  // The current output's own window: never set, always -1.
  HWND (*get_current_output_window)();
  // True for the right-to-left languages (ids 31 and 56) of the
  // application's device information copy.
  bool (*is_rtl_language)();
  // Questions to the user over a window. They answer as a closed box does
  // while the message boxes are not there: no box is shown.
  int (*show_hint_box)(const char* section, const char* key, HWND window, int style);
  int (*ask_shutdown)(HWND window);       // 6 means yes
  int (*ask_output_switch)(HWND window);  // 1 means yes
  // 1 when the point lies inside the rectangle (left and top inclusive,
  // right and bottom exclusive), else 0.
  int (*point_in_rect)(const Rect* rect, int y, int x);
  // Stops the playback of the output before a language change.
  void (*stop_playback_on_language_change)(int output);
  // While set, SetPixelAlign takes the output size from the pending device
  // information instead of the screen.
  int32_t* video_size_flag;
  // The image size of the current output by the pending device information:
  // the screen size for outputs 2 and 3, else 704 x 480 (NTSC) or 704 x 576.
  void (*get_video_image_size_copy)(int* width, int* height);
  // Refreshes the output's session and logs its user out when the device
  // reports a changed state. The desktop's idle time-out calls it.
  void (*logout_output_if_required)(int output);
  // Opens the shutdown hint page over the window as a modal dialog; kind 0
  // gives the shutting-down text.
  void (*open_shutdownhint)(HWND window, int kind);
  // The PTZ settings window of the output (main copy for the main output,
  // else the auxiliary copy); -1 when none.
  HWND (*get_ptz_window)(int output);
  // The live view's PTZ status window on the output; -1 when none.
  HWND (*get_ptz_status_window)(int output);
  // The application-wide date format: 0 year-month-day, 1 month-day-year,
  // 2 day-month-year. Date fields and the month calendar follow it.
  int32_t* current_date_format;
  // 1 for a Gregorian leap year, else 0.
  int (*is_leap_year)(int year);
  // A control's notification (MSG_ITEM_COMMAND: wParam code << 16 | id,
  // lParam the control) that the window's procedure left to the default
  // procedure. The window's own thread.
  void (*item_command_passed)(HWND window, WPARAM command, LPARAM control);
};

// Copies the table; its null entries take the toolkit's defaults (a device
// without outputs' features, outputs 3/1/3, questions answered "no"), and
// null restores the defaults whole. Call from the main thread while no
// toolkit thread runs, before InitGUI or after TerminateGUI.
void InstallAppServices(const AppServices* services);
// The table in use. Its pointers stay valid until the next install.
const AppServices& GetAppServices();
