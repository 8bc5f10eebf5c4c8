// The playback page's side-bar modes: a side-bar event search from the
// click to the painted result page, and a switch from the mode menu to the
// tag, picture and device-file side bars with their repaint, and file
// management from its start to its painted tag tab. Goals off-screen:
// 100 ms, 16 ms and 50 ms.
#include <benchmark/benchmark.h>

#include "app_start.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/result_pager.h"
#include "lumgui.h"
#include "playback/file_manage.h"
#include "playback/playback_bar.h"
#include "playback/playback_page.h"
#include "playback/playback_skins.h"
#include "playback/playback_start.h"
#include "playback/sidebar_pages.h"
#include "playback_open_page.h"

namespace {

void BM_SidebarEventSearchToResultPage(benchmark::State& state) {
  OpenPlaybackPage open;
  for (auto _ : state) {
    switch_playback_mode(main_output, open.page, PLAY_MODE_EVENT);
    PumpWindow(open.page);
    SendMessage(open.sidebar(1), MSG_ITEM_COMMAND, ID_EVENT_SEARCH, 0);
    PumpWindow(open.page);
    state.PauseTiming();
    SendMessage(open.sidebar(2), MSG_ITEM_COMMAND, ID_EVENTRESULT_BACK, 0);
    PumpWindow(open.page);
    state.ResumeTiming();
  }
}

void BM_ModeMenuSwitchToRepaint(benchmark::State& state) {
  OpenPlaybackPage open;
  const int items[] = {ID_MENU_TAG, ID_MENU_PICTURE, ID_MENU_DEVICE, ID_MENU_EVENT};
  int next = 0;
  for (auto _ : state) {
    SendMessage(open.page, MSG_ITEM_COMMAND, static_cast<WPARAM>(items[next]), 0);
    PumpWindow(open.page);
    next = (next + 1) % 4;
  }
}

// The dialog runs without its modal loop: created, painted, destroyed.
void BM_FileManageOpenToPainted(benchmark::State& state) {
  const HWND host = MakeBenchHost();
  const DialogTemplate dialog = centred_dialog_template("filemanage", "win_filemanage");
  for (auto _ : state) {
    const HWND window = CreateMainWindowIndirectParam(&dialog, host, filemanage_proc, 0);
    PumpWindow(window);
    state.PauseTiming();
    if (DestroyMainWindow(window)) MainWindowThreadCleanup(window);
    PumpWindow(host);
    state.ResumeTiming();
  }
  CloseBenchHost(host);
}

}  // namespace

BENCHMARK(BM_FileManageOpenToPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SidebarEventSearchToResultPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModeMenuSwitchToRepaint)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  main_output = current_output = 3;
  aux_output = 1;
  return RunBenchmarksOnApplication(argc, argv, [] {
    load_playback_bitmaps();
    load_result_pager_bitmaps();
  });
}
