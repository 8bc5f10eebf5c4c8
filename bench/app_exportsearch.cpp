// The export menu's searches as a user meets them, each until painted into
// the off-screen frame: the Export item to the record search page, the
// Search button to the record results (the search worker included), one
// page change of the result pager, and the export dialog. Goals: within 50,
// 100, 16 and 30 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "app_start.h"
#include "core/device/outputs.h"
#include "core/device/search_state.h"
#include "core/live/submenus.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/result_pager.h"
#include "lumgui.h"
#include "lumgui/propsheet.h"
#include "playback/export_dialogs.h"
#include "playback/result_dialogs.h"
#include "playback/search_pages.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kProbe = MSG_FIRST_APP_MESSAGE + 0x40;

// What the host does once the modal loop under test runs: wait for ready,
// let everything waiting be drawn, note the time, then act (close).
struct Probe {
  std::function<bool()> ready;
  std::function<void()> then;
  Clock::time_point started;
  double seconds = 0;
};
Probe probe;
HWND host = HWND_INVALID;

void Pump() {
  Message msg;
  while (PeekMessage(&msg, 0, 0, 0, 1)) DispatchMessage(&msg);
}

LRESULT HostProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message != kProbe) return DefaultWindowProc(window, message, wParam, lParam);
  if (!probe.ready()) {
    PostMessage(window, kProbe, 0, 0);
    return 0;
  }
  Pump();
  probe.seconds = std::chrono::duration<double>(Clock::now() - probe.started).count();
  probe.then();
  return 0;
}

// Starts the clock, arms the probe and runs the modal call.
void measure(const std::function<void()>& call, std::function<bool()> ready, std::function<void()> then) {
  probe.ready = std::move(ready);
  probe.then = std::move(then);
  probe.started = Clock::now();
  PostMessage(host, kProbe, 0, 0);
  call();
}

bool valid(HWND w) { return w != 0 && w != HWND_INVALID && IsWindow(w); }

HWND record_tab() { return static_cast<HWND>(SendDlgItemMessage(exportmenu_page, 4101, MSG_PS_GET_ACTIVE_PAGE, 0, 0)); }

void BM_ExportItemToRecordPagePainted(benchmark::State& state) {
  for (auto _ : state) {
    measure([] { open_exportmenu(host); }, [] { return valid(exportmenu_page) && valid(record_tab()); },
            [] { SendMessage(exportmenu_window, MSG_CLOSE_REQUEST, 0, 0); });
    state.SetIterationTime(probe.seconds);
  }
}

// The rest run inside the export menu with its record page open.
void inside_record_page(benchmark::State& state, const std::function<void(benchmark::State&)>& body) {
  measure([] { open_exportmenu(host); }, [] { return valid(exportmenu_page) && valid(record_tab()); },
          [&] {
            body(state);
            SendMessage(exportmenu_window, MSG_CLOSE_REQUEST, 0, 0);
          });
}

void BM_SearchToResultsPainted(benchmark::State& state) {
  inside_record_page(state, [](benchmark::State& s) {
    for (auto _ : s) {
      const HWND tab = record_tab();
      measure([tab] { SendMessage(tab, MSG_ITEM_COMMAND, SEARCH_GEN_SEARCH_ID, 0); },
              [] { return searchresult_window != HWND_INVALID; },
              [] { SendMessage(searchresult_window, MSG_CLOSE_REQUEST, 0, 0); });
      s.SetIterationTime(probe.seconds);
    }
  });
}

void BM_PagerPageChange(benchmark::State& state) {
  output_search_state(main_output).kind = SEARCH_KIND_RECORD_FILES;
  set_search_found_count(250, main_output);
  measure([] { open_searchresult(host); }, [] { return searchresult_window != HWND_INVALID; },
          [&] {
            const HWND dialog = searchresult_window;
            int id = PAGER_NEXT_ID;
            for (auto _ : state) {
              const auto started = Clock::now();
              SendMessage(dialog, MSG_ITEM_COMMAND, static_cast<WPARAM>(id), 0);
              Pump();
              state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
              if (result_slot_at(0).page == 3) id = PAGER_PREV_ID;
              if (result_slot_at(0).page == 1) id = PAGER_NEXT_ID;
            }
            SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
          });
  set_search_found_count(0, main_output);
}

HWND export_dialog() {
  const HWND w = GetFirstHosted(host);
  return valid(w) && w != exportmenu_window ? w : 0;
}

void BM_ExportDialogToPainted(benchmark::State& state) {
  for (auto _ : state) {
    measure([] { open_export(host); }, [] { return export_dialog() != 0; },
            [] { SendMessage(export_dialog(), MSG_CLOSE_REQUEST, 0, 0); });
    state.SetIterationTime(probe.seconds);
  }
}

void prepare() {
  load_result_pager_bitmaps();
  MainWindowCreateInfo info{STYLE_VISIBLE, 0, "live view", 0, 0, 0, 0, HostProc, 0, 0, 1024, 768, 0x101215, 0};
  host = CreateMainWindow(&info);
  Pump();
}

}  // namespace

BENCHMARK(BM_ExportItemToRecordPagePainted)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchToResultsPainted)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PagerPageChange)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportDialogToPainted)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksOnApplication(argc, argv, prepare); }
