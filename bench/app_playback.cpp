// The playback page: from the Playback click to the page's first full
// frame, a repaint of the time bar's rows on this system's empty day, the
// segment builder given a full list of 4,000 spans, and a play-mode switch
// with its repaint. Goals off-screen: 50 ms, 2 ms and 16 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app_start.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "lumgui.h"
#include "playback/playback_page.h"
#include "playback/playback_skins.h"
#include "playback/playback_start.h"
#include "playback/time_bar.h"
#include "playback_open_page.h"

namespace {

constexpr int kMeasureMessage = MSG_FIRST_APP_MESSAGE + 0x1F0;
constexpr int64_t kDay = 86400 * 20000;

std::chrono::steady_clock::time_point opened_at;
double first_frame_seconds = 0;

// The host of the modal page: once the page is up it paints everything
// pending, takes the time and closes the page.
LRESULT HostProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == kMeasureMessage) {
    const HWND page = GetFirstHosted(window);
    PumpWindow(page);
    first_frame_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - opened_at).count();
    SendMessage(page, MSG_KEY_PRESSED, 1, 0);
    return 0;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

HWND make_host() {
  MainWindowCreateInfo info{STYLE_VISIBLE, 0, "host", 0, 0, 0, 0, HostProc, 0, 0, 1024, 768, 0x202020, 0};
  return CreateMainWindow(&info);
}

void BM_PlaybackClickToFirstFrame(benchmark::State& state) {
  const HWND host = make_host();
  PumpWindow(host);
  for (auto _ : state) {
    PostMessage(host, kMeasureMessage, 0, 0);
    opened_at = std::chrono::steady_clock::now();
    open_playback(host);
    state.SetIterationTime(first_frame_seconds);
    PumpWindow(host);
  }
  if (DestroyMainWindow(host)) MainWindowThreadCleanup(host);
}

void BM_TimeBarRepaintEmptyDay(benchmark::State& state) {
  OpenPlaybackPage open;
  const Rect strip = playback_table(main_output).strip_rect;
  for (auto _ : state) {
    InvalidateRect(open.page, &strip, 1);
    PumpWindow(open.page);
  }
}

void BM_SegmentsOfFullSpanList(benchmark::State& state) {
  const int o = main_output;
  playback_table(o).time_bar_rect = {152, 0, 872, 8};
  playback_table(o).hour_start = 0;
  playback_table(o).hour_end = 24;
  set_playback_mode(PLAY_MODE_NORMAL, o);
  set_search_time_range(o, kDay, kDay + 86399);
  auto list = std::make_unique<record_span_list>();
  list->count = RECORD_SPAN_MAX;
  for (int i = 0; i < RECORD_SPAN_MAX; ++i) {
    // Alternating types never merge: 4,000 runs of 20 seconds.
    list->spans[i] = {kDay + i * 21, kDay + i * 21 + 20, static_cast<uint8_t>(i & 1)};
  }
  for (auto _ : state) build_time_bar_segments(o, *list);
}

void BM_PlayModeSwitchToRepaint(benchmark::State& state) {
  OpenPlaybackPage open;
  int mode = PLAY_MODE_EVENT;
  for (auto _ : state) {
    switch_playback_mode(main_output, open.page, mode);
    PumpWindow(open.page);
    mode = mode == PLAY_MODE_EVENT ? PLAY_MODE_NORMAL : PLAY_MODE_EVENT;
  }
}

}  // namespace

BENCHMARK(BM_PlaybackClickToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeBarRepaintEmptyDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SegmentsOfFullSpanList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayModeSwitchToRepaint)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  main_output = current_output = 3;
  aux_output = 1;
  return RunBenchmarksOnApplication(argc, argv, load_playback_bitmaps);
}
