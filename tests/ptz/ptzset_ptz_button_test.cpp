// The PTZ settings page's "ptz" button used the way a person uses it on the
// off-screen host: a right click on the live view, its menu's first row,
// the main menu, the camera menu and its PTZ page; the button brings up the
// PTZ control over the live view, and leaving that comes back to the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "appsupport/step_script.h"
#include "camera/cameramenu.h"
#include "camera/ptzset_page.h"
#include "core/device/outputs.h"
#include "core/live/mainmenu.h"
#include "core/live/ptz_control.h"
#include "core/pages/page_framework.h"
#include "core/pages/ptz_state.h"
#include "host/offscreen.h"
#include "liveview/live_view_fixture.h"
#include "support/screen_area.h"
#include "support/screen_points.h"

namespace {

using testsupport::centre_of;
using testsupport::held;
using testsupport::is_open;
using testsupport::screen_settled;

// Where the pointer rests while the screen is read: on no control.
constexpr Point kParked{1023, 767};

// Closes from the inside out: the PTZ control, then the camera menu, then the main menu. Each slot
// is read only when its turn comes, so a window that went away with an earlier one gets no
// message.
void close_all() {
  if (ptz_dialog_window != HWND_INVALID) SendMessage(ptz_dialog_window, MSG_CLOSE_REQUEST, 0, 0);
  for (HWND* slot : {&cameramenu_window, &mainmenu_window})
    if (*slot != HWND_INVALID) SendMessage(*slot, MSG_CLOSE_REQUEST, 0, 0);
}

class PtzsetPtzButtonTest : public LiveViewTest {
 protected:
  void SetUp() override {
    LiveViewTest::SetUp();
    // Without this check a failed base SetUp would go on to build a script over a live view that
    // is not there.
    if (HasFatalFailure()) return;
    host::OffscreenBackend* host = host::OffscreenBackend::active();
    ASSERT_NE(host, nullptr);
    script_ = std::make_unique<testsupport::StepScript>(*host, close_all);
  }
  void TearDown() override {
    // The script goes first, while the windows and the host that its steps work on still exist.
    script_.reset();
    // The test raises the speed to 7 and opens the control from the page; both are kept in globals
    // that the next test would inherit.
    ptz_opened_from = OutputPair{};
    ptz_tab_state.speed = 4;
    if (HWND status = get_ptz_status_window(main_output); status != HWND_INVALID && IsWindow(status))
      SendMessage(status, MSG_CLOSE_REQUEST, 0, 0);
    LiveViewTest::TearDown();
  }
  void next_step(std::string what, std::function<bool()> ready, std::function<void()> act) {
    script_->next_step(std::move(what), std::move(ready), std::move(act));
  }
  void move_to(Point p) { script_->move_to(p); }
  void click_control(HWND control) { script_->click_control(control); }
  static bool same_area(const testsupport::RgbPicture& a, const testsupport::RgbPicture& b, const Rect& r) {
    // Both pictures must have the same size and hold the whole rectangle, or the row reads below
    // would run past the pixels.
    if (a.width != b.width || a.height != b.height || a.width < r.right || a.height < r.bottom) return false;
    // The right edge is exclusive, so the pixel at it marks the end of each row. A rectangle whose
    // bottom is not below its top compares no rows and gives true.
    for (int y = r.top; y < r.bottom; ++y)
      if (!std::equal(a.at(r.left, y), a.at(r.right, y), b.at(r.left, y))) return false;
    return true;
  }
  static HWND ptz_tab() {
    // Gives 0 and not HWND_INVALID when no page is open, so a step's condition can test the result
    // directly. The tab is asked for on each use because the steps run long after they are written
    // down.
    if (cameramenu_page == HWND_INVALID) return 0;
    return static_cast<HWND>(SendDlgItemMessage(cameramenu_page, PAGE_PROPSHEET_ID, MSG_PS_GET_PAGE, 1, 0));
  }

  std::unique_ptr<testsupport::StepScript> script_;
};

// The page's rows between the camera box and the bottom buttons, right of
// the menu's divider: where neither the focus nor the pointer's traces on
// the menu's buttons reach.
constexpr Rect kPageBody{234, 130, 1010, 690};

TEST_F(PtzsetPtzButtonTest, ThePtzButtonOpensTheControlOverTheLiveViewAndComesBack) {
  // What one visit to the control showed. The fields start at false or -1, so a step that never
  // ran fails its expectation.
  struct Trip {
    bool page_hidden = false, hosted_by_toolbar = false, live_view_enabled = false, settings_disabled = false, page_back = false;
    int mode_inside = -1, speed_inside = -1, speed_after = -1;
  };
  // Two visits are made: the first changes the speed, the second shows that the control starts
  // from the changed one.
  Trip trips[2];
  testsupport::RgbPicture before, after;
  bool menu_closed = false;
  Rect speed_bar{};  // on the screen; its thumb moves with the speed

  // From here to the start call the steps are only lined up. Their lambdas refer to the locals
  // above, which must therefore live until the pumping at the end is over.
  script_->through_main_menu_to(MAINMENU_FIRST_ID + 5);
  next_step("camera menu", held([] { return is_open(cameramenu_window); }),
            [&] { click_control(GetDlgItem(cameramenu_window, CAMERAMENU_PTZSET)); });
  next_step("ptz page", held([] { return cameramenu_current_item == CAMERAMENU_PTZSET && ptz_tab(); }),
            [&] { SendDlgItemMessage(cameramenu_page, PAGE_PROPSHEET_ID, MSG_PS_SET_ACTIVE_INDEX, 1, 0); });
  next_step("ptz tab", held([] { return is_open(GetDlgItem(ptz_tab(), PTZTAB_PTZ_ID)); }), [&] { move_to(kParked); });
  // The settled check and the step after it share this picture, and it is used again after the
  // first visit, so each step copies it out.
  auto shot = std::make_shared<testsupport::RgbPicture>();
  next_step("ptz tab painted", screen_settled(shot), [&, shot] {
    before = *shot;
    click_control(GetDlgItem(ptz_tab(), PTZTAB_PTZ_ID));
  });
  for (Trip& trip : trips) {
    // Copied into the lambdas because it is gone when this turn of the loop ends. The trip refers
    // to an array element that outlives the loop, so it can be captured by reference.
    const bool first = &trip == &trips[0];
    next_step("ptz control", held([] { return is_open(ptz_dialog_window); }), [&, first] {
      trip.page_hidden = !IsWindowVisible(cameramenu_page) && !IsWindowVisible(cameramenu_window);
      trip.hosted_by_toolbar = GetHosting(ptz_dialog_window) == get_leftmenu_window(main_output);
      trip.live_view_enabled = IsWindowEnabled(live_view());
      trip.settings_disabled = !IsWindowEnabled(GetDlgItem(ptz_dialog_window, PTZ_ID_COMFIG));
      trip.mode_inside = get_output_view_mode(main_output);
      trip.speed_inside = ptz_speed;
      // The second visit only reads the speed it was opened with and leaves without touching the
      // bar.
      if (!first) {
        script_->key(KEY_CODE_ESCAPE);
        return;
      }
      // The speed bar's right end: the fastest speed goes back with the page.
      const HWND speed = GetDlgItem(ptz_dialog_window, PTZ_ID_SPEED);
      const Point middle = centre_of(speed);
      Rect r{};
      GetWindowRect(speed, &r);
      // Half the width less 2 lands just inside the right end: a bar 100 wide with its middle at
      // 500 is clicked at 548. The width is a difference, so it needs no conversion to the screen.
      script_->click_control_at(speed, Point{middle.x + (r.right - r.left) / 2 - 2, middle.y});
    });
    // Only the first visit changes the speed. The step waits for 7 and for the mouse capture to be
    // released, so that Escape does not arrive while the bar still follows the press.
    if (first)
      next_step(
          "fastest", [] { return ptz_speed == 7 && GetCapture() == 0; }, [&] { script_->key(KEY_CODE_ESCAPE); });
    next_step("back on the page", held([] { return ptz_dialog_window == HWND_INVALID && is_open(cameramenu_page); }),
              [&] {
                trip.page_back = is_open(cameramenu_window) && is_open(ptz_tab());
                const HWND bar = GetDlgItem(ptz_tab(), PTZTAB_SPEED_ID);
                // Read from the page's own bar, not from the control's global, to show that the
                // page took the speed over.
                trip.speed_after = static_cast<int>(SendMessage(bar, MSG_TB_GET_POS, 0, 0));
                GetWindowRect(bar, &speed_bar);
                // The bar's rectangle is in the tab's client coordinates, while the pictures are
                // compared in screen coordinates.
                ClientToScreen(ptz_tab(), &speed_bar.left, &speed_bar.top);
                ClientToScreen(ptz_tab(), &speed_bar.right, &speed_bar.bottom);
                move_to(kParked);
              });
    // The second picture is needed once, and the same step's click opens the control for the
    // second visit.
    if (first) {
      next_step("page painted again", screen_settled(shot), [&, shot] {
        after = *shot;
        click_control(GetDlgItem(ptz_tab(), PTZTAB_PTZ_ID));
      });
    }
  }
  next_step("page painted", held([] { return true; }), [&] { click_control(GetDlgItem(ptz_tab(), PTZTAB_BACK_ID)); });
  next_step("back in the main menu", held([] { return cameramenu_window == HWND_INVALID && is_open(mainmenu_window); }),
            [&] {
              // Set only once the camera menu is gone and the main menu is showing; closing the
              // main menu then lets the final wait end.
              menu_closed = true;
              SendMessage(mainmenu_window, MSG_CLOSE_REQUEST, 0, 0);
            });

  script_->start_from_live_view();
  // The script being done is not enough: the main menu it closed last must also be gone before the
  // mode is checked.
  EXPECT_TRUE(pump_until([&] { return script_->done() && mainmenu_window == HWND_INVALID; }));
  // A failure here prints where the script stopped.
  EXPECT_EQ(script_->stuck_at(), "");
  for (const Trip& trip : trips) {
    EXPECT_TRUE(trip.page_hidden) << "the menu and its page make way for the control";
    EXPECT_TRUE(trip.hosted_by_toolbar) << "as from the toolbar, so the modal run leaves the live view enabled";
    EXPECT_TRUE(trip.live_view_enabled) << "keys reach the picture while the control steps aside";
    EXPECT_TRUE(trip.settings_disabled) << "no settings page from a control the settings page opened";
    EXPECT_EQ(trip.mode_inside, VIEW_MODE_PTZ);
    EXPECT_TRUE(trip.page_back);
  }
  // The 4 is the same starting speed that TearDown restores.
  EXPECT_EQ(trips[0].speed_inside, 4) << "the control starts at the page's speed";
  EXPECT_EQ(trips[0].speed_after, 7);
  EXPECT_EQ(trips[1].speed_inside, 7);
  // The speed bar is left out because its thumb has moved from 4 to 7. With the bar at rows 300 to
  // 330, rows 130 to 299 and 330 to 689 are compared.
  EXPECT_TRUE(same_area(before, after, Rect{kPageBody.left, kPageBody.top, kPageBody.right, speed_bar.top}) &&
              same_area(before, after, Rect{kPageBody.left, speed_bar.bottom, kPageBody.right, kPageBody.bottom}))
      << "the page comes back painted in full";
  EXPECT_TRUE(menu_closed);
  EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE);
}

}  // namespace
