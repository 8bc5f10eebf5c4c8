// The IP camera dialogs as drawn in both layout languages, so that every
// caption can be seen whole and nothing overlaps.
#include <gtest/gtest.h>

#include "camera/ipc_cameras.h"
#include "cammanage_fixture.h"
#include "core/device.h"
#include "core/language.h"
#include "host/offscreen.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace {

using testsupport::matches_reference_picture;

class IpcDialogPictureTest : public CamManageTest {
 protected:
  void SetUp() override {
    CamManageTest::SetUp();
    host::OffscreenBackend::active()->inject_pointer(0, 767);  // over no button
    pump();
  }
  void TearDown() override {
    switch_language(1);
    CamManageTest::TearDown();
  }
  void switch_language(int language) {
    if (app_device_info.language == language) return;
    app_device_info.language = language;
    begin_language_switch();
    finish_language_switch();
  }
  // The dialog open opens, drawn in each language, against <name>_en/_zh.
  void expect_dialog(const char* name, const std::function<void()>& open) {
    for (int language : {1, 2}) {
      switch_language(language);
      in_modal(open, [&](HWND dialog) {
        pump();
        Rect r{};
        GetWindowRect(dialog, &r);
        const std::string picture = std::string(name) + (language == 1 ? "_en" : "_zh");
        EXPECT_TRUE(matches_reference_picture(picture, testsupport::screen_area(r)));
        SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
      });
    }
  }
};

TEST_F(IpcDialogPictureTest, TheAddDialog) {
  expect_dialog("ipc_add_dialog", [&] { open_addipccustom(page()); });
}

TEST_F(IpcDialogPictureTest, TheEditDialog) {
  expect_dialog("ipc_edit_dialog", [&] { open_ipcameraset(1, page()); });
}

TEST_F(IpcDialogPictureTest, TheProtocolDialog) {
  expect_dialog("ipc_protocol_dialog", [&] { open_managefac(page()); });
}

TEST_F(IpcDialogPictureTest, TheNetworkDialog) {
  expect_dialog("ipc_network_dialog", [&] { open_ipcadvset(1, page()); });
}

TEST_F(IpcDialogPictureTest, TheFoundCameraDialog) {
  expect_dialog("ipc_found_camera_dialog", [&] { open_ipcdscvset(1, page()); });
}

TEST_F(IpcDialogPictureTest, TheStandaloneList) {
  expect_dialog("ipc_list_window", [&] { open_ipcmanage(page()); });
}

}  // namespace
