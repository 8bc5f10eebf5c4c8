/*
 * Forwards calls from the menus to whichever function table is installed at the moment. A
 * forwarder loads the table pointer once, checks both it and the entry it needs, and returns
 * without effect when either is null.
 */
#include "core/pages/live_view_calls.h"

#include <atomic>

namespace {

std::atomic<const LiveViewCalls*> installed_calls{nullptr};

const LiveViewCalls* calls() { return installed_calls.load(std::memory_order_acquire); }

}  // namespace

// Only the pointer is kept, so the table must outlive its installation. The release store pairs
// with the acquire load in calls(), so a reader that sees the pointer also sees the filled table.
void install_live_view_calls(const LiveViewCalls* table) { installed_calls.store(table, std::memory_order_release); }

void reload_live_view_texts() {
  if (const LiveViewCalls* c = calls(); c && c->reload_texts) c->reload_texts();
}

void run_ptz_panel_over_live_view(int output) {
  if (const LiveViewCalls* c = calls(); c && c->run_ptz_panel) c->run_ptz_panel(output);
}

void quick_toolbar_left_press(HWND window, LPARAM position) {
  if (const LiveViewCalls* c = calls(); c && c->toolbar_left_press) c->toolbar_left_press(window, position);
}

void quick_toolbar_left_release(int output, HWND window, WPARAM wParam, LPARAM position) {
  if (const LiveViewCalls* c = calls(); c && c->toolbar_left_release)
    c->toolbar_left_release(output, window, wParam, position);
}

void quick_toolbar_pointer_moved(HWND window, LPARAM position, int output) {
  if (const LiveViewCalls* c = calls(); c && c->toolbar_pointer_moved)
    c->toolbar_pointer_moved(window, position, output);
}
