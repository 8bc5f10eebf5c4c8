// Camera management and the IP camera dialogs: the analog cameras in use,
// the IP camera list (a tab of camera management or a window of its own),
// adding and editing an IP camera, the custom protocols, the automatic
// adding with its worker, and the network dialogs of a camera. The device
// finds no camera and keeps nothing. GUI thread of the menus unless said.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/device/settings_getters.h"
#include "lumgui.h"

// --- Camera management -------------------------------------------------

constexpr int CAMERASET_ANALOG_LIST_ID = 19200;
constexpr int CAMERASET_ANALOG_STATUS_ID = 19201;
constexpr int CAMERASET_EXPORT_ID = 19270;
constexpr int CAMERASET_IMPORT_ID = 19269;
constexpr int CAMERASET_DEVLIST_ID = 4128;
constexpr int CAMERASET_REFRESH_ID = 4129;
constexpr int CAMERASET_DEVICE_ID = 4130;
constexpr int CAMERASET_NEWFOLDER_ID = 4131;
constexpr int CAMERASET_FREE_ID = 4134;
constexpr int CAMERASET_PAGE_VISIT = 69;

// 1 while the IP camera list runs in its own window, 0 as a tab.
extern int32_t ipc_list_standalone;
// The window IP camera operations refresh or notify; HWND_INVALID when none.
extern HWND ipc_notify_window;
// Bottom y of the analog tab's channel grid.
extern int32_t cameraset_grid_bottom;
// The live-view layouts of outputs 0..3 as the last analog Apply left them;
// the device has no store for them.
extern preview_config cameraset_layouts[4];

// Opens camera management in the camera menu; the page or HWND_INVALID.
HWND open_cameraset(HWND menu);
// The analog tab's Apply: frees the unticked cameras' live-view windows
// after the user agreed, then runs the reboot notice.
void cameraset_apply_analog(HWND tab);

// --- IP camera list ----------------------------------------------------

constexpr int IPCMANAGE_LIST_ID = 0x4c00;
constexpr int IPCMANAGE_FREE_ID = 19457;
constexpr int IPCMANAGE_REFRESH_ID = 19458;
constexpr int IPCMANAGE_UPGRADE_ID = 19459;
constexpr int IPCMANAGE_DELETE_ALL_ID = 19460;
constexpr int IPCMANAGE_ADD_ALL_ID = 19461;
constexpr int IPCMANAGE_ADD_CUSTOM_ID = 19462;
constexpr int IPCMANAGE_PAGE_VISIT = 12;

// Runs the list in a window of its own over host; the dialog's end code.
int open_ipcmanage(HWND host);
LRESULT ipcmanage_ipc_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
// Rebuilds the list of window and rewrites its free-bandwidth text.
void ipcmanage_show_free_bandwidth(HWND window);

// --- Add and edit dialogs ----------------------------------------------

struct ipc_channel_record {
  char address[64];
  uint16_t protocol;
  int32_t management_port;
  char user_name[32];
  char password[16];
  uint8_t channel_number;
  uint8_t add_type;
  uint8_t transport_protocol;
};

struct ipc_protocol_name {
  int32_t id;
  char name[16];
};
constexpr int IPC_PROTOCOL_NAMES = 48;
extern ipc_protocol_name ipc_protocol_names[IPC_PROTOCOL_NAMES];
// Custom protocols have these values and above in the protocol lists.
constexpr int IPC_CUSTOM_PROTOCOL_FIRST = 128;

constexpr int ADDIPC_LIST_ID = 12560;
constexpr int ADDIPC_ADDRESS_ID = 12561;
constexpr int ADDIPC_PROTOCOL_ID = 12562;
constexpr int ADDIPC_PORT_ID = 12563;
constexpr int ADDIPC_TRANSPORT_ID = 12565;
constexpr int ADDIPC_USER_ID = 12566;
constexpr int ADDIPC_PASSWORD_ID = 12567;
constexpr int ADDIPC_MANAGEFAC_ID = 12568;
constexpr int ADDIPC_SEARCH_ID = 12569;
constexpr int ADDIPC_ADD_ID = 12570;

constexpr int IPCSET_NUMBER_ID = 19264;
constexpr int IPCSET_ADDTYPE_ID = 19265;
constexpr int IPCSET_ADDRESS_ID = 19266;
constexpr int IPCSET_PROTOCOL_ID = 19267;
constexpr int IPCSET_PORT_ID = 19268;
constexpr int IPCSET_CHANNEL_ID = 19269;
constexpr int IPCSET_TRANSPORT_ID = 19270;
constexpr int IPCSET_USER_ID = 19271;
constexpr int IPCSET_PASSWORD_ID = 19272;
constexpr int IPCSET_MANAGEFAC_ID = 19273;

extern int32_t ipcameraset_channel;
extern int32_t ipcameraset_protocol;
extern HWND addipccustom_window;
// The record the last add or OK built (kept for nobody but tests: the
// device stores nothing).
extern ipc_channel_record ipc_last_record;

void ipc_fill_protocol_combobox(LPARAM id, HWND dialog);
void ipc_fill_transport_combobox(LPARAM id, HWND dialog);
void ipc_fill_channel_number_combobox(HWND dialog, LPARAM id);
// The protocol rows' rules for a chosen protocol (a custom one has no port,
// channel number or transport choice; protocol 14 no port).
void addipccustom_on_protocol(HWND dialog, int protocol);
void ipcameraset_on_protocol(HWND dialog, int protocol);
// The add dialog; its end code (0).
int open_addipccustom(HWND host);
// The edit dialog of IP channel channel; 1 after OK, 0 after Cancel.
int open_ipcameraset(int channel, HWND host);

// --- Custom protocols ----------------------------------------------------

constexpr int CUSTOM_PROTOCOLS = 16;
struct custom_protocol_record {
  char name[16];
  char main_path[256];
  int32_t main_stream_type;
  int32_t main_port;
  uint8_t main_enabled;
  uint8_t main_transport;
  char sub_path[256];
  int32_t sub_stream_type;
  int32_t sub_port;
  uint8_t sub_enabled;
  uint8_t sub_transport;
};
extern int32_t custom_protocol_current;
extern int32_t custom_protocol_changed[CUSTOM_PROTOCOLS];
extern custom_protocol_record custom_protocol_table[CUSTOM_PROTOCOLS];

constexpr int MANAGEFAC_NO_ID = 20496;
constexpr int MANAGEFAC_NAME_ID = 20497;
constexpr int MANAGEFAC_TYPE_MAIN_ID = 20506;
constexpr int MANAGEFAC_PROTOCOL_MAIN_ID = 20507;
constexpr int MANAGEFAC_PORT_MAIN_ID = 20508;
constexpr int MANAGEFAC_PATH_MAIN_ID = 20509;
constexpr int MANAGEFAC_ENABLE_SUB_ID = 20511;
constexpr int MANAGEFAC_TYPE_SUB_ID = 20512;
constexpr int MANAGEFAC_PROTOCOL_SUB_ID = 20513;
constexpr int MANAGEFAC_PORT_SUB_ID = 20514;
constexpr int MANAGEFAC_PATH_SUB_ID = 20515;
constexpr int MANAGEFAC_EXAMPLE_ID = 20516;
constexpr int CUSTOM_PROTOCOL_NAME_CONFLICT = 0x200264;

// The protocol dialog; 0.
int open_managefac(HWND host);
void custom_protocol_show(HWND dialog, int index);
// Keeps (keep 1) or applies (keep 0) the shown protocol; 0 or an error code.
int custom_protocol_save(HWND dialog, int index, int keep);
void custom_protocol_show_error(HWND dialog, int code);

// --- Automatic adding ----------------------------------------------------

constexpr int IPCADDING_LIST_ID = 18512;
constexpr int IPCADDING_TEXT_ID = 18513;
// The cameras the device's search found; it finds none.
inline int ipc_found_camera_count() { return 0; }
// -1 while the worker runs; 0 cameras added, -2 none found. Written by the
// worker, read by the GUI after the worker's message.
extern std::atomic<int32_t> ipcadding_result;
extern uint64_t ipcadding_added_mask;
// Tests hold the worker here before it reports; null: none. Worker thread.
extern void (*ipcadding_worker_gate)();
// The text of a result into out (256 bytes); the box style for it.
int ipcadding_result_text(int result, char* out);
// The progress dialog; 1 when cameras were added, else 0.
int open_ipcadding(HWND host);

// --- Network and password dialog, discovered camera ----------------------

constexpr int IPCADV_NET_NUMBER_ID = 19296;
constexpr int IPCADV_ADDRESS_ID = 19297;
constexpr int IPCADV_PORT_ID = 19298;
constexpr int IPCADV_PWD_NUMBER_ID = 19306;
constexpr int IPCADV_OLD_ID = 19307;
constexpr int IPCADV_NEW_ID = 19308;
constexpr int IPCADV_CONFIRM_ID = 19309;
extern int32_t ipcadvset_channel;
// 1 after the network tab's OK, 0 otherwise.
int open_ipcadvset(int channel, HWND host);
// The message of a password save result; closes nothing.
void ipcadvset_show_password_result(HWND tab, int code);

constexpr int IPCDSCV_NUMBER_ID = 19280;
constexpr int IPCDSCV_MAC_ID = 19281;
constexpr int IPCDSCV_ADDRESS_ID = 19282;
constexpr int IPCDSCV_MASK_ID = 19283;
constexpr int IPCDSCV_PORT_ID = 19284;
constexpr int IPCDSCV_PASSWORD_ID = 19285;
// A camera found by the discovery protocol, as a device would list it.
struct discovered_camera {
  int32_t port_kind;
};
extern int32_t ipcdscvset_index;
// The found camera's record; null until a device lists found cameras.
extern const discovered_camera* ipcdscvset_camera;
// 1 after a successful OK, 0 after Cancel.
int open_ipcdscvset(int index, HWND host);
int ipcdscvset_save(HWND dialog);
void ipcdscvset_show_error(HWND dialog, int code);

// --- Shared by the dialogs -----------------------------------------------

// Copies the control's text into out (size bytes, always terminated).
void read_control_text(HWND parent, int id, char* out, int size);
// Busy (13) or normal (0) pointer.
void set_busy_cursor(bool busy);
// The procedure of these modal dialogs: start builds, command takes every
// control command; the close request ends the dialog with its lParam.
LRESULT ipc_dialog_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam, void (*start)(HWND),
                        void (*command)(HWND, int id, int code));
void close_dialog(HWND dialog, int code);

// Record text fields may fill their whole size without a terminator: they
// are written by bounded copies and read no further than their size.
template <size_t N>
void copy_field(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  if (text) std::memcpy(field, text, strnlen(text, N));
}
template <size_t N>
std::string field_text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}
