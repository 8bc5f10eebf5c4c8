// The PTZ settings page's "ptz" button used the way a person uses it on the
// off-screen host: a right click on the live view, its menu's first row,
// the main menu, the camera menu and its PTZ page; the button brings up the
// PTZ control over the live view, and leaving that comes back to the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "camera/cameramenu.h"
#include "camera/ptzset_page.h"
#include "core/mainmenu.h"
#include "core/outputs.h"
#include "core/page_framework.h"
#include "core/ptz_control.h"
#include "host/offscreen.h"
#include "support/screen_area.h"
#include "liveview/live_view_fixture.h"
#include "window/desktop.h"
#include "window/menu_records.h"

namespace {

using namespace std::chrono_literals;

constexpr int kTick = 1;
// Where the pointer rests while the screen is read: on no control.
constexpr Point kParked{1023, 767};

// What the person does next once the screen shows what it waits for; run
// from whichever modal loop is running, ticking through a helper window.
struct Step {
  std::string what;
  std::function<bool()> ready;
  std::function<void()> act;
};

struct Script {
  std::deque<Step> steps;
  std::string stuck_at;
  std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
};
Script script;

void close_all() {
  if (ptz_dialog_window != HWND_INVALID) SendMessage(ptz_dialog_window, MSG_CLOSE_REQUEST, 0, 0);
  for (HWND* slot : {&cameramenu_window, &mainmenu_window})
    if (*slot != HWND_INVALID) SendMessage(*slot, MSG_CLOSE_REQUEST, 0, 0);
}

LRESULT TickProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message != MSG_TIMER_FIRED || wParam != kTick) return DefaultWindowProc(window, message, wParam, lParam);
  if (script.steps.empty()) return 0;
  Step& next = script.steps.front();
  if (next.ready()) {
    Step step = std::move(next);
    script.steps.pop_front();
    step.act();
    script.since = std::chrono::steady_clock::now();
  } else if (std::chrono::steady_clock::now() - script.since > 10s) {
    script.stuck_at = next.what;
    script.steps.clear();
    close_all();
  }
  return 0;
}

class PtzsetPtzButtonTest : public LiveViewTest {
 protected:
  void SetUp() override {
    LiveViewTest::SetUp();
    if (HasFatalFailure()) return;
    host_ = host::OffscreenBackend::active();
    ASSERT_NE(host_, nullptr);
    ticker_ = MakeMainWindow(Rect{0, 0, 1, 1}, 0, 0, TickProc);
    script = Script{};
  }
  void TearDown() override {
    KillTimer(ticker_, kTick);
    DestroyAndCleanUp(ticker_);
    ptz_opened_from = OutputPair{};
    ptz_tab_state.speed = 4;
    if (HWND status = get_ptz_status_window(main_output); status != HWND_INVALID && IsWindow(status))
      SendMessage(status, MSG_CLOSE_REQUEST, 0, 0);
    LiveViewTest::TearDown();
  }
  void next_step(std::string what, std::function<bool()> ready, std::function<void()> act) {
    script.steps.push_back({std::move(what), std::move(ready), std::move(act)});
  }
  void move_to(Point p) { host_->inject_pointer(p.x, p.y); }
  void click_at(Point p, int button = host::kButtonLeft) {
    move_to(p);
    std::this_thread::sleep_for(30ms);
    host_->inject_button(button, true);
    std::this_thread::sleep_for(30ms);
    host_->inject_button(button, false);
  }
  void key(int code) {
    host_->inject_key(code, true);
    host_->inject_key(code, false);
  }
  static bool popup_rect(Rect& r) {
    if (!GetMenuPopup()) return false;
    SendMessage(desktop_window(), MSG_DESK_GET_CAPTURE, 0, 0);
    const MenuTrackRecord* popup = DesktopFirstTrackedMenu();
    if (!popup) return false;
    r = popup->rect;
    return true;
  }
  // A press in the control's middle; the release once it holds the pointer.
  void click_control(HWND control) { click_control_at(control, centre_of(control)); }
  static Point centre_of(HWND control) {
    Rect r{};
    GetWindowRect(control, &r);
    Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(GetParent(control), &p.x, &p.y);
    return p;
  }
  // A press at p in the control; the release once it holds the pointer.
  void click_control_at(HWND control, Point p) {
    move_to(p);
    std::this_thread::sleep_for(30ms);
    host_->inject_button(host::kButtonLeft, true);
    script.steps.push_front({"release", [control] { return GetCapture() == control; },
                             [this] { host_->inject_button(host::kButtonLeft, false); }});
  }
  // Ready once the screen read the same on five ticks in a row, the loop
  // painting between them; the last reading is kept in shot.
  static std::function<bool()> screen_settled(std::shared_ptr<testsupport::RgbPicture> shot) {
    auto same = std::make_shared<int>(0);
    return [shot, same] {
      testsupport::RgbPicture now = testsupport::screen_area(Rect{0, 0, 1024, 768});
      *same = now.rgb == shot->rgb ? *same + 1 : 0;
      *shot = std::move(now);
      return *same >= 5;
    };
  }
  static bool same_area(const testsupport::RgbPicture& a, const testsupport::RgbPicture& b, const Rect& r) {
    if (a.width != b.width || a.height != b.height || a.width < r.right || a.height < r.bottom) return false;
    for (int y = r.top; y < r.bottom; ++y)
      if (!std::equal(a.at(r.left, y), a.at(r.right, y), b.at(r.left, y))) return false;
    return true;
  }
  static bool is_open(HWND w) { return w != HWND_INVALID && IsWindow(w) && IsWindowVisible(w); }
  static HWND ptz_tab() {
    if (cameramenu_page == HWND_INVALID) return 0;
    return static_cast<HWND>(SendDlgItemMessage(cameramenu_page, PAGE_PROPSHEET_ID, MSG_PS_GET_PAGE, 1, 0));
  }
  static std::function<bool()> held(std::function<bool()> condition) {
    auto ticks = std::make_shared<int>(0);
    return [condition, ticks] {
      *ticks = condition() ? *ticks + 1 : 0;
      return *ticks >= 3;
    };
  }

  host::OffscreenBackend* host_ = nullptr;
  HWND ticker_ = 0;
};

// The page's rows between the camera box and the bottom buttons, right of
// the menu's divider: where neither the focus nor the pointer's traces on
// the menu's buttons reach.
constexpr Rect kPageBody{234, 130, 1010, 690};

TEST_F(PtzsetPtzButtonTest, ThePtzButtonOpensTheControlOverTheLiveViewAndComesBack) {
  struct Trip {
    bool page_hidden = false, over_live_view = false, settings_disabled = false, page_back = false;
    int mode_inside = -1, speed_inside = -1, speed_after = -1;
  };
  Trip trips[2];
  testsupport::RgbPicture before, after;
  bool menu_closed = false;
  Rect speed_bar{};  // on the screen; its thumb moves with the speed

  auto popup = std::make_shared<Rect>();
  next_step("live view menu", held([popup] { return popup_rect(*popup); }),
            [&, popup] { click_at(Point{popup->left + 60, popup->top + 56}); });  // "Main menu"
  next_step("main menu", held([] { return is_open(mainmenu_window); }),
            [&] { click_control(GetDlgItem(mainmenu_window, MAINMENU_FIRST_ID + 5)); });
  next_step("camera menu", held([] { return is_open(cameramenu_window); }),
            [&] { click_control(GetDlgItem(cameramenu_window, CAMERAMENU_PTZSET)); });
  next_step("ptz page", held([] { return cameramenu_current_item == CAMERAMENU_PTZSET && ptz_tab(); }),
            [&] { SendDlgItemMessage(cameramenu_page, PAGE_PROPSHEET_ID, MSG_PS_SET_ACTIVE_INDEX, 1, 0); });
  next_step("ptz tab", held([] { return is_open(GetDlgItem(ptz_tab(), PTZTAB_PTZ_ID)); }),
            [&] { move_to(kParked); });
  auto shot = std::make_shared<testsupport::RgbPicture>();
  next_step("ptz tab painted", screen_settled(shot), [&, shot] {
    before = *shot;
    click_control(GetDlgItem(ptz_tab(), PTZTAB_PTZ_ID));
  });
  for (Trip& trip : trips) {
    const bool first = &trip == &trips[0];
    next_step("ptz control", held([] { return is_open(ptz_dialog_window); }), [&, first] {
      trip.page_hidden = !IsWindowVisible(cameramenu_page) && !IsWindowVisible(cameramenu_window);
      trip.over_live_view = GetHosting(ptz_dialog_window) == live_view();
      trip.settings_disabled = !IsWindowEnabled(GetDlgItem(ptz_dialog_window, PTZ_ID_COMFIG));
      trip.mode_inside = get_output_view_mode(main_output);
      trip.speed_inside = ptz_speed;
      if (!first) {
        key(KEY_CODE_ESCAPE);
        return;
      }
      // The speed bar's right end: the fastest speed goes back with the page.
      const HWND speed = GetDlgItem(ptz_dialog_window, PTZ_ID_SPEED);
      const Point middle = centre_of(speed);
      Rect r{};
      GetWindowRect(speed, &r);
      click_control_at(speed, Point{middle.x + (r.right - r.left) / 2 - 2, middle.y});
    });
    if (first)
      next_step("fastest", [] { return ptz_speed == 7 && GetCapture() == 0; }, [&] { key(KEY_CODE_ESCAPE); });
    next_step("back on the page", held([] { return ptz_dialog_window == HWND_INVALID && is_open(cameramenu_page); }),
              [&] {
                trip.page_back = is_open(cameramenu_window) && is_open(ptz_tab());
                const HWND bar = GetDlgItem(ptz_tab(), PTZTAB_SPEED_ID);
                trip.speed_after = static_cast<int>(SendMessage(bar, MSG_TB_GET_POS, 0, 0));
                GetWindowRect(bar, &speed_bar);
                ClientToScreen(ptz_tab(), &speed_bar.left, &speed_bar.top);
                ClientToScreen(ptz_tab(), &speed_bar.right, &speed_bar.bottom);
                move_to(kParked);
              });
    if (first) {
      next_step("page painted again", screen_settled(shot), [&, shot] {
        after = *shot;
        click_control(GetDlgItem(ptz_tab(), PTZTAB_PTZ_ID));
      });
    }
  }
  next_step("page painted", held([] { return true; }),
            [&] { click_control(GetDlgItem(ptz_tab(), PTZTAB_BACK_ID)); });
  next_step("back in the main menu", held([] { return cameramenu_window == HWND_INVALID && is_open(mainmenu_window); }),
            [&] {
              menu_closed = true;
              SendMessage(mainmenu_window, MSG_CLOSE_REQUEST, 0, 0);
            });

  SetTimer(ticker_, kTick, 1);
  click_at(Point{512, 384}, host::kButtonRight);
  EXPECT_TRUE(pump_until([] { return script.steps.empty() && mainmenu_window == HWND_INVALID; }));
  EXPECT_EQ(script.stuck_at, "");
  for (const Trip& trip : trips) {
    EXPECT_TRUE(trip.page_hidden) << "the menu and its page make way for the control";
    EXPECT_TRUE(trip.over_live_view);
    EXPECT_TRUE(trip.settings_disabled) << "no settings page from a control the settings page opened";
    EXPECT_EQ(trip.mode_inside, VIEW_MODE_PTZ);
    EXPECT_TRUE(trip.page_back);
  }
  EXPECT_EQ(trips[0].speed_inside, 4) << "the control starts at the page's speed";
  EXPECT_EQ(trips[0].speed_after, 7);
  EXPECT_EQ(trips[1].speed_inside, 7);
  EXPECT_TRUE(same_area(before, after, Rect{kPageBody.left, kPageBody.top, kPageBody.right, speed_bar.top}) &&
              same_area(before, after, Rect{kPageBody.left, speed_bar.bottom, kPageBody.right, kPageBody.bottom}))
      << "the page comes back painted in full";
  EXPECT_TRUE(menu_closed);
  EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE);
}

}  // namespace
