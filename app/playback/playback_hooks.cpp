// What the window system calls of the playback screens.
#include "playback/playback_hooks.h"

#include "core/outputs.h"
#include "playback/playback_start.h"
#include "playback/playback_state.h"

// A half-open hit test, with y passed before x and a null rectangle holding no point, plus the
// playback stop for language changes.
int point_in_rect(const Rect* rect, int y, int x) {
  if (!rect) return 0;
  return x >= rect->left && x < rect->right && y >= rect->top && y < rect->bottom ? 1 : 0;
}

void stop_playback_on_language_change(int output) {
  if (get_play_state(output) != PLAY_STATE_STOPPED) set_play_state(PLAY_STATE_STOPPED, output);
  // Runs even when the state already reads stopped.
  stop_playback(output, get_output_playback_window(output));
}
