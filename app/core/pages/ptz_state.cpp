/*
 * Defines the shared PTZ state and its start values, such as speed 4.
 */
#include "core/pages/ptz_state.h"

int32_t ptz_control_camera = 1;
int32_t ptz_speed = 4;
OutputPair ptz_opened_from{};
int32_t ptz_opened_from_menu[4] = {};
ptz_tab_state_record ptz_tab_state{1, 1, 1, 4};
