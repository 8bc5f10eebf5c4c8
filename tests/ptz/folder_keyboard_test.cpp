// The new-folder dialog's name typed on the soft keyboard through the
// off-screen host's input path: Enter in the name brings the keyboard just
// below it, clicks on its keys type, its own Enter takes it away.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/pages/copy_and_folder_dialogs.h"
#include "core/pages/page_framework.h"
#include "host/offscreen.h"
#include "ime/soft_keyboard_window.h"
#include "ptz/ptz_fixture.h"
#include "support/input_waits.h"

namespace {

using namespace std::chrono_literals;

constexpr int kTick = 1;

// What the hand does next once the screen shows what it waits for; run from
// the dialog's loop by a timer, so that the loop goes on between steps.
struct KeyboardStep {
  std::function<bool()> ready;
  std::function<void()> act;
};
std::vector<KeyboardStep> steps;
size_t next_step = 0;
auto step_since = std::chrono::steady_clock::now();
bool stuck = false;

LRESULT StepProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message != MSG_TIMER_FIRED || wParam != kTick || next_step >= steps.size())
    return DefaultWindowProc(window, message, wParam, lParam);
  if (steps[next_step].ready()) {
    steps[next_step++].act();
    step_since = std::chrono::steady_clock::now();
  } else if (std::chrono::steady_clock::now() - step_since > 10s) {
    stuck = true;
    next_step = steps.size();
  }
  return 0;
}

bool keyboard_shown() { return SoftKeyboardWindow && IsWindowVisible(SoftKeyboardWindow); }

// The centre on the screen of the shown keyboard's key that types c.
std::optional<Point> key_of(char c) {
  const auto* data = reinterpret_cast<const ImeWindowData*>(GetWindowAdditionalData(SoftKeyboardWindow));
  if (!data || !data->current || !data->current->key_window) return std::nullopt;
  for (const SoftKey& key : data->current->key_window->keys) {
    if (key.character != c) continue;
    Point p{(key.left + key.right) / 2, (key.top + key.bottom) / 2};
    ClientToScreen(SoftKeyboardWindow, &p.x, &p.y);
    return p;
  }
  return std::nullopt;
}

std::optional<Point> enter_key() {
  const auto* data = reinterpret_cast<const ImeWindowData*>(GetWindowAdditionalData(SoftKeyboardWindow));
  if (!data || !data->current || !data->current->key_window) return std::nullopt;
  for (const SoftKey& key : data->current->key_window->keys)
    if (key.key_code == KEY_CODE_ENTER) {
      Point p{(key.left + key.right) / 2, (key.top + key.bottom) / 2};
      ClientToScreen(SoftKeyboardWindow, &p.x, &p.y);
      return p;
    }
  return std::nullopt;
}

std::string text_of(HWND edit) {
  char text[64] = "";
  GetWindowText(edit, text, sizeof text);
  return text;
}

class FolderKeyboardTest : public PtzDialogTest {
 protected:
  void click(std::optional<Point> at) {
    if (!at) return;
    host_->inject_pointer(at->x, at->y);
    testsupport::wait_for_pointer_at(*at);
    host_->inject_button(host::kButtonLeft, true);
    std::this_thread::sleep_for(30ms);
    host_->inject_button(host::kButtonLeft, false);
  }
  host::OffscreenBackend* host_ = host::OffscreenBackend::active();
};

TEST_F(FolderKeyboardTest, EnterBringsTheKeyboardBelowTheNameItsKeysTypeItsEnterHidesIt) {
  ASSERT_NE(host_, nullptr);
  HWND edit = 0;
  Rect name{}, keyboard{};
  std::string typed;
  bool hidden_after_enter = false;
  steps = {
      {[&] { return GetFocusChild(GetParent(edit)) == edit; },
       [&] {
         host_->inject_key(KEY_CODE_ENTER, true);
         host_->inject_key(KEY_CODE_ENTER, false);
       }},
      {keyboard_shown,
       [&] {
         GetWindowRect(edit, &name);
         ClientToScreen(GetParent(edit), &name.left, &name.top);
         ClientToScreen(GetParent(edit), &name.right, &name.bottom);
         GetWindowRect(SoftKeyboardWindow, &keyboard);
         click(key_of('a'));
       }},
      {[&] { return text_of(edit) == "a"; }, [&] { click(key_of('b')); }},
      {[&] { return text_of(edit) == "ab"; },
       [&] {
         typed = text_of(edit);
         click(enter_key());
       }},
      {[] { return !keyboard_shown(); },
       [&] {
         hidden_after_enter = true;
         SendMessage(GetParent(edit), MSG_CLOSE_REQUEST, 0, 0);
       }},
  };
  next_step = 0;
  stuck = false;
  step_since = std::chrono::steady_clock::now();
  const HWND ticker = MakeMainWindow(Rect{0, 0, 1, 1}, 0, 0, StepProc);
  const bool seen = with_modal([&] { open_newfolder(live_view()); },
                               [&](HWND dialog) {
                                 edit = GetDlgItem(dialog, NEWFOLDER_NAME_ID);
                                 SetFocusChild(edit);
                                 step_since = std::chrono::steady_clock::now();
                                 SetTimer(ticker, kTick, 1);
                               });
  KillTimer(ticker, kTick);
  DestroyAndCleanUp(ticker);
  ASSERT_TRUE(seen);
  EXPECT_FALSE(stuck) << "stuck before step " << next_step;
  EXPECT_EQ(keyboard.top, name.bottom + 2) << "the keyboard 2 px below the name";
  EXPECT_EQ(typed, "ab");
  EXPECT_TRUE(hidden_after_enter);
}

}  // namespace
