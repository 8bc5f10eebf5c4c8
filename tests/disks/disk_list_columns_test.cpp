// The disk lists' columns in every language: each state, attribute, type,
// size and title stands whole, and what the list's width cannot give is
// reached by scrolling sideways.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/pages/language.h"
#include "core/pages/page_framework.h"
#include "disks/disk_fixture.h"
#include "lumgui/listview.h"
#include "lumgui/scrolled.h"
#include "record/disk_base_page.h"
#include "record/disk_menu.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace {

constexpr int kDiskEnglish = 1, kDiskRussian = 20, kDiskGreek = 32, kDiskGerman = 33, kDiskItalian = 34;
constexpr int kMismatch = 4;

// One disk in each state, with every attribute and type among them, at the
// widest size below the switch to gigabytes.
void every_state(disk_list_record* out) {
  *out = disk_list_record{};
  constexpr std::array kTypes = {DISK_TYPE_LOCAL,   DISK_TYPE_NAS,   DISK_TYPE_IPSAN,
                                 DISK_TYPE_VIRTUAL, DISK_TYPE_ESATA, DISK_TYPE_MINISAS};
  for (const value_key_item& state : disk_status_table) {
    disk_info& disk = out->disks[out->count];
    disk.position = static_cast<uint16_t>(out->count);
    disk.capacity = 97'656;
    disk.free = 97'656;
    disk.status = static_cast<uint32_t>(state.value);
    disk.read_only = out->count % 3 == 0;
    disk.redundancy = out->count % 3 == 1;
    disk.type = static_cast<uint32_t>(kTypes[static_cast<size_t>(out->count) % kTypes.size()]);
    ++out->count;
  }
}

// A single disk of another video standard, the longest state in Italian.
void mismatched(disk_list_record* out) {
  *out = disk_list_record{};
  out->count = 1;
  out->disks[0].capacity = 97'656;
  out->disks[0].status = kMismatch;
  out->disks[0].type = DISK_TYPE_VIRTUAL;
}

class DiskListColumnsTest : public DiskPageTest {
 protected:
  void TearDown() override {
    if (app_device_info.language != kDiskEnglish) use_language(kDiskEnglish);
    DiskPageTest::TearDown();
  }
  // Runs inside with the disk information page open, then closes the menu.
  void with_disk_list(const std::function<void(HWND list)>& inside) {
    in_modal([&] { open_diskmenu(page()); },
             [&](HWND) {
               ASSERT_TRUE(pump_until([] { return diskmenu_page != HWND_INVALID; }));
               const HWND sheet = GetDlgItem(diskmenu_page, PAGE_PROPSHEET_ID);
               const auto tab = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_ACTIVE_PAGE, 0, 0));
               const HWND list = GetDlgItem(tab, DISK_LIST_ID);
               ASSERT_TRUE(list);
               inside(list);
               SendMessage(diskmenu_window, MSG_CLOSE_REQUEST, 0, 0);
             });
  }
  // The list's head and first row as drawn on the frame.
  static testsupport::RgbPicture first_row(HWND list) {
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list, TRUE);
    Rect box{};
    GetClientRect(list, &box);
    box.bottom = box.top + 2 * list_row_height(current_output) + 4;
    ClientToScreen(list, &box.left, &box.top);
    ClientToScreen(list, &box.right, &box.bottom);
    return testsupport::screen_area(box);
  }
  static int columns_width(HWND list) {
    int total = 0;
    const int count = static_cast<int>(SendMessage(list, MSG_LV_GET_COLUMN_COUNT, 0, 0));
    for (int column = 0; column < count; ++column) total += column_width(list, column);
    return total;
  }
};

TEST_F(DiskListColumnsTest, EveryCellAndTitleStandsWholeAndTheListScrollsToTheLastColumn) {
  disk_device.get_disk_list = every_state;
  constexpr int kCheckRoom = 18;  // the number column's check box and its gap
  for (const int language : {kDiskEnglish, kDiskRussian, kDiskGreek, kDiskGerman, kDiskItalian}) {
    use_language(language);
    with_disk_list([&](HWND list) {
      ASSERT_EQ(row_count(list), static_cast<int>(std::size(disk_status_table)));
      const int columns = static_cast<int>(SendMessage(list, MSG_LV_GET_COLUMN_COUNT, 0, 0));
      ASSERT_EQ(columns, 9);
      for (int column = 0; column < columns; ++column) {
        const int box = column == 0 ? kCheckRoom : 0;
        EXPECT_LE(text_width(list, heading(list, column)) + 4 + LIST_TITLE_GAP + box, column_width(list, column))
            << language << " title " << heading(list, column);
        for (int row = 0; row < row_count(list); ++row) {
          const std::string text = cell_text(list, row, column);
          EXPECT_LE(text_width(list, text) + 4 + LIST_CELL_GAP + box, column_width(list, column))
              << language << " column " << column << " " << text;
        }
      }
      // The content is as wide as the columns, and the sideways scroll
      // brings its right end into view.
      const int content = static_cast<int>(SendMessage(list, MSG_SCROLLED_GET_CONT_WIDTH, 0, 0));
      const int visible = static_cast<int>(SendMessage(list, MSG_SCROLLED_GET_VISIBLE_WIDTH, 0, 0));
      EXPECT_GE(content, columns_width(list)) << language;
      SendMessage(list, MSG_SCROLLED_SET_CONT_POS, static_cast<WPARAM>(content), 0);
      EXPECT_EQ(SendMessage(list, MSG_SCROLLED_GET_CONT_X, 0, 0), std::max(0, content - visible)) << language;
    });
  }
}

// Italian's longest state shows whole beside its neighbours, and the picture
// columns at the right end, titled in whole words, are reached by scrolling.
TEST_F(DiskListColumnsTest, ALongItalianStateShowsWholeAndTheEndScrollsIntoView) {
  disk_device.get_disk_list = mismatched;
  use_language(kDiskItalian);
  with_disk_list([&](HWND list) {
    pump();
    const int status_left = 1 + column_width(list, 0) + column_width(list, 1);
    const std::string state = cell_text(list, 0, 2);
    EXPECT_LE(text_width(list, state) + 4 + LIST_CELL_GAP, column_width(list, 2)) << state;
    EXPECT_TRUE(testsupport::matches_reference_picture("disk_list_italian_state", first_row(list)))
        << "the state starts at " << status_left;
    const int content = static_cast<int>(SendMessage(list, MSG_SCROLLED_GET_CONT_WIDTH, 0, 0));
    SendMessage(list, MSG_SCROLLED_SET_CONT_POS, static_cast<WPARAM>(content), 0);
    EXPECT_TRUE(testsupport::matches_reference_picture("disk_list_italian_end", first_row(list)));
  });
}
}  // namespace
