// The dialogs in which the alarm page's user picks the inputs or outputs to
// copy the shown one to: a check list without a box on the source. They
// answer masks and copy nothing. Modal; GUI thread of the alarm page.
#pragma once
#include <cstdint>

#include "lumgui.h"

constexpr int COPYALARMIN_LIST_ID = 20282;
constexpr int COPYALARMOUT_LIST_ID = 20283;

struct copyalarm_extra {
  uint64_t mask;
  uint8_t flag;
};

extern int32_t copyalarmin_source;
extern uint64_t copyalarmin_mask;  // bit i: input i + 1
extern uint64_t copyalarmin_extra_masks[2];
extern int32_t copyalarmout_source;
extern uint64_t copyalarmout_mask;  // bit i: output i + 1
extern copyalarm_extra copyalarmout_extra_mask;

// Each takes its source from the alarm page's shown input or output; 0.
int open_copyalarmin(HWND owner);
int open_copyalarmout(HWND owner);
LRESULT copyalarmin_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
LRESULT copyalarmout_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);

// Keys of a check list that has the focus: 154 toggles the selected row
// ("commons", "itemselect" without one), 155 the heading and every row;
// the owner's apply button is enabled. True when the key was used.
bool list_check_key(HWND owner, int list_id, int key);
