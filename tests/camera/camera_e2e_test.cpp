// The camera menu used the way a person uses it, on the off-screen host: the
// main menu opens it, the pointer drags over the motion grid and draws a
// privacy mask, and the frame is compared with reference pictures.
#include <gtest/gtest.h>

#include "camera/area_pages.h"
#include "camera/cameramenu.h"
#include "camera_fixture.h"
#include "core/device/outputs.h"
#include "core/live/mainmenu.h"
#include "core/pages/page_framework.h"
#include "host/offscreen.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace {

using testsupport::matches_reference_picture;

// Drives the camera menu with injected pointer and button events, then checks both the editors'
// state and the pixels on the off-screen display. The test nests two modal loops, the main menu
// outside and the camera menu inside, and does its work in the inner step. A drag is pumped until
// the editor has taken the press, the last move and the release, so the checks after it see a
// finished drag. The motion part runs first, and the privacy part reuses the live box measured
// there.
class CameraEndToEndTest : public CameraPageTest {
 protected:
  void SetUp() override {
    CameraPageTest::SetUp();
    host_ = host::OffscreenBackend::active();
    ASSERT_NE(host_, nullptr);
  }
  void move_to(HWND window, int x, int y) {
    ClientToScreen(window, &x, &y);
    host_->inject_pointer(x, y);
  }
  void button(bool down) { host_->inject_button(host::kButtonLeft, down); }
  // A drag by the pointer from one client point to another in steps.
  void drag(HWND window, Point from, Point to, const area_editor& editor) {
    move_to(window, from.x, from.y);
    button(true);
    // Moves start only once the editor has taken the press, or they could pass before the drag
    // begins.
    ASSERT_TRUE(pump_until([&] { return editor.dragging; }));
    // Integer quarters that end exactly on the target: a width of 46 gives offsets 11, 23, 34 and
    // 46.
    for (int i = 1; i <= 4; ++i) move_to(window, from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4);
    // The end point is compared with the right and bottom edges, so this wait suits drags that go
    // right and down, as both drags here do.
    ASSERT_TRUE(pump_until([&] { return editor.drag_rect.right == to.x && editor.drag_rect.bottom == to.y; }));
    button(false);
    ASSERT_TRUE(pump_until([&] { return !editor.dragging; }));
    pump();
  }
  static uint32_t pixel(HWND window, int x, int y) {
    ClientToScreen(window, &x, &y);
    // Right and bottom are exclusive, so this is a one-pixel picture; its bytes are packed as
    // 0xRRGGBB.
    const testsupport::RgbPicture picture = testsupport::screen_area(Rect{x, y, x + 1, y + 1});
    const uint8_t* p = picture.at(0, 0);
    return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  }
  static HWND tab_of(HWND page) {
    return static_cast<HWND>(SendMessage(GetDlgItem(page, PAGE_PROPSHEET_ID), MSG_PS_GET_ACTIVE_PAGE, 0, 0));
  }
  host::OffscreenBackend* host_ = nullptr;
};

TEST_F(CameraEndToEndTest, MotionCellsAndAPrivacyMask) {
  // Set inside the inner step, so the test fails rather than passes when a menu never opens.
  bool ran = false;
  in_modal([&] { open_mainmenu(page()); },
           [&](HWND) {
             in_modal([&] { command(mainmenu_window, kMainMenuCameraItem); },
                      [&](HWND) {
                        ran = true;
                        const HWND menu = cameramenu_window;
                        ASSERT_NE(menu, HWND_INVALID);
                        command(menu, CAMERAMENU_MOTIONSET);
                        pump();
                        const HWND tab = tab_of(cameramenu_page);
                        const area_editor& editor = motionset_page.editor;
                        const Rect box = editor_live_box(editor, current_output);
                        EXPECT_EQ(pixel(tab, box.left + 100, box.top + 100), 0xFF00FFu)
                            << "the live box is the video's key colour";
                        EXPECT_FALSE(enabled(tab, PAGE_ID_APPLY));

                        // Cells are 15 by 13 pixels: x offsets 37 and 83 fall in columns 2 and 5,
                        // y offsets 32 and 58 in rows 2 and 4.
                        drag(tab, Point{box.left + 2 * 15 + 7, box.top + 2 * 13 + 6},
                             Point{box.left + 5 * 15 + 8, box.top + 4 * 13 + 6}, editor);
                        // Bits 2 to 5 stand for columns 2 to 5; row 3 lies between the rows where
                        // the drag began and ended.
                        EXPECT_EQ(area_row(editor.display, 3), 0b111100u);
                        EXPECT_TRUE(enabled(tab, PAGE_ID_APPLY));
                        EXPECT_EQ(pixel(tab, box.left + 2 * 15, box.top + 3 * 13 + 6), 0xFF0000u)
                            << "a set cell's red outline";
                        EXPECT_EQ(pixel(tab, box.left + 2 * 15 + 7, box.top + 3 * 13 + 6), 0xFF00FFu)
                            << "its inside shows the video";
                        EXPECT_TRUE(matches_reference_picture("camera_motion_cells",
                                                              testsupport::screen_area(Rect{0, 0, 1024, 768})));

                        send_to(tab, MOTIONSET_CAMERA_ID, MSG_CB_SET_CUR_VALUE, 2);
                        command(tab, MOTIONSET_CAMERA_ID, NOTIFY_CB_SEL_CHANGED);
                        EXPECT_EQ(area_row(editor.display, 3), 0u) << "A2 starts empty";
                        send_to(tab, MOTIONSET_CAMERA_ID, MSG_CB_SET_CUR_VALUE, 1);
                        command(tab, MOTIONSET_CAMERA_ID, NOTIFY_CB_SEL_CHANGED);
                        EXPECT_EQ(area_row(editor.display, 3), 0b111100u) << "A1's cells come back from its slot";

                        command(menu, CAMERAMENU_PRIVACYSET);
                        pump();
                        const HWND privacy = tab_of(cameramenu_page);
                        drag(privacy, Point{box.left + 40, box.top + 30}, Point{box.left + 160, box.top + 120},
                             privacyset_page.editor);
                        InvalidateRect(privacy, nullptr, TRUE);
                        pump();
                        // The mask runs from 40 to 160 across and 30 to 120 down, so offset 100,
                        // 80 is inside it; the colour is cut to 24 bits because pixel() returns no
                        // more.
                        EXPECT_EQ(pixel(privacy, box.left + 100, box.top + 80), SystemInfo.background_pixel & 0xFFFFFF)
                            << "a mask is an opaque block";
                        EXPECT_EQ(pixel(privacy, box.left + 40, box.top + 80), 0xFFFF00u) << "framed yellow";
                        EXPECT_EQ(pixel(privacy, box.left + 200, box.top + 80), 0xFF00FFu);
                        EXPECT_TRUE(matches_reference_picture("camera_privacy_mask",
                                                              testsupport::screen_area(Rect{0, 0, 1024, 768})));
                        SendMessage(menu, MSG_CLOSE_REQUEST, 0, 0);
                      });
             // The main menu may already be gone; if not, it is closed here so that the outer
             // modal loop can end.
             if (mainmenu_window != HWND_INVALID) SendMessage(mainmenu_window, MSG_CLOSE_REQUEST, 0, 0);
           });
  EXPECT_TRUE(ran);
}

}  // namespace
