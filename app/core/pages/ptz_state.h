// What the PTZ control panel over the live view and the PTZ settings page
// share: the controlled camera and speed, who opened the panel, and what the
// settings' PTZ tab shows. GUI thread of the live view.
#pragma once
#include <cstdint>

#include "core/device/outputs.h"

// The camera the panel controls and its speed (1..7).
extern int32_t ptz_control_camera;
extern int32_t ptz_speed;
// 1 when the quick toolbar opened the panel, 2 when the PTZ settings did.
extern OutputPair ptz_opened_from;
// Set for an output just before the camera menu opens the PTZ settings page.
extern int32_t ptz_opened_from_menu[4];

// What the PTZ settings' PTZ tab shows: the camera, patrol and pattern and
// the speed the panel takes over when the settings close.
struct ptz_tab_state_record {
  int32_t camera;
  int32_t patrol;
  int32_t pattern;
  int32_t speed;  // 1..7
};
extern ptz_tab_state_record ptz_tab_state;
