// The camera event pages and the manual diagnosis page as drawn, in both
// layout languages: the live box in its frame beside the rows, the diagnosis
// kind rows disabled, and the empty grid's frame over the result list.
#include <gtest/gtest.h>

#include "camera/camera_event_pages.h"
#include "camera/cameramenu.h"
#include "camera_fixture.h"
#include "core/device/device.h"
#include "core/live/submenus.h"
#include "core/pages/app_messages.h"
#include "core/pages/language.h"
#include "core/pages/menu_page_slots.h"
#include "host/offscreen.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace {

using testsupport::matches_reference_picture;

class EventPictureTest : public CameraPageTest {
 protected:
  void SetUp() override {
    CameraPageTest::SetUp();
    videodiagnosisset_working = diagnosis_config{};            // the record outlasts the page
    host::OffscreenBackend::active()->inject_pointer(0, 767);  // over no button
    pump();
  }
  void TearDown() override {
    switch_language(1);
    if (manualmenu_page != HWND_INVALID) SendMessage(manualmenu_page, MSG_CLOSE_REQUEST, 0, 0);
    manualmenu_window = HWND_INVALID;
    CameraPageTest::TearDown();
  }
  void switch_language(int language) {
    if (app_device_info.language == language) return;
    app_device_info.language = language;
    begin_language_switch();
    finish_language_switch();
  }
  static std::string named(const char* name, int language) {
    return std::string(name) + (language == 1 ? "_en" : "_zh");
  }
  // Opens the page in the camera menu: by its button, or for a negative
  // item by the menu's open-item message with that index.
  void expect_camera_page(int item, const char* name) {
    for (int language : {1, 2}) {
      switch_language(language);
      in_modal([&] { open_cameramenu(page()); },
               [&](HWND) {
                 const HWND menu = cameramenu_window;
                 ASSERT_NE(menu, HWND_INVALID);
                 if (item > 0) {
                   command(menu, item);
                 } else {
                   SendMessage(cameramenu_page, MSG_CLOSE_REQUEST, 0, 0);
                   SendMessage(menu, MSG_APP_OPEN_ITEM, static_cast<WPARAM>(-item), 0);
                 }
                 pump();
                 Rect r{};
                 GetWindowRect(menu, &r);
                 EXPECT_TRUE(matches_reference_picture(named(name, language), testsupport::screen_area(r)));
                 SendMessage(menu, MSG_CLOSE_REQUEST, 0, 0);
               });
    }
  }
};

TEST_F(EventPictureTest, TheVideoLossPage) { expect_camera_page(CAMERAMENU_LOSSSET, "camera_videoloss_page"); }

TEST_F(EventPictureTest, TheVcaPage) { expect_camera_page(CAMERAMENU_VCASET, "camera_vca_page"); }

TEST_F(EventPictureTest, TheVideoDiagnosisPage) { expect_camera_page(-9, "camera_diagnosis_page"); }

TEST_F(EventPictureTest, TheManualDiagnosisPage) {
  for (int language : {1, 2}) {
    switch_language(language);
    with_box(
        [&] { return open_manualmenu(page()); },
        [&](HWND) {
          const HWND menu = manualmenu_window;
          ASSERT_NE(menu, HWND_INVALID);
          SendMessage(menu, MSG_ITEM_COMMAND, MANUALMENU_FIRST_ID + 3, 0);
          pump();
          Rect r{};
          GetWindowRect(menu, &r);
          EXPECT_TRUE(matches_reference_picture(named("manual_diagnosis_page", language), testsupport::screen_area(r)));
          SendMessage(menu, MSG_CLOSE_REQUEST, 0, 0);
        });
    pump();
  }
}

}  // namespace
