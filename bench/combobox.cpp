// A drop-down combo box of 1,000 entries: filling it (every append sizes
// the drop-down), opening it from the press to the painted list, and
// choosing its last entry by value.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "controls/builtin_controls.h"
#include "lumgui.h"
#include "toolkit_start.h"

namespace {

constexpr int kEntries = 1000;

// Dispatches messages until none is waiting and then returns, so queued work left by one step is
// finished before the next begins.
void Pump(HWND window) {
  Message msg;
  while (PeekMessage(&msg, window, 0, 0, 1)) DispatchMessage(&msg);
}

struct Box {
  HWND main = HWND_INVALID;
  HWND combo = HWND_INVALID;

  Box() {
    MainWindowCreateInfo info{STYLE_VISIBLE, 0, "bench", 0, 0, 0, 0, DefaultWindowProc, 0, 0, 1024, 768, 0x202020, 0};
    main = CreateMainWindow(&info);
    // If the main window fails, combo keeps HWND_INVALID, so ok() covers both failures with one
    // test.
    if (main != HWND_INVALID)
      combo =
          CreateWindowEx("combobox", "", STYLE_VISIBLE | COMBOBOX_KIND_DROPDOWN, 0, 1, 100, 100, 200, 26, main, 120);
  }
  ~Box() {
    // Thread cleanup runs only once the window has been destroyed successfully.
    if (main != HWND_INVALID && DestroyMainWindow(main)) MainWindowThreadCleanup(main);
  }
  bool ok() const { return combo != HWND_INVALID; }
  void Fill() {
    char text[32];
    for (int i = 1; i <= kEntries; ++i) {
      std::snprintf(text, sizeof text, "Channel %04d", i);
      // Values start at 1, so "Channel 0001" has value 1 and the last entry has value kEntries,
      // which BM_SetLastValue relies on.
      SendMessage(combo, MSG_CB_ADD_STRING, WPARAM(i), reinterpret_cast<LPARAM>(text));
    }
  }
};

void BM_FillThousand(benchmark::State& state) {
  for (auto _ : state) {
    // Each iteration needs a fresh, empty box; building and destroying it stay outside the clock,
    // leaving only the 1,000 appends timed.
    state.PauseTiming();
    auto box = std::make_unique<Box>();
    if (!box->ok()) {
      state.SkipWithError("no combo box");
      break;
    }
    state.ResumeTiming();
    box->Fill();
    state.PauseTiming();
    box.reset();
    state.ResumeTiming();
  }
}

void BM_OpenToPaintedList(benchmark::State& state) {
  Box box;
  if (!box.ok()) {
    state.SkipWithError("no combo box");
    return;
  }
  box.Fill();
  SendMessage(box.combo, MSG_CB_SET_CUR_SEL, 500, 0);
  Pump(box.main);
  // The press position packs y in the high 16 bits and x in the low: (190, 13) is 10 pixels from
  // the right edge of the 200 x 26 box, at half its height.
  const LPARAM arrow = LPARAM(13) << 16 | 190;
  for (auto _ : state) {
    SendMessage(box.combo, MSG_LEFT_BUTTON_PRESSED, 0, arrow);
    Pump(box.main);
    state.PauseTiming();
    // Escape, untimed, dismisses the list so that the next press opens it again.
    SendMessage(box.combo, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
    Pump(box.main);
    state.ResumeTiming();
  }
}

void BM_SetLastValue(benchmark::State& state) {
  Box box;
  if (!box.ok()) {
    state.SkipWithError("no combo box");
    return;
  }
  box.Fill();
  Pump(box.main);
  for (auto _ : state) {
    benchmark::DoNotOptimize(SendMessage(box.combo, MSG_CB_SET_CUR_VALUE, kEntries, 0));
    state.PauseTiming();
    // Going back to value 1 makes the next timed call a real change of selection; messages still
    // queued are dispatched off the clock.
    SendMessage(box.combo, MSG_CB_SET_CUR_VALUE, 1, 0);
    Pump(box.main);
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_FillThousand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenToPaintedList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetLastValue)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  if (!StartToolkit()) return 1;
  // Box creates its combo by class name, so registration must come before the benchmarks run.
  RegisterSleditClass();
  RegisterListboxClass();
  RegisterComboboxClass();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TerminateGUI(0);
  return 0;
}
