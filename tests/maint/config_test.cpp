// The configuration and restore-defaults pages: what export, import and
// new folder do on the simulated device, and the restore's remembered
// device information.
#include <cstring>
#include <string>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/live/resolution_dialog.h"
#include "core/pages/copy_and_folder_dialogs.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "lumgui/combobox.h"
#include "maint/maint_fixture.h"
#include "system/config_pages.h"
#include "system/device_file_rows.h"

namespace {

// Drives the configuration and restore-defaults pages by sending commands to their windows and
// reading back texts, focus and globals. Questions and hints are modal, so a test queues its
// reaction with then, once or in_modal before the command that opens them can block. The restore
// record is shared with the page and outlives it, so TearDown empties it for the next test.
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
    // Queued ahead of the command: while the modal question is up, the lines after command(tab,
    // id) are not reached and could not answer it.
    then([&, answer_id] {
      const HWND box = GetActiveWindow();
      const auto texts = texts_of(box);
      *question = texts.empty() ? "" : texts.back();
      // The wait for the hint is set up before the answer, which lets the command run on to that
      // hint. The test for another modal with the hint's control keeps the question itself from
      // being taken for it. box is captured by value because the condition may run after the outer
      // lambda has returned, while hint lives on in question_then_hint. The last argument is 0
      // after No, where no hint is expected.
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
    // Lets queued work finish, so that hint has its final value when it is returned.
    pump();
    return hint;
  }
};

// No removable device is listed here: neither export nor import claims to
// have done anything.
TEST_F(ConfigTest, ExportAndImportWithNoDeviceListedSaySo) {
  const HWND tab = open_tab(open_configuration);
  ASSERT_TRUE(tab);
  EXPECT_EQ(send_to(tab, DEVICE_FILES_DEVICE_ID, MSG_CB_GET_COUNT), 0);
  EXPECT_EQ(row_count(GetDlgItem(tab, DEVICE_FILES_LIST_ID)), 0);
  EXPECT_EQ(text_of(tab, CONFIG_FREE_ID), "");
  for (const int id : {CONFIG_EXPORT_ID, CONFIG_IMPORT_ID})
    EXPECT_EQ(box_text([&] { command(tab, id); }), config("nodevice")) << id;
  // A refused command must not leave the power key off; 0 is the state in which it works.
  EXPECT_EQ(PowerKeyDownFlag.load(), 0);
}

TEST_F(ConfigTest, ImportFromADeviceAsksFirstAndGivesThePowerKeyBackAfterTheHint) {
  const HWND tab = open_tab(open_configuration);
  ASSERT_TRUE(tab);
  // The simulated device lists nothing, so an entry is added by hand to get past the nodevice
  // message and reach the question.
  send_to(tab, DEVICE_FILES_DEVICE_ID, MSG_CB_ADD_STRING, 1, reinterpret_cast<LPARAM>("sdb1"));
  std::string question;
  EXPECT_EQ(question_then_hint(tab, CONFIG_IMPORT_ID, DLG_ID_NO, &question), "<no hint>");
  EXPECT_EQ(question, config("importok"));
  EXPECT_EQ(PowerKeyDownFlag.load(), 0) << "no changes nothing";

  // Emptied so that the text of the first run cannot satisfy the second check if no question
  // opens.
  question.clear();
  EXPECT_EQ(question_then_hint(tab, CONFIG_IMPORT_ID, DLG_ID_YES, &question), caption("shutdownhint", "rebooting"));
  EXPECT_EQ(question, config("importok"));
  EXPECT_EQ(PowerKeyDownFlag.load(), 0) << "nothing restarted, so the power key works again";
}

TEST_F(ConfigTest, NewOpensTheNewFolderDialogWhichWantsAName) {
  const HWND tab = open_tab(open_configuration);
  ASSERT_TRUE(tab);
  std::string title;
  std::string refusal;
  bool stayed_open = false, name_focused = false;
  // What the dialog shows is collected inside the lambda and checked after in_modal, when the
  // dialog is gone.
  in_modal([&] { command(tab, CONFIG_NEW_ID); },
           [&](HWND dialog) {
             title = title_of(dialog);
             refusal = box_text([&] { command(dialog, PAGE_ID_OK); });
             stayed_open = IsWindow(dialog);
             name_focused = GetFocusChild(dialog) == GetDlgItem(dialog, NEWFOLDER_NAME_ID);
             // The refusal leaves the dialog open, so it has to be closed here for the modal call
             // to return.
             SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
           });
  EXPECT_EQ(title, caption("newfolder", "win_newfolder"));
  const std::string wanted = caption("commons", "validwanted");
  // Only the part of the caption before its first '%' is compared, as the placeholder is replaced
  // in the shown text. Without a '%' find gives npos and substr takes the whole caption.
  EXPECT_NE(refusal.find(wanted.substr(0, wanted.find('%'))), std::string::npos) << "OK with no name: " << refusal;
  EXPECT_NE(refusal.find(caption("newfolder", "name")), std::string::npos) << refusal;
  EXPECT_TRUE(stayed_open) << "an empty name closes nothing";
  EXPECT_TRUE(name_focused);
  EXPECT_TRUE(IsWindow(tab));
}

// A name that would leave the device's folder or that a FAT or NTFS device
// cannot hold is refused with its own word, the dialog staying open; a name
// it can hold closes the dialog.
TEST_F(ConfigTest, NewFolderRefusesNamesABackupDeviceCannotHold) {
  const HWND tab = open_tab(open_configuration);
  ASSERT_TRUE(tab);
  const std::string refused = caption("newfolder", "badname");
  // With a missing caption, a box that has no text would pass as the right refusal.
  ASSERT_FALSE(refused.empty());
  // Four ways to be refused: climbing out with "..", a backslash, the bare "..", and a reserved
  // device name that stays reserved with an extension. The last name shows that a space inside is
  // accepted.
  const struct {
    const char* name;
    bool taken;
  } cases[] = {{"../../etc", false}, {"a\\b", false}, {"..", false}, {"NUL.txt", false}, {"Backup 2026", true}};
  for (const auto& c : cases) {
    std::string box = "<none>";
    bool stayed_open = false;
    in_modal([&] { command(tab, CONFIG_NEW_ID); },
             [&](HWND dialog) {
               SetWindowText(GetDlgItem(dialog, NEWFOLDER_NAME_ID), c.name);
               box = box_text([&] { command(dialog, PAGE_ID_OK); });
               stayed_open = IsWindow(dialog);
               // An accepted name has already closed the dialog, so only one still open gets the
               // close request.
               if (stayed_open) SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
             });
    EXPECT_EQ(box, c.taken ? "<no box>" : refused) << c.name;
    EXPECT_EQ(stayed_open, !c.taken) << c.name;
    // The accepted name is handed on through newfolder_name.
    if (c.taken) EXPECT_STREQ(newfolder_name, c.name);
  }
}

TEST_F(ConfigTest, FolderNamesABackupDeviceCanHold) {
  // Reserved names count in either case and with anything after the first dot, so "Aux.tar.gz" is
  // refused. COM and LPT are reserved only with one digit from 1 to 9, which lets "COM0" and
  // "LPT10" through, and "CONSOLE" merely begins like a reserved name. A dot or space is refused
  // at the end but accepted in front, and ".." is refused even in the middle, as in "a..b".
  const struct {
    const char* name;
    bool holdable;
  } cases[] = {
      {"", false},           {"/", false},     {"a/b", false},       {"a\\b", false},
      {"..", false},         {".", false},     {"a..b", false},      {"../etc", false},
      {"x:y", false},        {"what?", false}, {"a*", false},        {"\"q\"", false},
      {"<a>", false},        {"a|b", false},   {"tab\there", false}, {"end.", false},
      {"end ", false},       {"CON", false},   {"con", false},       {"nul.txt", false},
      {"Aux.tar.gz", false}, {"COM1", false},  {"lpt9", false},      {"PRN", false},
      {"Backup 2026", true}, {"a.b", true},    {".hidden", true},    {"CONSOLE", true},
      {"COM0", true},        {"LPT10", true},  {" lead", true},      {"snapshot_01-02", true},
  };
  for (const auto& c : cases) EXPECT_EQ(folder_name_holdable(c.name, nullptr), c.holdable) << "'" << c.name << "'";
  EXPECT_FALSE(folder_name_holdable(nullptr, nullptr));

  // In UTF-8 no byte below 0x80 belongs to a longer character: a lead byte
  // without its continuation bytes hides no separator.
  LogFont* utf8 = CreateLogFont("ttf", "sans", "UTF-8", 'r', 'r', 'n', 'c', 'n', 'n', 16, 0);
  ASSERT_TRUE(utf8);
  // In "a\xC3/b" the byte 0xC3 announces a two-byte character, yet the '/' after it must still be
  // found. "\xE4\xB8/" breaks off a three-byte character after two bytes. The complete characters
  // in the last two names pass.
  const struct {
    const char* name;
    bool holdable;
  } utf8_cases[] = {
      {"a\xC3/b", false},   {"x\xE2:\\y", false},  {"\xF0|??", false},     {"ok\xE3<>", false},
      {"\xE4\xB8/", false}, {"M\xC3\xA4rz", true}, {"\xE4\xB8\xAD", true},
  };
  for (const auto& c : utf8_cases) EXPECT_EQ(folder_name_holdable(c.name, utf8), c.holdable) << "'" << c.name << "'";
  DestroyLogFont(utf8);

  // In Shift JIS the katakana so is 0x83 0x5C, its second byte the
  // backslash's: walked by characters it is no separator.
  LogFont* japanese = CreateLogFont("*", "hei", "JISX0208-1", 'r', 'r', 'n', 'c', 'n', 'n', 16, 0);
  // The skip leaves the test here, after the cases above have run and the UTF-8 font has been
  // released.
  if (!japanese) GTEST_SKIP() << "no Shift JIS font";
  // Both characters carry a forbidden byte in second place: 0x5C is the backslash and 0x7C the
  // '|'.
  EXPECT_TRUE(folder_name_holdable("\x83\x5C\x83\x7C", japanese));
  // Here a real backslash follows the complete character 0x83 0x5C, so the walk must reach it as a
  // character of its own.
  EXPECT_FALSE(folder_name_holdable("\x83\x5C\\", japanese));
  DestroyLogFont(japanese);
}

TEST_F(ConfigTest, RestoreRemembersTheDeviceAndSizesTheHintForItsImage) {
  // Starts at 1 so that the 0 read after opening shows that the page cleared it.
  restore_defaults_record.flag = 1;
  const HWND tab = open_tab(open_defaultset);
  ASSERT_TRUE(tab);
  EXPECT_EQ(restore_defaults_record.flag, 0) << "cleared on opening";

  DeviceInfo stored{};
  // The device information is changed before the restore, so the comparison below shows that the
  // record holds these values and not the ones found at the start.
  get_device_info(&stored);
  stored.outputs[0].video_standard = 2;  // PAL: an image smaller than the screen
  set_device_info(&stored);
  int image[2] = {};
  get_video_image_size(stored, main_output, image);
  EXPECT_EQ(GetFocusChild(tab), GetDlgItem(tab, PAGE_ID_CLOSE)) << "Enter alone restores nothing";

  // OK restores at once: the first window it opens is the restart hint.
  Rect at{};
  std::string hint = "<no hint>";
  then([&] {
    const HWND dialog = GetActiveWindow();
    // Should another window open first, its title lands in hint and the failed comparison names
    // it.
    hint = GetDlgItem(dialog, SHUTDOWNHINT_ID_HINT) ? text_of(dialog, SHUTDOWNHINT_ID_HINT) : title_of(dialog);
    // The position has to be read before the close request destroys the window.
    GetWindowRect(dialog, &at);
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
    // A window that ignores the close request, such as a question, is answered with No so that the
    // command can return.
    if (IsWindow(dialog)) answer(dialog, DLG_ID_NO);
  });
  command(tab, DEFAULTS_OK_ID);
  pump();
  EXPECT_EQ(hint, caption("shutdownhint", "rebooting"));
  EXPECT_EQ(restore_defaults_record.flag, 1);
  EXPECT_EQ(std::memcmp(&restore_defaults_record.info, &stored, sizeof stored), 0);
  EXPECT_EQ(PowerKeyDownFlag.load(), 0) << "nothing restarted, so the power key works again";
  const ControlLayout* item = layout_item("shutdownhint", "win_shutdownhint");
  ASSERT_TRUE(item);
  // The hint is centred in the video image, not on the whole screen. For example, an image 704
  // wide and a hint 304 wide would give left = (704 - 304) / 2 = 200.
  EXPECT_EQ(at.left, (image[0] - item->w) / 2);
  EXPECT_EQ(at.top, (image[1] - item->h) / 2);

  // Closes the menu and forgets its handle so that the page is opened anew. The restore left the
  // flag at 1, so the 0 below must come from this second opening.
  SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
  maintenancemenu_page = HWND_INVALID;
  open_tab(open_defaultset);
  EXPECT_EQ(restore_defaults_record.flag, 0) << "cleared on reopening";
}

}  // namespace
