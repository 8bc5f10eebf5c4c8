// What the camera pages and dialogs share for their controls: the styles
// they create them with and the helpers reaching a control by its id. The
// files name what they use with using-declarations. GUI thread of the page.
#pragma once
#include <cstdint>

#include "core/device/device.h"
#include "core/pages/dialog_items.h"
#include "lumgui.h"

namespace camera_dialog_items {

constexpr DWORD kButtonStyle = 0x48008000;
constexpr DWORD kComboStyle = 0x4800000b;
constexpr DWORD kDropDownStyle = 0x4800000b;
constexpr DWORD kEditStyle = 0x48000000;
constexpr DWORD kStatic = 0x48000000;
// A text in a box of its own: inset from the box's edges and centred on it.
constexpr DWORD kValueStatic = 0x4800000d;
constexpr DWORD kPasswordStyle = 0x48000020;
constexpr DWORD kAllCorners = 0x90011;
constexpr DWORD kScaled = 0x500000;
// The hint box's flag keeping it up until closed.
constexpr int kStopBox = 16;
// The window map's second 64-entry group, and its unused entry.
constexpr int kLayoutGroup = 1;
constexpr uint8_t kEmptyWindow = 255;

inline HWND child(HWND dialog, int id) { return GetDlgItem(dialog, id); }
inline void set_text(HWND dialog, int id, const char* text) {
  send_item(dialog, id, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
}
inline int combo_value(HWND dialog, int id) { return static_cast<int>(send_item(dialog, id, MSG_CB_GET_CUR_VALUE)); }
inline void add_entry(HWND dialog, int id, int value, const char* text) {
  send_item(dialog, id, MSG_CB_ADD_STRING, static_cast<WPARAM>(value), reinterpret_cast<LPARAM>(text));
}

inline bool in_camera_range(int camera) { return camera >= 1 && camera <= 17; }
inline int analog_count() { return device_caps.analog_channels; }

}  // namespace camera_dialog_items
