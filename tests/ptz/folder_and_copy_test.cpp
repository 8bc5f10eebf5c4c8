// The new-folder dialog and the copy dialog's frame, the PTZ status picture's
// size and what the dialogs draw.
#include <gtest/gtest.h>

#include <string>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/live/image_settings.h"
#include "core/live/live_view.h"
#include "core/live/live_view_dialogs.h"
#include "core/live/quick_toolbar.h"
#include "core/pages/copy_and_folder_dialogs.h"
#include "core/pages/language.h"
#include "core/pages/layout_text.h"
#include "core/pages/live_view_state.h"
#include "core/pages/page_framework.h"
#include "ptz/ptz_fixture.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace {

// Tests dialogs while they are open. A test hands with_modal one callable that opens the dialog
// and a second that gets its window, reads or photographs it there, and ends it. What the second
// callable learns is kept in locals of the test, since the dialog is gone by the time most checks
// run. The status picture is checked without that pairing, as its open call hands back the window
// directly.
constexpr int kVisitNewFolder = 42;

class NewFolderTest : public PtzDialogTest {
 protected:
  // Sends the characters straight to the edit, so it needs no focus. The step through unsigned
  // char keeps a byte such as 0xE4 at 228 where plain char is signed; otherwise it would be
  // sign-extended into a huge WPARAM.
  static void type(HWND edit, const std::string& text) {
    for (char c : text) SendMessage(edit, MSG_CHARACTER, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
  }
};

TEST_F(NewFolderTest, OpensCentredAndTakesAtMostThirtyTwoCharacters) {
  const ControlLayout* place = layout_item("newfolder", "win_newfolder");
  ASSERT_NE(place, nullptr);
  // Taken before the dialog opens, so the later check is on the difference of one and not on what
  // was counted earlier.
  const int before = visits(main_output, kVisitNewFolder);
  std::string typed;
  // Neither 0 nor 1, the two results these tests expect, so a value that was never assigned can't
  // pass for an answer.
  int result = -1;
  const bool seen = with_modal([&] { result = open_newfolder(live_view()); },
                               [&](HWND dialog) {
                                 Rect r{};
                                 GetWindowRect(dialog, &r);
                                 EXPECT_EQ(r.left, (screen_width() - place->w) / 2);
                                 EXPECT_EQ(r.top, (screen_height() - place->h) / 2);
                                 EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, PAGE_ID_CANCEL));
                                 const HWND edit = GetDlgItem(dialog, NEWFOLDER_NAME_ID);
                                 // 33 characters, the last one different: a field that dropped an
                                 // old character to make room would end in "b", while one that
                                 // refuses the new one holds only "a".
                                 type(edit, std::string(32, 'a') + "b");
                                 // Larger than the 33 characters typed plus the terminator, so a
                                 // text cut to 32 is the edit's doing and not this buffer's.
                                 char text[64] = "";
                                 GetWindowText(edit, text, sizeof text);
                                 typed = text;
                                 command(dialog, PAGE_ID_OK);
                               });
  ASSERT_TRUE(seen);
  EXPECT_EQ(visits(main_output, kVisitNewFolder), before + 1);
  EXPECT_EQ(typed, std::string(32, 'a')) << "the 33rd character is refused";
  EXPECT_EQ(result, 1);
  EXPECT_EQ(std::string(newfolder_name), std::string(32, 'a'));
}

TEST_F(NewFolderTest, CancelEscapeAndCloseEndWithNothing) {
  // 0 is the Cancel button, 1 the Escape key, 2 a close request.
  for (int way = 0; way < 3; ++way) {
    int result = -1;
    const bool seen = with_modal([&] { result = open_newfolder(live_view()); },
                                 [&](HWND dialog) {
                                   // With a name typed, the result 0 comes from the way of leaving
                                   // and not from an empty field.
                                   type(GetDlgItem(dialog, NEWFOLDER_NAME_ID), "x");
                                   if (way == 0) command(dialog, PAGE_ID_CANCEL);
                                   if (way == 1) SendMessage(dialog, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
                                   if (way == 2) SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
                                   if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
                                 });
    ASSERT_TRUE(seen);
    EXPECT_EQ(result, 0) << way;
  }
}

TEST_F(NewFolderTest, ThePtzStatusPictureIsSixtyByFortyNearTheLowerLeft) {
  const HWND status = open_ptzstatus(main_output, live_view());
  ASSERT_NE(status, HWND_INVALID);
  Rect r{};
  GetWindowRect(status, &r);
  EXPECT_EQ(r.left, 120);
  // The top edge lies 120 above the screen's bottom; with a height of 40 the picture ends 80 above
  // it.
  EXPECT_EQ(r.top, screen_height() - 120);
  EXPECT_EQ(r.right - r.left, 60) << "no wider than its picture";
  EXPECT_EQ(r.bottom - r.top, 40);
  SendMessage(status, MSG_CLOSE_REQUEST, 0, 0);
}

}  // namespace

namespace {

class DialogPicturesTest : public PtzDialogTest {
 protected:
  // The language is global state and the picture test ends in language 2, so it is put back to 1
  // before the base class tears down, also when an assertion ended the test early.
  void TearDown() override {
    switch_language(1);
    PtzDialogTest::TearDown();
  }
  static void switch_language(int language) {
    // Makes repeated calls cheap: asking for the current language switches nothing.
    if (app_device_info.language == language) return;
    app_device_info.language = language;
    begin_language_switch();
    finish_language_switch();
  }
  testsupport::RgbPicture shot(HWND window) {
    settle();
    UpdateWindow(window, TRUE);
    settle();
    Rect r{};
    GetWindowRect(window, &r);
    // Cut from the screen at the window's rectangle, so the window must still be open and
    // uncovered; hence shots are taken inside the modal callables.
    return testsupport::screen_area(r);
  }
};

TEST_F(DialogPicturesTest, ThePtzPanelImageCopyAndFolderDialogsDrawAsTheirPictures) {
  for (int language : {1, 2}) {
    switch_language(language);
    const std::string suffix = language == 1 ? "_en" : "_zh";
    testsupport::RgbPicture panel, image, copy, folder;
    show_toolbar();
    ASSERT_TRUE(with_modal([&] { notify(TB_ID_PTZ, NOTIFY_BTN_CLICKED); },
                           [&](HWND dialog) {
                             panel = shot(dialog);
                             SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
                           }));
    show_toolbar();
    set_preview_tile_value(main_output, 3);
    ASSERT_TRUE(with_modal([&] { notify(TB_ID_COLORSET, NOTIFY_BTN_CLICKED); },
                           [&](HWND dialog) {
                             image = shot(dialog);
                             // The copy dialog runs nested in the image dialog: it is photographed
                             // and cancelled first, and only then does the outer callable go on to
                             // close the image dialog.
                             with_inner_modal([&] { command(dialog, IMAGE_ID_COPY); },
                                              [&](HWND c) {
                                                copy = shot(c);
                                                command(c, PAGE_ID_CANCEL);
                                              });
                             SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
                           }));
    ASSERT_TRUE(with_modal([&] { open_newfolder(live_view()); },
                           [&](HWND dialog) {
                             folder = shot(dialog);
                             command(dialog, PAGE_ID_CANCEL);
                           }));
    // Compared once all four dialogs are closed, and with EXPECT, so one differing picture doesn't
    // keep the others or the second language from being checked.
    EXPECT_TRUE(testsupport::matches_reference_picture("ptz_panel" + suffix, panel));
    EXPECT_TRUE(testsupport::matches_reference_picture("ptz_image_dialog" + suffix, image));
    EXPECT_TRUE(testsupport::matches_reference_picture("ptz_copy_dialog" + suffix, copy));
    EXPECT_TRUE(testsupport::matches_reference_picture("ptz_newfolder" + suffix, folder));
  }
}

}  // namespace
