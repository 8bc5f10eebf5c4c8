// The copy-to-channels dialog: check boxes of the channels a page's settings
// are copied to. The dialog copies nothing; its caller reads copychan_result
// after it ends. GUI thread of the caller.
#pragma once
#include <cstdint>

#include "lumgui.h"

constexpr int COPYCHAN_ALL_ANALOG_ID = 4176;
constexpr int COPYCHAN_ALL_IP_ID = 4177;
constexpr int COPYCHAN_FIRST_BOX_ID = 4192;  // channel n at 4191 + n
constexpr int COPYCHAN_IP_BOX_ID = 4224;

// The calling page's channel (1-based; its box is disabled; 0 or less: none).
extern int32_t copychan_source_channel;
// 1: analog boxes only; 0: also the IP box and its toggle.
extern int32_t copychan_analog_only;
// The checked channels after OK (bit n - 1 = channel n); 0 after Cancel.
extern uint64_t copychan_result;
// Bottom of the channel boxes; the frame painted around them ends below it.
extern int32_t copychan_grid_bottom;

// Runs the dialog modally over host, centred on the screen; always 0.
int open_copychan(int source_channel, int analog_only, HWND host);
LRESULT copychan_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
