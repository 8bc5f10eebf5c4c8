// What the default procedures read of a window, copied under the registry
// in one go, and the halves of a pointer position word.
#pragma once
#include <cstdint>

#include "lumgui/window.h"

struct WindowSnapshot {
  bool live = false;  // false for anything but a live main window or control
  WORD kind = 0;
  DWORD style = 0;
  DWORD ex_style = 0;
  Rect window_rect{};
  Rect client_rect{};
  HWND parent = 0;
  HWND focused = 0;  // the focused child
  HWND hover = 0;    // the child under the pointer
  HCURSOR cursor = 0;
};
WindowSnapshot SnapshotOf(HWND window);

// Position words are y << 16 | x, each a signed 16-bit half.
inline int PositionX(LPARAM position) { return static_cast<int16_t>(position & 0xFFFF); }
inline int PositionY(LPARAM position) { return static_cast<int16_t>((position >> 16) & 0xFFFF); }
