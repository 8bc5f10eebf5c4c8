// The configuration and restore-defaults pages: what export, import and
// new folder do on the simulated device, and the restore's remembered
// device information.
#include <cstring>
#include <string>

#include "core/copy_and_folder_dialogs.h"
#include "core/device.h"
#include "core/layout_text.h"
#include "core/outputs.h"
#include "core/resolution_dialog.h"
#include "lumgui/combobox.h"
#include "maint/maint_fixture.h"
#include "system/config_pages.h"
#include "system/device_file_rows.h"

namespace {

class ConfigTest : public MaintPageTest {
 protected:
  void TearDown() override {
    restore_defaults_record = RestoreDefaultsRecord{};
    MaintPageTest::TearDown();
  }
  static std::string config(const char* key) { return caption("configuration", key); }

  // Runs the command, answers its question with answer_id and, when a
  // restart hint follows, reads it and lets it go; the hint's text, or
  // "<no hint>".
  std::string question_then_hint(HWND tab, int id, int answer_id, std::string* question) {
    std::string hint = "<no hint>";
    then([&, answer_id] {
      const HWND box = GetActiveWindow();
      const auto texts = texts_of(box);
      *question = texts.empty() ? "" : texts.back();
      once([box] { return another_modal(box) && GetDlgItem(GetActiveWindow(), SHUTDOWNHINT_ID_HINT); },
           [&] {
             const HWND dialog = GetActiveWindow();
             hint = text_of(dialog, SHUTDOWNHINT_ID_HINT);
             SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
           },
           answer_id == DLG_ID_NO ? 0 : 2000);
      answer(box, answer_id);
    });
    command(tab, id);
    pump();
    return hint;
  }
};

TEST_F(ConfigTest, ExportReportsSuccessAtOnceWithNoDeviceListed) {
  const HWND tab = open_tab(open_configuration);
  ASSERT_TRUE(tab);
  EXPECT_EQ(send_to(tab, DEVICE_FILES_DEVICE_ID, MSG_CB_GET_COUNT), 0);
  EXPECT_EQ(row_count(GetDlgItem(tab, DEVICE_FILES_LIST_ID)), 0);
  EXPECT_EQ(text_of(tab, CONFIG_FREE_ID), "");
  EXPECT_EQ(box_text([&] { command(tab, CONFIG_EXPORT_ID); }), config("exportsuccess"));
  EXPECT_EQ(PowerKeyDownFlag.load(), 0);
}

TEST_F(ConfigTest, ImportAsksFirstAndOnlyYesAnnouncesTheRestart) {
  const HWND tab = open_tab(open_configuration);
  ASSERT_TRUE(tab);
  std::string question;
  EXPECT_EQ(question_then_hint(tab, CONFIG_IMPORT_ID, DLG_ID_NO, &question), "<no hint>");
  EXPECT_EQ(question, config("importok"));
  EXPECT_EQ(PowerKeyDownFlag.load(), 0) << "no changes nothing";

  question.clear();
  EXPECT_EQ(question_then_hint(tab, CONFIG_IMPORT_ID, DLG_ID_YES, &question), caption("shutdownhint", "rebooting"));
  EXPECT_EQ(question, config("importok"));
  EXPECT_EQ(PowerKeyDownFlag.load(), 1) << "the power key stays ignored until the restart";
}

TEST_F(ConfigTest, NewOpensTheNewFolderDialog) {
  const HWND tab = open_tab(open_configuration);
  ASSERT_TRUE(tab);
  std::string title;
  in_modal([&] { command(tab, CONFIG_NEW_ID); },
           [&](HWND dialog) {
             title = title_of(dialog);
             SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
           });
  EXPECT_EQ(title, caption("newfolder", "win_newfolder"));
  EXPECT_TRUE(IsWindow(tab));
}

TEST_F(ConfigTest, RestoreRemembersTheDeviceAndSizesTheHintForItsImage) {
  restore_defaults_record.flag = 1;
  const HWND tab = open_tab(open_defaultset);
  ASSERT_TRUE(tab);
  EXPECT_EQ(restore_defaults_record.flag, 0) << "cleared on opening";

  DeviceInfo stored{};
  get_device_info(&stored);
  stored.outputs[0].video_standard = 2;  // PAL: an image smaller than the screen
  set_device_info(&stored);
  int image[2] = {};
  get_video_image_size(stored, main_output, image);
  Rect at{};
  std::string hint = "<no hint>";
  once([] { return GetDlgItem(GetActiveWindow(), SHUTDOWNHINT_ID_HINT) != 0; },
       [&] {
         const HWND dialog = GetActiveWindow();
         hint = text_of(dialog, SHUTDOWNHINT_ID_HINT);
         GetWindowRect(dialog, &at);
         SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
       });
  command(tab, DEFAULTS_OK_ID);  // no question first
  pump();
  EXPECT_EQ(hint, caption("shutdownhint", "rebooting"));
  EXPECT_EQ(restore_defaults_record.flag, 1);
  EXPECT_EQ(std::memcmp(&restore_defaults_record.info, &stored, sizeof stored), 0);
  EXPECT_EQ(PowerKeyDownFlag.load(), 1);
  const ControlLayout* item = layout_item("shutdownhint", "win_shutdownhint");
  ASSERT_TRUE(item);
  EXPECT_EQ(at.left, (image[0] - item->w) / 2);
  EXPECT_EQ(at.top, (image[1] - item->h) / 2);

  SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
  maintenancemenu_page = HWND_INVALID;
  open_tab(open_defaultset);
  EXPECT_EQ(restore_defaults_record.flag, 0) << "cleared on reopening";
}

}  // namespace
