// The toolbar through the real input path of the off-screen host: clicks,
// a drag and its rest, zoom, the strategy and the output-mode dialogs.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/live/live_view.h"
#include "core/live/live_view_drawing.h"
#include "core/live/quick_toolbar.h"
#include "core/pages/live_view_state.h"
#include "host/offscreen.h"
#include "liveextra/toolbar_fixture.h"
#include "support/screen_area.h"

namespace {

class ToolbarEndToEndTest : public ToolbarTest {
 protected:
  void SetUp() override {
    ToolbarTest::SetUp();
    if (HasFatalFailure()) return;
    hide_quick_toolbar(live_view());
    settle();
    host_ = host::OffscreenBackend::active();
    ASSERT_NE(host_, nullptr);
  }
  void click_at(int x, int y, int button = host::kButtonLeft) {
    host_->inject_pointer(x, y);
    host_->inject_button(button, true);
    host_->inject_button(button, false);
  }
  bool wait_for(const std::function<bool()>& condition) { return pump_until(condition); }
  host::OffscreenBackend* host_ = nullptr;
};

bool same_pixels(const testsupport::RgbPicture& a, const testsupport::RgbPicture& b) { return a.rgb == b.rgb; }

TEST_F(ToolbarEndToEndTest, AClickShowsTheStripARightClickTakesItAway) {
  click_at(512, 300);
  ASSERT_TRUE(wait_for([&] { return IsWindowVisible(toolbar()) != 0; }));
  settle();
  Rect place{}, tile{};
  get_toolbar_and_tile_rect(&place, &tile, get_quick_toolbar_tile(main_output));
  const Rect at = rect_of(toolbar());
  EXPECT_EQ(at.left, place.left);
  EXPECT_EQ(at.top, place.top);
  // The drag handle shows the strip picture's own pixels.
  Bitmap strip{};
  ASSERT_TRUE(GetLayoutBitmap("leftmenu", "leftclick_bg_bmp", &strip));
  const testsupport::RgbPicture handle = testsupport::screen_area(Rect{at.left, at.top, at.left + 20, at.top + 20});
  bool differs_from_video = false;
  hide_quick_toolbar(live_view());
  settle();
  differs_from_video = !same_pixels(handle, testsupport::screen_area(Rect{at.left, at.top, at.left + 20, at.top + 20}));
  EXPECT_TRUE(differs_from_video);

  // Past the double-click time, so that the next click is one of its own.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  click_at(512, 300);
  ASSERT_TRUE(wait_for([&] { return IsWindowVisible(toolbar()) != 0; }));
  settle();
  EXPECT_TRUE(same_pixels(handle, testsupport::screen_area(Rect{at.left, at.top, at.left + 20, at.top + 20})));

  // A right click on the live picture takes the toolbar away (and opens the menu).
  click_at(512, 200, host::kButtonRight);
  ASSERT_TRUE(wait_for([&] { return !IsWindowVisible(toolbar()); }));
  host_->inject_key(1, true);  // Escape closes the menu
  host_->inject_key(1, false);
  settle();
}

TEST_F(ToolbarEndToEndTest, ZoomDrawsItsRedOutlineUntilARightClick) {
  click_at(512, 300);
  ASSERT_TRUE(wait_for([&] { return IsWindowVisible(toolbar()) != 0; }));
  settle();
  const HWND zoom = control(TB_ID_ZOOM);
  ASSERT_NE(zoom, 0u);
  Rect button = rect_of(zoom);
  ClientToScreen(toolbar(), &button.left, &button.top);
  click_at(button.left + 20, button.top + 20);
  ASSERT_TRUE(wait_for([] { return get_output_view_mode(main_output) == VIEW_MODE_DIGITAL_ZOOM; }));
  settle();
  const testsupport::RgbPicture edge = testsupport::screen_area(Rect{768, 576, 896, 578});
  for (int x = 0; x < 126; x += 25) {
    const uint8_t* p = edge.at(x, 0);
    EXPECT_TRUE(p[0] > 200 && p[1] < 40 && p[2] < 40) << "x " << 768 + x;
  }
  click_at(800, 600, host::kButtonRight);
  ASSERT_TRUE(wait_for([] { return get_output_view_mode(main_output) == VIEW_MODE_LIVE; }));
}

}  // namespace
