// Key to caret: a character key injected through the off-screen host's
// input until the frame shows the character and the caret stands after it,
// in fields holding up to 10 and 250 bytes, left- and right-aligned.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "controls/builtin_controls.h"
#include "controls/sledit_data.h"
#include "host/offscreen.h"
#include "lumgui.h"
#include "toolkit_start.h"

namespace {

constexpr int kKeyA = 30;

void Pump(HWND window) {
  Message msg;
  while (PeekMessage(&msg, window, 0, 0, 1)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

bool NeedsPaint(HWND control) {
  Rect r{};
  GetUpdateRect(control, &r);
  return r.right > r.left && r.bottom > r.top;
}

// Dispatches until the field holds length bytes with its caret after the
// last one and has nothing left to paint; false when that takes over a
// second.
bool WaitShown(HWND main, HWND field, int length) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  const SleditData* d = SleditOf(field);
  while (std::chrono::steady_clock::now() < limit) {
    Pump(main);
    if (d->text_length == length && d->caret == length && !NeedsPaint(field)) return true;
  }
  return false;
}

void BM_KeyToCaret(benchmark::State& state) {
  const int capacity = int(state.range(0));
  const DWORD style = state.range(1) ? EDIT_STYLE_RIGHT : 0;
  MainWindowCreateInfo info{STYLE_VISIBLE, 0, "bench", 0, 0, 0, 0, DefaultWindowProc, 100, 100, 900, 300, 0x202020, 0};
  HWND main = CreateMainWindow(&info);
  HWND field =
      CreateWindowEx("sledit", "", STYLE_VISIBLE | style | EDIT_STYLE_NO_AUTO_SELECT, 0, 1, 20, 20, 600, 28, main, 0);
  host::OffscreenBackend* host = host::OffscreenBackend::active();
  if (main == HWND_INVALID || field == HWND_INVALID || !host) {
    state.SkipWithError("no field or no off-screen host");
    return;
  }
  ShowWindow(main, SHOW_CMD_SHOW_ACTIVE);
  SetFocusChild(field);
  Pump(main);
  long missed = 0;
  for (auto _ : state) {
    LRESULT length = SendMessage(field, MSG_QUERY_TEXT_LENGTH, 0, 0);
    if (length >= capacity) {
      state.PauseTiming();
      SendMessage(field, MSG_REPLACE_TEXT, 0, LPARAM(""));
      Pump(main);
      length = 0;
      state.ResumeTiming();
    }
    host->inject_key(kKeyA, true);
    host->inject_key(kKeyA, false);
    missed += !WaitShown(main, field, int(length) + 1);
  }
  state.counters["missed"] = benchmark::Counter(double(missed));
  if (DestroyMainWindow(main)) MainWindowThreadCleanup(main);
}

}  // namespace

BENCHMARK(BM_KeyToCaret)
    ->ArgNames({"bytes", "right"})
    ->Args({10, 0})
    ->Args({250, 0})
    ->Args({10, 1})
    ->Args({250, 1})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  if (!StartToolkit()) return 1;
  RegisterSleditClass();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TerminateGUI(0);
  return 0;
}
