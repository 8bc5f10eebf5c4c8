// The quick toolbar: the floating strip of picture buttons the live view
// shows under the selected live window, with its volume slider, its camera
// information line and its drag handle. One per output, hidden and shown
// again, never destroyed by its own close. Live view's thread.
#pragma once
#include <cstdint>

#include "core/pages/live_view_state.h"
#include "lumgui.h"

enum QuickToolbarId {
  TB_ID_FULLSCREEN = 0x3000,  // never created
  TB_ID_STARTREC = 0x3001,
  TB_ID_PLAYBACK5M = 0x3002,
  TB_ID_OPENSOUND = 0x3003,
  TB_ID_SNAPSHOT = 0x3004,
  TB_ID_PTZ = 0x3005,
  TB_ID_ZOOM = 0x3006,
  TB_ID_COLORSET = 0x3007,
  TB_ID_STRATEGY = 0x3008,
  TB_ID_IPCINFO = 0x3009,
  TB_ID_HIDE = 0x300A,
  TB_ID_COMEBACK = 0x300D,  // never created
  TB_ID_STOPREC = 0x300E,
  TB_ID_CLOSESOUND = 0x300F,
  TB_ID_VOLUME = 0x3010,
  TB_ID_INFO = 0x3012,
};

// The picture flag of device_caps.features: the device takes snapshots.
constexpr uint32_t FEATURE_SNAPSHOT = 0x80;

// Creates the output's toolbar over the live view (host); HWND_INVALID when
// it could not be made.
HWND open_leftmenu(HWND host, int output);
LRESULT leftmenu_proc(HWND toolbar, int message, WPARAM wParam, LPARAM lParam);
// The button captions again after a language change; an invalid toolbar or
// a missing entry is skipped.
void leftmenu_reload_texts(HWND toolbar);

// The strip picture's height and its drag handle's width (a third of it).
int leftmenu_strip_height();
int leftmenu_handle_width();

// Set by a double click on the strip, for the release that follows.
extern int32_t leftmenu_double_click;

// What the buttons of instant playback, information and the mouse do.
void leftmenu_instant_playback(WPARAM wParam, int output, HWND toolbar);
int open_playback_instant(HWND host);
void show_leftinfo_text(int output, HWND toolbar, int window_value, int reset);

// The stream statistics of an IP channel's live stream: the simulated
// device supplies none, so the source answers zeros unless replaced.
struct IpcStreamStats {
  uint32_t frame_rate;  // numerator & 0xFF over denominator >> 16, or whole
  uint64_t bytes;       // received since the stream began
  int width, height;
};
extern IpcStreamStats (*ipc_stream_stats)(int channel);
void leftmenu_on_lbutton_down(HWND window, LPARAM position);
void leftmenu_on_mouse_move(HWND window, LPARAM position, int output);
void leftmenu_on_lbutton_up(int output, HWND window, WPARAM wParam, LPARAM position);
void leftmenu_on_double_click(HWND toolbar, LPARAM position, int output);
void leftmenu_on_rbutton_up(HWND toolbar, WPARAM wParam, LPARAM position);

// The refusal of a missing right: the toolbar hides, the permission box
// comes over the disabled live view, and the toolbar returns.
void leftmenu_refuse(HWND toolbar, bool record_button = false);
// The toolbar of the current output hidden or shown under the selected
// window.
void leftmenu_hide();
void leftmenu_show();
