// The live-video area: the box some dialogs paint with the transparency key
// so that the video shows through, and its hold on a menu-alpha slot.
#include "base/app_services.h"
#include "lumgui/gal.h"
#include "lumgui/gdi.h"
#include "window/menu_alpha_slots.h"

HWND ResetPreviewArea(HWND window, int set) {
  std::lock_guard guard(MenuAlphaLock());
  LiveVideoArea& area = TheLiveVideoArea();
  HWND previous = HWND_INVALID;
  if (LiveVideoAreaRuleOn())
    previous = area.owner;
  else
    area.flag = 0;
  if (set) {
    area.owner = window;
    return previous;
  }
  int slot = area.flag && previous != HWND_INVALID ? WindowMenuAlphaSlot(previous) : -1;
  if (slot >= 0) {
    MenuAlphaSlots& main = MenuAlphaSlotsOf(MainOutput());
    EmptyMenuAlphaSlot(main, slot);
    EmptyMenuAlphaSlot(main, (slot + 1) % kMenuAlphaSlotCount);
    RecomputeFullScreenFlag(main);
  }
  area = LiveVideoArea{};
  return previous;
}

void PaintPreviewArea(int x, int y, int w, int h, HDC dc) {
  {
    std::lock_guard guard(MenuAlphaLock());
    LiveVideoArea& area = TheLiveVideoArea();
    area.x = x;
    area.y = y;
    area.w = w;
    area.h = h;
    if (!area.flag && LiveVideoAreaRuleOn()) return;
  }
  SetBrushColor(dc, SysPixelIndex[SYSCOLOR_TRANSPARENT]);
  FillBox(dc, x, y, w, h);
}
