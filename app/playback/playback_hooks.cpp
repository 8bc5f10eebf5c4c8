// What the window system calls of the playback screens.
#include "playback/playback_hooks.h"

int point_in_rect(const Rect* rect, int y, int x) {
  if (!rect) return 0;
  return x >= rect->left && x < rect->right && y >= rect->top && y < rect->bottom ? 1 : 0;
}

// Nothing plays back yet, so there is no play state to stop.
void stop_playback_on_language_change(int) {}
