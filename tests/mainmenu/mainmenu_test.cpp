// The main menu over the fixture's page: where it stands, its buttons and
// hints, the keyboard, which users its items let in, and its close.
#include "core/live/mainmenu.h"

#include <gtest/gtest.h>

#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/live/submenus.h"
#include "core/pages/language.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_visits.h"
#include "mainmenu/menu_fixture.h"

namespace {

// The IDs run without a gap from 0x4000 in the same order as kItemKeys, so kPlayback + i is the
// button whose caption key is kItemKeys[i]. Keep both lists in step when an item is added or
// moved.
constexpr LPARAM kPlayback = 0x4000, kExport = 0x4001, kManual = 0x4002, kDisk = 0x4003, kRecord = 0x4004,
                 kCamera = 0x4005, kSystem = 0x4006, kMaintenance = 0x4007, kShutdown = 0x4008;
const char* const kItemKeys[] = {"playback",     "export",       "manual",      "disk",    "recordconfig",
                                 "cameraconfig", "systemconfig", "maintenance", "shutdown"};

// Searches the main output's records for page id 21. The -1 for a missing record can't be mistaken
// for a count, so the test fails visibly if the page has no entry at all.
int visits_of_main_menu() {
  for (const page_visit_record& record : page_visits[main_output])
    if (record.page_id == 21) return record.count;
  return -1;
}

using MainMenuTest = MenuTest;

TEST_F(MainMenuTest, OpensCentredWithNineItemsAndTheFirstFocused) {
  // The test expects a count of exactly 1 later, so the table is set up before the menu opens.
  init_page_visit_table();
  const int result = with_menu(open_mainmenu, [&](HWND menu) {
    EXPECT_EQ(mainmenu_window, menu);
    ControlLayout* entry = nullptr;
    ASSERT_TRUE(GetControlLayout("mainmenu", "mainmenu_rect", &entry));
    Rect r{};
    GetWindowRect(menu, &r);
    // The position comes from the layout entry's size: on a surface 1024 wide, an entry 800 wide
    // has to start at (1024 - 800) / 2 = 112.
    EXPECT_EQ(r.left, (ScreenSurface->width - entry->w) / 2);
    EXPECT_EQ(r.top, (ScreenSurface->height - entry->h) / 2);
    EXPECT_EQ(r.right - r.left, entry->w);
    EXPECT_EQ(r.bottom - r.top, entry->h);
    EXPECT_EQ(title_of(menu), caption_of("mainmenu", "mainmenu_rect"));
    for (int i = 0; i < MAINMENU_ITEM_COUNT; ++i) {
      const HWND button = GetDlgItem(menu, kPlayback + i);
      // A failed ASSERT leaves only this lambda, not the test; with_menu then closes the menu, and
      // the checks after it still run.
      ASSERT_TRUE(button && button != HWND_INVALID) << kItemKeys[i];
      EXPECT_EQ(GetWindowCaption(button), caption_of("mainmenu", kItemKeys[i])) << kItemKeys[i];
      EXPECT_EQ(SendMessage(button, MSG_QUERY_TIP_AT, 0, 0), 0) << kItemKeys[i] << " caption cut";
    }
    EXPECT_EQ(GetDlgCtrlID(GetFocusChild(menu)), kPlayback);
    // Waiting messages are run first, since the hint only appears once the focus-in has been
    // handled.
    pump();
    EXPECT_EQ(hint_line_text(menu), caption_of("mainmenu", "playback_hint")) << "focus-in shows the hint";
    EXPECT_EQ(visits_of_main_menu(), 1);
    close(menu);
  });
  // with_menu returns only when the menu's loop has ended, so these checks see the state after the
  // close: the handle is reset and nothing is left hosted over the page.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(mainmenu_window, HWND_INVALID);
  EXPECT_EQ(GetFirstHosted(page()), 0u);
}

TEST_F(MainMenuTest, UpAndDownSwapTheRowsAndTheFifthStays) {
  // Partners lie five IDs apart: 0x4000 pairs with 0x4005 and 0x4003 with 0x4008. 0x4004 would
  // need 0x4009, which is no item, so it keeps the focus.
  const struct {
    LPARAM from, to;
  } cases[] = {{kPlayback, kCamera}, {kExport, kSystem},      {kManual, kMaintenance},
               {kDisk, kShutdown},   {kRecord, kRecord},      {kCamera, kPlayback},
               {kSystem, kExport},   {kMaintenance, kManual}, {kShutdown, kDisk}};
  with_menu(open_mainmenu, [&](HWND menu) {
    for (const auto& c : cases) {
      // With two rows, up and down lead to the same partner. The focus is set again for each key
      // because the key before has moved it.
      for (int key : {KEY_CODE_UP, KEY_CODE_DOWN}) {
        SetFocusChild(GetDlgItem(menu, c.from));
        EXPECT_EQ(mainmenu_move_focus(key, menu), 0);
        EXPECT_EQ(GetDlgCtrlID(GetFocusChild(menu)), c.to) << std::hex << c.from << " key " << std::dec << key;
      }
    }
    // -1 tells the caller that the key was not used; 0 means it was consumed, even where the focus
    // did not move.
    EXPECT_EQ(mainmenu_move_focus(KEY_CODE_LEFT, menu), -1);
    SetNullFocus(menu);
    EXPECT_EQ(mainmenu_move_focus(KEY_CODE_DOWN, menu), 0) << "consumed without a focused item";
    close(menu);
  });
}

TEST_F(MainMenuTest, KeysAndThePointerMoveTheHint) {
  with_menu(open_mainmenu, [&](HWND menu) {
    pump();
    press_key(KEY_CODE_DOWN);
    // One step down from the first item, 0x4000, lands on 0x4005. The injected key takes effect
    // only as messages are pumped, hence the wait instead of a direct check.
    ASSERT_TRUE(pump_until([&] { return GetDlgCtrlID(GetFocusChild(menu)) == kCamera; }));
    EXPECT_EQ(hint_line_text(menu), caption_of("mainmenu", "cameraconfig_hint"));

    Rect r{};
    GetWindowRect(GetDlgItem(menu, kSystem), &r);
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    // The button's rectangle is relative to the menu's client area while the pointer is injected
    // in screen coordinates, so the middle has to be converted.
    ClientToScreen(menu, &x, &y);
    host_->inject_pointer(x, y);
    ASSERT_TRUE(pump_until([&] { return hint_line_text(menu) == caption_of("mainmenu", "systemconfig_hint"); }))
        << "the camera item's focus-out comes after the system item's focus-in";
    host_->inject_pointer(0, 0);
    ASSERT_TRUE(pump_until([&] { return hint_line_text(menu) == caption_of("mainmenu", "cameraconfig_hint"); }))
        << "the pointer gone, the focus and its hint go back to the camera item";
    // Hovering changed the hint for a while, but the keyboard's choice must still be where the
    // down key left it.
    EXPECT_EQ(GetDlgCtrlID(GetFocusChild(menu)), kCamera);
    close(menu);
  });
}

TEST_F(MainMenuTest, TheManualHintFollowsThePictureFeature) {
  for (bool pictures : {true, false}) {
    // The feature is set before each opening, so both the menu and its hint are built under the
    // same setting.
    set_picture_feature(pictures);
    with_menu(open_mainmenu, [&](HWND menu) {
      SetFocusChild(GetDlgItem(menu, kManual));
      pump();
      EXPECT_EQ(hint_line_text(menu), caption_of("mainmenu", pictures ? "manual_diag_hint" : "manual_diag_nopic_hint"));
      // A notification carries its code in the high 16 bits and the item's ID in the low 16. The
      // cast comes before the shift so that the shift is done in WPARAM's width.
      mainmenu_command(static_cast<WPARAM>(NOTIFY_BTN_FOCUS_OUT) << 16 | kManual, main_output, menu);
      EXPECT_EQ(hint_line_text(menu), "");
      close(menu);
    });
  }
}

// The three ways a click can end: the item opens, the user lacks the right, or the right is there
// but the device has no channel to use it on.
enum class Expect { kOpens, kPermission, kNoChannel };

TEST_F(MainMenuTest, EachItemLetsInTheUsersOfItsRights) {
  constexpr uint32_t kNone = 0;
  // Rows for one item differ in a single condition where possible. The manual item, for example,
  // opens with RECORD and channels, is refused for want of channels with RECORD alone, yet opens
  // with ADVANCE and no channels. The administrator's rows carry no rights, as that login does not
  // use them.
  const struct {
    LPARAM id;
    int user;  // 0 administrator, 1 a user with the rights
    uint32_t rights;
    bool channels;
    Expect expect;
  } cases[] = {
      {kPlayback, 1, RIGHT_LOCAL_PLAYBACK, true, Expect::kOpens},
      {kPlayback, 1, RIGHT_LOCAL_BACKUP, true, Expect::kPermission},
      {kPlayback, 1, RIGHT_LOCAL_PLAYBACK, false, Expect::kNoChannel},
      {kPlayback, 0, kNone, false, Expect::kOpens},
      {kExport, 1, RIGHT_LOCAL_BACKUP, true, Expect::kOpens},
      {kExport, 1, RIGHT_LOCAL_PLAYBACK, true, Expect::kPermission},
      {kExport, 1, RIGHT_LOCAL_BACKUP, false, Expect::kNoChannel},
      {kExport, 0, kNone, false, Expect::kOpens},
      {kManual, 1, RIGHT_LOCAL_RECORD, true, Expect::kOpens},
      {kManual, 1, RIGHT_LOCAL_PARAM, true, Expect::kOpens},
      {kManual, 1, RIGHT_LOCAL_ADVANCE, false, Expect::kOpens},
      {kManual, 1, RIGHT_LOCAL_RECORD, false, Expect::kNoChannel},
      {kManual, 1, RIGHT_LOCAL_PLAYBACK, true, Expect::kPermission},
      {kDisk, 1, RIGHT_LOCAL_ADVANCE, true, Expect::kOpens},
      {kDisk, 1, RIGHT_LOCAL_PARAM, true, Expect::kPermission},
      {kRecord, 1, RIGHT_LOCAL_PARAM, true, Expect::kOpens},
      {kRecord, 1, RIGHT_LOCAL_RECORD, true, Expect::kPermission},
      {kCamera, 1, RIGHT_LOCAL_CAMERA, false, Expect::kOpens},
      {kCamera, 1, RIGHT_LOCAL_PARAM, true, Expect::kOpens},
      {kCamera, 1, RIGHT_LOCAL_PARAM, false, Expect::kNoChannel},
      {kCamera, 1, RIGHT_LOCAL_PTZ, true, Expect::kPermission},
      {kSystem, 1, kNone, true, Expect::kOpens},
      {kMaintenance, 1, RIGHT_LOCAL_LOG, true, Expect::kOpens},
      {kMaintenance, 1, RIGHT_LOCAL_PARAM, true, Expect::kOpens},
      {kMaintenance, 1, RIGHT_LOCAL_ADVANCE, true, Expect::kOpens},
      {kMaintenance, 1, RIGHT_LOCAL_PLAYBACK, true, Expect::kPermission},
      {kShutdown, 1, kNone, true, Expect::kOpens},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << std::hex << c.id << " user " << c.user << " rights " << c.rights
                                    << (c.channels ? "" : " without channels"));
    if (c.user == 0)
      log_in_administrator();
    else
      log_in_user_with(c.rights);
    // 16 stands for any device with channels; 0 brings out the kNoChannel outcomes. User and
    // channels are both in place before the menu opens.
    set_analog_channels(c.channels ? 16 : 0);
    with_menu(open_mainmenu, [&](HWND menu) {
      // Raised on purpose before the click, so that the zero expected in the permission case shows
      // that the refusal cleared it.
      SetPowerKeyDownFlag(1);
      const ItemOutcome outcome = click_item(menu, c.id);
      switch (c.expect) {
        case Expect::kOpens:
          EXPECT_TRUE(outcome.box_texts.empty());
          // Shutdown is the exception: its dialog opens with the menu still showing, so no hide
          // command is expected and outcome.opened is checked instead.
          EXPECT_EQ(outcome.hidden, c.id != kShutdown) << "the menu gives way to its item";
          if (c.id != kShutdown) {
            EXPECT_TRUE(outcome.shown_again) << "and comes back when it returns";
          } else {
            EXPECT_TRUE(outcome.opened) << "the shutdown dialog stands over the menu";
          }
          break;
        case Expect::kPermission:
          // The box's texts are searched as a whole, so the test does not depend on which control
          // of the box holds the message.
          EXPECT_NE(std::find(outcome.box_texts.begin(), outcome.box_texts.end(), caption_of("commons", "permission")),
                    outcome.box_texts.end());
          EXPECT_FALSE(outcome.hidden);
          EXPECT_EQ(PowerKeyDownFlag.load(), 0);
          break;
        case Expect::kNoChannel:
          EXPECT_NE(
              std::find(outcome.box_texts.begin(), outcome.box_texts.end(), caption_of("mainmenu", "addipc_hint")),
              outcome.box_texts.end());
          EXPECT_FALSE(outcome.hidden);
          break;
      }
      // This holds for all three outcomes: the menu was either shown again after its item closed
      // or never hidden.
      EXPECT_TRUE(IsWindowVisible(menu));
      close(menu);
    });
  }
}

TEST_F(MainMenuTest, PlaybackFromTheMenuMarksTheOutputAndComesBack) {
  with_menu(open_mainmenu, [&](HWND menu) {
    // click_item closes the playback page by itself, so everything below describes the state after
    // the return to the menu.
    const ItemOutcome outcome = click_item(menu, kPlayback);
    EXPECT_TRUE(outcome.hidden);
    EXPECT_TRUE(outcome.shown_again) << "the playback page's close shows the menu again";
    EXPECT_EQ(playback_opened_from_menu[main_output], 1);
    // Opening playback must not leave the output in another view mode or with its idle lock off
    // once the page has gone.
    EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE);
    EXPECT_EQ(output_copy(output_idle_lock_enabled, main_output), 1);
    close(menu);
  });
}

TEST_F(MainMenuTest, AfterALogoutClicksDoNothingButHintsStay) {
  with_menu(open_mainmenu, [&](HWND menu) {
    // The login is taken away while the menu stands, so the items have to check it at the click
    // and not just when the menu opens. Shutdown is among the IDs because it otherwise needs no
    // right.
    set_output_login(-2, -2, main_output);
    for (LPARAM id : {kPlayback, kDisk, kSystem, kShutdown}) {
      const ItemOutcome outcome = click_item(menu, id);
      EXPECT_TRUE(outcome.box_texts.empty()) << std::hex << id;
      EXPECT_FALSE(outcome.hidden) << std::hex << id;
      EXPECT_EQ(outcome.opened, 0u) << std::hex << id;
    }
    // The notification goes straight to the command handler, which shows that focus hints are
    // still served where clicks are ignored.
    mainmenu_command(static_cast<WPARAM>(NOTIFY_BTN_FOCUS_IN) << 16 | kDisk, main_output, menu);
    EXPECT_EQ(hint_line_text(menu), caption_of("mainmenu", "disk_hint"));
    close(menu);
  });
}

TEST_F(MainMenuTest, TheCloseFinishesALanguageSwitchAndTheResolutionOnce) {
  with_menu(open_mainmenu, [&](HWND menu) {
    // All three flags are raised inside the menu's loop, just before the close, and read only
    // after with_menu returns, so the closing itself must have dealt with them.
    SetLangSwitchState(1);
    language_switch_pending = 1;
    resolution_change_pending = 1;
    close(menu);
  });
  EXPECT_EQ(language_switch_pending, 0);
  EXPECT_EQ(LangSwitchState.load(), 0) << "input runs again";
  EXPECT_EQ(resolution_change_pending, 0) << "the confirmation ran and the flag is cleared";

  with_menu(open_mainmenu, [&](HWND menu) {
    SetLangSwitchState(1);  // a switch begun by nothing the menu knows of
    close(menu);
  });
  EXPECT_EQ(LangSwitchState.load(), 1) << "nothing pending, nothing finished a second time";
  // The second menu rightly left the state at 1 and MenuTest::TearDown does not reset it, so the
  // test does.
  SetLangSwitchState(0);
}

TEST_F(MainMenuTest, RestoreLeavesWindowsThatAreNoMenuAlone) {
  // These calls have no result to compare: the test only requires that an invalid handle, 0 and a
  // main window that is not the menu pass through without harm.
  const HWND live_view = GetPreviewWindow(current_output);
  restore_mainmenu(HWND_INVALID, main_output);
  restore_mainmenu(0, main_output);
  if (IsMainWindow(live_view)) restore_mainmenu(live_view, main_output);
  with_menu(open_mainmenu, [&](HWND menu) {
    // The menu is hidden directly, not through an item, so that showing and activating it again
    // can only come from restore_mainmenu.
    ShowWindow(menu, SHOW_CMD_HIDE);
    pump();
    EXPECT_FALSE(IsWindowVisible(menu));
    restore_mainmenu(menu, main_output);
    pump();
    EXPECT_TRUE(IsWindowVisible(menu));
    EXPECT_EQ(GetActiveWindow(), menu);
    close(menu);
  });
}

// A layout without an item's entries: no button for it, and no other
// page's record standing in for its hint.
TEST_F(MainMenuTest, AMissingEntryGivesNoButtonAndAnEmptyHint) {
  // Both objects are declared before with_menu and so outlive the menu: the entries are missing
  // from its opening to its close and get their names back afterwards.
  HiddenLayoutEntry disk("mainmenu", "disk");
  HiddenLayoutEntry export_hint("mainmenu", "export_hint");
  with_menu(open_mainmenu, [&](HWND menu) {
    EXPECT_EQ(GetDlgItem(menu, kDisk), 0u) << "no button for the missing entry";
    EXPECT_NE(GetDlgItem(menu, kRecord), 0u);
    mainmenu_command(static_cast<WPARAM>(NOTIFY_BTN_FOCUS_IN) << 16 | kExport, main_output, menu);
    EXPECT_EQ(hint_line_text(menu), "");
    // A hint whose entry exists must still appear right after one that was missing.
    mainmenu_command(static_cast<WPARAM>(NOTIFY_BTN_FOCUS_IN) << 16 | kRecord, main_output, menu);
    EXPECT_EQ(hint_line_text(menu), caption_of("mainmenu", "recordconfig_hint"));
    close(menu);
  });
}

TEST_F(MainMenuTest, EscapeAndTheExitButtonClose) {
  // The menu is opened afresh for each way out, and both must give the same result of 0.
  for (bool by_escape : {true, false}) {
    const int result = with_menu(open_mainmenu, [&](HWND menu) {
      pump();
      if (by_escape)
        press_key(KEY_CODE_ESCAPE);
      else
        EXPECT_TRUE(click_with_pointer(GetDlgItem(menu, DLG_ID_CANCEL)));
      // Waiting happens inside the loop because key and pointer are only injected here. Should the
      // menu fail to close, with_menu closes it, so the test reports a failure instead of hanging.
      EXPECT_TRUE(pump_until([&] { return mainmenu_window == HWND_INVALID; })) << (by_escape ? "escape" : "exit");
    });
    EXPECT_EQ(result, 0);
  }
}

}  // namespace
