// The image settings' choice lists and colour-mode presets, which the image
// settings over the live view and the camera menu's image page share. GUI
// thread of the page.
#pragma once
#include <cstdint>

#include "core/device/camera_records.h"
#include "lumgui.h"

// The range the simulated device gives each image feature it offers: one
// that a slider and a number box can both show.
constexpr uint8_t SIMULATED_IMAGE_MINIMUM = 0, SIMULATED_IMAGE_MAXIMUM = 100, SIMULATED_IMAGE_STEP = 1;

// 1 while a Default button applies a preset, 0 for a colour-mode change.
extern int32_t image_default_requested;

// Colour modes of a channel: four for the analog channels, "custom" above.
void fill_colormode_combobox(int channel, HWND window, LPARAM id);
void fill_defogging_combobox(HWND window, LPARAM id);
// The colour mode's preset values (all 0 here).
void reset_image_param_record(int colour_mode, image_section* record);
