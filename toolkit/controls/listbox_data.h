// The list box's private record, kept on the control's second data word.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "lumgui/listbox.h"

struct ListBoxEntry {
  std::string text;
  int value = 0;
  uint32_t state = 0;
  void* picture = nullptr;
  DWORD add_data = 0;
};

struct ListBoxData {
  uint32_t flags = 0;  // 1 focused; 2 an "all" cell was drawn
  ListBoxCompare compare = nullptr;
  int horizontal_position = 0;
  int visible_width = 0;
  int widest = 0;
  int top = 0;
  int visible_rows = 0;
  int current = -1;
  int entry_height = 0;
  int scroll_bar_mode = 1;  // 1 bars hidden while not needed, 0 disabled
  // Left while hidden: the scroll bars and repainting; widest needs
  // measuring again.
  bool layout_pending = false;
  bool widths_pending = false;
  std::vector<ListBoxEntry> entries;

  int count() const { return int(entries.size()); }
  bool valid(long long index) const { return index >= 0 && index < count(); }
};

LRESULT ListboxCtrlProc(HWND lb, int message, WPARAM w, LPARAM l);

inline constexpr uint32_t kListBoxFocused = 1, kListBoxAllDrawn = 2;
