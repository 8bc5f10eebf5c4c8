// A playback page opened over a host of its own without its modal loop, for
// the benchmarks that repaint or switch it; both close with it.
#pragma once
#include "app_start.h"
#include "core/device/outputs.h"
#include "core/pages/page_framework.h"
#include "playback/playback_page.h"

struct OpenPlaybackPage {
  HWND host = MakeBenchHost();
  HWND page = HWND_INVALID;
  OpenPlaybackPage() {
    const DialogTemplate dialog = playback_dialog_template();
    page = CreateMainWindowIndirectParam(&dialog, host, playback_proc, 0);
    PumpWindow(page);
  }
  OpenPlaybackPage(const OpenPlaybackPage&) = delete;
  OpenPlaybackPage& operator=(const OpenPlaybackPage&) = delete;
  ~OpenPlaybackPage() {
    output_window_slots.playback.main_copy = HWND_INVALID;
    if (DestroyMainWindow(page)) MainWindowThreadCleanup(page);
    CloseBenchHost(host);
  }
  // The side bar's page at index.
  HWND sidebar(int index) const {
    return static_cast<HWND>(SendDlgItemMessage(page, PAGE_PROPSHEET_ID, MSG_PS_GET_PAGE, index, 0));
  }
};
