// Rights checks against the simulated device's user table.
#include "core/device/rights.h"

#include "core/device/device.h"
#include "core/device/outputs.h"

namespace {

// Answers what the user of an output may do, from a user table fetched anew for each lookup.
// user_has_right takes the current output's user, checks the general right and then, for rights
// given per channel, the bit in the mask that mask_of selects. Login id and user index are kept
// per main and auxiliary copy and written together by set_output_login.
bool fresh_user(int user_index, UserRecord& out) {
  // The cast turns negative indexes such as -2, logged out, into huge numbers, so one comparison
  // rejects both ends.
  if (static_cast<unsigned>(user_index) >= USER_COUNT) return false;
  get_output_session(current_output);
  UserRecord table[USER_COUNT];
  get_user_table(table);
  out = table[user_index];
  return true;
}

// The pointer leads into the given record and lives no longer than it. Null means the right has no
// channel mask; several rights combined in one value also give null.
const uint64_t* mask_of(const UserRecord& user, uint32_t right) {
  switch (right) {
    case RIGHT_LOCAL_PTZ: return &user.local_ptz_channels;
    case RIGHT_LOCAL_RECORD: return &user.local_record_channels;
    case RIGHT_LOCAL_PLAYBACK: return &user.local_playback_channels;
    case RIGHT_LOCAL_BACKUP: return &user.local_backup_channels;
    case RIGHT_REMOTE_PTZ: return &user.remote_ptz_channels;
    case RIGHT_REMOTE_RECORD: return &user.remote_record_channels;
    case RIGHT_REMOTE_PLAYBACK: return &user.remote_playback_channels;
    case RIGHT_REMOTE_PREVIEW: return &user.remote_preview_channels;
    default: return nullptr;
  }
}

int current_user_index() { return output_copy(output_user_index, current_output); }

}  // namespace

int is_channel_right(uint32_t right) {
  UserRecord none{};
  return mask_of(none, right) ? 1 : 0;
}

// All ones as the right gives every channel without looking at the user. A result of 0 can also
// mean that the right has no mask.
uint64_t get_right_channel_mask(uint32_t right, int user_index) {
  if (right == 0xFFFFFFFFu) return ~uint64_t{0};
  UserRecord user;
  if (!fresh_user(user_index, user)) return 0;
  const uint64_t* mask = mask_of(user, right);
  return mask ? *mask : 0;
}

int user_has_right(uint32_t right, int channel) {
  const int index = current_user_index();
  // User index 0 passes every check, whatever the channel.
  if (index == 0) return 1;
  UserRecord user;
  if (!fresh_user(index, user)) return 0;
  if (!(user.rights & right)) return 0;
  // Channel -1 asks for the right in general. This line also keeps a null mask from being
  // dereferenced below.
  if (channel == -1 || !is_channel_right(right)) return 1;
  if (channel < 1 || channel > 17) return 0;
  // Channel 3 is bit 2, so mask 0x4 allows it.
  return *mask_of(user, right) >> (channel - 1) & 1;
}

// Without analog channels the answer is 0, even for user index 0.
int any_channel_has_right(uint32_t right) {
  for (int channel = 1; channel <= device_caps.analog_channels; ++channel)
    if (user_has_right(right, channel)) return 1;
  return 0;
}

int has_channel_for_feature(int feature) { return device_caps.analog_channels || feature == 11 ? 1 : 0; }

int is_channel_available(int channel) {
  if (channel >= 1 && channel <= 16) return 1;
  if (channel != 17) return 0;
  // Channel 17 exists only for user index 0 while the current output is in playback.
  return current_user_index() == 0 && get_output_view_mode(current_output) == VIEW_MODE_PLAYBACK ? 1 : 0;
}

void show_for_analog_channel(LPARAM control_id, int channel, HWND dialog) {
  const HWND control = GetDlgItem(dialog, control_id);
  const bool analog = channel >= 1 && channel <= 16;
  // With analog channels the control is only enabled or disabled; without them it is shown or
  // hidden.
  if (device_caps.analog_channels) {
    SendMessage(control, MSG_SET_ENABLED, analog ? 1 : 0, 0);
    return;
  }
  if (!analog) {
    ShowWindow(control, SHOW_CMD_HIDE);
    return;
  }
  ShowWindow(control, SHOW_CMD_SHOW);
  SendMessage(control, MSG_SHOW_STATE, SHOW_CMD_SHOW_ACTIVE, 0);
}

void set_output_login(int login_id, int user_index, int output) {
  output_copy(output_login_id, output) = login_id;
  output_copy(output_user_index, output) = user_index;
}

int get_output_user_index(int output) { return output_copy(output_user_index, output); }

int get_output_login_id(int output) { return output_copy(output_login_id, output); }

// Login id -2 logs out at once and returns -1. A return of 0 says the device state was checked,
// not that the user was logged out.
int logout_output_user(int output, int login_id) {
  if (login_id == -2) {
    set_output_login(-2, -2, output);
    return -1;
  }
  if (!output_copy(output_relogin_flag, output)) return -1;
  get_output_session(output);
  DeviceInfo info{};
  get_device_info(&info);
  if (info.status != 0) set_output_login(-2, -2, output);
  return 0;
}
