// One wizard step to the next off-screen: over the disk step, the camera
// step from creation to its painted frame; over the camera step, the record
// step likewise. Goal: 50 ms each.
#include <benchmark/benchmark.h>

#include "app_start.h"
#include "core/pages/layout_text.h"
#include "lumgui.h"
#include "system/wizard_last_steps.h"

namespace {

// A step as a window of its own at its layout size, so no modal loop is timed.
HWND open_step(HWND host, const char* section, const char* win_key, WNDPROC proc) {
  DialogTemplate step{};
  step.style = 0x28400000;
  step.ex_style = 0x20000000;
  step.caption = "";
  if (const ControlLayout* item = layout_item(section, win_key)) {
    step.caption = item->caption ? item->caption : "";
    step.w = item->w;
    step.h = item->h;
    step.x = (ScreenSurface->width - item->w) / 2;
    step.y = (ScreenSurface->height - item->h) / 2;
  }
  return CreateMainWindowIndirectParam(&step, host, proc, 0);
}

void close_step(HWND step) {
  if (DestroyMainWindow(step)) MainWindowThreadCleanup(step);
}

void step_to_next(benchmark::State& state, const char* from_section, WNDPROC from, const char* to_section, WNDPROC to) {
  const HWND host = MakeBenchHost();
  PumpWindow(host);
  const std::string from_key = std::string("win_") + from_section;
  const std::string to_key = std::string("win_") + to_section;
  const HWND below = open_step(host, from_section, from_key.c_str(), from);
  PumpWindow(below);
  for (auto _ : state) {
    const HWND step = open_step(below, to_section, to_key.c_str(), to);
    PumpWindow(step);
    UpdateWindow(step, 1);
    PumpWindow(step);
    state.PauseTiming();
    close_step(step);
    PumpWindow(below);
    state.ResumeTiming();
  }
  close_step(below);
  CloseBenchHost(host);
}

void BM_DiskStepToCameraStep(benchmark::State& state) {
  step_to_next(state, "startdisk", startdisk_proc, "startcamera", startcamera_proc);
}

void BM_CameraStepToRecordStep(benchmark::State& state) {
  step_to_next(state, "startcamera", startcamera_proc, "startrecord", startrecord_proc);
}

}  // namespace

BENCHMARK(BM_DiskStepToCameraStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraStepToRecordStep)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksOnApplication(argc, argv); }
