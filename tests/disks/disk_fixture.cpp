/*
 * Gives the disk tests a known device and reads back what the pages show. SetUp and TearDown both
 * install the simulated disk and format operations, so a test replaces single operations after
 * SetUp and need not restore them. Texts and widths are asked for through window messages, cell
 * images, colours and flags come from the list's own row records, and drawn squares are found by
 * counting pixels in a picture of the screen. Message boxes are handled by answered, which runs
 * the opening call modally, reads the box and presses a button.
 */
#include "disks/disk_fixture.h"

#include <climits>

#include "controls/listview_data.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/language.h"
#include "lumgui/listview.h"
#include "record/disk_detect_tab.h"
#include "record/disk_menu.h"
#include "support/screen_area.h"

void DiskPageTest::SetUp() {
  RecordPageTest::SetUp();
  disk_device = simulated_disk_device();
  format_device = simulated_format_device();
  disk_channel_available = has_channel_for_feature;
}

// The menu handles are only forgotten here, not closed, so a test that opens the menu must close
// it. The idle flags, view mode and idle lock are globals that would otherwise carry over to the
// next test.
void DiskPageTest::TearDown() {
  disk_device = simulated_disk_device();
  format_device = simulated_format_device();
  disk_channel_available = has_channel_for_feature;
  diskmenu_window = HWND_INVALID;
  diskmenu_page = HWND_INVALID;
  device_notice_window = HWND_INVALID;
  PowerKeyDownFlag = 0;
  idle_handling_enabled = 1;
  idle_check_allowed = 1;
  set_output_view_mode(current_output, VIEW_MODE_LIVE);
  output_copy(output_idle_lock_enabled, current_output) = 1;
  RecordPageTest::TearDown();
}

void DiskPageTest::use_language(int code) {
  app_device_info.language = code;
  begin_language_switch();
  finish_language_switch();
}

int DiskPageTest::text_width(HWND list, const std::string& text) {
  const HDC dc = GetClientDC(list);
  // The text has to be measured in the list's own font, which a device context does not select by
  // itself.
  SelectFont(dc, GetWindowFont(list));
  Size size{};
  GetTextExtent(dc, text.c_str(), -1, &size);
  ReleaseDC(dc);
  return size.cx;
}

int DiskPageTest::column_width(HWND list, int column) {
  return static_cast<int>(SendMessage(list, MSG_LV_GET_COLUMN_WIDTH, static_cast<WPARAM>(column), 0));
}

std::string DiskPageTest::heading(HWND list, int column) {
  char text[128] = "";
  ListViewColumnInfo info{};
  info.index = column;
  info.heading = text;
  info.text_length = sizeof text;
  SendMessage(list, MSG_LV_GET_COLUMN, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info));
  return text;
}

std::string DiskPageTest::text_of(HWND parent, int id) {
  const HWND control = GetDlgItem(parent, id);
  // A missing control gives a text of its own, so it cannot pass for an empty one.
  if (!control || control == HWND_INVALID) return "<none>";
  char text[1024] = "";
  GetWindowText(control, text, sizeof text);
  return text;
}

std::string DiskPageTest::caption(const char* section, const char* key) {
  ControlLayout* item = nullptr;
  if (!GetControlLayout(section, key, &item) || !item->caption) return "<missing>";
  return item->caption;
}

namespace {

// The handle serves two purposes: list messages take it as the row's name, and the readers below
// use it as a pointer to the ListViewRow.
LRESULT row_handle(HWND list, int row) {
  return SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, static_cast<WPARAM>(row), 0);
}

}  // namespace

std::string DiskPageTest::cell_text(HWND list, int row, int column) {
  char text[256] = "";
  ListViewSubItemInfo cell{};
  cell.column = column;
  cell.text = text;
  cell.text_length = sizeof text;
  SendMessage(list, MSG_LV_GET_SUBITEM_TEXT, static_cast<WPARAM>(row_handle(list, row)),
              reinterpret_cast<LPARAM>(&cell));
  return text;
}

namespace {

// Looks for the cell by its column number, not by its place in the row. The pointer leads into the
// list's own record, so it holds only while that row exists.
const ListViewCell* cell_of(HWND list, int row, int column) {
  const auto* record = reinterpret_cast<const ListViewRow*>(row_handle(list, row));
  if (!record) return nullptr;
  for (const ListViewCell& cell : record->cells) {
    if (cell.column == column) return &cell;
  }
  return nullptr;
}

}  // namespace

const void* DiskPageTest::cell_image(HWND list, int row, int column) {
  const ListViewCell* cell = cell_of(list, row, column);
  return cell ? cell->image : nullptr;
}

uint32_t DiskPageTest::cell_colour(HWND list, int row, int column) {
  const ListViewCell* cell = cell_of(list, row, column);
  // A missing cell gives 0 too, so 0 alone does not prove that the cell exists.
  return cell ? cell->text_colour : 0;
}

int DiskPageTest::row_count(HWND list) { return static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0)); }

bool DiskPageTest::visible(HWND parent, int id) {
  const HWND control = GetDlgItem(parent, id);
  // Tests only the control's own style bit; a control on a hidden page can still count as visible.
  return control && control != HWND_INVALID && (GetWindowStyle(control) & STYLE_VISIBLE);
}

std::string DiskPageTest::box_text(const std::function<void()>& call) { return answered(call, DLG_ID_OK); }

std::string DiskPageTest::answered(const std::function<void()>& call, int answer_id) {
  std::string body = "<no box>";
  const HWND before = GetActiveWindow();
  in_modal(call, [&](HWND box) {
    // Without a new dialog there is nothing to answer, and the body stays "<no box>".
    if (!box || box == before || !IsDialog(box)) return;
    const std::vector<std::string> texts = texts_of(box);
    // The last text in the box is taken as the message body.
    body = texts.empty() ? "" : texts.back();
    answer(box, answer_id);
  });
  return body;
}

uint32_t DiskPageTest::row_flags(HWND list, int row) {
  const auto* record = reinterpret_cast<const ListViewRow*>(row_handle(list, row));
  return record ? record->flags : 0;
}

int DiskPageTest::legend_square_offset(HWND tab, int caption_id, uint32_t colour) {
  const HWND caption_window = GetDlgItem(tab, caption_id);
  if (!caption_window) return INT_MAX;
  Rect caption{};
  GetClientRect(caption_window, &caption);
  ClientToScreen(caption_window, &caption.left, &caption.top);
  ClientToScreen(caption_window, &caption.right, &caption.bottom);
  ScreenToClient(tab, &caption.left, &caption.top);
  ScreenToClient(tab, &caption.right, &caption.bottom);
  // The strip searched for the square: 22 pixels wide, left of the caption, and 8 pixels taller at
  // either end so that a misplaced square is still found.
  const Rect column{caption.left - 22, caption.top - 8, caption.left, caption.bottom + 8};
  int first = -1, last = -1;
  for (int y = column.top; y < column.bottom; ++y) {
    if (count_pixels(tab, Rect{column.left, y, column.right, y + 1}, colour) == 0) continue;
    if (first < 0) first = y;
    last = y;
  }
  // Both middles are left doubled to avoid halves. For a caption from 100 to 116 and a square on
  // rows 102 to 113, 216 - 216 gives 0; one row lower gives 2.
  return first < 0 ? INT_MAX : (first + last + 1) - (caption.top + caption.bottom);
}

int DiskPageTest::count_pixels(HWND window, Rect box, uint32_t colour) {
  ClientToScreen(window, &box.left, &box.top);
  ClientToScreen(window, &box.right, &box.bottom);
  // Reads the screen itself, so the window must already be painted and uncovered. box is a copy,
  // and the caller's rectangle stays in client coordinates.
  const testsupport::RgbPicture picture = testsupport::screen_area(box);
  int count = 0;
  for (int y = 0; y < box.bottom - box.top; ++y) {
    for (int x = 0; x < box.right - box.left; ++x) {
      const uint8_t* p = picture.at(x, y);
      count += (uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]) == colour;
    }
  }
  return count;
}
