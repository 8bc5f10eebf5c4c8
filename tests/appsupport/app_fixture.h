// The application over a running toolkit: the simulated device's defaults,
// the application's service table, every built-in control class, a page
// window on the main output, and steps that run inside a modal box.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/gui_session.h"
#include "support/reference_picture.h"
#include "support/watchdog.h"

// The model's counts and every other capability default; outputs 3/1/3 and
// the application's table installed. Puts the device information back to
// a fresh store.
void prepare_simulated_device();

// What the page window does with MSG_ITEM_COMMAND (wParam); nothing when empty.
std::function<void(WPARAM)>& page_command_handler();

class AppGuiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Runs call (which opens a box over page()) with inside running in the
  // box's loop, given the box; answers what call returned.
  int with_box(const std::function<int()>& call, const std::function<void(HWND box)>& inside);
  // The box's title and the texts of its children.
  static std::string title_of(HWND box);
  static std::vector<std::string> texts_of(HWND box);
  // The icon bits of the box's style (16 stop, 32 question, 48 warning,
  // 64 information), read from its icon; 0 when it has none.
  static int icon_style_of(HWND box);
  // Answers the box with the button id.
  static void answer(HWND box, int id);
  // Runs call, which opens a modal window; inside runs in its loop with the
  // window that is active then (the new dialog or box).
  void in_modal(const std::function<void()>& call, const std::function<void(HWND active)>& inside);
  // Runs call, which opens the copy-to-channels dialog, and answers it with
  // OK and the channels of mask checked (Cancel for 0).
  void copy_choosing(uint64_t mask, const std::function<void()>& call);
  // A command as the control's notification reaches its parent.
  static void command(HWND parent, int id, int code = 0);
  static LRESULT send_to(HWND parent, int id, int message, WPARAM wParam = 0, LPARAM lParam = 0);

  HWND page() const { return page_; }
  void pump() { PumpMessages(page_); }
  // Pumps the page's messages until the condition holds; false after five
  // seconds.
  bool pump_until(const std::function<bool()>& condition);
  // The page's client area as a picture.
  testsupport::RgbPicture capture(int width, int height) const;

  static constexpr Rect kPageRect{0, 0, 480, 320};

 private:
  static inline GuiSession* session_ = nullptr;
  HWND page_ = 0;
  // A modal loop that nothing ends stops the program with the test's name.
  std::optional<Watchdog> watchdog_;
};
