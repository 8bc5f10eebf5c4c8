#include "host/recorder_keys.h"

namespace host {

namespace {

constexpr int kSuperLeft = 125, kSuperRight = 126;
constexpr int kPowerKey = 120;
constexpr int kStringCheckKey = 210;  // no panel key: opens the developer's string check
constexpr int kNextWindowKey = 184;  // the remote's key that moves playback's selection frame

// The recorder code of a key pressed with Super held, or 0 for none.
int with_super(int code) {
  if (code >= 2 && code <= 11) return 131 + (code - 2);  // 1-9, 0
  if (code >= 59 && code <= 64) return 141 + (code - 59);  // F1-F6
  switch (code) {
    case 79: return 194;  // keypad 1
    case 80: return 195;
    case 81: return 196;
    case 75: return 197;  // keypad 4
    case 76: return 198;
    case 77: return 199;
    case 71: return 200;  // keypad 7
    case 72: return 201;
    case 73: return 202;
    case 82: return 203;  // keypad 0
    case 25: return kPowerKey;  // P
    case 31: return kStringCheckKey;  // S
    case 49: return kNextWindowKey;  // N
    default: return 0;
  }
}

}  // namespace

int RecorderKeyMap::translate(int code, bool down) {
  if (code < 0 || code >= static_cast<int>(pressed_as_.size())) return code;
  if (code == kSuperLeft || code == kSuperRight) {
    const int bit = code == kSuperLeft ? 1 : 2;
    super_held_ = down ? (super_held_ | bit) : (super_held_ & ~bit);
    return -1;
  }
  if (!down) {
    const int posted = pressed_as_[code] ? pressed_as_[code] : code;
    pressed_as_[code] = 0;
    return posted;
  }
  const int mapped = super_held_ ? with_super(code) : 0;
  pressed_as_[code] = mapped;
  return mapped ? mapped : code;
}

}  // namespace host
