// The current output's menu-alpha slots as tests read them: a copy taken
// under the slots' lock.
#pragma once
#include <mutex>

#include "window/menu_alpha_slots.h"

inline MenuAlphaSlots CurrentSlotsCopy() {
  std::lock_guard guard(MenuAlphaLock());
  return CurrentMenuAlphaSlots();
}

inline int FilledSlots() {
  MenuAlphaSlots t = CurrentSlotsCopy();
  int filled = 0;
  for (int i = 0; i < kMenuAlphaSlotCount; ++i) filled += !MenuAlphaSlotFree(t, i);
  return filled;
}
