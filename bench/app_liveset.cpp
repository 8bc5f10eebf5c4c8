// The live-view settings page's view tab: switching to it until painted
// (16 cells, 16 channel rows, 10 picture buttons) and one page step of its
// cells. Goals: a tab within 50 ms off-screen, a page step within 16 ms.
// The page's base tab is measured with the other system pages.
#include <benchmark/benchmark.h>

#include "app_start.h"
#include "core/device/outputs.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "core/pages/result_pager.h"
#include "system/previewset_page.h"
#include "system/previewset_view.h"

namespace {

void show_tab(HWND page, int index) {
  SendDlgItemMessage(page, PAGE_PROPSHEET_ID, MSG_PS_SET_ACTIVE_INDEX, static_cast<WPARAM>(index), 0);
}

// The page opened over a host for the time of a benchmark.
class OpenPage {
 public:
  OpenPage() : host_(MakeBenchHost()) {
    if (host_ == HWND_INVALID) return;
    systemmenu_window = host_;
    page_ = open_previewset(host_);
    PumpWindow(host_);
  }
  ~OpenPage() {
    if (page_ != HWND_INVALID) SendMessage(page_, MSG_CLOSE_REQUEST, 0, 0);
    systemmenu_window = HWND_INVALID;
    if (host_ != HWND_INVALID) CloseBenchHost(host_);
  }
  OpenPage(const OpenPage&) = delete;
  OpenPage& operator=(const OpenPage&) = delete;
  HWND page() const { return page_; }
  HWND host() const { return host_; }

 private:
  HWND host_;
  HWND page_ = HWND_INVALID;
};

void BM_ViewTabToPainted(benchmark::State& state) {
  OpenPage open;
  if (open.page() == HWND_INVALID) return state.SkipWithError("no page");
  for (auto _ : state) {
    show_tab(open.page(), 1);
    PumpWindow(open.host());
    state.PauseTiming();
    show_tab(open.page(), 0);
    PumpWindow(open.host());
    state.ResumeTiming();
  }
}

void BM_OrderPageStep(benchmark::State& state) {
  OpenPage open;
  if (open.page() == HWND_INVALID) return state.SkipWithError("no page");
  show_tab(open.page(), 1);
  PumpWindow(open.host());
  const HWND tab = static_cast<HWND>(SendDlgItemMessage(open.page(), PAGE_PROPSHEET_ID, MSG_PS_GET_PAGE, 1, 0));
  int step = PREVIEWSET_ORDER_NEXT;
  for (auto _ : state) {
    SendMessage(tab, MSG_ITEM_COMMAND, static_cast<WPARAM>(NOTIFY_BTN_CLICKED << 16 | step), 0);
    PumpWindow(open.host());
    step = step == PREVIEWSET_ORDER_NEXT ? PREVIEWSET_ORDER_PREV : PREVIEWSET_ORDER_NEXT;
  }
}

}  // namespace

BENCHMARK(BM_ViewTabToPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderPageStep)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return RunBenchmarksOnApplication(argc, argv, [] {
    main_output = current_output = 3;
    aux_output = 1;
    get_device_info(&app_device_info);
    app_device_info.language = 1;
    load_result_pager_bitmaps();  // as the live view does: the strip under the cells is drawn
  });
}
