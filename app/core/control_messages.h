// The messages and argument records of the combo box and list view classes
// that the common page functions send. Kept apart from the controls' own
// headers under names of their own, so that the application builds whether
// or not those classes are finished; the numbers and layouts are the
// classes' interface.
#pragma once
#include <cstdint>

#include "lumgui.h"

namespace ctl {

// Combo box.
constexpr int CB_ADD_STRING = 0xF143;         // w value, l text
constexpr int CB_ADD_STRING_STATE8 = 0xF16A;  // as CB_ADD_STRING
constexpr int CB_RESET_CONTENT = 0xF183;
constexpr int CB_DATE_GET_YEAR = 0xF173;
constexpr int CB_DATE_GET_MONTH = 0xF174;
constexpr int CB_DATE_GET_DAY = 0xF175;
constexpr int CB_TIME_SET_FIELDS = 0xF185;  // w field count
constexpr int CB_TIME_GET_FIELD = 0xF186;   // w field 1..4
constexpr int CB_TIME_SET_FIELD = 0xF187;   // w field 1..4, l value
constexpr int CB_TIME_SET_FIELD0_RANGE = 0xF18B;  // w minimum, l maximum; the next two fields follow

// List view.
constexpr int LV_ADD_ITEM = 0xF110;              // w parent row (0 top level), l ItemInfo*
constexpr int LV_ADD_COLUMN = 0xF112;            // l ColumnInfo*
constexpr int LV_GET_SUBITEM_TEXT = 0xF119;      // w row, l SubItemInfo* with text = buffer
constexpr int LV_GET_SUBITEM_TEXT_LEN = 0xF121;  // w row, l SubItemInfo*
constexpr int LV_SET_SUBITEM = 0xF124;           // w row, l SubItemInfo*
constexpr int LV_GET_CHECK = 0xF12A;             // w index (l 0)
constexpr int LV_GET_ITEM_POSITION = 0xF144;     // w index

struct ItemInfo {
  int32_t position;
  int32_t height;
  LPARAM add_data;
  uint32_t flags;
};

struct SortInfo {
  int32_t column;
  int32_t unused;
  HWND window;
};
// Negative when row a comes first.
using RowCompare = int (*)(HWND list, void* row_a, void* row_b, const SortInfo* info);

struct ColumnInfo {
  int32_t index;
  int32_t width;
  char* text;
  int32_t text_length;
  int32_t word_a;
  RowCompare compare;
  uint32_t flags;
};

struct SubItemInfo {
  uint32_t flags;
  int32_t row_index;
  int32_t column;
  char* text;
  LPARAM unused;
  DWORD bar_colour;
  int32_t bar_start;
  int32_t bar_end;
  DWORD text_colour;
  void* image;
};

}  // namespace ctl
