// The camera pages off-screen: one pointer step of a drag over the motion
// grid and of a privacy mask being drawn (move to repainted live box), and a
// camera switch on the image page (park, load, repaint). Goals: 4 ms, 4 ms
// and 20 ms.
#include <benchmark/benchmark.h>

#include "app_start.h"
#include "camera/area_pages.h"
#include "camera/colorset_page.h"
#include "core/device/outputs.h"
#include "core/pages/page_framework.h"
#include "lumgui.h"

namespace {

HWND tab_of(HWND page) {
  return static_cast<HWND>(SendMessage(GetDlgItem(page, PAGE_PROPSHEET_ID), MSG_PS_GET_ACTIVE_PAGE, 0, 0));
}

LPARAM at(int x, int y) { return static_cast<LPARAM>(y) << 16 | static_cast<LPARAM>(x); }

// Pointer steps of a drag started at the box's top-left quarter; every step
// lands on even coordinates, where the editors repaint.
void drag_steps(benchmark::State& state, HWND (*open)(HWND), const area_editor& editor) {
  const HWND host = MakeBenchHost();
  const HWND page = open(host);
  PumpWindow(page);
  const HWND tab = tab_of(page);
  const Rect box = editor_live_box(editor, current_output);
  SendMessage(tab, MSG_LEFT_BUTTON_PRESSED, 0, at(box.left + 20, box.top + 20));
  int step = 0;
  for (auto _ : state) {
    step = (step + 2) % 160;
    const int x = (box.left + 40 + step) & ~1, y = (box.top + 40 + step) & ~1;
    SendMessage(tab, MSG_POINTER_MOVED, 0, at(x, y));
    PumpWindow(page);
    if (is_grid_mode(editor) && editor.cells_repaint_pending) {
      state.SkipWithError("the live box was not repainted");
      break;
    }
  }
  if (!editor.dragging) state.SkipWithError("the drag did not start");
  SendMessage(tab, MSG_LEFT_BUTTON_RELEASED, 0, 0);
  SendMessage(page, MSG_CLOSE_REQUEST, 0, 0);
  CloseBenchHost(host);
}

void BM_MotionGridDragStep(benchmark::State& state) { drag_steps(state, open_motionset, motionset_page.editor); }

void BM_PrivacyZoneDragStep(benchmark::State& state) { drag_steps(state, open_privacyset, privacyset_page.editor); }

void BM_ImageCameraSwitch(benchmark::State& state) {
  const HWND host = MakeBenchHost();
  const HWND page = open_colorset(host);
  PumpWindow(page);
  const HWND tab = tab_of(page);
  int channel = 1;
  for (auto _ : state) {
    channel = channel % 16 + 1;
    SendMessage(GetDlgItem(tab, COLORSET_CAMERA_ID), MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(channel), 0);
    SendMessage(tab, MSG_ITEM_COMMAND, static_cast<WPARAM>(NOTIFY_CB_SEL_CHANGED) << 16 | COLORSET_CAMERA_ID, 0);
    UpdateWindow(page, 1);
    PumpWindow(page);
  }
  SendMessage(page, MSG_CLOSE_REQUEST, 0, 0);
  CloseBenchHost(host);
}

}  // namespace

BENCHMARK(BM_MotionGridDragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrivacyZoneDragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageCameraSwitch)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksOnApplication(argc, argv); }
