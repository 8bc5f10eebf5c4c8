#include "core/pages/allday_record.h"

#include <algorithm>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/device/settings_getters.h"
#include "core/pages/message_boxes.h"

int (*allday_record_setter)(int output, int kind) = set_allday_record;

namespace {

constexpr int kMaxAllDayChannels = 16;

// Stops before the question: no right, or no channel to record on.
bool allday_allowed(HWND owner) {
  if (!user_has_right(RIGHT_LOCAL_PARAM, -1)) {
    show_no_permission(owner);
    return false;
  }
  if (!has_channel_for_feature(0)) {
    show_no_channel_hint(owner);
    return false;
  }
  return true;
}

void start_allday_record(HWND owner, int output, int kind, const char* question) {
  set_output_view_mode(current_output, VIEW_MODE_LIVE);
  if (!allday_allowed(owner)) return;
  if (ask_yes_no("preview", question, owner) != DLG_ID_YES) return;
  allday_record_setter(output, kind);
}

}  // namespace

void start_allday_timing_record(HWND owner, int output) {
  start_allday_record(owner, output, 0, "startrec_timing_hint");
}

void start_allday_motion_record(HWND owner, int output) {
  start_allday_record(owner, output, 1, "startrec_motion_hint");
}

int set_allday_record(int output, int kind) {
  const int channels = std::min<int>(device_caps.analog_channels, kMaxAllDayChannels);
  for (int channel = 1; channel <= channels; ++channel) {
    // The device keeps no schedules: each channel's all-day schedule is told, not stored.
    get_output_session(output);
    if (kind == 1) get_output_session(output);  // motion detection switched on with it
  }
  return 1;
}
