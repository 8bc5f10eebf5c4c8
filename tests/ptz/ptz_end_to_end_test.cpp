// The PTZ panel and the image settings through the off-screen host's real
// input path: clicks on the live picture and the toolbar, the 3D-zoom box
// drawn by a drag, the right click that brings the panel back and Escape.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/device/outputs.h"
#include "core/live/image_settings.h"
#include "core/live/live_view.h"
#include "core/live/live_view_drawing.h"
#include "core/live/ptz_control.h"
#include "core/live/quick_toolbar.h"
#include "core/pages/copy_and_folder_dialogs.h"
#include "core/pages/layout_text.h"
#include "core/pages/live_view_state.h"
#include "host/offscreen.h"
#include "ptz/ptz_fixture.h"
#include "support/input_waits.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace {

// The injecting helpers below do not pump. Their callers follow them with a wait, so the events
// are handled there and the condition tells when the effect has arrived.
class PtzEndToEndTest : public PtzDialogTest {
 protected:
  void SetUp() override {
    PtzDialogTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so it has to be looked
    // up here before its windows are used.
    if (HasFatalFailure()) return;
    // The tests wait for the toolbar to become visible after their first click; one left showing
    // would let that wait pass without the click having done anything.
    hide_quick_toolbar(live_view());
    settle();
    host_ = host::OffscreenBackend::active();
    ASSERT_NE(host_, nullptr);
  }
  // The pointer moves first because the button events carry no position of their own.
  void click_at(int x, int y, int button = host::kButtonLeft) {
    host_->inject_pointer(x, y);
    host_->inject_button(button, true);
    host_->inject_button(button, false);
  }
  void key(int code) {
    host_->inject_key(code, true);
    host_->inject_key(code, false);
  }
  // Pumps the thread from inside a modal loop until the condition holds.
  bool pump_inside(HWND window, const std::function<bool()>& condition) {
    // A condition that never holds ends the wait with false after ten seconds, so the test fails
    // instead of hanging in the modal run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      PumpMessages(window);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Five more rounds handle what the awaited change has itself posted. With a condition that is
    // true at once, these rounds are all the call does, which is how callers let a dialog finish
    // painting.
    for (int i = 0; i < 5; ++i) PumpMessages(window);
    return true;
  }
  Point centre_of_tool(int id) {
    // Only the left and top corner is converted to screen coordinates, so the right and bottom
    // must not be used here. The point lies 20 pixels in from that corner whatever the tool's
    // size.
    Rect r = rect_of(control(id));
    ClientToScreen(toolbar(), &r.left, &r.top);
    return Point{r.left + 20, r.top + 20};
  }
  Point centre_of_child(HWND dialog, int id) {
    Rect r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    // A child's rectangle is in the dialog's client coordinates, and each call converts one
    // corner. A child from 10 to 50 in a dialog whose client area starts at 300 becomes 310 to
    // 350, centre 330.
    ClientToScreen(dialog, &r.left, &r.top);
    ClientToScreen(dialog, &r.right, &r.bottom);
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // The limits are loose: 210, 30, 30 counts as red and 210, 50, 30 does not.
  static bool red(const uint8_t* p) { return p[0] > 200 && p[1] < 40 && p[2] < 40; }
  host::OffscreenBackend* host_ = nullptr;
};

TEST_F(PtzEndToEndTest, ThePanelComesUpHidesForTheZoomBoxAndGoesOnEscape) {
  click_at(128, 96);  // window 1: the panel's picture shows camera A1 chosen
  ASSERT_TRUE(pump_until([&] { return IsWindowVisible(toolbar()) != 0; }));
  settle();
  const Point ptz = centre_of_tool(TB_ID_PTZ);
  // These are filled in during the modal run and checked after it. A fatal assertion inside the
  // lambda would leave only the lambda, with the panel still open.
  bool panel_matches = false, box_drawn = false, back = false, hidden = false;
  Rect status{};
  const bool seen = with_modal(
      [&] {
        click_at(ptz.x, ptz.y);
        pump_until(
            [] { return get_output_view_mode(main_output) == VIEW_MODE_LIVE && ptz_dialog_window == HWND_INVALID; });
      },
      [&](HWND dialog) {
        pump_inside(dialog, [] { return true; });
        Rect at{};
        GetWindowRect(dialog, &at);
        panel_matches = testsupport::matches_reference_picture("ptz_panel_en", testsupport::screen_area(at));
        GetWindowRect(get_ptz_status_window(main_output), &status);
        const Point zoomin = centre_of_child(dialog, PTZ_ID_ZOOMIN);
        click_at(zoomin.x, zoomin.y);
        // The panel is hidden but not destroyed: its modal run goes on, so its handle still serves
        // for pumping and for the check that it returns.
        hidden = pump_inside(dialog, [&] { return ptz_drawing_state == 1 && !IsWindowVisible(dialog); });
        host_->inject_pointer(200, 200);
        host_->inject_button(host::kButtonLeft, true);
        // Ten moves of 20 by 15 pixels with the button held end at 400, 350. The box's top edge
        // then runs along y 200 from x 200 to 400, and the strip read below stays 20 pixels clear
        // of both corners.
        for (int step = 1; step <= 10; ++step) host_->inject_pointer(200 + step * 20, 200 + step * 15);
        pump_inside(dialog, [&] {
          const testsupport::RgbPicture e = testsupport::screen_area(Rect{220, 200, 380, 202});
          int n = 0;
          // A column counts once if either of its two rows is red, so the count cannot pass 160;
          // more than 100 leaves room for gaps in the line.
          for (int x = 0; x < 160; ++x) n += red(e.at(x, 0)) || red(e.at(x, 1));
          return n > 100;
        });
        // The strip is read again, before the button is released, because the wait's result is
        // dropped: if the box never came, this count is what fails.
        const testsupport::RgbPicture edge = testsupport::screen_area(Rect{220, 200, 380, 202});
        int red_pixels = 0;
        for (int x = 0; x < 160; ++x) red_pixels += red(edge.at(x, 0)) || red(edge.at(x, 1));
        box_drawn = red_pixels > 100;
        host_->inject_button(host::kButtonLeft, false);
        pump_inside(dialog, [] { return true; });
        click_at(600, 400, host::kButtonRight);
        back = pump_inside(dialog, [&] { return ptz_drawing_state == 0 && IsWindowVisible(dialog); });
        key(1);
        pump_inside(dialog, [] { return get_output_view_mode(main_output) == VIEW_MODE_LIVE; });
        // If the panel is still up it is closed by message, so that the modal run can end and the
        // expectations get their turn.
        if (IsWindow(dialog) && ptz_dialog_window == dialog) SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
      });
  ASSERT_TRUE(seen);
  EXPECT_TRUE(panel_matches);
  Bitmap picture{};
  ASSERT_TRUE(GetLayoutBitmap("ptzstatus", "ptzstatus_bmp", &picture));
  // The status window stands two picture widths from the left and three picture heights above the
  // bottom. A 100 by 40 picture on a screen 768 high would put it at 200, 648.
  EXPECT_EQ(status.left, 2 * static_cast<int>(picture.width));
  EXPECT_EQ(status.top, screen_height() - 3 * static_cast<int>(picture.height));
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(box_drawn);
  EXPECT_TRUE(back);
  EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE);
}

TEST_F(PtzEndToEndTest, TheImageButtonOpensTheDialogAndCopyGivesTheTickedChannels) {
  click_at(512, 300);
  ASSERT_TRUE(pump_until([&] { return IsWindowVisible(toolbar()) != 0; }));
  settle();
  // A tile showing channel 5, so that channels 1 and 2 are offered.
  set_preview_tile_value(main_output, 5);
  const Point image = centre_of_tool(TB_ID_COLORSET);
  Rect at{};
  uint64_t mask = 0;
  const bool seen = with_modal(
      [&] {
        click_at(image.x, image.y);
        pump_until([] {
          return get_output_view_mode(main_output) == VIEW_MODE_LIVE &&
                 output_window_slots.image_settings == HWND_INVALID;
        });
      },
      [&](HWND dialog) {
        pump_inside(dialog, [] { return true; });
        GetWindowRect(dialog, &at);
        const Point copy = centre_of_child(dialog, IMAGE_ID_COPY);
        // The copy dialog comes up inside the image dialog's own modal run, so it needs the
        // separate inner watch.
        with_inner_modal(
            [&] {
              click_at(copy.x, copy.y);
              pump_inside(dialog,
                          [] { return output_window_slots.copy_image == HWND_INVALID && copychan_result_mask != 0; });
            },
            [&](HWND c) {
              pump_inside(c, [] { return true; });
              DWORD pressed = GetTickCount();  // the press on Copy came before
              for (int id : {4192, 4193}) {
                // Past the double-click time, so that each click counts alone.
                testsupport::wait_past_double_click(pressed);
                const Point box = centre_of_child(c, id);
                click_at(box.x, box.y);
                // The tick is awaited before the next click, so a lost click shows up in the mask
                // and not as a mix of two clicks.
                pump_inside(c, [&] { return SendDlgItemMessage(c, id, MSG_BTN_GET_CHECK, 0, 0) == 1; });
                pressed = GetTickCount();
              }
              const Point ok = centre_of_child(c, 4097);
              click_at(ok.x, ok.y);
              pump_inside(c, [] { return true; });
            });
        // Copied before the image dialog is confirmed, so the check does not depend on what
        // closing it does to the global.
        mask = copychan_result_mask;
        const Point ok = centre_of_child(dialog, IMAGE_ID_OK);
        click_at(ok.x, ok.y);
        pump_inside(dialog, [] { return get_output_view_mode(main_output) == VIEW_MODE_LIVE; });
      });
  ASSERT_TRUE(seen);
  const ControlLayout* place = layout_item("leftcolorset", "leftcolorset_rect");
  ASSERT_NE(place, nullptr);
  // The dialog is placed by its right and bottom edges: the layout's x and y are distances from
  // those sides of the screen. With x 10 on a screen 1024 wide, the right edge is at 1014.
  EXPECT_EQ(at.right, screen_width() - place->x);
  EXPECT_EQ(at.bottom, screen_height() - place->y);
  // Bit 0 stands for channel 1 and bit 1 for channel 2, so the two ticks give 0x3.
  EXPECT_EQ(mask, 0x3u);
  EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE);
}

}  // namespace
