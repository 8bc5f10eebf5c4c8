// The modal 'searching' dialog that every search runs behind, the worker
// thread that carries the search out, and the step after it that reports
// the error or opens the result page of the search kind.
//
// The worker shares only atomics with the GUI: the GUI thread hands it a
// snapshot of what it needs when it starts, the worker stores its outcome
// and posts MSG_APP_WORKER_DONE, and the GUI thread applies the outcome.
// Closing the dialog always waits until the worker has ended, so the
// outcome is complete when open_searching returns.
#pragma once
#include <atomic>
#include <cstdint>

#include "lumgui.h"

constexpr int SEARCHING_TEXT_ID = 17616;
constexpr int SEARCHING_PROGRESS_ID = 17617;

struct search_outcome_record {
  std::atomic<int32_t> result_count{0};
  std::atomic<int32_t> error_code{0};
  std::atomic<int32_t> worker_running{0};
  std::atomic<int32_t> cancel_pending{0};
};
extern search_outcome_record search_outcome;
// The open searching dialog, HWND_INVALID when none.
extern std::atomic<HWND> searching_window;

// Runs the dialog over parent until the worker has ended or Cancel was
// pressed; 0. GUI thread.
int open_searching(HWND parent);
// The worker's routine (started by the dialog); the argument is unused.
void* searching_worker(void* unused);
// After open_searching: the error box, or the result page of the output's
// search kind. GUI thread.
void finish_search(int output, HWND parent);

// Tests hold the worker here (on the worker thread, before it reports).
extern void (*searching_worker_hold)();
