// The dialogs over the live view: output mode, strategy, PTZ status,
// resolution confirmation, shutdown hint and small preview.
#include "core/live/live_view_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/live/live_view.h"
#include "core/live/live_view_drawing.h"
#include "core/live/quick_toolbar.h"
#include "core/live/resolution_dialog.h"
#include "core/pages/app_messages.h"
#include "core/pages/layout_text.h"
#include "core/pages/live_view_state.h"
#include "core/pages/message_boxes.h"
#include "core/pages/preview_small.h"
#include "liveextra/toolbar_fixture.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"
#include "window/menu_alpha_slots.h"

namespace {

constexpr int kOk = 4097;

// The event thread reads the output ids while a test changes them.
void set_main_output(int32_t output) { std::atomic_ref<int32_t>(main_output).store(output); }

// Drives the dialogs through messages, as a user's clicks and keys would, and checks the device
// information and globals they leave behind. Helpers take the dialog's window and a control id.
class LiveViewDialogsTest : public ToolbarTest {
 protected:
  // The tests change globals that outlive a dialog, so the device information, the idle and output
  // switches and the main output go back to fixed values before the base class takes its own part
  // down. The idle lock is set for the output that is main at that moment, so a test that changes
  // the main output must put 3 back itself.
  void TearDown() override {
    DeviceInfo fresh{};
    set_device_info(&fresh);
    // The application keeps its own copy of the device information, which has to be brought in
    // line with the block just stored. One test writes to that copy directly.
    refresh_app_device_info();
    idle_handling_enabled = 1;
    EnableSwitchDispDev(1);
    output_copy(output_idle_lock_enabled, main_output) = 1;
    set_main_output(3);
    ToolbarTest::TearDown();
  }
  static bool checked(HWND dialog, int id) { return SendDlgItemMessage(dialog, id, MSG_BTN_GET_CHECK, 0, 0) == 1; }
  // The id alone fills wParam, so the notice code in its upper half is 0.
  static void command(HWND dialog, int id) { SendMessage(dialog, MSG_ITEM_COMMAND, id, 0); }
  // A click on an option: the button turns its check over, then tells.
  static void click_option(HWND dialog, int id) {
    SendDlgItemMessage(dialog, id, MSG_BTN_SET_CHECK, checked(dialog, id) ? 0 : 1, 0);
    command(dialog, id);
  }
  // A control without a caption reads as empty text, since a std::string must not be built from a
  // null pointer.
  static std::string text_of(HWND dialog, int id) {
    const char* text = GetWindowCaption(GetDlgItem(dialog, id));
    return text ? text : "";
  }
};

TEST_F(LiveViewDialogsTest, OutputModeSoftIsStoredInAllFourBlocks) {
  bool soft_stays = false;
  int mode_open = -1;
  // The first function opens the dialog and the second works on it while it is up. What the second
  // finds out goes into locals captured by reference, to be checked after the dialog has closed.
  const bool seen = with_modal([&] { SendMessage(live_view(), MSG_ITEM_COMMAND, 12313, 0); },
                               [&](HWND dialog) {
                                 // Read while the dialog is up, because the mode is back to live
                                 // once it has closed.
                                 mode_open = get_output_view_mode(main_output);
                                 EXPECT_TRUE(checked(dialog, OUTMODE_ID_STANDARD)) << "the stored mode 0";
                                 click_option(dialog, OUTMODE_ID_SOFT);
                                 // The second click clears the check before it tells the dialog,
                                 // so the dialog itself has to set it again. One click alone would
                                 // not show this.
                                 click_option(dialog, OUTMODE_ID_SOFT);
                                 soft_stays = checked(dialog, OUTMODE_ID_SOFT) && !checked(dialog, OUTMODE_ID_STANDARD);
                                 command(dialog, kOk);
                               });
  ASSERT_TRUE(seen);
  EXPECT_EQ(mode_open, VIEW_MODE_OUTPUT_MODE);
  EXPECT_TRUE(soft_stays) << "a clicked checked option stays checked";
  DeviceInfo stored{};
  get_device_info(&stored);
  // Soft is stored as 2, and in the blocks of the other outputs as well as in that of the main
  // one.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(stored.outputs[i].display_mode, 2) << "block " << i;
  EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE);
  EXPECT_EQ(output_window_slots.output_mode, HWND_INVALID);
}

TEST_F(LiveViewDialogsTest, StrategyOpensOnTheChosenOneAndEscapeClosesOnlyInItsMode) {
  // 5 is the stored value for fluency; balanced is stored as 3, as the second part of the test
  // shows.
  preview_strategy_value = 5;
  bool fluency = false, survived_escape = false;
  const bool seen = with_modal([&] { notify(TB_ID_STRATEGY, NOTIFY_BTN_CLICKED); },
                               [&](HWND dialog) {
                                 fluency =
                                     checked(dialog, STRATEGY_ID_FLUENCY) && !checked(dialog, STRATEGY_ID_REALTIME);
                                 // Escape closes the dialog only while the output is in strategy
                                 // mode. The mode is switched away for the first Escape, which
                                 // must do nothing, and put back for the second, which ends the
                                 // dialog; otherwise it would stay open.
                                 set_output_view_mode(main_output, VIEW_MODE_DIGITAL_ZOOM);
                                 SendMessage(dialog, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
                                 survived_escape = IsWindow(dialog) && output_window_slots.strategy == dialog;
                                 set_output_view_mode(main_output, VIEW_MODE_STRATEGY);
                                 SendMessage(dialog, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
                               });
  ASSERT_TRUE(seen);
  EXPECT_TRUE(fluency) << "the strategy in use is the one shown";
  EXPECT_TRUE(survived_escape);
  EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE);
  EXPECT_EQ(output_window_slots.strategy, HWND_INVALID);
  EXPECT_EQ(get_quick_toolbar_shown(main_output), 0);

  // Opened directly this time, without the toolbar. Balanced is clicked twice for the same reason
  // as in the output mode test: the second click arrives with the check already cleared.
  with_modal([&] { open_previewstrategy(live_view()); },
             [&](HWND dialog) {
               click_option(dialog, STRATEGY_ID_BALANCED);
               click_option(dialog, STRATEGY_ID_BALANCED);
               EXPECT_TRUE(checked(dialog, STRATEGY_ID_BALANCED));
               EXPECT_FALSE(checked(dialog, STRATEGY_ID_REALTIME));
               command(dialog, kOk);
             });
  EXPECT_EQ(preview_strategy_value, 3);
  // Opens the dialog once more to see that the checked option follows the value just stored and
  // does not fall back to real time.
  bool balanced = false;
  with_modal([&] { open_previewstrategy(live_view()); },
             [&](HWND dialog) {
               balanced = checked(dialog, STRATEGY_ID_BALANCED) && !checked(dialog, STRATEGY_ID_REALTIME);
               command(dialog, DLG_ID_CANCEL);
             });
  EXPECT_TRUE(balanced) << "reopened on the strategy chosen last";
}

TEST_F(LiveViewDialogsTest, PtzStatusStandsNearTheLowerLeftCorner) {
  Bitmap picture{};
  // The window takes its size from this picture, so the 60 by 40 is confirmed before the window is
  // measured against it.
  ASSERT_TRUE(GetLayoutBitmap("ptzstatus", "ptzstatus_bmp", &picture));
  ASSERT_EQ(picture.width, 60u);
  ASSERT_EQ(picture.height, 40u);
  const HWND status = open_ptzstatus(main_output, live_view());
  ASSERT_NE(status, HWND_INVALID);
  // The lower edge is at 648 + 40 = 688, which is 80 pixels above the bottom of a screen 768 high.
  const Rect r = rect_of(status);
  EXPECT_EQ(r.left, 120);
  EXPECT_EQ(r.top, 648);
  EXPECT_EQ(r.right - r.left, 60);
  EXPECT_EQ(r.bottom - r.top, 40);
  EXPECT_EQ(get_ptz_status_window(main_output), status);
  // SendMessage returns after the window has handled the request, so the slot can be checked on
  // the next line without waiting.
  SendMessage(status, MSG_CLOSE_REQUEST, 0, 0);
  EXPECT_EQ(get_ptz_status_window(main_output), HWND_INVALID);
}

TEST_F(LiveViewDialogsTest, ResolutionCountsDownAndRestoresAtSixteen) {
  const char* format = layout_caption("resolution", "resolution_restore");
  ASSERT_NE(format, nullptr);
  // The saved id and the one in use differ, so a restore can be told from a value that was there
  // all along.
  saved_vga_resolution = 4;
  app_device_info.vga_resolution = 9;
  std::vector<std::string> texts;
  bool restored_late = false;
  const bool seen = with_modal([&] { open_resolution(live_view()); },
                               [&](HWND dialog) {
                                 EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_STARTUP_PROMPT);
                                 EXPECT_EQ(idle_handling_enabled, 0);
                                 // The timer messages are sent by hand, so the countdown runs
                                 // through without real seconds passing. The caption is read after
                                 // each one.
                                 for (int second = 1; second <= 15; ++second) {
                                   SendMessage(dialog, MSG_TIMER_FIRED, TIMER_RESOLUTION_COUNTDOWN, 0);
                                   texts.push_back(text_of(dialog, RESOLUTION_ID_RESTORE));
                                 }
                                 DeviceInfo stored{};
                                 get_device_info(&stored);
                                 // True while the saved id 4 has not been stored yet, which must
                                 // still hold after fifteen ticks.
                                 restored_late = stored.vga_resolution != 4;
                                 // The sixteenth tick restores the saved resolution and closes the
                                 // dialog, so nothing may use the dialog after it.
                                 SendMessage(dialog, MSG_TIMER_FIRED, TIMER_RESOLUTION_COUNTDOWN, 0);
                               });
  ASSERT_TRUE(seen);
  ASSERT_EQ(texts.size(), 15u);
  for (int second = 1; second <= 15; ++second) {
    char expected[128];
    // The number shown is what is left of sixteen: 15 after the first tick and 1 after the
    // fifteenth.
    std::snprintf(expected, sizeof expected, format, 16 - second);
    EXPECT_EQ(texts[second - 1], expected) << "second " << second;
  }
  EXPECT_TRUE(restored_late) << "nothing is restored before second 16";
  DeviceInfo stored{};
  get_device_info(&stored);
  EXPECT_EQ(stored.vga_resolution, 4);
  EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE);
  EXPECT_EQ(idle_handling_enabled, 1);
}

// In a printf format %s and %n both expect pointers, while the countdown has just one number to
// give. Formatting such a caption would be undefined behaviour, so its text must appear unchanged.
TEST_F(LiveViewDialogsTest, AResolutionCaptionWithOtherConversionsIsShownAsPlainText) {
  ControlLayout* item = layout_item("resolution", "resolution_restore");
  ASSERT_NE(item, nullptr);
  char* kept = item->caption;
  char translated[] = "%s seconds %n";  // a translation that asks for more than the one number
  item->caption = translated;
  std::string text;
  with_modal([&] { open_resolution(live_view()); },
             [&](HWND dialog) {
               SendMessage(dialog, MSG_TIMER_FIRED, TIMER_RESOLUTION_COUNTDOWN, 0);
               text = text_of(dialog, RESOLUTION_ID_RESTORE);
               command(dialog, kOk);
             });
  // The layout item is shared and points at a local array for the time of the test. The old
  // caption has to return before the array goes out of scope, or the layout would keep a dangling
  // pointer.
  item->caption = kept;
  EXPECT_EQ(text, translated);
}

TEST_F(LiveViewDialogsTest, ResolutionOkSavesTheIdsTheMainOutputUses) {
  struct Case {
    int main;
    uint32_t storage_flags;
    int expected_vga, expected_hdmi;
  };
  // With main output 3 the VGA id 7 is saved. With main output 2 the HDMI id 5 is saved, but only
  // when bit 0x4 is set in the storage flags; without it neither id changes.
  const Case cases[] = {{3, 0, 7, -1}, {2, 0, -1, -1}, {2, 0x4, -1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "main output " << c.main << ", storage flags " << c.storage_flags);
    DeviceInfo info{};
    get_device_info(&info);
    info.vga_resolution = 7;
    info.hdmi_resolution = 5;
    set_device_info(&info);
    // -1 marks an id as not saved, so the checks below can tell an untouched value from a stored
    // one.
    saved_vga_resolution = saved_hdmi_resolution = -1;
    device_caps.storage_flags = c.storage_flags;
    device_caps.display_flags = 0;
    set_main_output(c.main);
    with_modal([&] { open_resolution(live_view()); }, [&](HWND dialog) { command(dialog, kOk); });
    // Put back before the checks, so that each case and the teardown start from output 3.
    set_main_output(3);
    EXPECT_EQ(saved_vga_resolution, c.expected_vga);
    EXPECT_EQ(saved_hdmi_resolution, c.expected_hdmi);
  }
}

TEST_F(LiveViewDialogsTest, ShutdownHintShowsItsKindIgnoresKeysAndLeavesTheRecorderRunning) {
  struct Case {
    int kind;
    const char* key;
  };
  // The kind chooses the caption: 0 for shutting down, 1 for a restart and 5 for the restart
  // worded by the third key.
  for (const Case c : {Case{0, "shutdowning"}, Case{1, "rebooting"}, Case{5, "uprebooting"}}) {
    std::string text;
    bool escape_ignored = false;
    int idle_while_up = -1, lock_while_up = -1;
    // Set to 1 for each kind, so that the drop to 0 while the hint is up and the return to 1
    // afterwards can both be seen.
    output_copy(output_idle_lock_enabled, main_output) = 1;
    SetPowerKeyDownFlag(1);  // as the shutdown question leaves it
    const bool seen = with_modal([&] { open_shutdownhint(live_view(), c.kind); },
                                 [&](HWND dialog) {
                                   idle_while_up = idle_handling_enabled;
                                   lock_while_up = output_copy(output_idle_lock_enabled, main_output);
                                   text = text_of(dialog, SHUTDOWNHINT_ID_HINT);
                                   // Escape must leave the hint on the screen. The timer message
                                   // after it is what ends the hint, and it also lets the modal
                                   // loop return.
                                   SendMessage(dialog, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
                                   escape_ignored = IsWindow(dialog) && IsWindowVisible(dialog);
                                   SendMessage(dialog, MSG_TIMER_FIRED, TIMER_SHUTDOWN_HINT, 0);
                                 });
    ASSERT_TRUE(seen) << c.kind;
    EXPECT_EQ(text, caption("shutdownhint", c.key)) << c.kind;
    EXPECT_TRUE(escape_ignored) << c.kind;
    EXPECT_EQ(idle_while_up, 0) << "no idle handling while the hint is up";
    EXPECT_EQ(lock_while_up, 0);
    // Nothing went down: the recorder carries on as before.
    EXPECT_EQ(idle_handling_enabled, 1) << c.kind;
    EXPECT_EQ(output_copy(output_idle_lock_enabled, main_output), 1) << c.kind;
    EXPECT_EQ(PowerKeyDownFlag.load(), 0) << c.kind << ": the power key works again";
  }
}

// The restart hint is a plain box with its one line in the middle, no
// empty title bar over it.
TEST_F(LiveViewDialogsTest, TheRestartHintAsDrawn) {
  testsupport::RgbPicture shown;
  DWORD style = 0;
  const bool seen = with_modal([&] { open_shutdownhint(live_view(), 1); },
                               [&](HWND dialog) {
                                 style = GetWindowStyle(dialog);
                                 // The dialog has to be painted and the screen settled before its
                                 // rectangle is read back, or the picture could hold what stood
                                 // there before.
                                 UpdateWindow(dialog, 1);
                                 settle();
                                 Rect r{};
                                 GetWindowRect(dialog, &r);
                                 shown = testsupport::screen_area(r);
                                 SendMessage(dialog, MSG_TIMER_FIRED, TIMER_SHUTDOWN_HINT, 0);
                               });
  ASSERT_TRUE(seen);
  EXPECT_EQ(style & STYLE_CAPTION, 0u);
  EXPECT_TRUE(testsupport::matches_reference_picture("restart_hint", shown));
}

TEST_F(LiveViewDialogsTest, SmallPreviewPaintsAnAlignedBoxAndLeavesNoAreaBehind) {
  // The expected position is worked out from the same layout entries the dialog is built from, not
  // from fixed numbers.
  const ControlLayout* window = layout_item("preview_small", "win_preview_small");
  const ControlLayout* area = layout_item("preview_small", "previewarea");
  ASSERT_NE(window, nullptr);
  ASSERT_NE(area, nullptr);
  LiveVideoArea seen{};
  testsupport::RgbPicture box;
  Rect client_on_screen{};
  const bool opened =
      with_modal([&] { open_preview_small(0, live_view()); },
                 [&](HWND dialog) {
                   InvalidateRect(dialog, nullptr, 1);
                   settle();
                   {
                     // The area is copied under the lock, and the inner block releases the lock
                     // before the dialog is asked to close, since closing clears that same area.
                     std::lock_guard guard(MenuAlphaLock());
                     seen = TheLiveVideoArea();
                   }
                   // ClientToScreen adds the window's position to the point it is given, so
                   // starting from 0, 0 yields the client origin on the screen.
                   client_on_screen = Rect{0, 0, 0, 0};
                   ClientToScreen(dialog, &client_on_screen.left, &client_on_screen.top);
                   // An empty area has nothing to read. The box then keeps no picture, and the
                   // width check after the dialog stops the test before a pixel is touched.
                   if (seen.w > 0 && seen.h > 0)
                     box = testsupport::screen_area(Rect{seen.x, seen.y, seen.x + seen.w, seen.y + seen.h});
                   SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
                 });
  ASSERT_TRUE(opened);
  EXPECT_EQ(seen.x % 8, 0);
  // Clearing the low three bits rounds down to a multiple of eight, so 203 would become 200. Only
  // x is aligned; y is the layout position as it stands.
  EXPECT_EQ(seen.x, (client_on_screen.left + area->x) & ~7);
  EXPECT_EQ(seen.y, client_on_screen.top + area->y);
  EXPECT_EQ(seen.w, 336);
  EXPECT_EQ(seen.h, 240);
  ASSERT_EQ(box.width, 336);
  // Looks at the corners, the middles of the edges and the centre of the 336 by 240 box, so a fill
  // that stops one pixel short is noticed.
  for (int y : {0, 120, 239})
    for (int x : {0, 168, 335}) {
      const uint8_t* p = box.at(x, y);
      EXPECT_TRUE(p[0] == 255 && p[1] == 0 && p[2] == 255) << "the key colour at " << x << "," << y;
    }
  std::lock_guard guard(MenuAlphaLock());
  EXPECT_EQ(TheLiveVideoArea().owner, HWND_INVALID) << "none left after closing";
  EXPECT_EQ(preview_small_window, HWND_INVALID);
}

// The box shows the camera it was opened for, whole, not its window of the
// live view's split; once closed the place shows the split again.
TEST_F(LiveViewDialogsTest, SmallPreviewShowsItsCameraWholeAndGivesThePlaceBack) {
  struct Case {
    int channel;
    const char* picture;
  };
  for (const Case& c : {Case{1, "camera_live_box_a1"}, Case{2, "camera_live_box_a2"}}) {
    SCOPED_TRACE(c.picture);
    // Lets earlier painting finish, so that the picture taken before the preview is the settled
    // split. The second camera's round relies on this too.
    settle();
    // Uses shown_screen_area because this test is about the camera picture; the test above reads
    // the same kind of box with screen_area and expects the key colour there.
    const testsupport::RgbPicture before = testsupport::shown_screen_area(Rect{0, 0, 1024, 768});
    Rect box{};
    testsupport::RgbPicture shown;
    const bool opened = with_modal([&] { open_preview_small(c.channel, live_view()); },
                                   [&](HWND dialog) {
                                     InvalidateRect(dialog, nullptr, 1);
                                     settle();
                                     LiveVideoArea seen{};
                                     {
                                       std::lock_guard guard(MenuAlphaLock());
                                       seen = TheLiveVideoArea();
                                     }
                                     // Kept outside the lambda because the same place is read
                                     // again after the preview has closed.
                                     box = Rect{seen.x, seen.y, seen.x + seen.w, seen.y + seen.h};
                                     shown = testsupport::shown_screen_area(box);
                                     SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
                                   });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(testsupport::matches_reference_picture(c.picture, shown));
    // The split has to be drawn again over the place the dialog left before the second picture is
    // taken.
    settle();
    const testsupport::RgbPicture after = testsupport::shown_screen_area(box);
    // A picture of another width would make the row comparison meaningless, so it counts as a
    // difference and the loop does not start.
    bool same = after.width == box.right - box.left;
    // Row y of the small picture is matched with row box.top + y of the full screen, beginning at
    // box.left. At three bytes a pixel a row of 336 pixels is 1008 bytes, and the loop ends at the
    // first row that differs.
    for (int y = 0; y < after.height && same; ++y)
      same = std::equal(after.at(0, y), after.at(0, y) + 3 * after.width, before.at(box.left, box.top + y));
    EXPECT_TRUE(same) << "the place shows what it showed before the preview";
  }
}

}  // namespace
