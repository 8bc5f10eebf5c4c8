// Small helpers several system pages share: on a window's child controls,
// the idle handling and the maintenance menu. GUI thread.
#pragma once
#include <cstdint>

#include "core/pages/dialog_items.h"
#include "lumgui.h"

// A layout item's key and the value a list gives its caption.
struct Vocabulary {
  const char* key;
  int value;
};

// Bytes in a megabyte, the unit of the disk sizes.
constexpr int64_t kMegabyte = int64_t{1} << 20;

// The tab's apply button.
void set_apply_enabled(HWND tab, bool on);

// Holds off (or gives back) the idle handling, the idle checks and the
// current output's idle lock while a long operation runs.
void suspend_idle(bool suspend);
void close_maintenance_menu();
