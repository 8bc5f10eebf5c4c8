// The pointer speed pair of [mouse].
#include <algorithm>
#include <iterator>

#include "config/etc_value.h"
#include "lumgui/layout.h"

namespace {

// Keeps the pointer's scale and threshold as one pair, which is accepted only if it equals an
// entry of the valid list. LoadMouseSpeed reads both globals, then replaces both with the fallback
// if they do not match together.
struct SpeedPair {
  int scale;
  int threshold;
};

constexpr SpeedPair kValidSpeeds[] = {{1, 0}, {3, 5}, {4, 7}, {6, 10}};
constexpr SpeedPair kFallbackSpeed = {2, 3};

}  // namespace

int MouseSpeedScale = kFallbackSpeed.scale;
int MouseSpeedThreshold = kFallbackSpeed.threshold;
int MouseSpeedChanged = 0;

// Both numbers must come from the same entry: 3 with 5 is valid, 3 with 7 is not. The fallback 2
// with 3 is not in the list either, so it yields 0.
int IsValidMouseSpeed(int scale, int threshold) {
  return std::any_of(std::begin(kValidSpeeds), std::end(kValidSpeeds),
                     [&](SpeedPair p) { return p.scale == scale && p.threshold == threshold; })
             ? 1
             : 0;
}

int LoadMouseSpeed() {
  etc::read_config_int("mouse", "mou_scale", &MouseSpeedScale);
  etc::read_config_int("mouse", "mou_thresh", &MouseSpeedThreshold);
  if (IsValidMouseSpeed(MouseSpeedScale, MouseSpeedThreshold)) return 1;
  MouseSpeedScale = kFallbackSpeed.scale;
  MouseSpeedThreshold = kFallbackSpeed.threshold;
  return 0;
}
