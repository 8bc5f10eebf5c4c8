// The maintenance pages off-screen: the system information page (six tabs)
// and the log search page (151 minor rows) from their creation to the
// painted frame, a change of the log search's major type, and a page step
// of the log results over 100,000 entries. Goals: 50, 50, 16 and 16 ms.
//
// The pages are built from the generated layout, which the toolkit reads
// relative to the working folder: run from the build tree's bin/ folder.
// Each benchmark refuses to time a page that did not come out whole, so a
// missing layout cannot pass for a fast page.
#include <benchmark/benchmark.h>

#include <functional>

#include "app_start.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "core/pages/result_pager.h"
#include "core/pages/result_slots.h"
#include "lumgui.h"
#include "lumgui/listview.h"
#include "lumgui/propsheet.h"
#include "system/logresult_dialog.h"
#include "system/logsearch_page.h"
#include "system/systeminfo_page.h"

namespace {

constexpr int kRunInside = MSG_FIRST_APP_MESSAGE + 0x41;
constexpr int kLogSearchRows = 151;
constexpr int kResultEntries = 100000;

std::function<void()> run_inside;

LRESULT HostProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == kRunInside && run_inside) {
    run_inside();
    return 0;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

HWND make_host() {
  MainWindowCreateInfo info{STYLE_VISIBLE, 0, "bench", 0, 0, 0, 0, HostProc, 0, 0, 1024, 768, 0x202020, 0};
  return CreateMainWindow(&info);
}

HWND first_tab(HWND page) {
  return static_cast<HWND>(SendDlgItemMessage(page, PAGE_PROPSHEET_ID, MSG_PS_GET_PAGE, 0, 0));
}

int tab_count(HWND page) {
  return static_cast<int>(SendDlgItemMessage(page, PAGE_PROPSHEET_ID, MSG_PS_GET_PAGE_COUNT, 0, 0));
}

int minor_rows(HWND page) {
  return static_cast<int>(SendDlgItemMessage(first_tab(page), LOGSEARCH_MINOR_ID, MSG_LV_GET_ITEM_COUNT, 0, 0));
}

bool layout_loaded(benchmark::State& state, const char* section, const char* window_key) {
  if (layout_item(section, window_key)) return true;
  state.SkipWithError("no layout: run from the build tree's bin/ folder");
  return false;
}

// Opens the page until its frame is painted; check tells whether the page
// came out whole.
void open_and_paint(benchmark::State& state, int (*opener)(HWND), const std::function<bool(HWND)>& check) {
  const HWND host = make_host();
  PumpWindow(host);
  for (auto _ : state) {
    opener(host);
    const HWND page = maintenancemenu_page;
    PumpWindow(page);
    UpdateWindow(page, 1);
    PumpWindow(page);
    state.PauseTiming();
    const bool whole = page != HWND_INVALID && check(page);
    if (page != HWND_INVALID) SendMessage(page, MSG_CLOSE_REQUEST, 0, 0);
    PumpWindow(host);
    if (!whole) {
      state.SkipWithError("the page did not come out whole");
      break;
    }
    state.ResumeTiming();
  }
  CloseBenchHost(host);
}

void BM_SystemInformationPageOpened(benchmark::State& state) {
  if (!layout_loaded(state, "systeminfo", "win_systeminfo")) return;
  open_and_paint(state, open_systeminfo, [](HWND page) { return tab_count(page) == 6; });
}

void BM_LogSearchPageOpened(benchmark::State& state) {
  if (!layout_loaded(state, "logsearch", "win_logsearch")) return;
  open_and_paint(state, open_logsearch, [](HWND page) { return minor_rows(page) == kLogSearchRows; });
}

void BM_LogSearchMajorChanged(benchmark::State& state) {
  if (!layout_loaded(state, "logsearch", "win_logsearch")) return;
  const HWND host = make_host();
  open_logsearch(host);
  PumpWindow(maintenancemenu_page);
  const HWND tab = first_tab(maintenancemenu_page);
  if (minor_rows(maintenancemenu_page) != kLogSearchRows) state.SkipWithError("the page did not come out whole");
  int major = 3;
  for (auto _ : state) {
    major = major == 3 ? 65535 : 3;
    SendDlgItemMessage(tab, LOGSEARCH_MAJOR_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(major), 0);
    SendMessage(tab, MSG_ITEM_COMMAND, LOGSEARCH_MAJOR_ID | (WPARAM{NOTIFY_CB_SEL_CHANGED} << 16), 0);
    UpdateWindow(tab, 1);
    PumpWindow(tab);
  }
  SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
  CloseBenchHost(host);
}

// The dialog is modal: the steps run from its own loop, started by a
// message the host gets there.
void BM_LogResultPageStep(benchmark::State& state) {
  if (!layout_loaded(state, "logresult", "win_logresult")) return;
  log_result_count = kResultEntries;
  const HWND host = make_host();
  PumpWindow(host);
  run_inside = [&state] {
    const HWND dialog = GetActiveWindow();
    const HWND list = GetDlgItem(dialog, LOGRESULT_LIST_ID);
    if (!list || result_slot_at(LOGRESULT_PAGER_SLOT).page_count != kResultEntries / 100)
      state.SkipWithError("the result dialog did not come out whole");
    bool forward = true;
    for (auto _ : state) {
      SendMessage(dialog, MSG_ITEM_COMMAND, forward ? PAGER_NEXT_ID : PAGER_PREV_ID, 0);
      forward = !forward;
      UpdateWindow(dialog, 1);
      PumpWindow(dialog);
    }
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  };
  PostMessage(host, kRunInside, 0, 0);
  open_logresult(host);
  run_inside = nullptr;
  log_result_count = 0;
  CloseBenchHost(host);
}

}  // namespace

BENCHMARK(BM_SystemInformationPageOpened)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogSearchPageOpened)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogSearchMajorChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogResultPageStep)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksOnApplication(argc, argv); }
