#include "core/live/app_startup.h"

#include "core/device/outputs.h"
#include "core/device/settings_getters.h"
#include "core/pages/formatting.h"

DeviceConfig app_device_config{};
UserRecord app_user_table[USER_COUNT]{};

namespace {

constexpr int kLoggedOut = -2;
constexpr int kLocalLogin = -1;
constexpr int kAdministrator = 0;

// The aux copies are the same words as the main ones when both ids agree.
void set_login(int main_value, int login_id, bool with_aux) {
  output_copy(output_user_index, main_output) = main_value;
  output_copy(output_login_id, main_output) = login_id;
  if (!with_aux) return;
  output_copy(output_user_index, aux_output) = main_value;
  output_copy(output_login_id, aux_output) = login_id;
}

int log_in_from_device() {
  if (app_device_info.status != 0) {
    set_login(kLoggedOut, kLoggedOut, aux_output != main_output);
    return kLoggedOut;
  }
  get_output_session(main_output);
  get_user_table(app_user_table);
  set_login(kAdministrator, kLocalLogin, device_caps.local_outputs > 1);
  return kLocalLogin;
}

void take_pointer_speed() {
  const int scale = app_device_info.pointer_scale, threshold = app_device_info.pointer_threshold;
  if (!IsValidMouseSpeed(scale, threshold)) return;
  MouseSpeedScale = scale;
  MouseSpeedThreshold = threshold;
  MouseSpeedChanged = 1;
}

}  // namespace

int app_startup() {
  get_output_session(main_output);
  get_device_config(&app_device_config);
  get_output_session(main_output);
  refresh_app_device_info();
  const int login_id = log_in_from_device();
  take_pointer_speed();
  output_session[main_output].login_id = login_id;
  local_time now{};
  get_local_time(&now);
  select_timezone_by_offset(now);
  current_date_format = app_device_info.date_format;
  return 1;
}
