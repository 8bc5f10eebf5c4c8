// The live view, quick toolbar, main menu and shutdown-hint answers that hold
// until those screens exist.
#include "core/stand_ins.h"

#include "core/message_boxes.h"

namespace {

struct DigitEntry {
  int value = 0;
  int digits = 0;
  int complete = 0;
};
DigitEntry digit_entry;
constexpr int kDigitEntryTimer = 8192;

}  // namespace

void leftmenu_reload_texts(int) {}

int preview_region_visible(int) { return 0; }

void open_shutdownhint(HWND, int) {}

HWND get_mainmenu_window(int) { return HWND_INVALID; }

void restore_mainmenu(HWND, int) {}

int digit_key_input(HWND window, int key) {
  int value = -1;
  if (key >= 131 && key <= 146) value = key - 130;
  if (key >= 194 && key <= 203) value = (key - 193) % 10;
  if (value < 0) return digit_entry.value;
  if (value > 9) {
    digit_entry = {value, 2, 1};
  } else {
    digit_entry.value = digit_entry.value * 10 + value;
    digit_entry.complete = ++digit_entry.digits >= 2;
  }
  if (digit_entry.complete) {
    KillTimer(window, kDigitEntryTimer);
  } else {
    SetTimer(window, kDigitEntryTimer, 10);
  }
  return digit_entry.value;
}

int digit_key_complete() { return digit_entry.complete; }

int digit_key_in_progress() { return digit_entry.digits > 0 ? 1 : 0; }

int digit_key_value() { return digit_entry.value; }

void digit_key_reset(HWND window) {
  digit_entry = {};
  if (window != HWND_INVALID && IsTimerInstalled(window, kDigitEntryTimer)) KillTimer(window, kDigitEntryTimer);
}

uint64_t copychan_channel_mask = 0;
uint64_t copychan_stand_in_choice = 0;

int open_copychan(int, int, HWND) {
  copychan_channel_mask = copychan_stand_in_choice;
  return 0;
}
