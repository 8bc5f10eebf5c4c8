// Channel numbers typed on the front panel (keys 131-146) or the second
// keypad (194-203): one or two digits, ended by the second digit or by a
// second's pause. One entry serves the whole program; the window that feeds
// the keys owns the pause timer (TIMER_DIGIT_ENTRY). GUI threads.
#pragma once
#include <cstdint>

#include "lumgui.h"

constexpr int DIGIT_NONE = -9;

struct digit_entry_state {
  int32_t keys_typed;
  int32_t complete;
  int32_t panel_value;  // DIGIT_NONE when none
  int32_t pad_value;
  int32_t last_value;
};
const digit_entry_state& digit_entry();

// 1 for the panel's channel keys and the second keypad's digits.
bool is_digit_entry_key(int key);
// Feeds one key: the number once the entry is complete, else DIGIT_NONE. A
// key of the other keypad than the entry under way starts a new entry; any
// other key changes nothing.
int digit_key_input(HWND window, int key);
// Empties the entry and kills the window's pause timer when installed.
void digit_key_reset(HWND window);
// At the pause timer's expiry: the number typed so far (DIGIT_NONE when
// none), with the entry emptied and the timer killed.
int digit_key_expire(HWND window);
