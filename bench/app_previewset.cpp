// The live-view settings page from the menu's click to its base tab
// painted. Goal: 50 ms off-screen.
#include <benchmark/benchmark.h>

#include "app_start.h"
#include "core/menu_page_slots.h"
#include "core/outputs.h"
#include "core/previewset_page.h"
#include "lumgui.h"

namespace {

void Pump(HWND window) {
  Message msg;
  while (PeekMessage(&msg, window, 0, 0, 1)) DispatchMessage(&msg);
}

void BM_PreviewsetBaseTabToPainted(benchmark::State& state) {
  MainWindowCreateInfo info{STYLE_VISIBLE, 0, "menu", 0, 0, 0, 0, DefaultWindowProc, 0, 0, 1024, 768, 0x202020, 0};
  const HWND menu = CreateMainWindow(&info);
  if (menu == HWND_INVALID) {
    state.SkipWithError("no menu window");
    return;
  }
  // Names the menu for as long as pages are opened over it. It is set back to HWND_INVALID before
  // the window is destroyed, so it doesn't keep naming a window that is gone.
  systemmenu_window = menu;
  Pump(menu);
  for (auto _ : state) {
    const HWND page = open_previewset(menu);
    Pump(menu);
    state.PauseTiming();
    if (page == HWND_INVALID) {
      // SkipWithError only marks the run as failed and does not leave the loop, so the break does
      // that; the cleanup below still runs.
      state.SkipWithError("no page");
      break;
    }
    SendMessage(page, MSG_CLOSE_REQUEST, 0, 0);
    Pump(menu);
    state.ResumeTiming();
  }
  systemmenu_window = HWND_INVALID;
  if (DestroyMainWindow(menu)) MainWindowThreadCleanup(menu);
}

// Runs after the toolkit and its controls are up and before the first benchmark, so the outputs
// are chosen when the page opens.
void prepare() {
  main_output = current_output = 3;
  aux_output = 1;
}

}  // namespace

BENCHMARK(BM_PreviewsetBaseTabToPainted)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksOnApplication(argc, argv, prepare); }
