// Digital zoom and the smart-search area drawn on the live view.
#include "core/live/live_view_drawing.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/device/device.h"
#include "core/device/live_windows.h"
#include "core/device/outputs.h"
#include "core/device/smart_condition.h"
#include "core/live/live_view.h"
#include "core/live/quick_toolbar.h"
#include "core/pages/app_messages.h"
#include "core/pages/live_drawing_state.h"
#include "core/pages/live_view_state.h"
#include "liveextra/toolbar_fixture.h"
#include "support/screen_area.h"

namespace {

// Fixture for drawing tests. The mouse handlers write to the global preview_area and the
// smart-search condition, so both are reset around the tests; marks left by one test would
// otherwise be counted by the next.
class DrawingTest : public ToolbarTest {
 protected:
  void SetUp() override {
    ToolbarTest::SetUp();
    reset_preview_area_state();
  }
  void TearDown() override {
    reset_preview_area_state();
    reset_smart_search_store();
    ToolbarTest::TearDown();
  }
  // SendMessage returns only after the window procedure has handled the message, so a test can
  // read zoom_rect or preview_area on the next line without waiting.
  void at(int message, int x, int y) { SendMessage(live_view(), message, 0, MAKE_POINT_PARAM(x, y)); }
  // One drag with a single move straight to the end point. The button messages are sent by hand,
  // so the helper raises PointerDragFlag for the duration of the drag and lowers it afterwards.
  void drag(int x0, int y0, int x1, int y1) {
    PointerDragFlag = 1;
    at(MSG_LEFT_BUTTON_PRESSED, x0, y0);
    at(MSG_POINTER_MOVED, x1, y1);
    at(MSG_LEFT_BUTTON_RELEASED, x1, y1);
    PointerDragFlag = 0;
  }
  void enter_grid() {
    set_smart_search_kind(SMART_KIND_GRID, 0);
    set_output_view_mode(main_output, VIEW_MODE_SMART_AREA);
  }
  // Reads one grid row as a bit mask, bit 0 being the leftmost column: a mark in column 1 alone
  // gives 1u << 1. The bytes are copied out, so the row's address needs no particular alignment.
  static uint32_t row(int i) {
    uint32_t bits;
    std::memcpy(&bits, preview_area.grid + REGION_GRID_ROW_BYTES * i, sizeof bits);
    return bits;
  }
  // Counts over the rows in use only, 18 or 15 according to the video standard.
  static int marked_cells() {
    int n = 0;
    for (int i = 0; i < preview_area.rows; ++i) n += __builtin_popcount(row(i));
    return n;
  }
};

// Bounds on all three channels, so the key colour 255, 0, 255 does not pass as red: its third byte
// is too high.
bool is_red(const uint8_t* p) { return p[0] > 200 && p[1] < 40 && p[2] < 40; }

TEST_F(DrawingTest, ZoomStartsInTheLowerRightQuarterAndIsOutlinedInRed) {
  // The coordinates below are worked out for 1024 x 768. The quarter starts at three quarters of
  // each side, 768 and 576, and the rectangle is an eighth of the screen each way, 128 x 96.
  ASSERT_EQ(screen_width(), 1024);
  ASSERT_EQ(screen_height(), 768);
  notify(TB_ID_ZOOM, NOTIFY_BTN_CLICKED);
  EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_DIGITAL_ZOOM);
  EXPECT_FALSE(IsWindowVisible(toolbar()));
  EXPECT_EQ(zoom_rect.left, 768);
  EXPECT_EQ(zoom_rect.top, 576);
  EXPECT_EQ(zoom_rect.right, 896);
  EXPECT_EQ(zoom_rect.bottom, 672);
  Rect overview{};
  // The overview reaches a little beyond the quarter, 8 pixels to the left and 2 above, so the
  // outline at 768, 576 lies inside it.
  get_zoom_overview_rect(&overview, main_output);
  EXPECT_EQ(overview.left, 760);
  EXPECT_EQ(overview.top, 574);
  EXPECT_EQ(overview.right, 1024);
  EXPECT_EQ(overview.bottom, 768);

  InvalidateRect(live_view(), nullptr, 1);
  settle();
  const testsupport::RgbPicture shot = testsupport::screen_area(Rect{760, 570, 1024, 768});
  // Turns screen coordinates into coordinates of the captured part: 768, 576 is read at 8, 6.
  auto pixel = [&](int x, int y) { return shot.at(x - 760, y - 570); };
  // Right and bottom are exclusive: with right 896 and bottom 672 the last red column is 895 and
  // the last red row 671.
  for (int x : {768, 800, 894}) {
    EXPECT_TRUE(is_red(pixel(x, 576))) << "top edge at " << x;
    EXPECT_TRUE(is_red(pixel(x, 577))) << "two pixels thick at " << x;
    EXPECT_TRUE(is_red(pixel(x, 671))) << "bottom edge at " << x;
  }
  EXPECT_TRUE(is_red(pixel(768, 620)));
  EXPECT_TRUE(is_red(pixel(895, 620)));
  EXPECT_FALSE(is_red(pixel(830, 620))) << "only the outline";
  EXPECT_FALSE(is_red(pixel(766, 620)));

  // A right-button release ends the zoom. The idle lock has to be enabled again as well, not only
  // the view mode put back.
  SendMessage(live_view(), MSG_RIGHT_BUTTON_RELEASED, 0, MAKE_POINT_PARAM(800, 600));
  EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE);
  EXPECT_EQ(output_copy(output_idle_lock_enabled, main_output), 1);
}

TEST_F(DrawingTest, ZoomOnAWindowWithoutCameraShowsTheStopBox) {
  set_preview_tile_value(main_output, TILE_NO_CAMERA);
  std::vector<std::string> texts;
  // The box keeps notify() from returning until it is ended, so the second function must both read
  // the texts and call EndDialog.
  const bool seen = with_modal([&] { notify(TB_ID_ZOOM, NOTIFY_BTN_CLICKED); },
                               [&](HWND box) {
                                 texts = child_texts(box);
                                 EndDialog(box, DLG_ID_OK);
                               });
  ASSERT_TRUE(seen);
  EXPECT_NE(std::find(texts.begin(), texts.end(), caption("leftmenu", "zoomin_err")), texts.end());
  EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE);
  EXPECT_TRUE(IsWindowVisible(toolbar())) << "the toolbar comes back";
}

// The minimum is 64 x 48, the screen's 4:3. The first drag is 10 x 5 and grows to that size from
// its upper left corner. The third, drawn backwards, has its corner at 990, 690; 990 + 64 would
// pass 1024, so left moves back to 960.
TEST_F(DrawingTest, ADrawnZoomRectangleGrowsToTheMinimumWithTheScreensAspect) {
  const uint32_t flags = device_caps.event_flags;
  // Bit 0x10 chooses between drawing a new rectangle and moving the present one. The flags are
  // global, so the old value is put back at the end.
  device_caps.event_flags |= 0x10;  // draw mode
  ASSERT_EQ(start_digital_zoom(live_view()), 0);
  struct Case {
    Point from, to;
    Rect expected;
  };
  const Case cases[] = {
      {{800, 600}, {810, 605}, {800, 600, 864, 648}},    // wider than high: 64 wide, 48 high
      {{900, 650}, {903, 660}, {900, 650, 964, 698}},    // higher than wide: 48 high, 64 wide
      {{1000, 700}, {990, 690}, {960, 690, 1024, 738}},  // drawn backwards, pushed back from the edge
  };
  for (const Case& c : cases) {
    drag(c.from.x, c.from.y, c.to.x, c.to.y);
    EXPECT_EQ(zoom_rect.left, c.expected.left) << c.from.x;
    EXPECT_EQ(zoom_rect.top, c.expected.top) << c.from.x;
    EXPECT_EQ(zoom_rect.right, c.expected.right) << c.from.x;
    EXPECT_EQ(zoom_rect.bottom, c.expected.bottom) << c.from.x;
  }
  device_caps.event_flags = flags;
}

TEST_F(DrawingTest, MovingTheZoomRectangleStaysInTheQuarter) {
  const uint32_t flags = device_caps.event_flags;
  device_caps.event_flags &= ~0x10u;  // move mode
  ASSERT_EQ(start_digital_zoom(live_view()), 0);
  // Moves by 220, 160, which would put the right edge at 1116 and the bottom at 832. Both stop at
  // the screen's edge and the size stays 128 x 96. The rectangle is then at 896, 672, so the next
  // press at 1000, 760 falls inside it again.
  drag(800, 600, 1020, 760);
  EXPECT_EQ(zoom_rect.right, 1024);
  EXPECT_EQ(zoom_rect.bottom, 768);
  EXPECT_EQ(zoom_rect.right - zoom_rect.left, 128);
  EXPECT_EQ(zoom_rect.bottom - zoom_rect.top, 96);
  // Moves by -230, -180, past the quarter's upper left corner, where the rectangle stops.
  drag(1000, 760, 770, 580);
  EXPECT_EQ(zoom_rect.left, 768);
  EXPECT_EQ(zoom_rect.top, 576);
  device_caps.event_flags = flags;
}

TEST_F(DrawingTest, GridDragsMarkWholeCellsFromThirtyTwoPixelsOn) {
  enter_grid();
  ASSERT_EQ(preview_area.rows, 18);
  // Integer division gives cells of 46 x 42 pixels.
  const int cw = 1024 / 22, ch = 768 / 18;
  // The height of 100 is ample, yet nothing is marked: both sides have to reach 32 pixels.
  drag(cw, ch, cw + 31, ch + 100);
  EXPECT_EQ(marked_cells(), 0) << "31 pixels wide marks nothing";
  drag(cw, ch, cw + 32, ch + 32);
  EXPECT_EQ(marked_cells(), 1);
  EXPECT_EQ(row(1), 1u << 1);
  // Ends exactly on the border of column 3 and row 2, which are not included: columns 0 to 2 in
  // rows 0 and 1 are marked, 0x7 each. Cell 1, 1 was marked before and stays so, because the drag
  // started on an empty cell.
  drag(0, 0, 3 * cw, 2 * ch);
  EXPECT_EQ(row(0), 0x7u);
  EXPECT_EQ(row(1), 0x7u);
  // Starting on a marked cell clears.
  drag(cw + 5, ch + 5, 2 * cw + 40, ch + 40);
  EXPECT_EQ(row(1), 0x1u);
  EXPECT_EQ(row(0), 0x7u);

  InvalidateRect(live_view(), nullptr, 1);
  settle();
  // One pixel more than the cell each way, to take in the line at its right border. The cell is
  // marked, so the last check shows that a mark is an outline and not a filling.
  const testsupport::RgbPicture cell = testsupport::screen_area(Rect{0, 0, cw + 1, ch + 1});
  EXPECT_TRUE(is_red(cell.at(0, 0)));
  EXPECT_TRUE(is_red(cell.at(cw, ch / 2)));
  EXPECT_FALSE(is_red(cell.at(cw / 2, ch / 2)));
}

TEST_F(DrawingTest, NtscGridsHaveFifteenRows) {
  DeviceInfo info{};
  get_device_info(&info);
  const DeviceInfo kept = info;
  for (DeviceOutputBlock& block : info.outputs) block.video_standard = 1;
  set_device_info(&info);
  refresh_app_device_info();
  // The row count is taken at the reset, so the changed standard must be stored and refreshed
  // before it.
  reset_preview_area_state();
  EXPECT_EQ(preview_area.rows, 15);
  set_device_info(&kept);
  refresh_app_device_info();
}

TEST_F(DrawingTest, RulesTakeTwoLinePointsOrFourAreaPoints) {
  struct Case {
    uint32_t type;
    int record, limit;
  };
  for (const Case c : {Case{SMART_RULE_LINE, 0, 2}, Case{SMART_RULE_AREA, 1, 4}}) {
    reset_preview_area_state();
    set_smart_search_kind(SMART_KIND_RULE, c.type);
    set_output_view_mode(main_output, VIEW_MODE_SMART_AREA);
    // One release more than the rule takes. For a line the points at 100 and 150 are kept and the
    // third, at 200, changes neither the count nor the last point.
    for (int i = 0; i < c.limit + 1; ++i) at(MSG_LEFT_BUTTON_RELEASED, 100 + 50 * i, 200);
    EXPECT_EQ(preview_area.rules[c.record].point_count, static_cast<uint32_t>(c.limit)) << "type " << c.type;
    EXPECT_EQ(preview_area.rules[c.record].points[c.limit - 1].x, 100 + 50 * (c.limit - 1));
  }
}

TEST_F(DrawingTest, AConfiguredRuleKeepsNoMorePointsThanItsKindDraws) {
  struct Case {
    uint32_t type, configured, kept;
  };
  for (const Case c : {Case{SMART_RULE_AREA, 9, 4}, Case{SMART_RULE_LINE, 10, 2}, Case{SMART_RULE_AREA, 3, 3}}) {
    set_smart_search_kind(SMART_KIND_RULE, c.type);
    smart_condition.body.rule.point_count = c.configured;
    // Configured points are fractions of the screen: 0.5 x 1024 gives 512 and 0.25 x 768 gives
    // 192.
    for (int i = 0; i < SMART_RULE_POINTS; ++i) smart_condition.body.rule.points[i] = {0.5f, 0.25f};
    save_smart_search_condition();
    EXPECT_EQ(SendMessage(live_view(), MSG_APP_AREA_CONFIG, 0, 0), 0);
    // The predicate serves as the index: 0 for the line record, 1 for the area record.
    const RuleRecord& rule = preview_area.rules[is_intrusion_rule(c.type)];
    EXPECT_EQ(rule.point_count, c.kept) << "type " << c.type << ", " << c.configured << " points";
    EXPECT_EQ(rule.points[0].x, 512);
    EXPECT_EQ(rule.points[0].y, 192);
  }
  // The area record is drawn from its kept points without reading past them.
  set_output_view_mode(main_output, VIEW_MODE_SMART_AREA);
  InvalidateRect(live_view(), nullptr, 1);
  settle();
}

TEST_F(DrawingTest, AConfiguredGridIsShown) {
  set_smart_search_kind(SMART_KIND_GRID, 0);
  // Bits 0 and 2, hence two marked cells in row 2.
  const uint32_t bits = 0x5;
  std::memcpy(smart_condition.body.grid + REGION_GRID_ROW_BYTES * 2, &bits, sizeof bits);
  save_smart_search_condition();
  SendMessage(live_view(), MSG_APP_AREA_CONFIG, 0, 0);
  EXPECT_EQ(row(2), 0x5u);
  EXPECT_EQ(marked_cells(), 2);
  preview_grid_select_all();
  EXPECT_EQ(row(preview_area.rows - 1), REGION_GRID_FULL_ROW);
  // Selecting all also writes through to the condition, not only to the grid on the screen.
  uint32_t copied;
  std::memcpy(&copied, smart_condition.body.grid, sizeof copied);
  EXPECT_EQ(copied, REGION_GRID_FULL_ROW);
  preview_grid_clear_all();
  EXPECT_EQ(marked_cells(), 0);
}

}  // namespace
