// What the toolkit asks of the application's per-output view modes.
#include <algorithm>
#include <array>

#include "base/app_services.h"
#include "lumgui/desktop.h"
#include "window/auto_repeat.h"

namespace {

constexpr int kStartupPrompt = 1;
constexpr int kPtzControl = 2;
constexpr int kPlayback = 9;
constexpr int kIdleTimedOut = 11;
// Searched by a linear count, so the order does not matter. The list holds kPtzControl and
// kPlayback, but neither kStartupPrompt nor kIdleTimedOut.
constexpr std::array kListedModes{2, 4, 6, 7, 8, 9, 10, 13};

int current_mode() { return App().get_output_view_mode(CurrentOutput()); }

// A window slot that holds no window matches nothing.
bool is_window_in(HWND window, HWND slot) { return slot != HWND_INVALID && slot != 0 && window == slot; }

}  // namespace

// Mode 0 counts as neither: 0, 2 and 9 give 0, while 1 or 11 gives 1.
int IsOutputViewModeOther() {
  const int mode = current_mode();
  return mode != 0 && mode != kPtzControl && mode != kPlayback ? 1 : 0;
}

// Playback mode answers 1 for any window, even 0. In mode 2 only the status window qualifies, and
// only while the PTZ window slot holds exactly HWND_INVALID.
int IsOutputViewModePlayback(HWND window) {
  const int mode = current_mode();
  if (mode == kPlayback) return 1;
  if (mode != kPtzControl) return 0;
  const int output = CurrentOutput();
  return is_window_in(window, App().get_ptz_status_window(output)) && App().get_ptz_window(output) == HWND_INVALID ? 1
                                                                                                                   : 0;
}

// Both outputs are asked, whichever one is current.
int IsOutputHeldWindow(HWND window) {
  const AppServices& app = App();
  return is_window_in(window, app.get_output_playback_window(MainOutput())) ||
                 is_window_in(window, app.get_output_playback_window(AuxOutput()))
             ? 1
             : 0;
}

int IsOutputViewModeNot1Or11() {
  const int mode = current_mode();
  if (mode != kStartupPrompt && mode != kIdleTimedOut) return 1;
  // In modes 1 and 11 the auto-repeat message decides: mode 11 with it set still gives 1.
  return IsAutoRepeatMessageSet() ? 1 : 0;
}

int IsOutputViewModeListed(int output) {
  return std::ranges::count(kListedModes, App().get_output_view_mode(output)) > 0 ? 1 : 0;
}
