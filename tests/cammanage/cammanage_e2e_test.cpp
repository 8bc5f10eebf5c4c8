// Camera management used the way a person uses it, on the off-screen host:
// the main menu opens the camera menu on it, the pointer unticks A5 and
// applies, and each tab's frame is compared with a reference picture.
#include <gtest/gtest.h>

#include "camera/cameramenu.h"
#include "camera/ipc_cameras.h"
#include "cammanage_fixture.h"
#include "core/device/outputs.h"
#include "core/live/mainmenu.h"
#include "core/pages/channel_grid.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "host/offscreen.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace {

using testsupport::matches_reference_picture;

// The sixth item of the main menu, counted from 0.
constexpr LPARAM kCameraItem = MAINMENU_FIRST_ID + 5;

class CamManageEndToEndTest : public CamManageTest {
 protected:
  // The host must exist before the pointer can be parked; without one the fatal failure keeps the
  // test body from running.
  void SetUp() override {
    CamManageTest::SetUp();
    host_ = host::OffscreenBackend::active();
    ASSERT_NE(host_, nullptr);
    park_pointer();
  }
  void park_pointer() {
    // The bottom left corner of the 1024 x 768 screen, the last row being 767. The pointer is left
    // there so that it does not rest on a button in a picture.
    host_->inject_pointer(0, 767);
    pump();
  }
  // The left button pressed in the middle of the button, once the press has
  // come through the input thread; a loaded machine so loses no click.
  ::testing::AssertionResult press(HWND parent, int id) {
    const Rect r = rect_of(parent, id);
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    // rect_of gives the button within its parent, while the host wants screen points.
    ClientToScreen(parent, &x, &y);
    host_->inject_pointer(x, y);
    host_->inject_button(host::kButtonLeft, true);
    // Only the press is done here. It waits for the pushed state, as injected input arrives later,
    // and leaves the release to the caller, who may need to be ready for a window that it opens.
    if (pump_until([&] { return (send_to(parent, id, MSG_BTN_GET_STATE) & BUTTON_STATUS_PUSHED) != 0; }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the press did not reach control " << id;
  }
  void release() { host_->inject_button(host::kButtonLeft, false); }
  static HWND sheet_of(HWND page) { return GetDlgItem(page, PAGE_PROPSHEET_ID); }
  static void activate(HWND page, int index) {
    SendMessage(sheet_of(page), MSG_PS_SET_ACTIVE_INDEX, static_cast<WPARAM>(index), 0);
  }
  static HWND active_tab(HWND page) {
    return static_cast<HWND>(SendMessage(sheet_of(page), MSG_PS_GET_ACTIVE_PAGE, 0, 0));
  }
  testsupport::RgbPicture frame() { return testsupport::screen_area(Rect{0, 0, 1024, 768}); }
  host::OffscreenBackend* host_ = nullptr;
};

TEST_F(CamManageEndToEndTest, AnalogIpAndImportExportTabs) {
  bool ran = false;
  // Two modal loops are nested: the main menu's, and inside it the camera menu's. The tabs are
  // used in the inner one, since each menu holds up the call that opened it.
  in_modal([&] { open_mainmenu(page()); },
           [&](HWND) {
             in_modal([&] { command(mainmenu_window, kCameraItem); },
                      [&](HWND) {
                        // A failed assertion leaves the step early: the camera menu still closes.
                        struct ClosesCameraMenu {
                          ~ClosesCameraMenu() {
                            if (cameramenu_window != HWND_INVALID)
                              SendMessage(cameramenu_window, MSG_CLOSE_REQUEST, 0, 0);
                          }
                        } closes;
                        ran = true;
                        const HWND page = cameramenu_page;
                        ASSERT_NE(page, HWND_INVALID);
                        const HWND analog = active_tab(page);
                        const HWND list = GetDlgItem(analog, CAMERASET_ANALOG_LIST_ID);
                        ASSERT_EQ(row_count(analog, CAMERASET_ANALOG_LIST_ID), 16);
                        EXPECT_EQ(cell_text(list, 0, 0), "A1");
                        EXPECT_EQ(cell_text(list, 15, 0), "A16");
                        // Lets pending messages, painting among them, be handled before the frame
                        // is taken.
                        pump();
                        EXPECT_TRUE(matches_reference_picture("cammanage_analog_tab", frame()));

                        ASSERT_TRUE(press(analog, GRID_ANALOG_ID + 4));
                        release();
                        // The click takes effect only once the release has come through, so the
                        // test waits for its result and then reads the tick.
                        ASSERT_TRUE(pump_until([&] { return enabled(analog, PAGE_ID_APPLY); })) << "A5 unticked";
                        EXPECT_FALSE(send_to(analog, GRID_ANALOG_ID + 4, MSG_BTN_GET_CHECK));
                        ASSERT_TRUE(press(analog, PAGE_ID_APPLY));
                        bool notice = false;
                        through_modals(
                            [&] {
                              // The release is what sets off Apply. It happens inside
                              // through_modals so that the first step is already queued when the
                              // question comes up; Apply going disabled marks the end of the save.
                              release();
                              pump_until([&] { return !enabled(analog, PAGE_ID_APPLY); });
                            },
                            {[&](HWND box) { answer(box, DLG_ID_YES); }, [&](HWND) { notice = true; }});
                        EXPECT_TRUE(notice) << "the reboot notice ran";
                        EXPECT_EQ(cameraset_layouts[0].windows[1][4], 255);
                        // The pointer is still over Apply, so it is parked before the next
                        // picture.
                        park_pointer();

                        activate(page, 1);
                        const HWND ip = active_tab(page);
                        EXPECT_NE(text_of(ip, IPCMANAGE_FREE_ID).find("0bps"), std::string::npos);
                        pump();
                        EXPECT_TRUE(matches_reference_picture("cammanage_ip_tab", frame()));

                        activate(page, 2);
                        const HWND files = active_tab(page);
                        pump();
                        EXPECT_TRUE(matches_reference_picture("cammanage_imex_tab", frame()));
                        std::vector<std::string> exported;
                        ASSERT_TRUE(press(files, CAMERASET_EXPORT_ID));
                        through_modals(
                            [&] {
                              release();
                              // The step fills exported, and a filled exported also ends the wait.
                              pump_until([&] { return !exported.empty(); });
                            },
                            {[&](HWND box) {
                              exported = texts_of(box);
                              answer(box, DLG_ID_OK);
                            }});
                        EXPECT_TRUE(shows(exported, "cameraset", "export_nodevice"));
                      });
             // The main menu may already be gone by now, so its handle is checked before the
             // message is sent.
             if (mainmenu_window != HWND_INVALID) SendMessage(mainmenu_window, MSG_CLOSE_REQUEST, 0, 0);
           });
  // The checks sit in lambdas that a menu failing to open would skip; ran catches that case.
  EXPECT_TRUE(ran);
}

}  // namespace
