// The motion detection page and its grid editor over the 336 x 240 live box:
// sensitivity positions, parking, Copy and Apply, and the cells a click, a
// drag and the two buttons change.
#include <gtest/gtest.h>

#include "camera/area_pages.h"
#include "camera/camera_page_frame.h"
#include "camera_fixture.h"
#include "core/device/outputs.h"
#include "core/pages/page_framework.h"
#include "network/handleset_dialog.h"

namespace {

// Exercises the motion detection page by sending mouse messages at offsets from the live box and
// reading the grid back as one bit mask per row. The editor keeps a display copy of the area and
// the page a working copy, and an edit has to reach both. Changing the camera parks the working
// settings in the page's slots, from which Copy and Apply also work. SetUp must open the page
// before it asks for the live box, because the mouse helpers build their positions on box_.
class MotionsetTest : public CameraPageTest {
 protected:
  void SetUp() override {
    CameraPageTest::SetUp();
    tab_ = open(open_motionset);
    ASSERT_NE(tab_, HWND_INVALID);
    box_ = editor_live_box(editor(), current_output);
  }
  static area_editor& editor() { return motionset_page.editor; }
  void choose_camera(int channel) {
    send_to(tab_, MOTIONSET_CAMERA_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(channel));
    command(tab_, MOTIONSET_CAMERA_ID, NOTIFY_CB_SEL_CHANGED);
  }
  void press(int dx, int dy) { SendMessage(tab_, MSG_LEFT_BUTTON_PRESSED, 0, point(box_.left + dx, box_.top + dy)); }
  void move(int dx, int dy) { SendMessage(tab_, MSG_POINTER_MOVED, 0, point(box_.left + dx, box_.top + dy)); }
  // The release carries no position of its own; the area edited comes from the press and the moves
  // before it.
  void release() { SendMessage(tab_, MSG_LEFT_BUTTON_RELEASED, 0, 0); }
  void click(int dx, int dy) {
    press(dx, dy);
    release();
  }
  // Bit c of a row is column c. This reads the copy the editor draws; working_row reads the one
  // that gets stored.
  static uint32_t row(int r) { return area_row(editor().display, r); }
  static uint32_t working_row(int r) { return area_row(motionset_page.working.motion.area, r); }
  HWND tab_ = HWND_INVALID;
  Rect box_{};
};

TEST_F(MotionsetTest, TheLiveBoxAndItsCells) {
  EXPECT_EQ(box_.right - box_.left, 336);
  EXPECT_EQ(box_.bottom - box_.top, 240);
  int x = box_.left, y = 0;
  ClientToScreen(tab_, &x, &y);
  // ClientToScreen changes x in place, so this tests the position on the screen and not the one
  // inside the tab.
  EXPECT_EQ(x % 8, 0) << "the box's screen x is a multiple of 8";
  EXPECT_EQ(editor().columns, 22);
  EXPECT_EQ(editor().rows, 18);
  command(tab_, MOTIONSET_FULLSCR_ID);
  // Offsets from the box's corner. The last pixel column, 335, and the last pixel row, 239, are
  // outside the grid, while 334 and 238 still hit.
  struct {
    int dx, dy, hit;
  } cases[] = {{0, 0, 1}, {314, 6, 1}, {315, 6, 1}, {334, 6, 1}, {335, 6, 0}, {7, 220, 1}, {7, 238, 1}, {7, 239, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(grid_editor_hit(editor(), box_.left + c.dx, box_.top + c.dy), c.hit) << c.dx << "," << c.dy;
  // 22 columns give 22 set bits, 0x3FFFFF. Row 18 is the first one past the grid and must stay
  // empty.
  for (int r = 0; r < 18; ++r) EXPECT_EQ(row(r), 0x3FFFFFu) << r;
  EXPECT_EQ(row(18), 0u);
  EXPECT_EQ(working_row(17), 0x3FFFFFu) << "both copies";
  EXPECT_TRUE(enabled(tab_, PAGE_ID_APPLY));
}

TEST_F(MotionsetTest, AClickSetsOrClearsOneCellAndACellBoundaryNothing) {
  // Cells are 15 wide and 13 high, so (37, 32) is the middle of column 2 in row 2.
  click(2 * 15 + 7, 2 * 13 + 6);
  EXPECT_EQ(row(2), 1u << 2);
  EXPECT_EQ(working_row(2), 1u << 2);
  click(2 * 15 + 7, 2 * 13 + 6);
  EXPECT_EQ(row(2), 0u) << "a click on a set cell clears it";
  // These offsets are multiples of the cell width and lie on the lines between cells, where a
  // click changes nothing.
  for (int dx : {0, 15, 30}) {
    click(dx, 2 * 13 + 6);
    EXPECT_EQ(row(2), 0u) << dx;
  }
  click(7, 13);
  // y = 13 is the line between rows 0 and 1, so neither of them may have gained a bit.
  EXPECT_EQ(row(0) | row(1), 0u) << "on a row boundary";
}

TEST_F(MotionsetTest, ADragSetsTheCoveredCellsAndAReleaseOutsideTheClientEndsIt) {
  press(2 * 15 + 7, 2 * 13 + 6);
  // The pointer ends at (83, 58), in column 5 of row 4, so the drag covers columns 2 to 5 of rows
  // 2 to 4, which is 0b111100 in each of these rows.
  move(5 * 15 + 8, 4 * 13 + 6);
  EXPECT_TRUE(editor().dragging);
  // Sent to the page's frame and not to the tab: a button let go outside the tab must still end
  // the drag.
  SendMessage(page_window_, MSG_FRAME_LEFT_RELEASED, 0, 0);
  EXPECT_FALSE(editor().dragging);
  for (int r = 0; r < 18; ++r) EXPECT_EQ(row(r), r >= 2 && r <= 4 ? 0b111100u : 0u) << r;
  // The cell under the press decides what a drag does. From column 3, row 3 to the far corner it
  // clears, so row 2 is untouched and row 3 keeps only column 2, 0b100.
  press(3 * 15 + 7, 3 * 13 + 6);  // a set cell: the drag clears
  move(334, 238);
  release();
  EXPECT_EQ(row(2), 0b111100u);
  EXPECT_EQ(row(3), 0b100u);
  EXPECT_EQ(row(17), 0u);
}

TEST_F(MotionsetTest, ClearAllClearsEighteenRowsWhateverTheGrid) {
  for (int r = 0; r < 18; ++r) set_area_row(editor().display, r, 1);
  // With the grid cut to 15 rows, rows 15 to 17 still hold bits; Clear all has to reach them too.
  editor().rows = 15;
  command(tab_, MOTIONSET_CLEARALL_ID);
  for (int r = 0; r < 18; ++r) EXPECT_EQ(row(r), 0u) << r;
}

TEST_F(MotionsetTest, AGridLargerThanTheAreaFormatIsCut) {
  motion_capability big{};
  big.mode = MOTION_AREA_MODE_GRID;
  // The capability's region_left is read as the row count and region_top as the column count. 80
  // rows are cut to 64 and 40 columns to 32, the width of a row's mask.
  big.region_left = 80;  // rows
  big.region_top = 40;   // columns
  set_editor_sizes(editor(), big);
  EXPECT_EQ(editor().rows, 64);
  EXPECT_EQ(editor().columns, 32);
  command(tab_, MOTIONSET_FULLSCR_ID);
  EXPECT_EQ(row(0), 0xFFFFFFFFu) << "32 columns set without an overflowing shift";
  EXPECT_EQ(row(63), 0xFFFFFFFFu);
}

// Position 0 means off and is stored as 255; otherwise the position is the sensitivity plus one,
// so 0 shows as 1 and position 6 stores 5. A slot marked valid is what the page loads for that
// channel.
TEST_F(MotionsetTest, SensitivityPositions) {
  motionset_page.slots[1].valid = 1;
  motionset_page.slots[1].settings.motion.sensitivity = 255;
  motionset_page.slots[2].valid = 1;
  motionset_page.slots[2].settings.motion.sensitivity = 0;
  choose_camera(2);
  EXPECT_EQ(send_to(tab_, MOTIONSET_SENSITIVITY_ID, MSG_TB_GET_POS), 0) << "off";
  choose_camera(3);
  EXPECT_EQ(send_to(tab_, MOTIONSET_SENSITIVITY_ID, MSG_TB_GET_POS), 1);
  send_to(tab_, MOTIONSET_SENSITIVITY_ID, MSG_TB_SET_POS, 6);
  command(tab_, MOTIONSET_SENSITIVITY_ID, NOTIFY_TB_DRAG_END);
  EXPECT_EQ(motionset_page.working.motion.sensitivity, 5);
}

TEST_F(MotionsetTest, CopyKeepsAParkedChannelsLinksAndGivesEveryoneTheHoliday) {
  motionset_page.slots[1].valid = 1;
  set_linked_channels(motionset_page.slots[1].settings.motion, 0x5);
  set_linked_channels(motionset_page.working.motion, 0x80);
  motionset_page.holiday[0] = arming_segment{1, 2, 3, 4};
  click(7, 6);
  // 0b110 chooses channels 2 and 3. Only channel 2 has a valid slot, so it keeps its links 0x5,
  // while channel 3 starts from the defaults; the source's 0x80 goes to neither.
  copy_choosing(0b110, [&] { command(tab_, CAMERA_COPY_ID); });
  EXPECT_EQ(linked_channels_of(motionset_page.slots[1].settings.motion), 0x5u) << "channel 2 keeps its own";
  EXPECT_EQ(linked_channels_of(motionset_page.slots[2].settings.motion), 0u) << "channel 3 gets the default's";
  for (int n : {2, 3}) {
    EXPECT_EQ(area_row(motionset_page.slots[n - 1].settings.motion.area, 0), 1u) << n;
    EXPECT_EQ(motionset_page.slots[n - 1].holiday[0].end_hour, 3) << n;
  }
  EXPECT_TRUE(enabled(tab_, PAGE_ID_APPLY));
}

TEST_F(MotionsetTest, ApplyHandsOverTheShownChannelThenTheParkedOnesInOrder) {
  // The visiting order 4, 2, 3 is not the numeric one, so the result shows that parked channels
  // are handed over by number and not by when they were edited.
  for (int n : {4, 2, 3, 1}) {
    choose_camera(n);
    click(7, 6);
  }
  ASSERT_EQ(motionset_page.channel, 1);
  command(tab_, PAGE_ID_APPLY);
  ASSERT_EQ(stored_settings.size(), 4u);
  const int order[] = {1, 2, 3, 4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(stored_settings[i].channel, order[i]);
    EXPECT_EQ(area_row(stored_settings[i].settings.motion.area, 0), 1u) << order[i];
  }
  for (const area_page_slot& slot : motionset_page.slots) EXPECT_EQ(slot.valid, 0u);
  EXPECT_FALSE(enabled(tab_, PAGE_ID_APPLY));
  // Apply has marked the slots invalid, so the cell set on channel 2 earlier is not brought back
  // from its slot.
  choose_camera(2);
  EXPECT_EQ(row(0), 0u) << "after Apply a channel loads from defaults";
}

TEST_F(MotionsetTest, TheLinkageDialogCarriesTheHolidayDay) {
  motionset_page.holiday[3] = arming_segment{6, 0, 7, 0};
  in_modal([&] { command(tab_, MOTIONSET_HANDLE_ID); },
           [&](HWND dialog) {
             EXPECT_EQ(handleset_source, HANDLE_SRC_MOTION);
             // The schedule is flat with four values a day, so day 3 starts at index 3 * 4 = 12
             // with its start hour.
             EXPECT_EQ(handleset_holiday_schedule[12], 6);
             handleset_holiday_schedule[12] = 9;
             // The changed hour is carried back to the page even though the dialog is closed with
             // Escape.
             SendMessage(dialog, MSG_KEY_PRESSED, 1, 0);  // Escape
           });
  EXPECT_EQ(motionset_page.holiday[3].start_hour, 9);
  EXPECT_TRUE(enabled(tab_, PAGE_ID_APPLY));
}

}  // namespace
