// The control styles, key codes and small helpers the playback and search
// pages share. GUI thread.
#pragma once
#include "core/device/capabilities.h"
#include "core/device/playback_state.h"
#include "core/pages/page_framework.h"
#include "lumgui.h"

inline constexpr int kPlaybackPageVisit = 23;
inline constexpr DWORD kButtonStyle = 0x48008000;
inline constexpr DWORD kHiddenButtonStyle = 0x40008000;
inline constexpr DWORD kComboStyle = 0x4800000B;
inline constexpr DWORD kBarButton = 0x48000D0A;
inline constexpr DWORD kHiddenBarButton = 0x40000D0A;
inline constexpr DWORD kResultListStyle = 0x484C4000;
inline constexpr DWORD kResultListExStyle = 0x90011;
inline constexpr DWORD kResultStaticStyle = 0x48000000;
inline constexpr uint32_t kFeatureDrawFrame = 0x40;
// Time-bar thumbnails, snapshots and the file management's picture tab.
inline constexpr uint32_t kFeatureSnapshot = 0x80;
inline constexpr int kKeyLock = 151;
inline constexpr int kKeyToggleRow = 154;
inline constexpr int kKeyToggleAll = 155;
inline constexpr int kNotifyHighlight = 2;
// The side bar's event search and its selection.
inline constexpr int kSidebarEventSlot = 5;
inline constexpr int kEventAlarmIn = 4098;
inline const value_key_item kEventTypes[] = {
    {"event_type_alarmin", 4098}, {"event_type_motion", 4099}, {"event_type_atm", 4100},
    {"event_type_pos", 4101},     {"event_type_vca_bh", 4104},
};

inline bool valid_window(HWND window) { return window != HWND_INVALID && window != 0; }
inline bool playback_stopped(int output) { return get_play_state(output) == PLAY_STATE_STOPPED; }
inline void set_system_cursor(int index) { SetCursorEx(GetSystemCursor(index), 0); }
// Whether the device offers the event type.
inline bool vca_event_offered(int value) {
  int32_t on = 0;
  get_vca_event_cap(&on, value);
  return on != 0;
}
