// Starting and stopping playback on an output, the mode switch and the one
// message box that turns a playback error code into text. The simulated
// device accepts every start with play handle 0. GUI thread.
#pragma once
#include <cstdint>

#include "lumgui.h"
#include "playback/log_playback.h"

enum PlayKind { PLAY_KIND_TAG = 2, PLAY_KIND_EVENT = 6, PLAY_KIND_DAY = 7, PLAY_KIND_SMART = 13 };

void stop_playback(int output, HWND window);
int search_and_start_playback(int output, int kind);
int start_day_playback(int output, HWND sidebar_page);
void play_today(int channel, int output);
int open_playback_for_channel(int channel, int output);
void play_event_from_list(int output, HWND window);
// After an event start: play mode 6 at the side-bar list's selected row,
// the playback page opened or refreshed.
void show_event_playback(int output);
void play_tag_from_list(int output, HWND window);
void play_channel_by_number(int output, HWND window, int channel);
void play_device_files(int output, HWND window);
void replay_current_mode(HWND window, int output);
void play_previous_or_next(int direction, int output, HWND window);
int prepare_device_file_playback(int output, void* request);
int start_clip();
void switch_playback_mode(int output, HWND window, int mode);
void leave_playback_view(int output);

// The channel flags and handle word a start prepares for the device.
struct play_request {
  int32_t channels[32];
  int32_t handle;
};
// The request of the last start of the output (outputs 0..3).
const play_request& last_play_request(int output);
// The current time, replaceable by tests.
int64_t playback_clock_now();
void set_playback_clock(int64_t (*clock)());
