// The dialogs over the live view off-screen: from the PTZ button's action to
// the panel fully painted (39 pictures, four tabs, 256 preset rows), from the
// image button's action to the image settings painted, and a switch to the
// preset tab with its repaint. Goals: each dialog within 50 ms, the tab
// within 16 ms. Run from the build tree's bin folder: without the resources
// the dialogs come up empty, which the benchmarks refuse to time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app_start.h"
#include "core/device/outputs.h"
#include "core/live/image_settings.h"
#include "core/live/live_view.h"
#include "core/live/live_view_dialogs.h"
#include "core/live/ptz_control.h"
#include "core/pages/live_view_state.h"
#include "core/pages/page_framework.h"
#include "core/pages/ptz_state.h"
#include "lumgui.h"
#include "lumgui/listview.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMeasure = MSG_FIRST_APP_MESSAGE + 0x1A0;

struct Run {
  Clock::time_point start;
  double seconds = 0;
  void (*inside)(HWND dialog) = nullptr;
  HWND (*dialog)() = nullptr;
  int controls = 0;  // below the dialog once painted
  long preset_rows = 0;
};
Run run;

int controls_below(HWND window) {
  int count = 0;
  for (HWND child = GetNextChild(window, 0); child && child != HWND_INVALID; child = GetNextChild(window, child))
    count += 1 + controls_below(child);
  return count;
}

HWND find_below(HWND window, int id) {
  for (HWND child = GetNextChild(window, 0); child && child != HWND_INVALID; child = GetNextChild(window, child)) {
    if (static_cast<int>(GetDlgCtrlID(child)) == id) return child;
    if (const HWND inner = find_below(child, id)) return inner;
  }
  return 0;
}

// Paints the whole dialog: the first thing its modal loop does.
void paint_all(HWND dialog) {
  UpdateWindow(dialog, TRUE);
  PumpWindow(dialog);
}

LRESULT ProbeProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message != kMeasure) return DefaultWindowProc(window, message, wParam, lParam);
  const HWND dialog = run.dialog();
  if (dialog == HWND_INVALID || !dialog) return 0;
  paint_all(dialog);
  run.seconds = std::chrono::duration<double>(Clock::now() - run.start).count();
  run.controls = controls_below(dialog);
  if (const HWND presets = find_below(dialog, PTZ_ID_PRESET_LIST))
    run.preset_rows = static_cast<long>(SendMessage(presets, MSG_LV_GET_ITEM_COUNT, 0, 0));
  if (run.inside) run.inside(dialog);
  SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  return 0;
}

// A hidden window whose posted message the dialog's modal loop serves first.
HWND MakeProbe() {
  MainWindowCreateInfo info{0, 0, "probe", 0, 0, 0, 0, ProbeProc, 0, 0, 1, 1, 0, 0};
  return CreateMainWindow(&info);
}

HWND ptz_dialog() { return ptz_dialog_window; }
HWND image_dialog() { return output_window_slots.image_settings; }

// Whether the opening built what it is timed for: a dialog with its
// controls, the PTZ panel with its 256 preset rows.
bool built_in_full(HWND (*dialog)()) {
  if (run.controls == 0) return false;
  return dialog != ptz_dialog || run.preset_rows == 256;
}

// Times one opening: the action, the dialog's build and its first full paint.
template <class Open>
void time_opening(benchmark::State& state, HWND (*dialog)(), Open open) {
  const HWND host = MakeBenchHost();
  const HWND probe = MakeProbe();
  for (auto _ : state) {
    run = Run{Clock::now(), 0, nullptr, dialog};
    PostMessage(probe, kMeasure, 0, 0);
    open(host);
    state.SetIterationTime(run.seconds);
    if (!built_in_full(dialog)) {
      state.SkipWithError("the dialog came up without its controls (no resources beside the working directory?)");
      break;
    }
  }
  CloseBenchHost(probe);
  CloseBenchHost(host);
}

void open_ptz_as_the_toolbar_does(HWND host) {
  set_output_view_mode(current_output, VIEW_MODE_PTZ);
  output_copy(ptz_opened_from, current_output) = 1;
  open_ptzstatus(current_output, host);
  open_ptzplay(host);
}

void BM_PtzPanelOpened(benchmark::State& state) { time_opening(state, ptz_dialog, open_ptz_as_the_toolbar_does); }

void BM_ImageSettingsOpened(benchmark::State& state) {
  set_preview_tile_value(current_output, 5);
  time_opening(state, image_dialog, [](HWND host) {
    set_output_view_mode(current_output, VIEW_MODE_IMAGE_SETTINGS);
    open_leftcolorset(host);
  });
}

benchmark::State* tab_state = nullptr;

// Switches between the camera and the preset tab, timing each switch to the preset tab.
void switch_tabs(HWND dialog) {
  const HWND sheet = GetDlgItem(dialog, PAGE_PROPSHEET_ID);
  for (auto _ : *tab_state) {
    SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
    paint_all(dialog);
    const auto start = Clock::now();
    SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 1, 0);
    paint_all(dialog);
    tab_state->SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

void BM_PtzPresetTabSwitch(benchmark::State& state) {
  const HWND host = MakeBenchHost();
  const HWND probe = MakeProbe();
  tab_state = &state;
  run = Run{Clock::now(), 0, switch_tabs, ptz_dialog};
  PostMessage(probe, kMeasure, 0, 0);
  open_ptz_as_the_toolbar_does(host);
  CloseBenchHost(probe);
  CloseBenchHost(host);
}

BENCHMARK(BM_PtzPanelOpened)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageSettingsOpened)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PtzPresetTabSwitch)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksOnApplication(argc, argv); }
