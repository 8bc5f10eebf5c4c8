// Language questions the toolkit asks of the application.
#include "core/device.h"

namespace {
// The language ids whose text runs from right to left.
constexpr int kRtlLanguages[] = {31, 56};
}  // namespace

bool is_rtl_language() {
  for (int id : kRtlLanguages)
    if (app_device_info.language == id) return true;
  return false;
}
