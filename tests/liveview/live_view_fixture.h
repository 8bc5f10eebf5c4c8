// The live view made as main makes it, over the application fixture: its
// start-up prompts run and the disk-check question is answered No before a
// test begins. Messages the live view gets are logged in order, each with
// whether the window was enabled when it arrived.
#pragma once
#include <functional>
#include <vector>

#include "appsupport/app_fixture.h"

struct LiveViewMessage {
  int message;
  bool enabled;
};

class LiveViewTest : public AppGuiTest {
 public:
  static std::vector<LiveViewMessage>& received();

 protected:
  void SetUp() override;
  void TearDown() override;
  // Closes the live view as the user does, with the windows its start-up
  // opened; TearDown then has nothing left to close.
  void close_live_view();

  HWND live_view() const { return live_view_; }
  // Pumps the live view's thread until the condition holds; false after a few seconds.
  bool pump_until(const std::function<bool()>& condition);
  // Runs call; the first box shown over the live view meanwhile is handed to
  // inside (0 when none came) and answered with answer_id. The box's texts
  // are kept in box_texts.
  void with_live_box(const std::function<void()>& call, int answer_id);
  std::vector<std::string> box_texts;
  bool box_seen = false;

 private:
  HWND live_view_ = 0;
};

// The caption of (section, key) in the current language, "" when missing.
std::string caption(const char* section, const char* key);
