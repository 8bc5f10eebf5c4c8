// Key messages into characters through the current keyboard layout. Each
// thread translates with its own state (dead key, compose request, Alt-digit
// accumulator), so the application's loops and the soft keyboard's thread
// do not mix their keys.
#include <atomic>
#include <cstring>
#include <string>

#include "lumgui/input.h"
#include "lumgui/keyboard.h"
#include "lumgui/msgnum.h"
#include "window/keyboard_layout.h"
#include "window/window_access.h"

namespace {

constexpr char kDeadAccents[] = {'`', '\'', '^', '~', '"', ','};
// Indexed by the value of a kKeyPad entry, so the order is fixed: 10 is '+', 14 Enter, 16 the full
// stop.
constexpr char kKeypadChars[] = "0123456789+-*/\r,.?()";
constexpr char kCursorLetters[] = "BDCA";  // down, left, right, up
constexpr int kSpecialEnter = 1;
constexpr int kSpecialCompose = 14;

// Rises with each successful SetKeyboardLayout, so a thread drops its pending keys even when the
// same layout is installed again.
std::atomic<unsigned> layout_generation{0};

// What one key message leaves for the next: translate() sets status, key_down() or key_up()
// appends to output, and dead_key (0 for none), compose and alt_digits (-1 for none) wait for
// later keys. The layout must be set before a map is looked up.
struct TranslationState {
  const KeyboardLayout* layout = nullptr;
  DWORD status = 0;
  DWORD previous_status = 0;
  int alt_digits = -1;
  int dead_key = 0;
  bool compose = false;
  std::string output;

  void put(int byte) { output.push_back(static_cast<char>(byte)); }
  void put(const char* bytes) { output.append(bytes); }
  void put_utf8(unsigned c) {
    if (c < 0x80) {
      put(static_cast<int>(c));
    } else if (c < 0x800) {
      put(0xC0 | c >> 6);
      put(0x80 | (c & 0x3F));
    } else {
      put(0xE0 | c >> 12);
      put(0x80 | (c >> 6 & 0x3F));
      put(0x80 | (c & 0x3F));
    }
  }
  void put_function(int number) {
    if (number < layout->function_count && layout->function_strings[number]) put(layout->function_strings[number]);
  }
  void put_cursor(int direction) {
    put("\033[");
    put(kCursorLetters[direction & 3]);
  }

  int map_index() const;
  const uint16_t* map() const { return layout->maps[map_index()]; }
  int accent_result(int accent, int base) const;

  void character(int c);
  void dead(int accent);
  void keypad(int number);
  void alt_digit(int value);
  void key_down(int key);
  void key_up(int key);
};

// Adds 1 for Shift, 2 for right Alt, 4 for Ctrl and 8 for left Alt. Without map 1 the two Shift
// keys count as 16 and 32, without map 4 the Ctrl keys as 64 and 128. The sum stays below 256, but
// the map found there may be null.
int TranslationState::map_index() const {
  int index = 0;
  if (layout->maps[1] && (status & (KS_LEFT_SHIFT | KS_RIGHT_SHIFT)))
    index += 1;
  else
    index += (status & KS_LEFT_SHIFT ? 16 : 0) + (status & KS_RIGHT_SHIFT ? 32 : 0);
  if (status & KS_RIGHT_ALT) index += 2;
  if (layout->maps[4] && (status & (KS_LEFT_CTRL | KS_RIGHT_CTRL)))
    index += 4;
  else
    index += (status & KS_LEFT_CTRL ? 64 : 0) + (status & KS_RIGHT_CTRL ? 128 : 0);
  if (status & KS_LEFT_ALT) index += 8;
  return index;
}

int TranslationState::accent_result(int accent, int base) const {
  for (int i = 0; i < layout->accent_count; ++i)
    if (layout->accents[i].accent == accent && layout->accents[i].base == base) return layout->accents[i].result;
  return -1;
}

// After Compose the first character is only stored as the dead key and the next one combines with
// it: 'o', 'a' gives the byte 0345 with the default accents. A pair not in the table comes out as
// both characters, or as the accent alone before a space.
void TranslationState::character(int c) {
  if (compose) {
    compose = false;
    dead_key = c;
    return;
  }
  if (!dead_key) {
    put(c);
    return;
  }
  int d = dead_key;
  dead_key = 0;
  int result = accent_result(d, c);
  if (result >= 0) {
    put(result);
  } else if (c == ' ') {
    put(d);
  } else {
    put(d);
    put(c);
  }
}

// Outputs nothing. Two accents in a row merge if the table pairs them; otherwise the later one
// replaces the earlier, unless it is a space.
void TranslationState::dead(int accent) {
  if (dead_key) {
    int result = accent_result(dead_key, accent);
    if (result >= 0)
      accent = result;
    else if (accent == ' ')
      accent = dead_key;
  }
  dead_key = accent;
}

void TranslationState::keypad(int number) {
  // With Num Lock off, 7 sends function string 20 rather than '7'; values 10 to 14 have no case
  // here and reach the table below.
  if (!(status & KS_NUM_LOCK)) {
    switch (number) {
      case 0: return put_function(21);
      case 1: return put_function(23);
      case 2: return put_cursor(0);
      case 3: return put_function(25);
      case 4: return put_cursor(1);
      case 5: return put("\033[G");
      case 6: return put_cursor(2);
      case 7: return put_function(20);
      case 8: return put_cursor(3);
      case 9: return put_function(24);
      case 15:
      case 16: return put_function(22);
      default: break;
    }
  }
  if (number < static_cast<int>(sizeof kKeypadChars) - 1) put(kKeypadChars[number]);
}

// Values 0 to 9 are decimal digits, from 10 up hexadecimal ones stored 10 higher. 6 then 5 makes
// 65, which key_up() sends as 'A'.
void TranslationState::alt_digit(int value) {
  bool hex = value >= 10;
  int digit = hex ? value - 10 : value;
  alt_digits = alt_digits < 0 ? digit : alt_digits * (hex ? 16 : 10) + digit;
}

void TranslationState::key_down(int key) {
  const uint16_t* keys = map();
  if (!keys) return;
  unsigned entry = keys[key];
  if (entry < 0xF000) return put_utf8(entry);
  int type = (entry >> 8) - 0xF0;
  int value = entry & 0xFF;
  if (type == kKeyLetter) {
    type = kKeyChar;
    // Caps Lock takes the letter from the map with Shift flipped, so with Shift held as well it is
    // lower case again; where that map is missing the letter stays.
    const uint16_t* toggled = layout->maps[map_index() ^ 1];
    if ((status & KS_CAPS_LOCK) && toggled) value = toggled[key] & 0xFF;
  }
  switch (type) {
    case kKeyChar: return character(value);
    case kKeyFunction: return put_function(value);
    case kKeySpecial:
      if (value == kSpecialCompose) compose = true;
      if (value != kSpecialEnter) return;
      if (dead_key) put(dead_key);
      dead_key = 0;
      return put('\r');
    case kKeyPad: return keypad(value);
    case kKeyDead:
      if (value < static_cast<int>(sizeof kDeadAccents)) dead(kDeadAccents[value]);
      return;
    case kKeyDeadOwn: return dead(value);
    case kKeyCursor: return put_cursor(value);
    case kKeyMeta: return put(value | 0x80);
    case kKeyAltDigit: return alt_digit(value);
    default: return;
  }
}

// Ends an Alt-digit number when a modifier key's message brings a status different from the last
// one. Only the low eight bits go out: 321 gives 65.
void TranslationState::key_up(int key) {
  const uint16_t* keys = map();
  if (!keys || keys[key] < 0xF000 || (keys[key] >> 8) - 0xF0 != kKeyModifier) return;
  if (status == previous_status || alt_digits < 0) return;
  put(alt_digits & 0xFF);
  alt_digits = -1;
}

bool is_press(int message) { return message == MSG_KEY_PRESSED || message == MSG_ALT_KEY_PRESSED; }
bool is_release(int message) {
  return message == MSG_KEY_RELEASED || message == MSG_ALT_KEY_RELEASED || message == MSG_KEY_HELD ||
         message == MSG_KEY_REPEATED;
}

// Translates into state.output; false for what is not translated.
bool translate(TranslationState& state, int message, WPARAM key, DWORD status) {
  state.output.clear();
  // The maps hold 128 keys: higher codes have no entry.
  if (!state.layout || key >= kKeyMapKeys) return false;
  if (!is_press(message) && !is_release(message)) return false;
  state.status = status;
  if (is_press(message))
    state.key_down(static_cast<int>(key));
  else
    state.key_up(static_cast<int>(key));
  // Stored after key_up(), which compares the old value with the new status.
  state.previous_status = status;
  return true;
}

struct ThreadTranslation {
  TranslationState state;
  unsigned generation = ~0u;
};
thread_local ThreadTranslation thread_translation;

TranslationState& this_threads_state() {
  ThreadTranslation& t = thread_translation;
  unsigned generation = layout_generation.load(std::memory_order_acquire);
  // InstallKeyLayout can change the pointer without raising the generation, so both are compared.
  // The fresh state drops a waiting accent, Compose or digits.
  if (t.generation != generation || t.state.layout != CurrentKeyLayout()) {
    t.state = TranslationState{};
    t.state.layout = CurrentKeyLayout();
    t.generation = generation;
  }
  return t.state;
}

}  // namespace

int SetKeyboardLayout(const char* name) {
  if (!name || std::strcmp(name, "default") != 0) return 0;
  // Installed before the count rises, so a thread that reads the new count also sees the layout.
  InstallKeyLayout(&DefaultKeyLayout());
  layout_generation.fetch_add(1, std::memory_order_acq_rel);
  return 1;
}

int TranslateMessage(const Message* msg) {
  if (!msg || msg->window == desktop_window()) return 0;
  TranslationState& state = this_threads_state();
  if (!translate(state, msg->message, msg->wParam, static_cast<DWORD>(msg->lParam))) return 0;
  const std::string& out = state.output;
  if (out.size() == 1) {
    SendNotifyMessage(msg->window, MSG_CHARACTER, static_cast<unsigned char>(out[0]), msg->lParam);
    return 0;
  }
  // The byte's position goes above its eight bits: cursor up arrives as 0x01B, 0x15B and 0x241.
  // Empty output sends nothing.
  for (size_t i = 0; i < out.size(); ++i)
    SendNotifyMessage(msg->window, MSG_CHARACTER_BYTE, i << 8 | static_cast<unsigned char>(out[i]), msg->lParam);
  return 0;
}

int TranslateKeyMsgToChar(int message, int key_code, DWORD key_status, WORD* out) {
  bool single = message == MSG_KEY_PRESSED || message == MSG_ALT_KEY_PRESSED || message == MSG_KEY_RELEASED ||
                message == MSG_ALT_KEY_RELEASED;
  // A state of its own leaves the thread's waiting accent and digits alone. It starts with no
  // digits, so a release never yields a character here.
  TranslationState state;
  state.layout = CurrentKeyLayout();
  if (!single || key_code < 0 || !translate(state, message, static_cast<WPARAM>(key_code), key_status)) return 0;
  if (state.output.size() != 1) return 0;
  if (out) *out = static_cast<unsigned char>(state.output[0]);
  return 1;
}
