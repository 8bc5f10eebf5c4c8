// The one layout of the system: a US PC keyboard as the console knows it,
// in seven maps (plain, Shift, right Alt, Ctrl, Shift+Ctrl, left Alt,
// Ctrl+left Alt) indexed by PC scan code.
#include "window/keyboard_layout.h"

#include <array>
#include <atomic>
#include <cctype>

namespace {

using KeyMap = std::array<uint16_t, kKeyMapKeys>;

// Positions in the dense array that build_maps() fills; kMapNumbers must keep the same order.
enum MapIndex { kPlain, kShift, kAltGr, kCtrl, kShiftCtrl, kAlt, kCtrlAlt, kMapsUsed };
// Places in KeyboardLayout::maps, summed as the translator adds the modifiers: 1 Shift, 2 right
// Alt, 4 Ctrl, 8 left Alt. Shift+Ctrl is therefore 5 and Ctrl+left Alt 12.
constexpr int kMapNumbers[kMapsUsed] = {0, 1, 2, 4, 5, 8, 12};

// Translates to nothing. A zero would not do: entries below 0xF000 are characters, so an empty key
// would send a null byte.
constexpr uint16_t kHole = KeyEntry(kKeySpecial, 0);
constexpr uint16_t kEnter = KeyEntry(kKeySpecial, 1);

// Keys with a character: code, plain and shifted character.
struct CharKey {
  int code;
  char plain, shifted;
};
constexpr CharKey kCharKeys[] = {
    {2, '1', '!'},  {3, '2', '@'},  {4, '3', '#'},  {5, '4', '$'},   {6, '5', '%'},  {7, '6', '^'},
    {8, '7', '&'},  {9, '8', '*'},  {10, '9', '('}, {11, '0', ')'},  {12, '-', '_'}, {13, '=', '+'},
    {26, '[', '{'}, {27, ']', '}'}, {39, ';', ':'}, {40, '\'', '"'}, {41, '`', '~'}, {43, '\\', '|'},
    {51, ',', '<'}, {52, '.', '>'}, {53, '/', '?'}, {86, '<', '>'},
};
// Neighbouring letters have consecutive scan codes, so a row needs only its first: 'e' is 16 + 2 =
// 18.
constexpr const char* kLetterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr int kLetterRowStarts[] = {16, 30, 44};

// Ctrl with a non-letter key: code, control character.
constexpr std::array<std::pair<int, int>, 16> kCtrlChars{{{3, 0},
                                                          {4, 27},
                                                          {5, 28},
                                                          {6, 29},
                                                          {7, 30},
                                                          {8, 31},
                                                          {9, 127},
                                                          {12, 31},
                                                          {14, 8},
                                                          {26, 27},
                                                          {27, 29},
                                                          {40, 7},
                                                          {41, 0},
                                                          {43, 28},
                                                          {53, 127},
                                                          {57, 0}}};
// Right Alt with a non-letter key: code, character. The other keys of kCharKeys stay holes in that
// map.
constexpr std::array<std::pair<int, char>, 9> kAltGrChars{
    {{3, '@'}, {5, '$'}, {8, '{'}, {9, '['}, {10, ']'}, {11, '}'}, {12, '\\'}, {27, '~'}, {86, '|'}}};

// Keys that mean the same in every map: code, entry.
constexpr std::array<std::pair<int, uint16_t>, 29> kEveryMap{{
    {28, kEnter},
    {29, KeyEntry(kKeyModifier, 2)},
    {42, KeyEntry(kKeyModifier, 0)},
    {54, KeyEntry(kKeyModifier, 0)},
    {56, KeyEntry(kKeyModifier, 3)},
    {97, KeyEntry(kKeyModifier, 2)},
    {100, KeyEntry(kKeyModifier, 1)},
    {58, KeyEntry(kKeySpecial, 7)},
    {69, KeyEntry(kKeySpecial, 8)},
    {70, KeyEntry(kKeySpecial, 4)},
    {55, KeyEntry(kKeyPad, 12)},
    {74, KeyEntry(kKeyPad, 11)},
    {78, KeyEntry(kKeyPad, 10)},
    {83, KeyEntry(kKeyPad, 16)},
    {96, KeyEntry(kKeyPad, 14)},
    {98, KeyEntry(kKeyPad, 13)},
    {99, KeyEntry(kKeyChar, 28)},
    {102, KeyEntry(kKeyFunction, 20)},
    {103, KeyEntry(kKeyCursor, 3)},
    {104, KeyEntry(kKeyFunction, 24)},
    {105, KeyEntry(kKeyCursor, 1)},
    {106, KeyEntry(kKeyCursor, 2)},
    {107, KeyEntry(kKeyFunction, 23)},
    {108, KeyEntry(kKeyCursor, 0)},
    {109, KeyEntry(kKeyFunction, 25)},
    {110, KeyEntry(kKeyFunction, 21)},
    {111, KeyEntry(kKeyFunction, 22)},
    {112, KeyEntry(kKeyFunction, 26)},
    {119, KeyEntry(kKeyFunction, 29)},
}};

// Keypad digits by scan code 71-82 (the 83 full stop is in kEveryMap).
constexpr int kKeypadDigits[] = {7, 8, 9, -1, 4, 5, 6, -1, 1, 2, 3, 0};

// Fills the three letter rows in all seven maps. kKeyLetter lets Caps Lock take the other case
// from the map with Shift flipped; the right Alt map has no such partner, so its letters stay
// lower case.
void put_letters(std::array<KeyMap, kMapsUsed>& m) {
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; kLetterRows[row][i]; ++i) {
      int code = kLetterRowStarts[row] + i;
      int c = kLetterRows[row][i];
      int upper = std::toupper(c);
      m[kPlain][code] = KeyEntry(kKeyLetter, c);
      m[kShift][code] = KeyEntry(kKeyLetter, upper);
      m[kAltGr][code] = KeyEntry(kKeyLetter, c);
      // The low five bits make the control character: 'a' is 0x61 and gives 1. As kKeyChar it
      // ignores Caps Lock.
      m[kCtrl][code] = m[kShiftCtrl][code] = KeyEntry(kKeyChar, c & 0x1F);
      // The translator sets bit 7 of a meta entry: left Alt with 'a' gives 0xE1, with Ctrl as well
      // 0x81.
      m[kAlt][code] = KeyEntry(kKeyMeta, c);
      m[kCtrlAlt][code] = KeyEntry(kKeyMeta, c & 0x1F);
    }
  }
}

void put_characters(std::array<KeyMap, kMapsUsed>& m) {
  for (const CharKey& k : kCharKeys) {
    m[kPlain][k.code] = KeyEntry(kKeyChar, static_cast<unsigned char>(k.plain));
    m[kShift][k.code] = KeyEntry(kKeyChar, static_cast<unsigned char>(k.shifted));
    m[kAlt][k.code] = KeyEntry(kKeyMeta, static_cast<unsigned char>(k.plain));
  }
  // Escape, Backspace (Delete), Tab and Space: the same shifted.
  for (auto [code, c] : std::array<std::pair<int, int>, 4>{{{1, 27}, {14, 127}, {15, 9}, {57, ' '}}}) {
    m[kPlain][code] = m[kShift][code] = KeyEntry(kKeyChar, c);
    m[kAlt][code] = KeyEntry(kKeyMeta, c);
  }
  // Ctrl has only the listed keys: Ctrl+1 stays a hole. Backspace gives 8 here, against 127 plain.
  for (auto [code, c] : kCtrlChars) m[kCtrl][code] = KeyEntry(kKeyChar, c);
  // Of the non-letter character keys only these two, '@' and '_' when shifted, have a Shift+Ctrl
  // character.
  m[kShiftCtrl][3] = KeyEntry(kKeyChar, 0);
  m[kShiftCtrl][12] = KeyEntry(kKeyChar, 31);
  for (auto [code, c] : kAltGrChars) m[kAltGr][code] = KeyEntry(kKeyChar, static_cast<unsigned char>(c));
}

// kKeyFunction values index kFunctionStrings: scan code 59 sends string 0, with Shift string 10.
// The translator has no case for kKeyConsole, so those entries send no characters.
void put_function_keys(std::array<KeyMap, kMapsUsed>& m) {
  for (int f = 0; f < 10; ++f) {
    int code = 59 + f;
    m[kPlain][code] = m[kCtrl][code] = KeyEntry(kKeyFunction, f);
    m[kShift][code] = m[kShiftCtrl][code] = KeyEntry(kKeyFunction, 10 + f);
    m[kAltGr][code] = KeyEntry(kKeyConsole, 12 + f);
    m[kAlt][code] = m[kCtrlAlt][code] = KeyEntry(kKeyConsole, f);
  }
  // Codes 87 and 88 share strings 10 and 11 with the first two keys shifted. In the right Alt and
  // Shift+Ctrl maps they stay holes.
  for (int f = 0; f < 2; ++f) {
    int code = 87 + f;
    m[kPlain][code] = m[kShift][code] = m[kCtrl][code] = KeyEntry(kKeyFunction, 10 + f);
    m[kAlt][code] = m[kCtrlAlt][code] = KeyEntry(kKeyConsole, 10 + f);
  }
}

void put_keypad(std::array<KeyMap, kMapsUsed>& m) {
  for (int i = 0; i < 12; ++i) {
    int code = 71 + i, digit = kKeypadDigits[i];
    // Codes 74 and 78 are minus and plus, already set from kEveryMap.
    if (digit < 0) continue;
    for (KeyMap& map : m) map[code] = KeyEntry(kKeyPad, digit);
    // Must follow the loop, which has just put kKeyPad in these two maps as well. With left Alt
    // held the digits build a character code instead of being typed.
    m[kAlt][code] = m[kCtrlAlt][code] = KeyEntry(kKeyAltDigit, digit);
  }
}

// Later steps overwrite earlier ones, so the order counts: holes first, since the array starts
// uninitialized, then the shared keys, the key groups and last the exceptions for left Alt.
std::array<KeyMap, kMapsUsed> build_maps() {
  std::array<KeyMap, kMapsUsed> m;
  for (KeyMap& map : m) map.fill(kHole);
  for (auto [code, entry] : kEveryMap)
    for (KeyMap& map : m) map[code] = entry;
  put_letters(m);
  put_characters(m);
  put_function_keys(m);
  put_keypad(m);
  // Replaces the shared Enter: left Alt with Enter gives 13 | 0x80 = 0x8D. Ctrl+left Alt keeps the
  // ordinary Enter.
  m[kAlt][28] = KeyEntry(kKeyMeta, 13);
  m[kAlt][105] = m[kAlt][106] = kHole;  // console switching keys
  return m;
}

// First key, second key, result as a Latin-1 byte in octal. The lookup does not try a pair
// reversed: 'o', 'a' gives 0345, but 'a', 'o' finds nothing.
constexpr AccentEntry kAccents[] = {
    {'`', 'A', 0300},  {'`', 'a', 0340},  {'\'', 'A', 0301}, {'\'', 'a', 0341}, {'^', 'A', 0302},  {'^', 'a', 0342},
    {'~', 'A', 0303},  {'~', 'a', 0343},  {'"', 'A', 0304},  {'"', 'a', 0344},  {'O', 'A', 0305},  {'o', 'a', 0345},
    {'0', 'A', 0305},  {'0', 'a', 0345},  {'A', 'A', 0305},  {'a', 'a', 0345},  {'A', 'E', 0306},  {'a', 'e', 0346},
    {',', 'C', 0307},  {',', 'c', 0347},  {'`', 'E', 0310},  {'`', 'e', 0350},  {'\'', 'E', 0311}, {'\'', 'e', 0351},
    {'^', 'E', 0312},  {'^', 'e', 0352},  {'"', 'E', 0313},  {'"', 'e', 0353},  {'`', 'I', 0314},  {'`', 'i', 0354},
    {'\'', 'I', 0315}, {'\'', 'i', 0355}, {'^', 'I', 0316},  {'^', 'i', 0356},  {'"', 'I', 0317},  {'"', 'i', 0357},
    {'-', 'D', 0320},  {'-', 'd', 0360},  {'~', 'N', 0321},  {'~', 'n', 0361},  {'`', 'O', 0322},  {'`', 'o', 0362},
    {'\'', 'O', 0323}, {'\'', 'o', 0363}, {'^', 'O', 0324},  {'^', 'o', 0364},  {'~', 'O', 0325},  {'~', 'o', 0365},
    {'"', 'O', 0326},  {'"', 'o', 0366},  {'/', 'O', 0330},  {'/', 'o', 0370},  {'`', 'U', 0331},  {'`', 'u', 0371},
    {'\'', 'U', 0332}, {'\'', 'u', 0372}, {'^', 'U', 0333},  {'^', 'u', 0373},  {'"', 'U', 0334},  {'"', 'u', 0374},
    {'\'', 'Y', 0335}, {'\'', 'y', 0375}, {'T', 'H', 0336},  {'t', 'h', 0376},  {'s', 's', 0337},  {'"', 'y', 0377},
    {'s', 'z', 0337},  {'i', 'j', 0377},
};
static_assert(std::size(kAccents) == 68);

// The position is the value in the key entry, so a string cannot be moved or removed alone; the
// two nulls hold places 27 and 28 and send nothing.
constexpr const char* kFunctionStrings[] = {
    "\033[[A",  "\033[[B",  "\033[[C",  "\033[[D",  "\033[[E",  "\033[17~", "\033[18~", "\033[19~",
    "\033[20~", "\033[21~", "\033[23~", "\033[24~", "\033[25~", "\033[26~", "\033[28~", "\033[29~",
    "\033[31~", "\033[32~", "\033[33~", "\033[34~", "\033[1~",  "\033[2~",  "\033[3~",  "\033[4~",
    "\033[5~",  "\033[6~",  "\033[M",   nullptr,    nullptr,    "\033[P",
};

KeyboardLayout make_default_layout() {
  // Static because the returned layout holds only pointers into these arrays.
  static const std::array<KeyMap, kMapsUsed> maps = build_maps();
  // Zeroed, so the maps not set below are null, which the translator takes as no output.
  KeyboardLayout layout{};
  for (int i = 0; i < kMapsUsed; ++i) layout.maps[kMapNumbers[i]] = maps[i].data();
  layout.accents = kAccents;
  layout.accent_count = static_cast<int>(std::size(kAccents));
  layout.function_strings = kFunctionStrings;
  layout.function_count = static_cast<int>(std::size(kFunctionStrings));
  return layout;
}

// Null until a layout is installed; nothing is translated before that.
std::atomic<const KeyboardLayout*> current_layout{nullptr};

}  // namespace

const KeyboardLayout& DefaultKeyLayout() {
  static const KeyboardLayout layout = make_default_layout();
  return layout;
}

const KeyboardLayout* CurrentKeyLayout() { return current_layout.load(std::memory_order_acquire); }

// Takes no ownership: threads go on reading through the pointer, so the layout must outlive its
// use. The release store pairs with the acquire load above, so a reader sees everything filled in
// before the call.
void InstallKeyLayout(const KeyboardLayout* layout) { current_layout.store(layout, std::memory_order_release); }
