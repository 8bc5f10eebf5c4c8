// The quick toolbar's window: its place and buttons on each output, the
// paired buttons, the refusal of a missing right, the buttons enabled per
// live window and its keys.
#include "core/live/quick_toolbar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/device/live_windows.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/live/live_view.h"
#include "core/pages/app_messages.h"
#include "core/pages/layout_text.h"
#include "core/pages/live_view_state.h"
#include "liveextra/toolbar_fixture.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace {

// Measures the picture in use, so the expected places follow the layout's pictures instead of
// fixed numbers.
int picture_width(const char* key) {
  Bitmap b{};
  GetLayoutBitmap("leftmenu", key, &b);
  return static_cast<int>(b.width);
}

class QuickToolbarTest : public ToolbarTest {};

TEST_F(QuickToolbarTest, WindowAndButtonsFollowTheOutputAndTheSnapshotFlag) {
  struct Case {
    bool main;
    bool snapshot;
  };
  const ControlLayout* r = layout_item("leftmenu", "leftmenu_rect");
  ASSERT_NE(r, nullptr);
  const int W = screen_width(), H = screen_height();
  const int icon = picture_width("leftclick_record_bmp");
  // The first button starts a third of the background picture's width from the toolbar's left
  // edge.
  const int origin = picture_width("leftclick_bg_bmp") / 3;
  // Each round opens a further toolbar. The pair from before the loop is put back after each one,
  // so the slots do not keep the handle of a destroyed window.
  const OutputWindowPair kept = output_window_slots.quick_toolbar;
  for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "main " << c.main << ", snapshot " << c.snapshot);
    // Starts from the saved features each time, so a round does not inherit the flag of the one
    // before.
    device_caps.features =
        c.snapshot ? (saved_caps_.features | FEATURE_SNAPSHOT) : (saved_caps_.features & ~FEATURE_SNAPSHOT);
    // The width the toolbar loses: three icons on the auxiliary output and one without snapshot,
    // so four with both. Half of it shows up in the left edge, as the toolbar stays centred.
    const int d = (c.main ? 0 : 3 * icon) + (c.snapshot ? 0 : icon);
    const HWND made = open_leftmenu(live_view(), c.main ? main_output : aux_output);
    ASSERT_NE(made, HWND_INVALID);
    const Rect w = rect_of(made);
    EXPECT_EQ(w.left, (W - r->w - d) / 2);
    EXPECT_EQ(w.top, H - r->h);
    EXPECT_EQ(w.right - w.left, r->w - d);
    // Only half the layout's height is used while top is measured with the whole, so the toolbar
    // ends half that height above the screen's foot.
    EXPECT_EQ(w.bottom - w.top, r->h / 2);
    // GetDlgItem gives 0 for an id without a control: the full-screen button is not created in any
    // of the four cases.
    EXPECT_EQ(GetDlgItem(made, TB_ID_FULLSCREEN), 0u);
    EXPECT_EQ(GetDlgItem(made, TB_ID_SNAPSHOT) != 0, c.snapshot);
    // Five controls but only three places in the strip: the two sound buttons share one and the
    // volume slider takes none. This is why the auxiliary toolbar is three icons narrower.
    for (int id : {TB_ID_PLAYBACK5M, TB_ID_OPENSOUND, TB_ID_ZOOM, TB_ID_CLOSESOUND, TB_ID_VOLUME})
      EXPECT_EQ(GetDlgItem(made, id) != 0, c.main) << "id " << std::hex << id;
    // Later buttons close the gaps: the record button first, the hide button last.
    const int buttons = 9 - (c.main ? 0 : 3) - (c.snapshot ? 0 : 1);
    EXPECT_EQ(rect_of(GetDlgItem(made, TB_ID_STARTREC)).left, origin);
    EXPECT_EQ(rect_of(GetDlgItem(made, TB_ID_HIDE)).left, origin + buttons * icon);
    // Start and stop lie on top of each other, as only one of them is shown at a time.
    EXPECT_EQ(rect_of(GetDlgItem(made, TB_ID_STOPREC)).left, rect_of(GetDlgItem(made, TB_ID_STARTREC)).left);
    DestroyMainWindowIndirect(made);
    output_window_slots.quick_toolbar = kept;
  }
}

// Each pair is two controls in one place. A click hides the one and shows the other, and the
// second click must bring back the first state.
TEST_F(QuickToolbarTest, RecordAndSoundButtonsSwapInPlaceAndBack) {
  struct Pair {
    int first, second;
  };
  // Shown under a window, the toolbar offers stop-sound on the main output.
  for (const Pair p : {Pair{TB_ID_STARTREC, TB_ID_STOPREC}, Pair{TB_ID_CLOSESOUND, TB_ID_OPENSOUND}}) {
    SCOPED_TRACE(testing::Message() << std::hex << p.first);
    // The place is noted while the first button is shown, for comparison with the button that
    // replaces it.
    const Rect place = rect_of(control(p.first));
    ASSERT_TRUE(shown(p.first));
    ASSERT_FALSE(shown(p.second));
    notify(p.first, NOTIFY_BTN_CLICKED);
    EXPECT_FALSE(shown(p.first));
    EXPECT_TRUE(shown(p.second));
    const Rect swapped = rect_of(control(p.second));
    EXPECT_EQ(swapped.left, place.left);
    EXPECT_EQ(swapped.top, place.top);
    notify(p.second, NOTIFY_BTN_CLICKED);
    EXPECT_TRUE(shown(p.first));
    EXPECT_FALSE(shown(p.second));

    set_preview_tile_value(main_output, TILE_NO_CAMERA);
    notify(p.first, NOTIFY_BTN_CLICKED);
    EXPECT_TRUE(shown(p.first)) << "a window without camera swaps nothing";
    EXPECT_FALSE(shown(p.second));
    // Gives the output its window back, as the next pair has to swap again.
    set_preview_tile_value(main_output, 1);
  }
}

// A refused action must leave no trace: the toolbar steps aside for the box, then comes back, with
// the live view enabled and the mode unchanged.
TEST_F(QuickToolbarTest, AMissingRightShowsThePermissionBoxWithTheToolbarHidden) {
  struct Case {
    int id;
  };
  for (const Case c : {Case{TB_ID_STARTREC}, Case{TB_ID_PTZ}, Case{TB_ID_COLORSET}}) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id);
    show_toolbar();
    set_output_login(-1, 1, main_output);  // the guest: no record, PTZ or parameter right
    bool hidden_meanwhile = false;
    std::vector<std::string> texts;
    const bool seen = with_modal([&] { notify(c.id, NOTIFY_BTN_CLICKED); },
                                 [&](HWND box) {
                                   // Has to be read while the box is open; once notify() returns,
                                   // the toolbar is visible again.
                                   hidden_meanwhile = !IsWindowVisible(toolbar());
                                   texts = child_texts(box);
                                   EndDialog(box, DLG_ID_OK);
                                 });
    ASSERT_TRUE(seen);
    EXPECT_TRUE(hidden_meanwhile);
    EXPECT_NE(std::find(texts.begin(), texts.end(), caption("commons", "permission")), texts.end());
    EXPECT_TRUE(IsWindowVisible(toolbar())) << "the toolbar returns";
    EXPECT_TRUE(IsWindowEnabled(live_view()));
    EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE);
    // The refused record click must not have swapped the button to stop.
    EXPECT_TRUE(shown(TB_ID_STARTREC));
    // Ends the guest login, so the next round does not begin with it.
    set_output_login(-1, 0, main_output);
  }
}

// Window 16 is the last one without sound and camera information, window 17 the first IP channel
// with them, so the two cases stand on either side of the border.
TEST_F(QuickToolbarTest, ButtonsEnabledForWindowsSixteenAndSeventeen) {
  struct Case {
    int window;
    bool ip_buttons;
  };
  for (const Case c : {Case{16, false}, Case{17, true}}) {
    set_preview_tile_value(main_output, c.window);
    update_quick_toolbar_buttons(toolbar());
    for (int id : {TB_ID_OPENSOUND, TB_ID_CLOSESOUND, TB_ID_IPCINFO})
      EXPECT_EQ(IsWindowEnabled(control(id)) != 0, c.ip_buttons) << "window " << c.window << " id " << std::hex << id;
    // These stay enabled on both sides of the border. Being enabled is independent of being shown,
    // so the hidden stop-record button is checked as well.
    for (int id :
         {TB_ID_COLORSET, TB_ID_PTZ, TB_ID_STARTREC, TB_ID_STOPREC, TB_ID_SNAPSHOT, TB_ID_ZOOM, TB_ID_STRATEGY})
      EXPECT_TRUE(IsWindowEnabled(control(id))) << "window " << c.window << " id " << std::hex << id;
    // Updating only enables and disables; it must not swap the paired buttons.
    EXPECT_TRUE(shown(TB_ID_STARTREC));
    EXPECT_FALSE(shown(TB_ID_STOPREC));
    EXPECT_TRUE(shown(TB_ID_CLOSESOUND));
    EXPECT_FALSE(shown(TB_ID_OPENSOUND));
  }
}

TEST_F(QuickToolbarTest, EscapeHidesOnlyInTheIdleViewTheCloseRequestAlways) {
  // In digital zoom the toolbar ignores Escape, while the close request hides it in any mode.
  set_output_view_mode(main_output, VIEW_MODE_DIGITAL_ZOOM);
  SendMessage(toolbar(), MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
  EXPECT_TRUE(IsWindowVisible(toolbar()));
  SendMessage(toolbar(), MSG_CLOSE_REQUEST, 0, 0);
  EXPECT_FALSE(IsWindowVisible(toolbar()));
  EXPECT_TRUE(IsWindow(toolbar())) << "closing only hides it";

  set_output_view_mode(main_output, VIEW_MODE_LIVE);
  // The close request has just hidden the toolbar. It must be visible again, or the Escape check
  // below would pass without Escape doing anything.
  show_toolbar();
  ASSERT_TRUE(IsWindowVisible(toolbar()));
  SendMessage(toolbar(), MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
  EXPECT_FALSE(IsWindowVisible(toolbar()));
  // The shown flag kept for the output has to follow the window's state.
  EXPECT_EQ(get_quick_toolbar_shown(main_output), 0);
}

TEST_F(QuickToolbarTest, TheSoundButtonShowsTheVolumeSliderAndLeavingHidesIt) {
  // Focus alone is enough, no click is needed. The slider and the information line exclude each
  // other: entering one button's area hides what the other had brought up.
  notify(TB_ID_OPENSOUND, NOTIFY_BTN_FOCUS_IN);
  EXPECT_TRUE(shown(TB_ID_VOLUME));
  EXPECT_FALSE(shown(TB_ID_INFO));
  notify(TB_ID_IPCINFO, NOTIFY_BTN_FOCUS_IN);
  EXPECT_FALSE(shown(TB_ID_VOLUME));
  EXPECT_TRUE(shown(TB_ID_INFO));
  // The line is refreshed by this timer, so showing it must also start the timer.
  EXPECT_TRUE(IsTimerInstalled(toolbar(), TIMER_TOOLBAR_INFO));
  // A zero wParam reports the pointer leaving; both extras go, whichever was shown.
  SendMessage(toolbar(), MSG_POINTER_ENTER_LEAVE, 0, 0);
  EXPECT_FALSE(shown(TB_ID_VOLUME));
  EXPECT_FALSE(shown(TB_ID_INFO));
}

TEST_F(QuickToolbarTest, LanguageSwitchReloadsTheCaptions) {
  // The wrong caption proves that the reload writes the text; with the right one in place the
  // check would pass even if nothing happened.
  SetWindowText(control(TB_ID_PTZ), "stale");
  leftmenu_reload_texts(toolbar());
  EXPECT_EQ(std::string(GetWindowCaption(control(TB_ID_PTZ))), caption("leftmenu", "ptzctrl"));
  leftmenu_reload_texts(HWND_INVALID);  // nothing to do, no fault
}

}  // namespace

namespace {

// The strip over the live picture with the information line under it.
TEST_F(QuickToolbarTest, ToolbarWithItsInformationLineLooksAsItsReference) {
  // Brings up the information line first, as it is part of the reference picture.
  notify(TB_ID_IPCINFO, NOTIFY_BTN_FOCUS_IN);
  InvalidateRect(toolbar(), nullptr, 1);
  settle();
  const Rect r = rect_of(toolbar());
  const testsupport::RgbPicture shot = testsupport::screen_area(r);
  // The strip is the strip picture tiled; under it the key colour lets the video through.
  const uint8_t* under = shot.at(5, shot.height - 2);
  EXPECT_TRUE(under[0] == 255 && under[1] == 0 && under[2] == 255);
  EXPECT_TRUE(testsupport::matches_reference_picture("liveextra_toolbar_info", shot));
}

}  // namespace

namespace {

// On the recorder the strip's key colour lets the video through; here the
// live view's picture stands for it.
TEST_F(QuickToolbarTest, TheStripShowsTheLiveViewPictureThroughItsKeyColour) {
  settle();
  const Rect r = rect_of(toolbar());
  const testsupport::RgbPicture drawn = testsupport::screen_area(r);
  const testsupport::RgbPicture shown = testsupport::shown_screen_area(r);
  Bitmap video{};
  ASSERT_TRUE(GetLayoutBitmap("startmenu", "video_bmp", &video));
  // The loop copies four bytes for each pixel, so another depth would read wrong places.
  ASSERT_EQ(video.bytes_per_pixel, 4);
  int keyed = 0;
  for (int y = 0; y < drawn.height; ++y) {
    for (int x = 0; x < drawn.width; ++x) {
      const uint8_t* d = drawn.at(x, y);
      const uint8_t* s = shown.at(x, y);
      if (!(d[0] == 255 && d[1] == 0 && d[2] == 255)) {
        ASSERT_TRUE(std::equal(d, d + 3, s)) << x << ", " << y;
        continue;
      }
      ++keyed;
      uint32_t v = 0;
      // The live picture is addressed by screen coordinates, so the toolbar's own position is
      // added to x and y. The pitch is used for the rows, as a row may be longer than its pixels.
      std::memcpy(&v, video.pixels + size_t(r.top + y) * video.pitch + size_t(r.left + x) * 4, 4);
      // Red sits in bits 16 to 23, then green, then blue: 0x112233 gives 0x11, 0x22, 0x33, the
      // order of the captured pixels.
      const uint8_t picture[3] = {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
      ASSERT_TRUE(std::equal(picture, picture + 3, s)) << x << ", " << y;
    }
  }
  // Without this the test would also pass on a toolbar that has no key colour at all.
  EXPECT_GE(keyed, drawn.width * drawn.height / 2);
}

}  // namespace
