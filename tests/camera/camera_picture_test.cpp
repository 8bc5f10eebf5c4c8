// The camera menu's pages as drawn, in both layout languages: the copy
// dialog, the image page with its five rows beside the live box, and the
// tampering page with its zone's button.
#include <gtest/gtest.h>

#include "camera/cameramenu.h"
#include "camera_fixture.h"
#include "core/device/device.h"
#include "core/pages/copychan.h"
#include "core/pages/language.h"
#include "host/offscreen.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace {

using testsupport::matches_reference_picture;

// Opens camera pages and the copy dialog in language 1 and then 2, and compares the window's
// screen area with a reference picture whose name ends in _en or _zh. The shot is taken inside the
// modal loop after pumping, and the window is then closed so that the loop ends and the next
// language starts from a fresh window. Language and pointer position are shared state: the pointer
// is parked before a test, and the language is put back after it.
class CameraPictureTest : public CameraPageTest {
 protected:
  void SetUp() override {
    CameraPageTest::SetUp();
    host::OffscreenBackend::active()->inject_pointer(0, 767);  // over no button
    pump();
  }
  void TearDown() override {
    // Back to language 1 before the base tear-down, so that tests that follow do not inherit the
    // second language.
    switch_language(1);
    CameraPageTest::TearDown();
  }
  void switch_language(int language) {
    // Switching to the current language is skipped; otherwise the new number is set first, and the
    // begin and finish steps then run in that order.
    if (app_device_info.language == language) return;
    app_device_info.language = language;
    begin_language_switch();
    finish_language_switch();
  }
  void expect_page(int item, const char* name) {
    for (int language : {1, 2}) {
      switch_language(language);
      in_modal([&] { open_cameramenu(page()); },
               [&](HWND) {
                 const HWND menu = cameramenu_window;
                 ASSERT_NE(menu, HWND_INVALID);
                 command(menu, item);
                 pump();
                 Rect r{};
                 GetWindowRect(menu, &r);
                 const std::string picture = std::string(name) + (language == 1 ? "_en" : "_zh");
                 EXPECT_TRUE(matches_reference_picture(picture, testsupport::screen_area(r)));
                 SendMessage(menu, MSG_CLOSE_REQUEST, 0, 0);
               });
    }
  }
};

TEST_F(CameraPictureTest, TheCopyDialogWithTheIpBox) {
  for (int language : {1, 2}) {
    switch_language(language);
    in_modal([&] { open_copychan(3, 0, page()); },
             [&](HWND dialog) {
               pump();
               Rect r{};
               GetWindowRect(dialog, &r);
               const std::string picture = std::string("camera_copy_dialog") + (language == 1 ? "_en" : "_zh");
               EXPECT_TRUE(matches_reference_picture(picture, testsupport::screen_area(r)));
               SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
             });
  }
}

TEST_F(CameraPictureTest, TheImagePage) { expect_page(CAMERAMENU_COLORSET, "camera_image_page"); }

TEST_F(CameraPictureTest, TheTamperingPage) { expect_page(CAMERAMENU_TAMPERSET, "camera_tamper_page"); }

}  // namespace
