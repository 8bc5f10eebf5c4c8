// The OSD and PTZ pages used the way a person uses them, on the off-screen
// host: from the main menu to the OSD page, the time box dragged over the
// live box and applied, then the PTZ page's "ptz" tab; frames compared with
// reference pictures.
#include <gtest/gtest.h>

#include "camera/cameramenu.h"
#include "camera/osdset_page.h"
#include "camera/ptz_patrols.h"
#include "camera/ptzset_page.h"
#include "camera_fixture.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/live/mainmenu.h"
#include "core/pages/language.h"
#include "core/pages/page_framework.h"
#include "host/offscreen.h"
#include "lumgui/listview.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace {

using testsupport::matches_reference_picture;

// Walks through the OSD and PTZ pages on the off-screen host, injecting pointer and button events
// for the drag and sending menu and button commands for the rest. The path runs from the main menu
// to the camera menu and then to its pages, with whole-screen pictures compared along the way.
// Each menu is modal, so the steps run inside callbacks that have to close the menu again for the
// opening call to return. Injected input is handled later by the message loop, so the tests pump
// until the expected state appears.
constexpr Rect kScreen{0, 0, 1024, 768};

class OsdPtzEndToEndTest : public CameraPageTest {
 protected:
  void SetUp() override {
    CameraPageTest::SetUp();
    host_ = host::OffscreenBackend::active();
    ASSERT_NE(host_, nullptr);
    // The patrol store is global, so it is emptied to keep an earlier test's patrols out of the
    // lists and the pictures.
    clear_ptz_patrol_store();
  }
  // The host takes screen positions, so the window's client position is converted first.
  void move_to(HWND window, int x, int y) {
    ClientToScreen(window, &x, &y);
    host_->inject_pointer(x, y);
  }
  void button(bool down) { host_->inject_button(host::kButtonLeft, down); }
  // Reads a single pixel as a 1 by 1 area and packs it as 0xRRGGBB.
  static uint32_t pixel(HWND window, int x, int y) {
    ClientToScreen(window, &x, &y);
    const testsupport::RgbPicture picture = testsupport::screen_area(Rect{x, y, x + 1, y + 1});
    const uint8_t* p = picture.at(0, 0);
    return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  }
  // The handle of the tab now showing in the page's property sheet. It has to be fetched again
  // after a page or tab change.
  static HWND tab_of(HWND page) {
    return static_cast<HWND>(SendMessage(GetDlgItem(page, PAGE_PROPSHEET_ID), MSG_PS_GET_ACTIVE_PAGE, 0, 0));
  }
  // Puts the pointer in the bottom right corner, the same place before each picture, so that its
  // position cannot make the frames differ.
  void park_pointer() {
    host_->inject_pointer(1023, 767);
    pump();
  }
  host::OffscreenBackend* host_ = nullptr;
};

TEST_F(OsdPtzEndToEndTest, DragTheTimeBoxThenThePtzTab) {
  // Set inside the innermost callback; without it the test would pass if that callback did not
  // run.
  bool ran = false;
  in_modal([&] { open_mainmenu(page()); },
           [&](HWND) {
             in_modal([&] { command(mainmenu_window, kMainMenuCameraItem); },
                      [&](HWND) {
                        ran = true;
                        const HWND menu = cameramenu_window;
                        ASSERT_NE(menu, HWND_INVALID);
                        command(menu, CAMERAMENU_OSDSET);
                        pump();
                        const HWND tab = tab_of(cameramenu_page);
                        Rect live{};
                        ASSERT_TRUE(osd_live_box(tab, &live));
                        // The point lies 200 by 150 inside the live box, away from the two text
                        // boxes at its top left corner.
                        EXPECT_EQ(pixel(tab, live.left + 200, live.top + 150), 0xFF00FFu)
                            << "the live box is the video's key colour";
                        EXPECT_EQ(osd_time_box.rect.left, live.left) << "the defaults put both boxes at the top left";
                        EXPECT_EQ(osd_name_box.rect.top, live.top);
                        park_pointer();
                        EXPECT_TRUE(matches_reference_picture("camera_osd_boxes", testsupport::screen_area(kScreen)));

                        // Three pixels in from the corner the point lies in both boxes, so the
                        // press also tests which of them is taken.
                        const int x = live.left + 3, y = live.top + 3;
                        move_to(tab, x, y);
                        button(true);
                        ASSERT_TRUE(pump_until([&] { return osd_time_box.held == 1; }));
                        EXPECT_EQ(osd_name_box.held, 0) << "a press takes the time box first";
                        // Four steps of 10 move the pointer by 40 in both directions, and the box
                        // must follow by the same distance.
                        for (int i = 1; i <= 4; ++i) move_to(tab, x + 10 * i, y + 10 * i);
                        ASSERT_TRUE(pump_until([&] { return osd_time_box.rect.left == live.left + 40; }));
                        EXPECT_EQ(osd_time_box.rect.top, live.top + 40);
                        button(false);
                        ASSERT_TRUE(pump_until([&] { return osd_time_box.held == 0; }));
                        EXPECT_TRUE(enabled(tab, PAGE_ID_APPLY));
                        command(tab, PAGE_ID_APPLY);
                        ASSERT_FALSE(stored_settings.empty());
                        const osd_section stored = osd_of(stored_settings.front().settings);
                        EXPECT_GT(stored.time_x, 0);
                        EXPECT_GT(stored.time_y, 0);
                        // Stored positions are multiples of 16 and not the pixel offset of 40, so
                        // the test checks the step and the sign, not an exact value.
                        EXPECT_EQ(stored.time_x % 16, 0);
                        EXPECT_EQ(stored.time_y % 16, 0);
                        EXPECT_EQ(stored.name_x, 0) << "the name box stayed";
                        park_pointer();
                        EXPECT_TRUE(matches_reference_picture("camera_osd_dragged", testsupport::screen_area(kScreen)));

                        // The PTZ page is opened from the same menu while the OSD page is up;
                        // cameramenu_page then has to be read again.
                        command(menu, CAMERAMENU_PTZSET);
                        pump();
                        const HWND sheet = GetDlgItem(cameramenu_page, PAGE_PROPSHEET_ID);
                        SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 1, 0);
                        pump();
                        const HWND ptz = tab_of(cameramenu_page);
                        EXPECT_EQ(send_to(ptz, PTZTAB_KEYPOINT_LIST_ID, MSG_LV_GET_ITEM_COUNT), 0);
                        // A dialog would become the active window, so an unchanged active window
                        // shows that the Add button opened none.
                        const HWND before = GetActiveWindow();
                        command(ptz, PTZTAB_PATROL_ADD_ID);
                        pump();
                        EXPECT_EQ(GetActiveWindow(), before) << "no key point dialog without a patrol buffer";
                        park_pointer();
                        EXPECT_TRUE(matches_reference_picture("camera_ptz_tab", testsupport::screen_area(kScreen)));
                        // Back to the first tab, the serial settings, for the last picture.
                        SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
                        pump();
                        park_pointer();
                        EXPECT_TRUE(matches_reference_picture("camera_ptz_serial", testsupport::screen_area(kScreen)));
                        // Closes the camera menu and lets the inner modal call return; the main
                        // menu is closed after it, if it is still open.
                        SendMessage(menu, MSG_CLOSE_REQUEST, 0, 0);
                      });
             if (mainmenu_window != HWND_INVALID) SendMessage(mainmenu_window, MSG_CLOSE_REQUEST, 0, 0);
           });
  EXPECT_TRUE(ran);
}

TEST_F(OsdPtzEndToEndTest, ThePagesInChinese) {
  // The language is set first, then the switch is begun and finished before the menu opens, so
  // that its pages are built with the new texts.
  app_device_info.language = 2;
  begin_language_switch();
  finish_language_switch();
  in_modal([&] { open_cameramenu(page()); },
           [&](HWND) {
             const HWND menu = cameramenu_window;
             ASSERT_NE(menu, HWND_INVALID);
             park_pointer();
             command(menu, CAMERAMENU_OSDSET);
             pump();
             EXPECT_TRUE(matches_reference_picture("camera_osd_zh", testsupport::screen_area(kScreen)));
             command(menu, CAMERAMENU_PTZSET);
             pump();
             EXPECT_TRUE(matches_reference_picture("camera_ptz_serial_zh", testsupport::screen_area(kScreen)));
             SendMessage(GetDlgItem(cameramenu_page, PAGE_PROPSHEET_ID), MSG_PS_SET_ACTIVE_INDEX, 1, 0);
             pump();
             EXPECT_TRUE(matches_reference_picture("camera_ptz_tab_zh", testsupport::screen_area(kScreen)));
             SendMessage(menu, MSG_CLOSE_REQUEST, 0, 0);
           });
  // The language is global state, so it is switched back for the tests that run after this one.
  app_device_info.language = 1;
  begin_language_switch();
  finish_language_switch();
}

}  // namespace
