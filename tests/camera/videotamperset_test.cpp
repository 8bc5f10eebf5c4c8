// The video tampering page: its defaults, the device option without which
// the area is not edited, and what Copy puts in each slot.
#include <gtest/gtest.h>

#include "camera/area_pages.h"
#include "camera/camera_page_frame.h"
#include "camera_fixture.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/pages/page_framework.h"

namespace {

// open_page has to come before draw: it measures the editor's live box, and draw counts its points
// from the top left corner of that box.
class TamperTest : public CameraPageTest {
 protected:
  HWND open_page() {
    tab_ = open(open_videotamperset);
    box_ = editor_live_box(videotamperset_page.editor, current_output);
    return tab_;
  }
  void draw(int x0, int y0, int x1, int y1) {
    SendMessage(tab_, MSG_LEFT_BUTTON_PRESSED, 0, point(box_.left + x0, box_.top + y0));
    SendMessage(tab_, MSG_POINTER_MOVED, 0, point(box_.left + x1, box_.top + y1));
    // The release carries no point, so the last pointer move decides the far corner.
    SendMessage(tab_, MSG_LEFT_BUTTON_RELEASED, 0, 0);
  }
  HWND tab_ = HWND_INVALID;
  Rect box_{};
};

TEST_F(TamperTest, ADefaultRecordIsUncheckedAtTheFirstPositionAndSavesSensitivityOne) {
  ASSERT_NE(open_page(), HWND_INVALID);
  EXPECT_EQ(send_to(tab_, TAMPERSET_ENABLE_ID, MSG_BTN_GET_CHECK), 0);
  // Position 0 of the slider, whose last position is 2, is saved as sensitivity 1 below.
  EXPECT_EQ(send_to(tab_, TAMPERSET_SENSITIVITY_ID, MSG_TB_GET_POS), 0);
  EXPECT_EQ(send_to(tab_, TAMPERSET_SENSITIVITY_ID, MSG_TB_GET_MAX), 2);
  EXPECT_TRUE(visible(tab_, TAMPERSET_CLEAR_AREA_ID));
  EXPECT_FALSE(visible(tab_, TAMPERSET_FULLSCR_ID));
  draw(20, 20, 120, 100);
  ASSERT_TRUE(videotamperset_page.editor.zones[0].shown);
  // The second rectangle lies clear of the first. Had it replaced the zone, the right edge would
  // be at 260 and not at 120.
  draw(200, 150, 260, 200);
  EXPECT_EQ(videotamperset_page.editor.zones[0].right, box_.left + 120) << "one zone; the second drawing is dropped";
  command(tab_, PAGE_ID_APPLY);
  ASSERT_EQ(stored_settings.size(), 1u);
  EXPECT_EQ(stored_settings[0].settings.tamper.sensitivity, 1);
  EXPECT_EQ(stored_settings[0].settings.tamper.enabled, 0);
  const motion_zone z = area_zone_at(stored_settings[0].settings.tamper.area, 0);
  EXPECT_EQ(z.left % 8, 0);
  EXPECT_NE(z.right, 0);
}

TEST_F(TamperTest, WithoutAreaEditingNoButtonsNoMouseAndTheAreaStays) {
  // Cleared before the page opens, because the buttons are expected to be missing from the start,
  // not merely hidden.
  device_caps.field_688 &= ~CAMERA_OPTION_AREA_EDITING;
  ASSERT_NE(open_page(), HWND_INVALID);
  for (int id : {TAMPERSET_FULLSCR_ID, TAMPERSET_CLEARALL_ID, TAMPERSET_CLEAR_AREA_ID})
    EXPECT_EQ(GetDlgItem(tab_, id), 0u) << id;
  // 13 is no multiple of 8, and 7 and 101 are odd, so a save that rounded the area to the editor's
  // grid would show in the stored numbers.
  set_area_zone(videotamperset_page.working.tamper.area, 0, motion_zone{13, 7, 100, 101, {}});
  draw(20, 20, 120, 100);
  EXPECT_FALSE(videotamperset_page.editor.dragging);
  EXPECT_FALSE(videotamperset_page.editor.zones[0].shown);
  send_to(tab_, TAMPERSET_ENABLE_ID, MSG_BTN_SET_CHECK, 1);
  command(tab_, PAGE_ID_APPLY);
  ASSERT_EQ(stored_settings.size(), 1u);
  const motion_zone z = area_zone_at(stored_settings[0].settings.tamper.area, 0);
  EXPECT_EQ(z.left, 13) << "saving leaves the area as it was";
  EXPECT_EQ(z.bottom, 101);
  EXPECT_EQ(stored_settings[0].settings.tamper.enabled, 1);
}

TEST_F(TamperTest, CopyGivesEverySlotTheShownHolidayDay) {
  ASSERT_NE(open_page(), HWND_INVALID);
  videotamperset_page.holiday[2] = arming_segment{8, 30, 17, 45};
  videotamperset_page.slots[4].valid = 1;
  videotamperset_page.slots[4].holiday[2] = arming_segment{1, 1, 1, 1};
  // Bits 4 and 6 choose channels 5 and 7, bit n - 1 standing for channel n. Slot 0 is not in the
  // mask but is checked too. Slot 4 starts valid with a different day, so end minute 45 in it
  // shows that Copy overwrites what is there.
  copy_choosing(uint64_t{1} << 4 | uint64_t{1} << 6, [&] { command(tab_, CAMERA_COPY_ID); });
  for (int n : {1, 5, 7}) {
    EXPECT_EQ(videotamperset_page.slots[n - 1].valid, 1u) << n;
    EXPECT_EQ(videotamperset_page.slots[n - 1].holiday[2].end_minute, 45) << n;
  }
  EXPECT_TRUE(enabled(tab_, PAGE_ID_APPLY));
}

}  // namespace
