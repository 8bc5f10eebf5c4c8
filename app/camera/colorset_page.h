// The image settings page: brightness, contrast, saturation, hue and
// sharpness rows (denoising and defogging when a camera offers them), the
// colour mode, and the live box; edits parked per channel until Apply.
// GUI thread of the camera menu.
#pragma once
#include <cstdint>

#include "core/device/camera_records.h"
#include "lumgui.h"

constexpr int COLORSET_CAMERA_ID = 19216;
constexpr int COLORSET_COLOURMODE_ID = 19217;
constexpr int COLORSET_BRIGHTNESS_ID = 19219;  // spin box: id + 1
constexpr int COLORSET_CONTRAST_ID = 19222;
constexpr int COLORSET_SATURATION_ID = 19225;
constexpr int COLORSET_HUE_ID = 19228;
constexpr int COLORSET_SHARPNESS_ID = 19231;
constexpr int COLORSET_DENOISING_ID = 19234;
constexpr int COLORSET_DEFOG_TITLE_ID = 19236;
constexpr int COLORSET_DEFOG_MODE_ID = 19237;
constexpr int COLORSET_DEFOG_LEVEL_ID = 19239;
constexpr int COLORSET_DEFAULT_ID = 19241;

struct image_capability_entry {
  uint8_t supported, max, min, step;
};
// Brightness, contrast, saturation, sharpness, hue, denoising, defogging.
struct image_capability {
  image_capability_entry entries[7];
};

struct colorset_slot {
  camera_settings settings;
  uint32_t dirty;
};

extern int32_t colorset_channel;
extern camera_settings colorset_working;
extern colorset_slot colorset_slots[CAMERA_SLOTS];
extern image_capability colorset_capability;
extern HWND colorset_tab;

HWND open_colorset(HWND menu);
LRESULT colorset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT colorset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
// Loads a channel into the working copy and the controls; 0.
int load_colorset_channel(HWND tab, int output, int channel);
// Mode 1 parks the working copy in its slot; 0 commits it and every parked
// slot. 0 (the device accepts every record).
int save_colorset(HWND tab, int mode);

// Shows the offered rows closed up under each other with the frame's corners
// on the first and last, and the defogging block when offered.
void layout_image_rows();
// Whether a wheel turn at the point (tab coordinates) is over an image row,
// where the page swallows it.
bool colorset_wheel_over_row(LPARAM point);
