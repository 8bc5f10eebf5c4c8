// Camera management: its tabs with and without analog cameras, the analog
// tab's list, boxes and Apply with the reboot notice, and the
// import/export tab's answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "camera/cameramenu.h"
#include "camera/ipc_cameras.h"
#include "cammanage_fixture.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/pages/channel_grid.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/preview_small.h"
#include "lumgui/listview.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"
#include "window/menu_alpha_slots.h"

namespace {

// A5 is the fifth analog box, so its offset is 4, the same index its window has in the layouts
// below.
constexpr int kA5 = GRID_ANALOG_ID + 4;

class CamerasetTest : public CamManageTest {
 protected:
  HWND open_page() { return open(open_cameraset); }
  // Setting the check only changes the box; the command after it tells the page, as a click would.
  void untick(HWND tab, int id) {
    send_to(tab, id, MSG_BTN_SET_CHECK, 0);
    command(tab, id);
  }
  static bool checked(HWND tab, int id) { return send_to(tab, id, MSG_BTN_GET_CHECK) != 0; }
};

TEST_F(CamerasetTest, WithoutAnalogCamerasTheIpTabComesFirst) {
  // Set before the page opens, so that the tabs are made without the analog one.
  device_caps.analog_channels = 0;
  open_page();
  EXPECT_NE(GetDlgItem(sheet_page(page_window_, 0), IPCMANAGE_LIST_ID), HWND_INVALID) << "index 0: the IP list";
  EXPECT_NE(GetDlgItem(sheet_page(page_window_, 1), CAMERASET_EXPORT_ID), HWND_INVALID) << "index 1: import/export";
  // A missing page may come back as 0 or as HWND_INVALID, so both are accepted.
  const HWND third = sheet_page(page_window_, 2);
  EXPECT_TRUE(!third || third == HWND_INVALID) << "no third tab";
}

TEST_F(CamerasetTest, TheAnalogListAndItsBoxes) {
  const HWND tab = open_page();
  const HWND list = GetDlgItem(tab, CAMERASET_ANALOG_LIST_ID);
  ASSERT_EQ(row_count(tab, CAMERASET_ANALOG_LIST_ID), 16);
  // The first, a middle and the last row. The names run one ahead of the index: row 4 is A5 with
  // Channel5.
  for (int row : {0, 4, 15}) {
    EXPECT_EQ(cell_text(list, row, 0), "A" + std::to_string(row + 1));
    EXPECT_EQ(cell_text(list, row, 1), "Channel" + std::to_string(row + 1));
    EXPECT_EQ(cell_text(list, row, 2), layout_caption("cameraset", "analog_enable"));
  }
  // Sixteen bits, one for each row of the list.
  EXPECT_EQ(get_channel_grid_mask(tab, 0), 0xFFFFu);
  EXPECT_TRUE(checked(tab, GRID_ALL_ANALOG_ID));
  EXPECT_FALSE(enabled(tab, PAGE_ID_APPLY));
}

TEST_F(CamerasetTest, UntickingABoxUnticksAllButTickingItAgainDoesNot) {
  const HWND tab = open_page();
  untick(tab, kA5);
  EXPECT_FALSE(checked(tab, GRID_ALL_ANALOG_ID));
  EXPECT_TRUE(enabled(tab, PAGE_ID_APPLY));
  // With A5 ticked again the mask is back at 0xFFFF, yet the box for all stays unticked: it is not
  // worked out from the mask.
  send_to(tab, kA5, MSG_BTN_SET_CHECK, 1);
  command(tab, kA5);
  EXPECT_FALSE(checked(tab, GRID_ALL_ANALOG_ID));
  EXPECT_EQ(get_channel_grid_mask(tab, 0), 0xFFFFu);
}

TEST_F(CamerasetTest, ApplyWithEveryBoxTickedShowsNothingAndDisablesItself) {
  const HWND tab = open_page();
  // The command is sent without changing the tick, so the boxes stay ticked while Apply becomes
  // enabled.
  command(tab, GRID_ALL_ANALOG_ID);
  ASSERT_TRUE(enabled(tab, PAGE_ID_APPLY));
  EXPECT_TRUE(box_of([&] { command(tab, PAGE_ID_APPLY); }).empty());
  EXPECT_FALSE(enabled(tab, PAGE_ID_APPLY));
}

TEST_F(CamerasetTest, YesFreesTheCamerasWindowsInEveryLayoutAndRunsTheRebootNotice) {
  const HWND tab = open_page();
  // The layouts are cleared so that the values checked below can only come from Apply. It fills
  // windows 3 and 5 with 3 and 5 and leaves 255 in window 4.
  for (preview_config& layout : cameraset_layouts) layout = preview_config{};
  untick(tab, kA5);
  std::vector<std::string> question;
  bool notice = false;
  // The first window is the question and gets Yes, which leads to the second, the reboot notice;
  // there the step only records that it came up.
  through_modals([&] { command(tab, PAGE_ID_APPLY); }, {[&](HWND box) {
                                                          question = texts_of(box);
                                                          answer(box, DLG_ID_YES);
                                                        },
                                                        [&](HWND) { notice = true; }});
  EXPECT_TRUE(shows(question, "cameraset", "continue"));
  EXPECT_TRUE(notice) << "the reboot notice ran";
  for (int output = 0; output < 4; ++output) {
    const preview_config& layout = cameraset_layouts[output];
    EXPECT_EQ(layout.windows[1][4], 255) << "output " << output << ": A5's window is empty";
    EXPECT_EQ(layout.windows[1][3], 3) << "output " << output;
    EXPECT_EQ(layout.windows[1][5], 5) << "output " << output;
    EXPECT_EQ(layout.windows[0][4], 4) << "output " << output << ": only the second group changes";
  }
  EXPECT_FALSE(enabled(tab, PAGE_ID_APPLY));
  EXPECT_TRUE(IsWindowEnabled(page())) << "the menu is enabled again";
}

TEST_F(CamerasetTest, NoKeepsApplyEnabledAndTheLayoutsAlone) {
  const HWND tab = open_page();
  // Cleared as in the test before: had Apply gone on after No, window 4 would hold 4 or 255 and
  // not 0.
  for (preview_config& layout : cameraset_layouts) layout = preview_config{};
  untick(tab, kA5);
  EXPECT_TRUE(shows(box_of([&] { command(tab, PAGE_ID_APPLY); }, DLG_ID_NO), "cameraset", "continue"));
  EXPECT_TRUE(enabled(tab, PAGE_ID_APPLY));
  EXPECT_EQ(cameraset_layouts[0].windows[1][4], 0) << "untouched";
}

TEST_F(CamerasetTest, ThePreviewKeyWithoutARowAsksForOne) {
  const HWND tab = open_page();
  // Filling a list highlights a row; only an emptied one has none.
  send_to(tab, CAMERASET_ANALOG_LIST_ID, MSG_LV_DEL_ALL_ITEMS);
  SetFocusChild(GetDlgItem(tab, CAMERASET_ANALOG_LIST_ID));
  EXPECT_TRUE(shows(box_of([&] { SendMessage(tab, MSG_KEY_PRESSED, 150, 0); }), "commons", "itemselect"));
}

// The preview shows the row's camera (the second row: A2) in its box.
TEST_F(CamerasetTest, ThePreviewKeyOnARowOpensTheSmallPreviewOfItsCamera) {
  const HWND tab = open_page();
  const HWND list = GetDlgItem(tab, CAMERASET_ANALOG_LIST_ID);
  // Row indexes start at 0, so 1 is A2, the camera of the reference picture.
  SendMessage(list, MSG_LV_SELECT_ITEM, 1, 0);
  SetFocusChild(list);
  bool previewed = false;
  testsupport::RgbPicture shown;
  through_modals([&] { SendMessage(tab, MSG_KEY_PRESSED, 150, 0); }, {[&](HWND dialog) {
                   previewed = dialog == preview_small_window;
                   // Drawn now, before the video area and the screen are read, because the step
                   // runs once the dialog is active and may come ahead of its first painting.
                   UpdateWindow(dialog, TRUE);
                   LiveVideoArea area{};
                   {
                     // The area is copied under its lock, and the lock is let go before the screen
                     // is read.
                     std::lock_guard guard(MenuAlphaLock());
                     area = TheLiveVideoArea();
                   }
                   shown = testsupport::shown_screen_area(Rect{area.x, area.y, area.x + area.w, area.y + area.h});
                   SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
                 }});
  EXPECT_TRUE(previewed);
  EXPECT_TRUE(testsupport::matches_reference_picture("camera_live_box_a2", shown));
}

// The files of the working folder with their write times.
std::map<std::string, std::filesystem::file_time_type> working_folder_files() {
  std::map<std::string, std::filesystem::file_time_type> files;
  std::error_code error;
  // With an error code a folder that cannot be opened gives an empty map instead of an exception.
  // The name and the write time together show new, removed and rewritten files.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path(), error))
    files[entry.path().filename().string()] = entry.last_write_time(error);
  return files;
}

TEST_F(CamerasetTest, ImportAndExportSayThatNoDeviceWasThere) {
  open_page();
  // With analog cameras there are three tabs and import/export is the last; open_page returns the
  // analog one.
  const HWND tab = sheet_page(page_window_, 2);
  EXPECT_EQ(row_count(tab, CAMERASET_DEVLIST_ID), 0);
  EXPECT_EQ(send_to(tab, CAMERASET_DEVICE_ID, MSG_CB_GET_COUNT), 0) << "no backup device";
  const auto before = working_folder_files();
  EXPECT_TRUE(shows(box_of([&] { command(tab, CAMERASET_IMPORT_ID); }), "cameraset", "import_nodevice"));
  EXPECT_TRUE(shows(box_of([&] { command(tab, CAMERASET_EXPORT_ID); }), "cameraset", "export_nodevice"));
  EXPECT_EQ(working_folder_files(), before) << "no file written";
}

TEST_F(CamerasetTest, NewFolderRunsItsDialogWithTheCameraMenuDisabled) {
  open_page();
  const HWND tab = sheet_page(page_window_, 2);
  // The tab is open here without the camera menu, so the page itself is entered as the window that
  // the dialog disables and enables again.
  cameramenu_window = page();
  bool menu_disabled = false;
  std::string caption;
  // The enabled state is asked for inside the step, while the dialog is up, because the menu is
  // enabled again by the time the call returns.
  through_modals([&] { command(tab, CAMERASET_NEWFOLDER_ID); }, {[&](HWND dialog) {
                   caption = title_of(dialog);
                   menu_disabled = !IsWindowEnabled(page());
                   SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
                 }});
  EXPECT_EQ(caption, layout_caption("newfolder", "win_newfolder"));
  EXPECT_TRUE(menu_disabled);
  EXPECT_TRUE(IsWindowEnabled(page())) << "enabled again";
}

TEST_F(CamerasetTest, RefreshShowsTheThreeFileButtons) {
  open_page();
  SendMessage(GetDlgItem(page_window_, PAGE_PROPSHEET_ID), MSG_PS_SET_ACTIVE_INDEX, 2, 0);
  const HWND tab = sheet_page(page_window_, 2);
  // Hidden first, so that finding them visible afterwards is the work of Refresh.
  for (int id : {CAMERASET_NEWFOLDER_ID, CAMERASET_EXPORT_ID, CAMERASET_IMPORT_ID})
    ShowWindow(GetDlgItem(tab, id), SHOW_CMD_HIDE);
  command(tab, CAMERASET_REFRESH_ID);
  for (int id : {CAMERASET_NEWFOLDER_ID, CAMERASET_EXPORT_ID, CAMERASET_IMPORT_ID}) EXPECT_TRUE(visible(tab, id)) << id;
}

TEST_F(CamerasetTest, CloseOnEitherTabClosesTheCameraMenu) {
  // Close ends the whole menu, so each tab needs a menu opened anew.
  for (int index : {0, 1, 2}) {
    bool opened = false;
    in_modal([&] { open_cameramenu(page()); },
             [&](HWND) {
               opened = cameramenu_page != HWND_INVALID;
               // A failed assertion here leaves only this lambda. opened is declared outside so
               // that a step that did not run is noticed too.
               ASSERT_TRUE(opened);
               const HWND sheet = GetDlgItem(cameramenu_page, PAGE_PROPSHEET_ID);
               SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, static_cast<WPARAM>(index), 0);
               // Asked for after the switch, so that Close is pressed on the tab now in front.
               const HWND tab = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_ACTIVE_PAGE, 0, 0));
               command(tab, PAGE_ID_CLOSE);
             });
    EXPECT_TRUE(opened) << "tab " << index;
    EXPECT_EQ(cameramenu_window, HWND_INVALID) << "tab " << index;
    EXPECT_EQ(cameramenu_page, HWND_INVALID) << "tab " << index;
  }
}

}  // namespace
