// The zone editor on the privacy page (four masks, no steps, no minimum) and
// with a capability of 16 x 16 steps: drawing, storing, the zone buttons,
// the pointer shapes.
#include <gtest/gtest.h>

#include "camera/area_pages.h"
#include "camera_fixture.h"
#include "core/device/outputs.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"

namespace {

class ZoneEditorTest : public CameraPageTest {
 protected:
  void SetUp() override {
    CameraPageTest::SetUp();
    tab_ = open(open_privacyset);
    ASSERT_NE(tab_, HWND_INVALID);
    box_ = editor_live_box(editor(), current_output);
  }
  static area_editor& editor() { return privacyset_page.editor; }
  void draw(int x0, int y0, int x1, int y1) {
    SendMessage(tab_, MSG_LEFT_BUTTON_PRESSED, 0, point(box_.left + x0, box_.top + y0));
    SendMessage(tab_, MSG_POINTER_MOVED, 0, point(box_.left + x1, box_.top + y1));
    SendMessage(tab_, MSG_LEFT_BUTTON_RELEASED, 0, 0);
  }
  int shown_count() const {
    int n = 0;
    for (const area_zone& z : editor().zones) n += z.shown ? 1 : 0;
    return n;
  }
  // Presses Apply and reads back what was stored. Earlier records are dropped first so that index
  // 0 is this save; if nothing is stored the result is an all-zero zone.
  motion_zone committed_zone(int i) {
    stored_settings.clear();
    command(tab_, PAGE_ID_APPLY);
    return stored_settings.empty() ? motion_zone{} : area_zone_at(stored_settings[0].settings.privacy.area, i);
  }
  std::string caption_of(int id) const { return GetWindowCaption(GetDlgItem(tab_, id)); }
  HWND tab_ = HWND_INVALID;
  Rect box_{};
};

TEST_F(ZoneEditorTest, AnAnalogChannelOffersFourMasksOverTheWholePicture) {
  EXPECT_EQ(privacyset_page.capability.mode, MOTION_AREA_MODE_ZONES);
  EXPECT_EQ(zone_count(editor()), 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(visible(tab_, PRIVACYSET_ZONE_ID + i)) << i;
  EXPECT_TRUE(visible(tab_, PRIVACYSET_CLEAR_AREA_ID));
  EXPECT_FALSE(visible(tab_, PRIVACYSET_FULLSCR_ID));
  draw(0, 0, 336, 240);
  const motion_zone z = committed_zone(0);
  EXPECT_EQ(z.left, 0);
  EXPECT_EQ(z.top, 0);
  EXPECT_EQ(z.right, 704) << "edges on the region's edges map exactly";
  EXPECT_EQ(z.bottom, 576);
}

TEST_F(ZoneEditorTest, DrawingNormalisesDropsClicksAndTheFifthAndKeepsTheMinimum) {
  draw(200, 150, 100, 50);
  ASSERT_TRUE(editor().zones[0].shown);
  EXPECT_LT(editor().zones[0].left, editor().zones[0].right) << "drawn right to left";
  EXPECT_LT(editor().zones[0].top, editor().zones[0].bottom);
  SendMessage(tab_, MSG_LEFT_BUTTON_PRESSED, 0, point(box_.left + 300, box_.top + 10));
  SendMessage(tab_, MSG_LEFT_BUTTON_RELEASED, 0, 0);
  EXPECT_EQ(shown_count(), 1) << "a click creates nothing";
  // A drag of 4 x 4 pixels grows to the minimum. 336 x 32 / 1024 is 10.5 and is cut to 10; 240 x
  // 32 / 768 is 10 exactly.
  draw(20, 200, 24, 204);
  ASSERT_TRUE(editor().zones[1].shown);
  EXPECT_EQ(editor().zones[1].right - editor().zones[1].left, 10) << "336 x 32 / 1024";
  EXPECT_EQ(editor().zones[1].bottom - editor().zones[1].top, 10) << "240 x 32 / 768";
  // These drawings start away from the edges of the masks already there, since a press beside an
  // edge takes hold of that mask instead of starting a new one.
  draw(250, 150, 300, 200);
  draw(10, 10, 40, 40);
  ASSERT_EQ(shown_count(), 4);
  // A copy, not a reference: it has to keep the edges from before the fifth drawing.
  const area_zone before = editor().zones[3];
  draw(60, 60, 90, 90);
  EXPECT_EQ(shown_count(), 4) << "a fifth mask is dropped";
  EXPECT_EQ(editor().zones[3].left, before.left);
  EXPECT_EQ(editor().zones[3].right, before.right);
}

TEST_F(ZoneEditorTest, StoringRoundsToEightAndEvenAndKeepsUntouchedCorners) {
  // 13 becomes 8 and 7 becomes 6, so rounding goes down. The edge at 112 is already a multiple of
  // 8; taken through its pixel it would be 112 x 336 / 704 = 53 and back 53 x 704 / 336 = 111,
  // which rounds down to 104.
  set_area_zone(privacyset_page.working.privacy.area, 0, motion_zone{13, 7, 112, 577, {}});
  // The record was changed without the editor, so the layout is run again before Apply.
  zone_editor_layout(editor(), 0);
  const motion_zone z = committed_zone(0);
  EXPECT_EQ(z.left, 8);
  EXPECT_EQ(z.top, 6);
  EXPECT_EQ(z.right, 112) << "not recomputed from its pixel (which gives 111)";
  EXPECT_EQ(z.bottom, 576);
  draw(100, 50, 201, 151);
  const motion_zone drawn = committed_zone(1);
  EXPECT_EQ(drawn.left % 8, 0);
  EXPECT_EQ(drawn.right % 8, 0);
  EXPECT_EQ(drawn.top % 2, 0);
  EXPECT_EQ(drawn.bottom % 2, 0);
}

TEST_F(ZoneEditorTest, WithStepsTheButtonsAddDefaultZonesAndRemoveThem) {
  privacyset_page.capability.step_x = 16;
  privacyset_page.capability.step_y = 16;
  command(tab_, PRIVACYSET_CLEAR_AREA_ID);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(caption_of(PRIVACYSET_ZONE_ID + i),
              layout_caption("privacyset", ("addzone" + std::to_string(i + 1)).c_str()));
  // The sizes follow an eighth, a quarter, a half and the whole of 704 x 576. An eighth is 88 x
  // 72, and the next lower multiples of 16 are 80 and 64.
  const motion_zone expected[4] = {
      {0, 0, 80, 64, {}}, {0, 0, 176, 144, {}}, {0, 0, 352, 288, {}}, {0, 0, 704, 576, {}}};
  for (int n = 1; n <= 4; ++n) {
    command(tab_, PRIVACYSET_ZONE_ID + n - 1);
    EXPECT_TRUE(editor().zones[n - 1].shown) << n;
    EXPECT_EQ(caption_of(PRIVACYSET_ZONE_ID + n - 1),
              layout_caption("privacyset", ("clearzone" + std::to_string(n)).c_str()));
    // Read from the working record without pressing Apply: the button itself writes the zone.
    const motion_zone z = area_zone_at(privacyset_page.working.privacy.area, n - 1);
    EXPECT_EQ(z.right, expected[n - 1].right) << n;
    EXPECT_EQ(z.bottom, expected[n - 1].bottom) << n;
  }
  command(tab_, PRIVACYSET_ZONE_ID);
  EXPECT_FALSE(editor().zones[0].shown);
  EXPECT_EQ(caption_of(PRIVACYSET_ZONE_ID), layout_caption("privacyset", "addzone1"));
  EXPECT_EQ(area_zone_at(privacyset_page.working.privacy.area, 0).right, 0);
  // Slot 0 has just been emptied, so a lack of free slots is not what stops this drawing.
  draw(250, 200, 300, 230);
  EXPECT_FALSE(editor().zones[0].shown) << "with steps nothing new is drawn";
}

TEST_F(ZoneEditorTest, WithoutStepsAZoneButtonOnlyRemoves) {
  draw(10, 10, 60, 60);
  ASSERT_TRUE(editor().zones[0].shown);
  command(tab_, PRIVACYSET_ZONE_ID);
  EXPECT_FALSE(editor().zones[0].shown);
  // Unlike with steps, the caption does not go back to the adding one after the removal.
  EXPECT_EQ(caption_of(PRIVACYSET_ZONE_ID), layout_caption("privacyset", "clearzone1"));
  command(tab_, PRIVACYSET_ZONE_ID);
  EXPECT_FALSE(editor().zones[0].shown) << "no default zone without steps";
}

TEST_F(ZoneEditorTest, HoveringBesideAnEdgeShowsItsResizePointer) {
  draw(100, 50, 200, 150);
  const area_zone& z = editor().zones[0];
  ASSERT_TRUE(z.shown);
  // Two pixels outside the left edge and one below the bottom edge still count as on them. The
  // middle of the side keeps the point away from the corners, where the pointer is a different
  // one.
  SendMessage(tab_, MSG_POINTER_MOVED, 0, point(z.left - 2, (z.top + z.bottom) / 2));
  EXPECT_EQ(GetSystemCursorIndex(), 7);
  SendMessage(tab_, MSG_POINTER_MOVED, 0, point((z.left + z.right) / 2, z.bottom + 1));
  EXPECT_EQ(GetSystemCursorIndex(), 8);
  SendMessage(tab_, MSG_POINTER_MOVED, 0, point(z.right, z.bottom));
  EXPECT_EQ(GetSystemCursorIndex(), 5);
  SendMessage(tab_, MSG_LEFT_BUTTON_PRESSED, 0, point(z.left - 2, (z.top + z.bottom) / 2));
  EXPECT_EQ(editor().zone_drag_mode, AREA_DRAG_LEFT);
  // The edge goes to the pointer itself: 100 - 40 = 60. Moving it by the distance from the press,
  // 98 to 60, would leave it at 62.
  SendMessage(tab_, MSG_POINTER_MOVED, 0, point(z.left - 40, (z.top + z.bottom) / 2));
  SendMessage(tab_, MSG_LEFT_BUTTON_RELEASED, 0, 0);
  EXPECT_EQ(editor().zones[0].left, box_.left + 60);
}

}  // namespace
