// The schedule page opened over the fixture's page: its tabs, the working
// copies of every channel, the week bar's geometry and drawing, the drag
// that paints hours, copying to channels and apply.
#include "record/schedule_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/device/device.h"
#include "core/device/schedule_day.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "record/record_fixture.h"
#include "record/record_menu.h"
#include "support/screen_area.h"

namespace {

// Every test starts with a freshly opened page. Input is sent as window messages at points worked
// out from the page's own geometry, and the results are read from the channel slots and the shared
// schedule state.
class SchedulePageTest : public RecordPageTest {
 protected:
  void SetUp() override {
    RecordPageTest::SetUp();
    open();
  }
  void TearDown() override {
    close();
    RecordPageTest::TearDown();
  }
  // Opening again creates new windows, so both handles are fetched anew each time. Tests that
  // change the device or reopen the page call this after close().
  void open() {
    schedule_page_ = open_scheduleset(page());
    ASSERT_NE(schedule_page_, HWND_INVALID);
    pump();
    tab_ = schedule_tabs[SCHEDULE_TAB_RECORD].window;
    ASSERT_NE(tab_, HWND_INVALID);
  }
  void close() {
    // A test may already have closed the page, and TearDown calls this again; the check keeps the
    // message from going to a dead window.
    if (IsWindow(schedule_page_)) SendMessage(schedule_page_, MSG_CLOSE_REQUEST, 0, 0);
    pump();
  }
  HWND sheet() const { return GetDlgItem(schedule_page_, PAGE_PROPSHEET_ID); }
  // A point of the bar: the middle of the hour's cell on the day's row.
  Point cell(int day, int hour, int minute = 30) const {
    const schedule_bar_geometry& g = schedule_tabs[SCHEDULE_TAB_RECORD].geometry;
    // With a left edge of 120 and 24 pixels per hour, hour 8 at minute 30 lies at 120 + 192 + 12 =
    // 324. Day 0, with the top at 130 and rows of 30, lies at 130 + 15 = 145.
    return Point{g.left + hour * g.hour_width + minute * g.hour_width / 60,
                 g.top + day * g.row_height + g.row_height / 2};
  }
  // Packs a point the way the mouse messages carry it, y in the upper 16 bits and x in the lower.
  // This needs coordinates that are not negative and fit in 16 bits, or x would spill into y.
  static LPARAM at(Point p) { return static_cast<LPARAM>(p.y) << 16 | static_cast<LPARAM>(p.x); }
  // Presses, moves and releases, with the move and the release at the same end point. A type must
  // have been picked beforehand, since a press on the bar without one starts no drag.
  void drag(Point from, Point to) {
    SendMessage(tab_, MSG_LEFT_BUTTON_PRESSED, 0, at(from));
    SendMessage(tab_, MSG_POINTER_MOVED, 0, at(to));
    SendMessage(tab_, MSG_LEFT_BUTTON_RELEASED, 0, at(to));
  }
  // Picks legend entry k by a press on its square.
  void pick(int k) {
    // Four pixels in from the corner, so the press lands inside the square and not on its edge.
    const Rect& box = schedule_tabs[SCHEDULE_TAB_RECORD].geometry.legend[k];
    SendMessage(tab_, MSG_LEFT_BUTTON_PRESSED, 0, at(Point{box.left + 4, box.top + 4}));
  }
  // A reference to the slot itself, so writing through it changes the page's working copy
  // directly, without a redraw and without enabling Apply. The channel must be one that has a
  // slot.
  static record_schedule& channel(int n) { return record_slot(n)->schedule; }

  HWND schedule_page_ = HWND_INVALID;
  HWND tab_ = HWND_INVALID;
};

TEST_F(SchedulePageTest, OpensOnTheFirstChannelWithEverythingEmpty) {
  // The page registers itself as the record menu's page even when it is opened without the menu.
  EXPECT_EQ(recordmenu_page, schedule_page_);
  EXPECT_EQ(SendMessage(sheet(), MSG_PS_GET_PAGE_COUNT, 0, 0), 2);
  EXPECT_EQ(record_schedule_channel, 1);
  EXPECT_EQ(snapshot_schedule_channel, 1);
  EXPECT_EQ(send_to(tab_, SCHEDULE_ENABLE_ID, MSG_BTN_GET_CHECK), 0);
  EXPECT_FALSE(enabled(tab_, PAGE_ID_APPLY));
  const record_schedule empty{};
  // Compared byte by byte with a zeroed schedule, so leftovers in the type bytes of empty segments
  // would be found too.
  for (int n = 1; n <= 17; ++n) EXPECT_EQ(std::memcmp(&channel(n), &empty, sizeof empty), 0) << n;
  // A type of -1 marks a run that is not in use; an empty schedule must leave every one of them
  // that way.
  for (const auto& row : schedule_tabs[SCHEDULE_TAB_RECORD].runs)
    for (const auto& run : row) EXPECT_EQ(run.type, -1);
}

// Copy, Apply and Close share one row on both tabs: same top, same height.
TEST_F(SchedulePageTest, TheBottomButtonsLineUp) {
  for (const ScheduleTabKind kind : {SCHEDULE_TAB_RECORD, SCHEDULE_TAB_SNAPSHOT}) {
    const HWND tab = schedule_tabs[kind].window;
    ASSERT_NE(tab, HWND_INVALID);
    Rect apply{};
    GetWindowRect(GetDlgItem(tab, PAGE_ID_APPLY), &apply);
    for (const int id : {SCHEDULE_COPY_ID, PAGE_ID_CLOSE}) {
      Rect r{};
      GetWindowRect(GetDlgItem(tab, id), &r);
      EXPECT_EQ(r.top, apply.top) << kind << "/" << id;
      EXPECT_EQ(r.bottom, apply.bottom) << kind << "/" << id;
    }
  }
}

TEST_F(SchedulePageTest, WithoutThePictureFeatureThereIsNoSnapshotTab) {
  // The features are looked at while the page opens, so the one from SetUp has to be closed and a
  // new one opened after the change.
  close();
  // Clears this one bit and leaves the other features alone.
  device_caps.features &= ~0x80u;
  open();
  EXPECT_EQ(SendMessage(sheet(), MSG_PS_GET_PAGE_COUNT, 0, 0), 1);
}

TEST_F(SchedulePageTest, BarGeometryFollowsTheLayout) {
  const schedule_bar_geometry& g = schedule_tabs[SCHEDULE_TAB_RECORD].geometry;
  EXPECT_EQ(g.hour_width, 24);
  EXPECT_EQ(g.left, 120);
  EXPECT_EQ(g.row_height, 30);
  EXPECT_EQ(g.top, 130);
  // The bar is 24 cells wide and 8 rows high, seven days and the holiday, so it ends at 120 + 576
  // = 696 and 130 + 240 = 370.
  EXPECT_EQ(g.bar.right, 120 + 24 * 24);
  EXPECT_EQ(g.bar.bottom, 130 + 8 * 30);
  schedule_bar_geometry half{};
  // A width of 512 halves the horizontal values, 24 to 12 and 120 to 60.
  compute_schedule_bar_geometry(half, SCHEDULE_TAB_RECORD, 512);
  EXPECT_EQ(half.hour_width, 12);
  EXPECT_EQ(half.left, 60);
  EXPECT_EQ(half.row_height, 30) << "rows are not scaled";
}

TEST_F(SchedulePageTest, ADragPaintsWholeHoursOfEveryDraggedDay) {
  pick(1);  // motion
  EXPECT_EQ(schedule_selected_type, 1);
  // A diagonal drag gives the same hours to each day it crosses. The minutes only choose the
  // cells: 08:10 to 10:50 touches cells 8, 9 and 10 and becomes 08:00-11:00, or 480 to 660.
  drag(cell(0, 8, 10), cell(2, 10, 50));
  for (int d = 0; d < 3; ++d) {
    const schedule_segment& s = channel(1).segments[d][0];
    EXPECT_EQ(segment_start(s), 8 * 60) << d;
    EXPECT_EQ(segment_stop(s), 11 * 60) << d;
    EXPECT_EQ(s.type, 1) << d;
  }
  EXPECT_TRUE(segment_is_empty(channel(1).segments[3][0]));
  EXPECT_TRUE(enabled(tab_, PAGE_ID_APPLY));

  pick(6);  // none erases
  // Pressing and releasing in one cell acts on that single hour. Removing hour 9 from 08:00-11:00
  // leaves 08:00-09:00 and 10:00-11:00 in slots 0 and 1.
  drag(cell(1, 9), cell(1, 9));
  EXPECT_EQ(segment_stop(channel(1).segments[1][0]), 9 * 60);
  EXPECT_EQ(segment_start(channel(1).segments[1][1]), 10 * 60);
}

// A day holds eight segments: a drag that needs a ninth leaves that day as
// it was, paints the other days and says why.
TEST_F(SchedulePageTest, ANinthSegmentIsRefusedWithAHint) {
  // Fills Monday with 00:00-01:00, 02:00-03:00 and so on up to 14:00-15:00. All eight slots are
  // used, and 21:00 touches none of them, so the drag cannot merge and would need a new slot.
  for (int j = 0; j < SCHEDULE_SEGMENTS; ++j) channel(1).segments[0][j] = make_segment(j * 120, j * 120 + 60, 1);
  const record_schedule before = channel(1);
  pick(2);
  SeenBox box = catch_box([&] { drag(cell(0, 21), cell(1, 21)); });
  EXPECT_TRUE(box.has(layout_caption("scheduleset", "segments_full")));
  EXPECT_EQ(std::memcmp(channel(1).segments[0], before.segments[0], sizeof before.segments[0]), 0) << "Monday stays";
  EXPECT_EQ(channel(1).segments[1][0].type, 2) << "Tuesday is painted";

  // Type 2 is still picked after the first drag, so no new pick is needed. Tuesday holds only its
  // 21:00 segment and has room.
  box = catch_box([&] { drag(cell(1, 3), cell(1, 3)); });
  EXPECT_FALSE(box.shown) << "a day with room takes the drag quietly";
}

TEST_F(SchedulePageTest, TheRunOfMondayEightToElevenIsDrawnAtItsColumns) {
  pick(1);
  drag(cell(0, 8), cell(0, 10));
  // Forces a full repaint and lets it finish, as the probes read pixels from the screen.
  InvalidateRect(tab_, nullptr, 1);
  pump();
  const uint32_t motion = 0x74B557;  // (116, 181, 87)
  // The run covers x from 120 + 8 * 24 = 312 up to, but not including, 120 + 11 * 24 = 384, and y
  // from 137 to 152. The probes sit in pairs on either side of the edges, such as 383 and 384, so
  // a shift of one pixel at the right, top or bottom is noticed.
  struct Probe {
    int x, y;
    bool inside;
  } probes[] = {// x 312 carries the 08:00 hour line drawn over the run
                {313, 137, true},  {383, 137, true},  {313, 152, true},  {383, 152, true},
                {311, 140, false}, {384, 140, false}, {320, 136, false}, {320, 153, false}};
  for (const auto& p : probes)
    EXPECT_EQ(pixel_at(tab_, p.x, p.y) == motion, p.inside)
        << p.x << "," << p.y << std::hex << " " << pixel_at(tab_, p.x, p.y);
}

// Each legend text keeps a gap from its colour square: the columns right of
// the square up to the gap hold no ink, while the text beyond has some.
TEST_F(SchedulePageTest, LegendTextsStandClearOfTheirColourSquares) {
  InvalidateRect(tab_, nullptr, 1);
  pump();
  constexpr int kTextRoom = 40;
  for (int k = 0; k < SCHEDULE_LEGEND_COUNT; ++k) {
    const Rect& entry = schedule_tabs[SCHEDULE_TAB_RECORD].geometry.legend[k];
    // Starts at the right edge of the square and takes in the gap plus 40 columns, enough to catch
    // the beginning of the text.
    Rect area{entry.left + SCHEDULE_LEGEND_SQUARE, entry.top,
              entry.left + SCHEDULE_LEGEND_SQUARE + SCHEDULE_LEGEND_GAP + kTextRoom,
              entry.top + SCHEDULE_LEGEND_SQUARE};
    // The picture is taken from the screen, so both corners have to be converted from the tab's
    // client area.
    ClientToScreen(tab_, &area.left, &area.top);
    ClientToScreen(tab_, &area.right, &area.bottom);
    const testsupport::RgbPicture shot = testsupport::screen_area(area);
    ASSERT_FALSE(shot.rgb.empty());
    // The ground colour is read from the first pixel of the gap, so the test does not depend on
    // the colour of the page.
    const uint8_t* ground = shot.at(0, 0);
    int gap_ink = 0, text_ink = 0;
    // A pixel counts as ink when any of its three bytes differs from the ground. Columns left of
    // the gap's width go to gap_ink, the others to text_ink.
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (!std::equal(shot.at(x, y), shot.at(x, y) + 3, ground)) ++(x < SCHEDULE_LEGEND_GAP ? gap_ink : text_ink);
    EXPECT_EQ(gap_ink, 0) << "entry " << k;
    EXPECT_GT(text_ink, 0) << "entry " << k << " shows its text";
  }
}

TEST_F(SchedulePageTest, APressOutsideDropsThePickedTypeAndABarPressWithoutOneDoesNothing) {
  SendMessage(tab_, MSG_LEFT_BUTTON_PRESSED, 0, at(cell(0, 5)));
  EXPECT_EQ(schedule_drag_state.dragging, 0);
  pick(2);
  // This point is left of and above the bar, which begins at 120, 130.
  SendMessage(tab_, MSG_LEFT_BUTTON_PRESSED, 0, at(Point{5, 5}));
  EXPECT_EQ(schedule_selected_type, SCHEDULE_TYPE_NONE);
  pick(2);
  // Pressed but deliberately not released, so the drag is still under way when the tab changes.
  SendMessage(tab_, MSG_LEFT_BUTTON_PRESSED, 0, at(cell(0, 5)));
  SendMessage(sheet(), MSG_PS_SET_ACTIVE_INDEX, 1, 0);
  pump();
  EXPECT_EQ(schedule_drag_state.dragging, 0) << "a tab switch ends the drag";
  EXPECT_EQ(schedule_selected_type, SCHEDULE_TYPE_NONE);
  // The late release must find no drag to finish; otherwise hour 5 would be painted after the
  // switch.
  SendMessage(tab_, MSG_LEFT_BUTTON_RELEASED, 0, at(cell(0, 5)));
  EXPECT_TRUE(segment_is_empty(channel(1).segments[0][0])) << "nothing painted";
}

TEST_F(SchedulePageTest, AChannelChangeMarksTheChannelLeftAndEnablesApply) {
  send_to(tab_, SCHEDULE_CAMERA_ID, MSG_CB_SET_CUR_VALUE, 3);
  // Leaving channel 1 marks it as modified although nothing was edited. Channel 3 is only shown
  // and stays unmarked.
  command(tab_, SCHEDULE_CAMERA_ID, 1);
  EXPECT_EQ(record_schedule_channel, 3);
  EXPECT_EQ(record_slot(1)->modified, 1u);
  EXPECT_EQ(record_slot(3)->modified, 0u);
  EXPECT_TRUE(enabled(tab_, PAGE_ID_APPLY));
}

TEST_F(SchedulePageTest, ChannelsWithoutASlotAreRefused) {
  // Channel numbers start at 1, so 0 has no slot. For recording 18 is the last one that does.
  EXPECT_EQ(record_slot(0), nullptr);
  EXPECT_EQ(record_slot(19), nullptr);
  EXPECT_EQ(snapshot_slot(33), nullptr);
  EXPECT_NE(record_slot(18), nullptr);
  // A value no channel has leaves the shown channel and every slot alone.
  const auto before = std::make_unique<record_schedule_slot[]>(SCHEDULE_SLOT_COUNT);
  send_to(tab_, SCHEDULE_ENABLE_ID, MSG_BTN_SET_CHECK, 1);
  command(tab_, SCHEDULE_ENABLE_ID);
  // Taken after the box is ticked, so the later comparison covers only what the refused channel
  // change does.
  std::memcpy(before.get(), record_schedule_slots, sizeof record_schedule_slots);
  // Adds an entry with the value 40, so the box can be set to a channel that has no slot.
  SendMessage(GetDlgItem(tab_, SCHEDULE_CAMERA_ID), MSG_CB_ADD_STRING, 40, reinterpret_cast<LPARAM>("x"));
  send_to(tab_, SCHEDULE_CAMERA_ID, MSG_CB_SET_CUR_VALUE, 40);
  command(tab_, SCHEDULE_CAMERA_ID, 1);
  EXPECT_EQ(record_schedule_channel, 1);
  // The comparison covers the modified marks as well: a refused change must not mark channel 1 the
  // way a normal one does.
  EXPECT_EQ(std::memcmp(before.get(), record_schedule_slots, sizeof record_schedule_slots), 0);
}

TEST_F(SchedulePageTest, CopyFillsTheChosenChannelsAndCancelStillEnablesApply) {
  pick(2);
  drag(cell(0, 8), cell(0, 9));
  send_to(tab_, SCHEDULE_ENABLE_ID, MSG_BTN_SET_CHECK, 1);
  // The drag has already enabled Apply. It is disabled by hand so that the next check shows the
  // copy command enabling it, even when the choice of channels is cancelled.
  send_to(tab_, PAGE_ID_APPLY, MSG_SET_ENABLED, 0);
  copy_choosing(0, [&] { command(tab_, SCHEDULE_COPY_ID); });
  EXPECT_TRUE(enabled(tab_, PAGE_ID_APPLY));
  EXPECT_EQ(record_slot(2)->modified, 0u) << "cancelled";

  // Bit n - 1 stands for channel n, so bits 1 and 16 choose channels 2 and 17.
  copy_choosing(uint64_t{1} << 1 | uint64_t{1} << 16, [&] { command(tab_, SCHEDULE_COPY_ID); });
  for (int n : {2, 17}) {
    EXPECT_EQ(record_slot(n)->modified, 1u) << n;
    // The tick was set without a command and never applied, so the copy must have read it from the
    // control.
    EXPECT_EQ(channel(n).enable, 1u) << n;
    EXPECT_EQ(std::memcmp(channel(n).segments[0], channel(1).segments[0], sizeof channel(1).segments[0]), 0) << n;
  }
  EXPECT_EQ(record_slot(3)->modified, 0u);

  send_to(tab_, SCHEDULE_CAMERA_ID, MSG_CB_SET_CUR_VALUE, 2);
  command(tab_, SCHEDULE_CAMERA_ID, 1);
  EXPECT_EQ(send_to(tab_, SCHEDULE_ENABLE_ID, MSG_BTN_GET_CHECK), 1);
  EXPECT_EQ(schedule_tabs[SCHEDULE_TAB_RECORD].runs[0][0].type, 2) << "channel 2 shows the copied Monday";
}

TEST_F(SchedulePageTest, ApplySwitchesTheMotionFlagOnlyForMotionTypes) {
  send_to(tab_, SCHEDULE_ENABLE_ID, MSG_BTN_SET_CHECK, 1);
  channel(1).holiday_segments[0].type = 1;  // a 00:00-00:00 row left with the motion type
  // The type alone counts here: the row covers no time, yet its motion type is enough to switch
  // the flag on.
  EXPECT_EQ(apply_schedule_tab(SCHEDULE_TAB_RECORD), 1u);
  EXPECT_FALSE(enabled(tab_, PAGE_ID_APPLY));

  pick(6);
  // Row 7 is the holiday. Erasing hours 0 to 23 must reset the type byte too, or the next apply
  // would still return 1.
  drag(cell(7, 0), cell(7, 23));  // a cleared holiday row is all zero
  EXPECT_EQ(channel(1).holiday_segments[0].type, 0);
  EXPECT_EQ(apply_schedule_tab(SCHEDULE_TAB_RECORD), 0u);

  channel(1).days[4].all_day = 1;
  // The type of an all-day day is looked at as well as the segments, and 4 counts as a motion
  // type.
  channel(1).days[4].all_day_type = 4;
  EXPECT_EQ(apply_schedule_tab(SCHEDULE_TAB_RECORD), 1u);
  // Day 4 still has its motion type, so the 0 comes from the schedule being disabled.
  send_to(tab_, SCHEDULE_ENABLE_ID, MSG_BTN_SET_CHECK, 0);
  EXPECT_EQ(apply_schedule_tab(SCHEDULE_TAB_RECORD), 0u) << "a disabled schedule";
}

TEST_F(SchedulePageTest, ReopenedThePageHasLostEveryChange) {
  pick(1);
  drag(cell(0, 8), cell(0, 9));
  // Applied on purpose: even applied changes are gone after reopening, because opening the page
  // starts from empty slots with the modified marks cleared.
  apply_schedule_tab(SCHEDULE_TAB_RECORD);
  close();
  EXPECT_EQ(recordmenu_page, HWND_INVALID);
  open();
  const record_schedule empty{};
  EXPECT_EQ(std::memcmp(&channel(1), &empty, sizeof empty), 0);
  EXPECT_EQ(record_slot(1)->modified, 0u);
}

}  // namespace
