/*
 * Fills the colour-mode and defogging lists with captions in the current language and writes a
 * colour mode's preset into an image record. Each caption is sent together with the number of its
 * mode. The global image_default_requested decides whether the preset also touches defogging, so
 * it must be set before reset_image_param_record runs.
 */
#include "core/pages/image_choices.h"

#include "core/pages/layout_text.h"

int32_t image_default_requested = 0;

namespace {
constexpr int kPresetDefogOpen = 1;  // the defogging mode with a level
}  // namespace

void fill_colormode_combobox(int channel, HWND window, LPARAM id) {
  const HWND combo = GetDlgItem(window, id);
  SendMessage(combo, MSG_CB_RESET_CONTENT, 0, 0);
  auto add = [&](const char* key, int value) {
    SendMessage(combo, MSG_CB_ADD_STRING, static_cast<WPARAM>(value),
                reinterpret_cast<LPARAM>(layout_caption("typecfg", key)));
  };
  // The list was emptied above, so a channel outside 1 to 18 leaves it without entries.
  if (channel >= 1 && channel <= 16) {
    add("standard", 0);
    add("indoor", 1);
    add("night", 2);
    add("outdoor", 3);
  } else if (channel == 17 || channel == 18) {
    add("custom", 255);
  }
}

void fill_defogging_combobox(HWND window, LPARAM id) {
  const HWND combo = GetDlgItem(window, id);
  SendMessage(combo, MSG_CB_RESET_CONTENT, 0, 0);
  // The position is the mode number sent with the caption; "open" must stay at 1 to agree with
  // kPresetDefogOpen.
  const char* keys[] = {"defogging_mode_auto", "defogging_mode_open", "defogging_mode_close"};
  for (int i = 0; i < 3; ++i)
    SendMessage(combo, MSG_CB_ADD_STRING, static_cast<WPARAM>(i),
                reinterpret_cast<LPARAM>(layout_caption("typecfg", keys[i])));
}

void reset_image_param_record(int colour_mode, image_section* record) {
  if (!record) return;
  // Every colour mode's preset of this device is all zero.
  const image_section preset{};
  record->colour_mode = static_cast<uint8_t>(colour_mode);
  record->brightness = preset.brightness;
  record->contrast = preset.contrast;
  record->hue = preset.hue;
  record->saturation = preset.saturation;
  record->sharpness = preset.sharpness;
  record->denoising = preset.denoising;
  // A plain colour-mode change leaves both defogging fields alone. For a default request the
  // all-zero preset sets the mode to 0, so the level keeps its value.
  if (image_default_requested == 1) {
    record->defogging_mode = preset.defogging_mode;
    if (preset.defogging_mode == kPresetDefogOpen) record->defogging_level = preset.defogging_level;
  }
}
