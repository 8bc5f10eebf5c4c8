// The live-view settings page of the system menu: per display output the
// split layout, the dwell time of the sequence, audio and its volume (base
// tab), and the window-to-channel order (view tab). GUI thread.
#pragma once
#include <cstdint>

#include "core/device/settings_getters.h"
#include "lumgui.h"

// Ids of the base tab's controls that tests and the view tab use.
enum PreviewsetIds {
  PREVIEWSET_OUTPUT = 20448,
  PREVIEWSET_LAYOUT = 20449,
  PREVIEWSET_DWELL = 20450,
  PREVIEWSET_AUDIO = 20451,
  PREVIEWSET_VOLUME = 20452,
  PREVIEWSET_EVENT_OUTPUT = 20453,
  PREVIEWSET_DELAY = 20454,
  PREVIEWSET_VIEW_OUTPUT = 20459,
};

// An output's settings edited and left for another output, kept until
// apply or the page's end.
struct kept_preview_copy {
  int32_t kept;
  preview_config config;
};
constexpr int KEPT_PREVIEW_SLOTS = 8;

HWND open_previewset(HWND menu);
LRESULT previewset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT previewset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
// Empties the combobox and offers the device's display outputs (value and
// caption of the section's output keys).
void fill_output_list(HWND tab, int id);
// The device's record of the output after refreshing the main output's
// session word, as every request of the page does; 0, or -1 without one.
int load_preview_record(int output, preview_config* out);
