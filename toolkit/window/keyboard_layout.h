// A keyboard layout: key maps by modifier combination, the dead-key accent
// table and the function-key strings.
#pragma once
#include <cstdint>

inline constexpr int kKeyMapKeys = 128;
inline constexpr int kKeyMapCount = 256;

// Typed map entries (from 0xF000): type in the high byte less 0xF0.
enum KeyEntryType {
  kKeyChar = 0,
  kKeyFunction = 1,
  kKeySpecial = 2,
  kKeyPad = 3,
  kKeyDead = 4,
  kKeyConsole = 5,
  kKeyCursor = 6,
  kKeyModifier = 7,
  kKeyMeta = 8,
  kKeyAltDigit = 9,
  kKeyLock = 10,
  kKeyLetter = 11,
  kKeyDeadOwn = 13,
};
constexpr uint16_t KeyEntry(int type, int value) { return static_cast<uint16_t>(0xF000 | type << 8 | value); }

struct AccentEntry {
  unsigned char accent, base, result;
};

struct KeyboardLayout {
  const uint16_t* maps[kKeyMapCount];  // null where no map exists
  const AccentEntry* accents;
  int accent_count;
  const char* const* function_strings;
  int function_count;
};

const KeyboardLayout& DefaultKeyLayout();
// The layout TranslateMessage uses; tests may install their own.
const KeyboardLayout* CurrentKeyLayout();
void InstallKeyLayout(const KeyboardLayout* layout);
