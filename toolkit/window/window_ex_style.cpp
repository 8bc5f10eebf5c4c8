// Replacing a window's extended style word whole.
#include "lumgui/window_class.h"
#include "window/window_access.h"

int SetWindowExStyle(HWND window, DWORD ex_style) {
  LiveWindow live(window);
  if (!live || (live->kind != kKindMainWindow && live->kind != kKindControl)) return 0;
  live->ex_style = ex_style;
  return 1;
}
