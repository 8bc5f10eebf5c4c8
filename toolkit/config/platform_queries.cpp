// The device questions the toolkit asks, from the capability record.
#include "base/app_services.h"
#include "lumgui/platform.h"

namespace {

constexpr int kGalEngineWindib = 2;

}  // namespace

int IsDualOutput() { return DeviceCapabilities().local_outputs >= 2 ? 1 : 0; }

int HasNoLocalOutput() { return DeviceCapabilities().local_outputs == 0 ? 1 : 0; }

int GetOutputPixelMode() { return DeviceCapabilities().pixel_mode; }

int GetModeColorDepth(int pixel_mode) {
  if (pixel_mode == 1 || pixel_mode == 2) return 16;
  return pixel_mode == 3 ? 24 : 32;
}

int gui_get_galengin() { return kGalEngineWindib; }
