// What the current output's user may do: rights per user and per channel,
// and the login state of each output.
#pragma once
#include <cstdint>

#include "lumgui.h"

enum UserRight : uint32_t {
  RIGHT_LOCAL_PTZ = 0x1,
  RIGHT_LOCAL_RECORD = 0x2,
  RIGHT_LOCAL_PLAYBACK = 0x4,
  RIGHT_LOCAL_PARAM = 0x8,
  RIGHT_LOCAL_LOG = 0x10,
  RIGHT_LOCAL_ADVANCE = 0x20,
  RIGHT_LOCAL_CAMERA = 0x80,
  RIGHT_LOCAL_BACKUP = 0x100,
  RIGHT_LOCAL_SHUTDOWN = 0x200,
  RIGHT_REMOTE_PTZ = 0x1000,
  RIGHT_REMOTE_RECORD = 0x2000,
  RIGHT_REMOTE_PLAYBACK = 0x4000,
  RIGHT_REMOTE_PARAM = 0x8000,
  RIGHT_REMOTE_LOG = 0x10000,
  RIGHT_REMOTE_ADVANCE = 0x20000,
  RIGHT_REMOTE_AUDIO = 0x40000,
  RIGHT_REMOTE_PREVIEW = 0x80000,
  RIGHT_REMOTE_ALARM = 0x100000,
  RIGHT_REMOTE_OUTPUT = 0x200000,
  RIGHT_REMOTE_RS232 = 0x400000,
  RIGHT_REMOTE_CAMERA = 0x1000000,
  RIGHT_REMOTE_SHUTDOWN = 0x2000000,
};

// 1 when the current output's user holds the right (for the channel 1..17;
// -1 any channel), else 0. User 0 holds every right.
int user_has_right(uint32_t right, int channel);
// 1 for the rights that carry a channel mask.
int is_channel_right(uint32_t right);
// The user's channel mask for a channel-bound right; right -1 gives every
// channel; a user index of 32 or more, or a right without a mask, 0.
uint64_t get_right_channel_mask(uint32_t right, int user_index);
// 1 when the right holds for some analog channel.
int any_channel_has_right(uint32_t right);
// 1 when the device has analog channels; without them only feature 11.
int has_channel_for_feature(int feature);
// Channels 1..16; 17 (the IP channel) only for user 0 in playback.
int is_channel_available(int channel);
// Enables (or, without analog channels, shows) the control for analog
// channels and disables (hides) it for the IP channel and other numbers.
void show_for_analog_channel(LPARAM control_id, int channel, HWND dialog);

void set_output_login(int login_id, int user_index, int output);
int get_output_user_index(int output);
int get_output_login_id(int output);
// Login id -2 logs the output out (-1). Otherwise, with the re-login flag
// set, asks the device and logs out when it reports a changed state (0);
// without the flag -1 and nothing changes.
int logout_output_user(int output, int login_id);
