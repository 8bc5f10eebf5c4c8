/*
 * Collects one or two digit keys into a channel number, held in a single entry shared by all
 * callers. digit_key_input counts the key and hands it to the panel or pad routine; a first key
 * usually starts the pause timer, and a second one stops it and completes the number. When the
 * pause runs out first, digit_key_expire yields what was typed. A completed entry is not emptied
 * here, so digit_key_reset must run before the next number is typed.
 */
#include "core/pages/number_keys.h"

#include "core/device/device.h"
#include "core/pages/app_messages.h"

namespace {

constexpr int kPanelFirst = 131, kPanelZero = 140, kPanelLast = 146;
constexpr int kPadFirst = 194, kPadZero = 203;
// With this bit of key_flags the panel's 0 key stands alone for channel 10.
constexpr uint32_t kZeroIsTen = 0x2;

digit_entry_state entry{0, 0, DIGIT_NONE, DIGIT_NONE, DIGIT_NONE};

bool is_panel_key(int key) { return key >= kPanelFirst && key <= kPanelLast; }
bool is_pad_key(int key) { return key >= kPadFirst && key <= kPadZero; }

void start_pause(HWND window) {
  if (IsTimerInstalled(window, TIMER_DIGIT_ENTRY))
    ResetTimer(window, TIMER_DIGIT_ENTRY, DIGIT_ENTRY_PERIOD);
  else
    SetTimer(window, TIMER_DIGIT_ENTRY, DIGIT_ENTRY_PERIOD);
}

// The value so far once a further key arrives: the second key ends the entry.
int finish(HWND window, int value) {
  if (entry.keys_typed == 2) ResetTimer(window, TIMER_DIGIT_ENTRY, DIGIT_ENTRY_PERIOD);
  KillTimer(window, TIMER_DIGIT_ENTRY);
  entry.complete = 1;
  return value;
}

int panel_key(HWND window, int key) {
  // Key 131 gives 1, 139 gives 9, 140 gives 10 and 146 gives 16.
  const int d = key - 130;
  const bool digit = key < kPanelZero;
  if (entry.keys_typed == 1) {
    entry.panel_value = d;
    const bool waits = digit || (key == kPanelZero && !(device_caps.key_flags & kZeroIsTen));
    if (key == kPanelZero && waits) entry.panel_value = 0;
    if (waits) {
      start_pause(window);
    } else {
      entry.complete = 1;
    }
  } else {
    // After a 1, key 132 makes 12 and the 0 key makes 10, but key 143 replaces the 1 with 13.
    const int extended = digit ? entry.panel_value * 10 + d : key == kPanelZero ? entry.panel_value * 10 : d;
    entry.panel_value = finish(window, extended);
  }
  return entry.panel_value;
}

int pad_key(HWND window, int key) {
  const int digit = key == kPadZero ? 0 : key - 193;
  if (entry.keys_typed == 1) {
    entry.pad_value = digit;
    start_pause(window);
  } else {
    entry.pad_value = finish(window, entry.pad_value * 10 + digit);
  }
  return entry.pad_value;
}

}  // namespace

const digit_entry_state& digit_entry() { return entry; }

bool is_digit_entry_key(int key) { return is_panel_key(key) || is_pad_key(key); }

int digit_key_input(HWND window, int key) {
  if (!is_digit_entry_key(key)) return DIGIT_NONE;
  // The reset comes before the count, so the other keypad's key is counted as a first key.
  if ((is_panel_key(key) && entry.pad_value != DIGIT_NONE) || (is_pad_key(key) && entry.panel_value != DIGIT_NONE))
    digit_key_reset(window);
  ++entry.keys_typed;
  entry.last_value = is_panel_key(key) ? panel_key(window, key) : pad_key(window, key);
  return entry.complete ? entry.last_value : DIGIT_NONE;
}

void digit_key_reset(HWND window) {
  entry = digit_entry_state{0, 0, DIGIT_NONE, DIGIT_NONE, DIGIT_NONE};
  if (IsTimerInstalled(window, TIMER_DIGIT_ENTRY)) KillTimer(window, TIMER_DIGIT_ENTRY);
}

int digit_key_expire(HWND window) {
  KillTimer(window, TIMER_DIGIT_ENTRY);
  // Read before the reset, which overwrites it with DIGIT_NONE.
  const int number = entry.last_value;
  digit_key_reset(window);
  return number;
}
