// A person's steps over the off-screen host.
#include "appsupport/step_script.h"

#include <thread>

#include "core/pages/menu_page_slots.h"
#include "support/gui_session.h"
#include "support/input_waits.h"
#include "support/screen_area.h"
#include "support/screen_points.h"

namespace testsupport {

namespace {

using namespace std::chrono_literals;

constexpr int kTick = 1;
// The window procedure is static and has no object, so it finds the script here. This allows one
// script at a time: a second would take the ticks of the first.
StepScript* running = nullptr;

}  // namespace

StepScript::StepScript(host::OffscreenBackend& host, std::function<void()> give_up)
    : host_(host), give_up_(std::move(give_up)) {
  // Set before the window is made, so the pointer is there from the ticker's first message on.
  running = this;
  ticker_ = MakeMainWindow(Rect{0, 0, 1, 1}, 0, 0, tick_proc);
}

StepScript::~StepScript() {
  // The timer and its window go before the pointer is cleared and the object ends.
  KillTimer(ticker_, kTick);
  DestroyAndCleanUp(ticker_);
  running = nullptr;
}

LRESULT StepScript::tick_proc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message != MSG_TIMER_FIRED || wParam != kTick) return DefaultWindowProc(window, message, wParam, lParam);
  if (running) running->tick();
  return 0;
}

void StepScript::tick() {
  if (steps_.empty()) return;
  ScriptStep& next = steps_.front();
  if (next.ready()) {
    // The step is moved out and removed before it acts, because act may itself put a step at the
    // front, as click_control_at does with its release.
    ScriptStep step = std::move(next);
    steps_.pop_front();
    step.act();
    // Taken after the act, so the ten seconds for the next step do not include the time this one
    // needed.
    since_ = std::chrono::steady_clock::now();
  } else if (std::chrono::steady_clock::now() - since_ > 10s) {
    // The name is copied before the queue is cleared, since next refers to an element of it. With
    // the queue empty, later ticks do nothing, so give_up_ is called once.
    stuck_at_ = next.what;
    steps_.clear();
    give_up_();
  }
}

void StepScript::next_step(std::string what, std::function<bool()> ready, std::function<void()> act) {
  steps_.push_back({std::move(what), std::move(ready), std::move(act)});
}

void StepScript::first_step(std::string what, std::function<bool()> ready, std::function<void()> act) {
  steps_.push_front({std::move(what), std::move(ready), std::move(act)});
}

void StepScript::through_main_menu_to(int item) {
  // The first step's condition writes the rectangle and its action reads it, both after this
  // function has returned, so they share ownership of it.
  auto popup = std::make_shared<Rect>();
  next_step("live view menu", held([popup] { return popup_rect(*popup); }), [this, popup] {
    click_at(Point{popup->left + 60, popup->top + 20});
  });
  next_step("main menu", held([] { return is_open(mainmenu_window); }),
            [this, item] { click_control(GetDlgItem(mainmenu_window, item)); });
}

void StepScript::start_from_live_view() {
  // Ticks start only here, so steps queued before wait until now. The right click at the centre of
  // the 1024x768 screen comes before the first of them is tried.
  SetTimer(ticker_, kTick, 1);
  click_at(Point{512, 384}, host::kButtonRight);
}

void StepScript::move_to(Point p) { host_.inject_pointer(p.x, p.y); }

void StepScript::click_at(Point p, int button) {
  move_to(p);
  testsupport::wait_for_pointer_at(p);
  host_.inject_button(button, true);
  // Press and release happen in one call, and the calling thread sleeps between them, so nothing
  // can be checked while the button is down.
  std::this_thread::sleep_for(30ms);
  host_.inject_button(button, false);
}

void StepScript::click_control(HWND control) { click_control_at(control, centre_of(control)); }

void StepScript::click_control_at(HWND control, Point p) {
  move_to(p);
  testsupport::wait_for_pointer_at(p);
  host_.inject_button(host::kButtonLeft, true);
  // The release waits at the front of the queue until the control has captured the mouse. Released
  // sooner, the button could be up before the control had taken the press.
  first_step(
      "release", [control] { return GetCapture() == control; },
      [this] { host_.inject_button(host::kButtonLeft, false); });
}

void StepScript::key(int code) {
  host_.inject_key(code, true);
  host_.inject_key(code, false);
}

bool is_open(HWND window) { return window != HWND_INVALID && IsWindow(window) && IsWindowVisible(window); }

std::function<bool()> held(std::function<bool()> condition) {
  // The count is shared, so copies of the returned function continue the same run. One false
  // starts it over: true, true, false, true, true, true holds at the sixth call.
  auto ticks = std::make_shared<int>(0);
  return [condition, ticks] {
    *ticks = condition() ? *ticks + 1 : 0;
    return *ticks >= 3;
  };
}

std::function<bool()> screen_settled(std::shared_ptr<RgbPicture> shot) {
  auto same = std::make_shared<int>(0);
  return [shot, same] {
    RgbPicture now = screen_area(Rect{0, 0, 1024, 768});
    *same = now.rgb == shot->rgb ? *same + 1 : 0;
    *shot = std::move(now);
    // Five comparisons in a row must be equal. Starting from an empty picture, the first call only
    // stores one, so the sixth is the earliest that can hold; shot then has the settled screen.
    return *same >= 5;
  };
}

}  // namespace testsupport
