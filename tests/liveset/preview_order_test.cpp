// The order editor's model: how many cells and entries the device gives,
// which entry each cell of a page shows (never a cell that was not made,
// never an entry past the end), and the edits of the order.
#include "core/device/preview_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/device/device.h"
#include "core/device/outputs.h"

namespace {

// The functions under test read the globals device_caps and main_output, so both are saved here
// and put back after each test.
class PreviewOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_caps_ = device_caps;
    saved_main_ = main_output;
    main_output = 3;
  }
  void TearDown() override {
    device_caps = saved_caps_;
    main_output = saved_main_;
  }
  // The default order of 16 analog channels over 64 entries.
  static std::vector<uint8_t> default_of_16() {
    // Entries 0 to 15 get channels 0 to 15; the other 48 get 255, the mark of an empty window.
    order_channel_entry table[ORDER_CHANNEL_COUNT];
    reset_order_channels(table, 16);
    std::vector<uint8_t> order(64, 0);
    default_order(order.data(), 64, table);
    return order;
  }
  DeviceCaps saved_caps_{};
  int saved_main_ = 3;
};

TEST_F(PreviewOrderTest, CellsAndEntriesFollowTheCapabilities) {
  struct Case {
    int output;
    uint32_t display_flags, layouts;
    int cells;
  };
  // With display flag 0x1 on output 3, layout bit 0x2000 gives 36 cells, 0x1000 gives 32 even
  // beside 0x800, and 0x800 alone gives 25. Without that flag, or on output 1, 0x2000 still leaves
  // 16.
  const Case cases[] = {
      {3, 0x0, 0x46D, 16}, {3, 0x1, 0x46D | 0x2000, 36}, {3, 0x1, 0x1000 | 0x800, 32},
      {3, 0x1, 0x800, 25}, {3, 0x0, 0x2000, 16},         {1, 0x1, 0x2000, 16},
  };
  for (const Case& c : cases) {
    main_output = c.output;
    device_caps.display_flags = c.display_flags;
    device_caps.preview_layouts = c.layouts;
    EXPECT_EQ(count_order_cells(), c.cells) << "output " << c.output << " layouts " << std::hex << c.layouts;
  }
  // There are two entries for each live tile.
  device_caps.max_live_tiles = 32;
  EXPECT_EQ(order_entry_count(), 64);
  device_caps.max_live_tiles = 16;
  EXPECT_EQ(order_entry_count(), 32);
}

TEST_F(PreviewOrderTest, ChannelTableNamesTheAnalogChannels) {
  order_channel_entry table[ORDER_CHANNEL_COUNT];
  reset_order_channels(table, 16);
  EXPECT_EQ(std::string(table[0].name), "A1");
  EXPECT_EQ(std::string(table[15].name), "A16");
  EXPECT_EQ(table[15].value, 15);
  // The row after the last channel is the "X" row, which stands for no channel.
  EXPECT_EQ(std::string(table[16].name), "X");
  EXPECT_EQ(table[17].value, 255);
}

TEST_F(PreviewOrderTest, GridSidesAndPages) {
  const int windows[] = {1, 4, 6, 8, 9, 16, 25, 32, 36};
  // The side is not simply the rounded-up square root: 8 windows need 4 and 32 need 7, while 9
  // need 3 and 36 need 6.
  const int sides[] = {1, 2, 3, 4, 3, 4, 5, 7, 6};
  // A partly filled last page counts: 64 entries at 6 windows make 10 full pages and one of 4, so
  // 11.
  const int pages[] = {64, 16, 11, 8, 8, 4, 3, 2, 2};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(order_grid_side(windows[i]), sides[i]) << windows[i];
    EXPECT_EQ(order_page_count(64, windows[i]), pages[i]) << windows[i];
  }
}

TEST_F(PreviewOrderTest, CellsShowOnlyEntriesThatExist) {
  for (int page = 1; page <= 64; ++page)
    EXPECT_EQ(order_cell_entry(page, 1, 0, 16, 64), page - 1) << "one window: page " << page;
  // The entry is (page - 1) * windows + cell, with pages counted from 1: page 2 of 16 starts at
  // 16, page 8 of 9 at 7 * 9 = 63.
  EXPECT_EQ(order_cell_entry(2, 16, 0, 16, 64), 16);
  EXPECT_EQ(order_cell_entry(8, 9, 0, 16, 64), 63) << "the last page of 9 windows holds entry 63";
  for (int cell = 1; cell < 9; ++cell) EXPECT_EQ(order_cell_entry(8, 9, cell, 16, 64), -1) << "past the end " << cell;
  EXPECT_EQ(order_cell_entry(1, 36, 15, 16, 64), 15);
  for (int cell = 16; cell < 36; ++cell)
    EXPECT_EQ(order_cell_entry(1, 36, cell, 16, 64), -1) << "36 windows with 16 cells: cell " << cell;
  EXPECT_EQ(order_cell_entry(0, 16, 0, 16, 64), -1);
}

TEST_F(PreviewOrderTest, AssigningMovesAChannelAndEmptiesItsOldWindow) {
  std::vector<uint8_t> order = default_of_16();
  EXPECT_EQ(order[0], 0);
  EXPECT_EQ(order[15], 15);
  EXPECT_EQ(order[16], 255);
  EXPECT_FALSE(order_has_duplicate(order.data(), 64));

  // The result is the entry the channel was taken from, or -1 when no other entry lost it.
  EXPECT_EQ(assign_order_channel(order.data(), 64, 16, 2), 2) << "window 17 takes A3 from window 3";
  EXPECT_EQ(order[16], 2);
  EXPECT_EQ(order[2], 255);
  EXPECT_EQ(assign_order_channel(order.data(), 64, 16, 2), -1);
  EXPECT_EQ(order[16], 255) << "its own channel again empties the window";
  EXPECT_EQ(assign_order_channel(order.data(), 64, 64, 3), -1) << "no entry past the end";
  EXPECT_EQ(order[3], 3);

  // Channel 5 is still in entry 5, so entry 40 repeats it. The many 255 entries do not count as
  // duplicates, as the check on the default order shows.
  order[40] = 5;
  EXPECT_TRUE(order_has_duplicate(order.data(), 64));
  EXPECT_FALSE(order_has_duplicate(order.data(), 32)) << "only the entries in use count";
  clear_order(order.data(), 64);
  EXPECT_EQ(order, std::vector<uint8_t>(64, 255));
}

}  // namespace
