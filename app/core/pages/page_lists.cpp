// List columns, rows and the sort comparers of the pages' list views.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"

namespace {

// Also the stride of the flat text block that list_add_row reads, so callers must lay out their
// cells 128 bytes apart.
constexpr size_t kCellSize = 128;
// Comparers look at no more of a cell than this.
constexpr size_t kComparedBytes = 63;
constexpr uint32_t kRightAligned = 5;

// The first 63 bytes of a cell; empty when the list has no such cell.
std::string cell_text(HWND list, ListViewRow* row, const ListViewSortInfo* info) {
  // A null info reads column 0. The length is asked first so that the buffer can hold the whole
  // text and its terminator; the cut to 63 bytes comes after the read. A failed read gives the
  // same empty text as an empty cell.
  ListViewSubItemInfo cell{};
  cell.column = info ? info->column : 0;
  const WPARAM handle = reinterpret_cast<WPARAM>(row);
  const LRESULT length = SendMessage(list, MSG_LV_GET_SUBITEM_TEXT_LEN, handle, reinterpret_cast<LPARAM>(&cell));
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  cell.text = text.data();
  cell.text_length = static_cast<int32_t>(text.size());
  if (SendMessage(list, MSG_LV_GET_SUBITEM_TEXT, handle, reinterpret_cast<LPARAM>(&cell)) != 0) return {};
  text.resize(std::min(std::strlen(text.c_str()), kComparedBytes));
  return text;
}

}  // namespace

namespace {

// A column beyond the end of widths falls back to its layout width, or 0 without a layout item. A
// null column array adds nothing.
void add_list_columns(const list_column_def* columns, int count, HWND list, const char* section,
                      std::span<const int> widths) {
  for (int i = 0; columns && i < count; ++i) {
    const ControlLayout* item = layout_item(section, columns[i].key);
    char title[kCellSize];
    std::snprintf(title, sizeof title, "%s", item && item->caption ? item->caption : "");
    ListViewColumnInfo column{};
    column.index = i;
    column.width = i < static_cast<int>(widths.size()) ? widths[i] : item ? item->w : 0;
    column.heading = title;
    column.compare = columns[i].compare;
    // Right-to-left languages add the alignment bits to the column's own style instead of
    // replacing it.
    column.flags = static_cast<uint32_t>(columns[i].style) | (is_rtl_language() ? kRightAligned : 0);
    SendMessage(list, MSG_LV_ADD_COLUMN, 0, reinterpret_cast<LPARAM>(&column));
  }
}

}  // namespace

// Raises each column to its need, then takes back from columns with spare width whatever the free
// room does not cover. Widths {100, 50}, needs {60, 80} and room 10: the second column grows by
// 30, room covers 10, and the first gives up 20, so the result is {80, 80}. Columns without an
// entry in needs keep their width.
std::vector<int> fitted_column_widths(std::span<const int> widths, std::span<const int> needs, int room) {
  std::vector<int> fitted(widths.begin(), widths.end());
  int wanting = 0;
  for (size_t i = 0; i < fitted.size() && i < needs.size(); ++i) {
    if (needs[i] <= fitted[i]) continue;
    wanting += needs[i] - fitted[i];
    fitted[i] = needs[i];
  }
  // A negative room counts as none, so columns are not shrunk to make up for a layout that was
  // already too wide.
  wanting -= std::max(room, 0);
  // One pixel at a time from the column with the most spare, searched anew on each pass, so the
  // loss is spread and no column falls below its need. On a tie the leftmost gives way.
  while (wanting > 0) {
    size_t widest_spare = fitted.size();
    int spare = 0;
    for (size_t i = 0; i < fitted.size() && i < needs.size(); ++i)
      if (fitted[i] - needs[i] > spare) {
        spare = fitted[i] - needs[i];
        widest_spare = i;
      }
    // No column has spare width left. The needs win over the room, and the columns together may
    // then be wider than the list's view.
    if (widest_spare == fitted.size()) break;
    --fitted[widest_spare];
    --wanting;
  }
  return fitted;
}

namespace {

// The width of the text in the font selected into the DC plus 4 pixels of inset. A null text
// measures as an empty one.
int text_need(HDC dc, const char* text) {
  constexpr int kTextInset = 2;  // a cell's text inset on each side
  Size size{};
  GetTextExtent(dc, text ? text : "", -1, &size);
  return size.cx + 2 * kTextInset;
}

}  // namespace

int column_title_need(HDC dc, const char* title) { return text_need(dc, title) + LIST_TITLE_GAP; }

int column_cell_need(HDC dc, const char* text) { return text_need(dc, text) + LIST_CELL_GAP; }

// Measures each column's title and cell texts, works out the room the layout widths leave in the
// view, and adds the columns at the widths fitted_column_widths returns. cell_texts and
// picture_rooms are indexed by column and may be shorter than the column array; rows is the
// expected number of rows. Nothing happens when the list does not exist.
void fill_fitted_list_columns(const list_column_def* columns, int count, HWND parent, LPARAM list_id,
                              const char* section, std::span<const std::vector<std::string>> cell_texts, int rows,
                              std::span<const int> picture_rooms) {
  const HWND list = GetDlgItem(parent, list_id);
  if (!IsWindow(list)) return;
  std::vector<int> widths, needs;
  HDC dc = GetClientDC(list);
  // The needs are only right in the list's own font, so it has to be selected before the first
  // text is measured.
  SelectFont(dc, GetWindowFont(list));
  for (int i = 0; columns && i < count; ++i) {
    const ControlLayout* item = layout_item(section, columns[i].key);
    widths.push_back(item ? item->w : 0);
    // A column without a title or width is one the page keeps hidden.
    const bool titled = item && item->w > 0 && item->caption && *item->caption;
    // An untitled column starts with a need of 0, so a hidden one stays at width 0 unless its cell
    // texts or a check box style raise it.
    int need = titled ? column_title_need(dc, item->caption) : 0;
    const auto at = static_cast<size_t>(i);
    // Room for a picture beside the text is added to the cells only, not to the title.
    const int picture = at < picture_rooms.size() ? picture_rooms[at] : 0;
    if (at < cell_texts.size())
      for (const std::string& text : cell_texts[at])
        need = std::max(need, column_cell_need(dc, text.c_str()) + picture);
    // The title's and the rows' check boxes stand before their texts.
    if (columns[i].style & LVCOL_HEAD_CHECKBOX) need += CheckBoxWidth() + 2;
    needs.push_back(need);
  }
  ReleaseDC(dc);
  int room = static_cast<int>(SendMessage(list, MSG_SCROLLED_GET_VISIBLE_WIDTH, 0, 0));
  const int visible_height = static_cast<int>(SendMessage(list, MSG_SCROLLED_GET_VISIBLE_HEIGHT, 0, 0));
  // Rows taller together than the view will bring up the vertical scroll bar, whose width is then
  // lost to the columns.
  if (rows * list_row_height(current_output) > visible_height) room -= WinMainMetrics[MWM_cxvscroll];
  // What remains is the space not yet claimed by the layout widths; it can be negative, which
  // fitted_column_widths treats as 0.
  for (int width : widths) room -= width;
  add_list_columns(columns, count, list, section, fitted_column_widths(widths, needs, room));
}

void fill_fitted_list_columns(const list_column_def* columns, int count, HWND parent, LPARAM list_id,
                              const char* section) {
  // Without cell texts the needs come from titles and check boxes alone, and 0 rows reserve no
  // scroll bar.
  fill_fitted_list_columns(columns, count, parent, list_id, section, {}, 0);
}

// A language's titles can need more than the layout gives them: every list
// fits its columns to its titles.
void fill_list_columns(const list_column_def* columns, int count, HWND parent, LPARAM list_id, const char* section) {
  fill_fitted_list_columns(columns, count, parent, list_id, section);
}

// An item without a caption still yields an empty string, so the result keeps the order and length
// of the table.
std::vector<std::string> captions_of(std::span<const value_key_item> table, const char* section) {
  std::vector<std::string> texts;
  for (const value_key_item& item : table) {
    const char* caption = layout_caption(section, item.key_or_name);
    texts.emplace_back(caption ? caption : "");
  }
  return texts;
}

// Adds a row and fills its first count cells from one block in which cell i starts at byte i *
// 128. The value serves both as the row's position and as its additional data. Null texts add a
// row without cells.
LRESULT list_add_row(HWND list, int value, int count, const char* texts, uint32_t row_flags) {
  ListViewItemInfo item{};
  item.flags = row_flags;
  item.position = value;
  item.height = list_row_height(current_output);
  item.add_data = value;
  const LRESULT row = SendMessage(list, MSG_LV_ADD_ITEM, 0, reinterpret_cast<LPARAM>(&item));
  // Both 0 and -1 count as failure, and callers see only -1.
  if (row == -1 || row == 0) return -1;
  for (int i = 0; texts && i < count; ++i) {
    char text[kCellSize];
    // The precision stops the read at 127 bytes, so a cell that fills its 128 bytes without a
    // terminator does not run into the next one.
    std::snprintf(text, sizeof text, "%.*s", static_cast<int>(kCellSize - 1), texts + i * kCellSize);
    ListViewSubItemInfo cell{};
    cell.column = i;
    cell.text = text;
    cell.text_colour = SysPixelIndex[SYSCOLOR_LIGHTWHITE];
    SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
  }
  return row;
}

// The item is taken by value, so the added check flag does not reach the caller's copy.
LRESULT list_add_item(HWND list, ListViewItemInfo item, bool check_box) {
  if (check_box) item.flags |= LVIF_CHECK_BY_PRESS;
  return SendMessage(list, MSG_LV_ADD_ITEM, 0, reinterpret_cast<LPARAM>(&item));
}

void list_set_check_cell(HWND list, LRESULT row, char* text) {
  ListViewSubItemInfo cell{};
  cell.flags = LVCF_CHECKBOX;
  cell.column = 0;
  cell.text = text;
  cell.text_colour = SysPixelIndex[SYSCOLOR_LIGHTWHITE];
  SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

// Compares over the longer length so that a prefix sorts first: for "ab" and "abc" the third byte
// compares the terminator with 'c'. Texts alike in their first 63 bytes are equal.
int compare_rows_text(HWND list, ListViewRow* row_a, ListViewRow* row_b, ListViewSortInfo* info) {
  const std::string a = cell_text(list, row_a, info), b = cell_text(list, row_b, info);
  return std::strncmp(a.c_str(), b.c_str(), std::max(a.size(), b.size()));
}

int compare_rows_size(HWND list, ListViewRow* row_a, ListViewRow* row_b, ListViewSortInfo* info) {
  int64_t a = 0, b = 0;
  parse_size_text(cell_text(list, row_a, info).c_str(), &a);
  parse_size_text(cell_text(list, row_b, info).c_str(), &b);
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Orders by value, so 9 comes before 10, which a text comparison would reverse. Only the leading
// number counts, and a cell without one is 0.
int compare_rows_number(HWND list, ListViewRow* row_a, ListViewRow* row_b, ListViewSortInfo* info) {
  const long a = std::strtol(cell_text(list, row_a, info).c_str(), nullptr, 10);
  const long b = std::strtol(cell_text(list, row_b, info).c_str(), nullptr, 10);
  return a < b ? -1 : a > b ? 1 : 0;
}

// Every pair counts as equal, and no cell is read.
int compare_rows_keep(HWND, ListViewRow*, ListViewRow*, ListViewSortInfo*) { return 0; }
