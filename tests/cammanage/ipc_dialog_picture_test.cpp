// The IP camera dialogs as drawn in both layout languages, and camera
// management's tabs in the second one (the first is drawn end to end), so
// that every caption can be seen whole and nothing overlaps.
#include <gtest/gtest.h>

#include "camera/cameramenu.h"
#include "camera/ipc_cameras.h"
#include "cammanage_fixture.h"
#include "core/device/device.h"
#include "core/pages/language.h"
#include "core/pages/page_framework.h"
#include "host/offscreen.h"
#include "lumgui/caret.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace {

using testsupport::matches_reference_picture;

// Each picture comes from a live modal dialog, so anything that could differ between runs
// (pointer, language, caret) is fixed before the comparison.
class IpcDialogPictureTest : public CamManageTest {
 protected:
  // The base fixture is set up first; pump then lets the injected pointer position take effect
  // before a dialog is opened.
  void SetUp() override {
    CamManageTest::SetUp();
    host::OffscreenBackend::active()->inject_pointer(0, 767);  // over no button
    pump();
  }
  // The language lives in the global app_device_info, so it goes back to 1 here, even after a test
  // that stopped at a failed assertion.
  void TearDown() override {
    switch_language(1);
    CamManageTest::TearDown();
  }
  // The field is set before the switch begins. Asking for the language already in force does
  // nothing, so TearDown can call this without checking.
  void switch_language(int language) {
    if (app_device_info.language == language) return;
    app_device_info.language = language;
    begin_language_switch();
    finish_language_switch();
  }
  // The blinking caret of the focused field is kept out of the pictures.
  static void hide_caret(HWND window) {
    // GetFocusChild goes down one level only, so the loop follows it to the innermost focused
    // window, for instance from a dialog through its sheet and page to an edit field. With no
    // focused child it stays at the dialog.
    HWND focus = window;
    for (HWND child = GetFocusChild(focus); child && child != HWND_INVALID; child = GetFocusChild(focus)) focus = child;
    HideCaret(focus);
  }
  // The dialog open opens, made ready by ready and drawn in each language,
  // against <name>_en/_zh.
  void expect_dialog(const char* name, const std::function<void()>& open,
                     const std::function<void(HWND)>& ready = nullptr) {
    for (int language : {1, 2}) {
      switch_language(language);
      // The dialog is opened anew after the language switch, so its captions are created in the
      // language being compared.
      in_modal(open, [&](HWND dialog) {
        if (ready) ready(dialog);
        // The first pump draws what ready changed and lets the focus settle; the second, after
        // hide_caret, draws the field without its caret. Comparing earlier would catch a
        // half-drawn dialog.
        pump();
        hide_caret(dialog);
        pump();
        Rect r{};
        GetWindowRect(dialog, &r);
        const std::string picture = std::string(name) + (language == 1 ? "_en" : "_zh");
        EXPECT_TRUE(matches_reference_picture(picture, testsupport::screen_area(r)));
        // Closing ends the modal loop, so that open returns and the next language can start.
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

TEST_F(IpcDialogPictureTest, TheNetworkDialogsPasswordTab) {
  // The tab is chosen in ready, before the pump that draws the dialog, so the picture shows page 1
  // and not the page it opens on.
  expect_dialog(
      "ipc_password_tab", [&] { open_ipcadvset(1, page()); },
      [](HWND dialog) { SendMessage(GetDlgItem(dialog, PAGE_PROPSHEET_ID), MSG_PS_SET_ACTIVE_INDEX, 1, 0); });
}

TEST_F(IpcDialogPictureTest, TheAddingDialogWithItsResult) {
  // Control 2 appears only with the worker's result. If it doesn't come in time, the assertion
  // leaves just this lambda, and expect_dialog still closes the dialog.
  expect_dialog(
      "ipc_adding_dialog", [&] { open_ipcadding(page()); },
      [&](HWND dialog) { ASSERT_TRUE(pump_until([&] { return visible(dialog, 2); })) << "the worker reports"; });
}

TEST_F(IpcDialogPictureTest, TheFoundCameraDialog) {
  expect_dialog("ipc_found_camera_dialog", [&] { open_ipcdscvset(1, page()); });
}

TEST_F(IpcDialogPictureTest, TheStandaloneList) {
  expect_dialog("ipc_list_window", [&] { open_ipcmanage(page()); });
}

TEST_F(IpcDialogPictureTest, CameraManagementsTabsInTheSecondLanguage) {
  switch_language(2);
  // The checks sit inside the callback, so ran proves that it was called; otherwise a menu that
  // failed to open would pass.
  bool ran = false;
  in_modal([&] { open_cameramenu(page()); },
           [&](HWND) {
             ran = true;
             const HWND sheet = GetDlgItem(cameramenu_page, PAGE_PROPSHEET_ID);
             const char* names[] = {"cammanage_analog_tab_zh", "cammanage_ip_tab_zh", "cammanage_imex_tab_zh"};
             for (int index = 0; index < 3; ++index) {
               SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, static_cast<WPARAM>(index), 0);
               pump();
               EXPECT_TRUE(matches_reference_picture(names[index], testsupport::screen_area(Rect{0, 0, 1024, 768})));
             }
             SendMessage(cameramenu_window, MSG_CLOSE_REQUEST, 0, 0);
           });
  EXPECT_TRUE(ran);
}

}  // namespace
