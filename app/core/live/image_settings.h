// The image settings over the live view: colour mode, brightness, contrast,
// saturation, hue, sharpness, denoising and defogging of the selected
// tile's camera, near the lower right corner; Copy hands the values to other
// channels. Its colour-mode and defogging lists and presets serve the camera
// menu's image page too. Live view's thread.
#pragma once
#include <cstdint>

#include "core/device/camera_records.h"
#include "core/pages/image_choices.h"
#include "lumgui.h"

enum ImageSettingsId {
  IMAGE_ID_COLOURMODE = 12544,
  IMAGE_ID_BRIGHTNESS_BUTTON = 12545,
  IMAGE_ID_BRIGHTNESS = 12546,  // its spin box is id + 1
  IMAGE_ID_CONTRAST = 12549,
  IMAGE_ID_SATURATION = 12552,
  IMAGE_ID_CHROMA = 12555,
  IMAGE_ID_SHARPNESS = 12558,
  IMAGE_ID_DENOISING = 12561,
  IMAGE_ID_DEFOG_TITLE = 12563,
  IMAGE_ID_DEFOG_MODE = 12564,
  IMAGE_ID_DEFOG_BUTTON = 12565,
  IMAGE_ID_DEFOG_LEVEL = 12566,
  IMAGE_ID_DEFAULT = 12568,
  IMAGE_ID_COPY = 4100,
  IMAGE_ID_OK = 4097,
};

constexpr int IMAGE_KEPT_SLOTS = 18;  // channels 1..18
constexpr int IMAGE_VALUE_BYTES = 172;

struct image_kept_copy {
  camera_settings values;  // only the first 172 bytes count
  int32_t kept;
};

// One shown flag, range and spin step per feature, in the order brightness,
// contrast, saturation, sharpness, hue, denoising, defogging.
struct image_feature_entry {
  uint8_t shown, maximum, minimum, reserved;
  uint8_t step, reserved2[3];
};
constexpr int IMAGE_FEATURES = 7;

extern camera_settings image_working_values;
extern image_kept_copy image_kept_copies[IMAGE_KEPT_SLOTS];
extern image_feature_entry image_features[IMAGE_FEATURES];
// The frames around the feature rows and the defogging rows (client coordinates).
extern Rect colorset_rect;
extern Rect colorset_rect_defogging;

// Runs the dialog as a modal one over host; 0.
int open_leftcolorset(HWND host);
LRESULT leftcolorset_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
