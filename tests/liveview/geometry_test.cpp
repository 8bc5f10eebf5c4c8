// Where the live view puts the quick toolbar and the add-camera button, and
// the live windows of the split layouts.
#include <gtest/gtest.h>

#include "core/device/device.h"
#include "core/device/live_windows.h"
#include "core/device/outputs.h"
#include "core/live/live_view.h"
#include "core/pages/live_view_state.h"
#include "liveview/live_view_fixture.h"

namespace {

bool same(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string text(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// The toolbar is a plain 200 by 40 window put in the main output's slot, so the expected positions
// follow from a known size.
class GeometryTest : public AppGuiTest {
 protected:
  void SetUp() override {
    AppGuiTest::SetUp();
    toolbar_ = MakeMainWindow(Rect{0, 0, 200, 40}, 0);
    output_window_slots.quick_toolbar.main_copy = toolbar_;
  }
  void TearDown() override {
    // The slot is emptied before the window goes, so that it does not hold the handle of a
    // destroyed window.
    output_window_slots.quick_toolbar.main_copy = HWND_INVALID;
    DestroyAndCleanUp(toolbar_);
    AppGuiTest::TearDown();
  }
  HWND toolbar_ = 0;
};

TEST_F(GeometryTest, TheToolbarSitsInTheLiveWindowItWasOpenedFor) {
  // The expected rectangles are written out for this screen size, so any other would make every
  // case meaningless.
  ASSERT_EQ(screen_width(), 1024);
  ASSERT_EQ(screen_height(), 768);
  // A tile ends two pixels short of its 256 column. The toolbar is centred in it and ends 20 above
  // its bottom: for window 1, (254 - 200) / 2 = 27 and 192 - 20 - 40 = 132. Window 0 is the whole
  // screen.
  struct Case {
    int window;
    Rect tile, toolbar;
  };
  // The simulated device splits the screen into 4 x 4 windows of 256 x 192.
  const Case cases[] = {
      {0, {0, 0, 1022, 768}, {411, 708, 611, 748}},
      {1, {0, 0, 254, 192}, {27, 132, 227, 172}},
      {5, {0, 192, 254, 384}, {27, 324, 227, 364}},
      {6, {256, 192, 510, 384}, {283, 324, 483, 364}},
      {16, {768, 576, 1022, 768}, {795, 708, 995, 748}},
      // No such window: an empty tile, the toolbar at the left edge.
      {17, {0, 0, -2, 0}, {0, 708, 200, 748}},
      {-1, {0, 0, -2, 0}, {0, 708, 200, 748}},
  };
  for (const Case& c : cases) {
    Rect toolbar{}, tile{};
    EXPECT_EQ(get_toolbar_and_tile_rect(&toolbar, &tile, c.window), 0);
    EXPECT_TRUE(same(tile, c.tile)) << "window " << c.window << ": " << text(tile);
    EXPECT_TRUE(same(toolbar, c.toolbar)) << "window " << c.window << ": " << text(toolbar);
  }
  Rect toolbar{};
  // Both results are required: without a place for the tile the call fails.
  EXPECT_EQ(get_toolbar_and_tile_rect(&toolbar, nullptr, 0), -1);
}

TEST_F(GeometryTest, AScreenPointNamesTheLiveWindowDrawnThere) {
  struct Case {
    int x, y, window;
  };
  // Windows count from 1 along the rows: (300, 200) is column 1, row 1 of four, so 1 * 4 + 1 + 1 =
  // 6. Column 256 already belongs to the next window, and points off the screen go to the nearest
  // one.
  const Case cases[] = {
      {0, 0, 1},      {255, 191, 1},   {256, 191, 2}, {300, 200, 6},   {383, 288, 6},  {511, 383, 6},
      {512, 384, 11}, {1023, 767, 16}, {-5, -5, 1},   {2000, 900, 16}, {767, 575, 11}, {0, 767, 13},
  };
  for (const Case& c : cases)
    EXPECT_EQ(refresh_preview_config_if_idle(main_output, Point{c.x, c.y}), c.window) << c.x << "," << c.y;
}

TEST_F(GeometryTest, TheWindowUnderAPointInPlaybackLayouts) {
  struct Case {
    int layout, x, y, window;
  };
  // Two windows leave bands above and below them that belong to none. In four windows x = 512 is
  // still the left column while y = 384 is already the lower row, giving 3. Layout 10 is looked up
  // in the four by four grid, and layouts 0 and 17 have no windows.
  const Case cases[] = {
      {1, 900, 700, 1}, {2, 100, 384, 1},    {2, 600, 384, 2},  {2, 100, 100, -1}, {2, 600, 700, -1},
      {4, 512, 384, 3}, {4, 513, 383, 2},    {4, 1023, 767, 4}, {3, 10, 10, 1},    {9, 700, 10, 3},
      {9, 10, 767, 7},  {16, 1023, 767, 16}, {10, 300, 200, 6}, {17, 10, 10, -1},  {0, 10, 10, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(preview_tile_at_point(c.layout, c.x, c.y), c.window) << c.layout << " at " << c.x << "," << c.y;
}

TEST(SplitLayouts, WindowsMapToTheirCells) {
  // The last column and row have a size of their own, here 124 and 88 against 100 and 80, so a
  // window touching the right or lower edge shows whether it was used.
  constexpr int cw = 100, ch = 80, lw = 124, lh = 88;
  struct Case {
    // cells is the number of cells along one side and window counts from 0. Cells run along the
    // rows: in a grid of four, cell 11 is row 2, column 3.
    int layout, cells, window;
    Rect expect;
  };
  const Case cases[] = {
      {32, 7, 9, {2 * cw, 2 * ch, 5 * cw, 5 * ch}},
      {32, 7, 0, {0, 0, 2 * cw, 2 * ch}},
      {32, 7, 1, {2 * cw, 0, 4 * cw, 2 * ch}},
      {32, 7, 8, {0, 2 * ch, 2 * cw, 4 * ch}},
      {32, 7, 2, {4 * cw, 0, 5 * cw, ch}},                      // cell 4
      {32, 7, 31, {6 * cw, 6 * ch, 6 * cw + lw, 6 * ch + lh}},  // cell 48, the lower right
      {6, 3, 0, {0, 0, 2 * cw, 2 * ch}},
      {6, 3, 1, {2 * cw, 0, 2 * cw + lw, ch}},           // cell 2
      {8, 4, 3, {3 * cw, 2 * ch, 3 * cw + lw, 3 * ch}},  // cell 11
      {16, 4, 5, {cw, ch, 2 * cw, 2 * ch}},
  };
  for (const Case& c : cases) {
    // Starts from values no case expects, so a call that writes nothing is caught.
    Rect r{-7, -7, -7, -7};
    window_rect_in_layout(c.layout, c.window, &r, c.cells, cw, ch, lw, lh);
    EXPECT_TRUE(same(r, c.expect)) << "layout " << c.layout << " window " << c.window << ": " << text(r);
  }
  Rect untouched{1, 2, 3, 4};
  // A single window is left to the caller: the rectangle keeps what it held.
  window_rect_in_layout(1, 0, &untouched, 1, cw, ch, lw, lh);
  EXPECT_TRUE(same(untouched, Rect{1, 2, 3, 4}));
  grid_cell_rect(&untouched, 3, 0, cw, ch, lw, lh);
  EXPECT_TRUE(same(untouched, Rect{1, 2, 3, 4})) << "no grid, no cell";
}

}  // namespace

namespace {

class AddCameraButtonTest : public LiveViewTest {
 protected:
  void TearDown() override {
    // The limit and the window number are globals, so both are put back, and the button is hidden
    // for the next test.
    device_caps.max_live_tiles = saved_limit_;
    add_camera_window = 0;
    hide_tile_add_button(live_view());
    LiveViewTest::TearDown();
  }
  HWND button() const { return GetDlgItem(live_view(), CTRL_ID_ADD_CAMERA); }
  // Read when the fixture is constructed, before a test body can change the limit.
  uint8_t saved_limit_ = device_caps.max_live_tiles;
};

TEST_F(AddCameraButtonTest, ShowsCentredInItsWindowUpToTheTileLimit) {
  ASSERT_NE(button(), 0u);
  EXPECT_FALSE(IsWindowVisible(button()));
  device_caps.max_live_tiles = 16;
  // Counted from 0, so this is window 33. The limit is twice max_live_tiles: 16 allows 32 windows
  // and refuses it, 32 allows 64.
  add_camera_window = 32;
  show_tile_add_button(0, live_view());
  EXPECT_FALSE(IsWindowVisible(button())) << "window 33 is past a limit of 32";
  device_caps.max_live_tiles = 32;
  show_tile_add_button(0, live_view());
  EXPECT_TRUE(IsWindowVisible(button())) << "a limit of 64 takes it";
  hide_tile_add_button(live_view());

  add_camera_window = 0;
  show_tile_add_button(0, live_view());
  ASSERT_TRUE(IsWindowVisible(button()));
  EXPECT_EQ(preview_region_visible(main_output), 1);
  Rect r{};
  GetWindowRect(button(), &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  EXPECT_EQ(w, static_cast<int>(add_ipc_bitmap.width));
  // Window 0 is 1022 wide and 768 high, so the button has equal margins inside it.
  EXPECT_EQ(r.left, (1022 - w) / 2);
  EXPECT_EQ(r.top, (768 - h) / 2);
  // The result tells whether this call hid the button, and the output's preview region goes off
  // along with it.
  EXPECT_EQ(hide_tile_add_button(live_view()), 1);
  EXPECT_EQ(hide_tile_add_button(live_view()), 0) << "hidden already";
  EXPECT_EQ(preview_region_visible(main_output), 0);
}

}  // namespace
