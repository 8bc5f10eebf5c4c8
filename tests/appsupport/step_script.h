// A person's steps over the off-screen host, each taken once the screen
// shows what it waits for. The steps run from whichever modal loop is
// running, ticked by a timer on a helper window so that the loop goes idle
// and paints between ticks; the script gives up after ten seconds without
// progress. One script at a time.
#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "host/offscreen.h"
#include "lumgui.h"
#include "support/png_read.h"

namespace testsupport {

struct ScriptStep {
  std::string what;
  std::function<bool()> ready;
  std::function<void()> act;
};

class StepScript {
 public:
  // give_up closes what the steps left open when one of them waits too long.
  StepScript(host::OffscreenBackend& host, std::function<void()> give_up);
  ~StepScript();
  StepScript(const StepScript&) = delete;
  StepScript& operator=(const StepScript&) = delete;

  void next_step(std::string what, std::function<bool()> ready, std::function<void()> act);
  // A step taken before all those waiting.
  void first_step(std::string what, std::function<bool()> ready, std::function<void()> act);
  // The live view's menu's first row ("Main menu"), then the main menu's item.
  void through_main_menu_to(int item);
  // Starts the ticks and right-clicks the middle of the live view.
  void start_from_live_view();
  bool done() const { return steps_.empty(); }
  // The step the script gave up at; empty while none.
  const std::string& stuck_at() const { return stuck_at_; }

  void move_to(Point p);
  // A press and release at p, apart as a hand's are.
  void click_at(Point p, int button = host::kButtonLeft);
  // A press in the control's middle; the release once it holds the pointer.
  void click_control(HWND control);
  // A press at p in the control; the release once it holds the pointer.
  void click_control_at(HWND control, Point p);
  void key(int code);

 private:
  static LRESULT tick_proc(HWND window, int message, WPARAM wParam, LPARAM lParam);
  void tick();

  host::OffscreenBackend& host_;
  std::function<void()> give_up_;
  std::deque<ScriptStep> steps_;
  std::string stuck_at_;
  std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
  HWND ticker_ = 0;
};

// Shown, valid and visible.
bool is_open(HWND window);
// A ready check: the condition has held for a few ticks (the window shown
// and painted, ready for the pointer).
std::function<bool()> held(std::function<bool()> condition);
// A ready check: the screen read the same on five ticks in a row, the loop
// painting between them; the last reading is kept in shot.
std::function<bool()> screen_settled(std::shared_ptr<RgbPicture> shot);

}  // namespace testsupport
