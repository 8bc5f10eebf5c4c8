// Where the cursor reads the pointer from: the input engine installs its
// operations here while it runs. Without them the cursor reads (0, 0) and no
// buttons.
#pragma once

struct CursorPointerSource {
  void (*get_position)(int* x, int* y);
  void (*set_position)(int x, int y);  // null when the engine cannot
  int (*get_buttons)();
  void (*set_range)(int left, int top, int right, int bottom);  // null when the engine cannot
  void (*calibrate)(int* x, int* y);                            // null when not installed
};

// Null restores the empty source.
void SetCursorPointerSource(const CursorPointerSource* source);
