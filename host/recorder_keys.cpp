#include "host/recorder_keys.h"

namespace host {

namespace {

constexpr int kSuperLeft = 125, kSuperRight = 126;

// Linux codes of the host keys that are read with Super held.
enum HostKey : int {
  kEnter = 28,
  kKeypadStar = 55,
  kKeypadMinus = 74,
  kKeypadPlus = 78,
  kKeypadEnter = 96,
  kKeypadSlash = 98,
  kF7 = 65,
  kF8 = 66,
  kF9 = 67,
  kF10 = 68,
  kF11 = 87,
  kF12 = 88,
  kUp = 103,
  kLeft = 105,
  kRight = 106,
  kDown = 108,
  kA = 30,
  kC = 46,
  kD = 32,
  kE = 18,
  kH = 35,
  kK = 37,
  kL = 38,
  kM = 50,
  kN = 49,
  kO = 24,
  kP = 25,
  kS = 31,
  kV = 47,
  kX = 45,
};

// The recorder code of a keypad digit (1-9, 0), or 0.
int keypad_digit(int code) {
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
    default: return 0;
  }
}

// The playback speed keys, which all act alike.
int speed_key(int code) {
  switch (code) {
    case kF7: return 162;
    case kF8: return 163;
    case kF9: return 164;
    case kF10: return 166;
    case kF11: return 168;
    case kF12: return 169;
    case kKeypadSlash: return 171;
    case kKeypadStar: return 173;
    case kKeypadMinus: return 175;
    case kKeypadPlus: return 177;
    default: return 0;
  }
}

// The panel's named keys, or 0.
int named_key(int code) {
  switch (code) {
    case kP: return 120;      // power
    case kLeft: return 129;   // jump back
    case kRight: return 130;  // jump forward
    case kE: return 147;      // modify
    case kV: return 150;      // play
    case kL: return 151;      // lock, voice
    case kK: return 152;      // playback's lock, a camera's network
    case kD: return 153;      // delete
    case kC: return 154;      // the row's check box
    case kA: return 155;      // every row's check box
    case kH: return 156;      // hide the soft keyboard, next tab
    case kO: return 157;      // output switch
    case kDown: return 178;   // next item
    case kUp: return 179;     // previous item
    case kEnter:
    case kKeypadEnter: return 180;
    case kX: return 183;  // mark
    case kN: return 184;  // next playback window
    case kS: return 210;  // no panel key: opens the developer's string check
    case kM: return 211;  // no panel key: the live view's main menu
    default: return 0;
  }
}

// The recorder code of a key pressed with Super held, or 0 for none.
int with_super(int code) {
  if (code >= 2 && code <= 11) return 131 + (code - 2);    // 1-9, 0
  if (code >= 59 && code <= 64) return 141 + (code - 59);  // F1-F6
  if (const int digit = keypad_digit(code)) return digit;
  if (const int speed = speed_key(code)) return speed;
  return named_key(code);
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
