// Instant playback: the last five minutes of one live tile replayed in a
// small window laid over the tile's quick-toolbar place. The simulated
// device plays nothing, so the state stays playing until the user pauses or
// closes. GUI thread of the live view.
#pragma once
#include <cstdint>

#include "lumgui.h"

enum InstantId {
  ID_INSTANT_PROGRESS = 4608,
  ID_INSTANT_PLAY = 16641,
  ID_INSTANT_PAUSE = 16642,
  ID_INSTANT_EXIT = 2,
};

constexpr int INSTANT_SEARCH_SECONDS = 300;

// The search of the channel (0: none) over the last 300 s on the output:
// 0 found, 106 nothing found, or the search's error.
int search_instant_playback(int channel, int output);
// 0, or -1 when the output has no search channel.
int start_instant_playback(int output);
// Moves an enlarged instant window back to its place; nothing while paused
// or not enlarged.
void restore_instant_window(int output);
// Closes the output's instant window as its exit button does; false when
// none is open.
bool close_instant_playback(int output);
LRESULT playback_instant_proc(HWND window, int message, WPARAM wParam, LPARAM lParam);

// 1 when the window was last closed by the user or the end check.
extern int32_t instant_closed_by_user;
